// The engine comes before any Qt header: its parameters named "signals"
// would otherwise meet Qt's keyword macro.
#include <BoolOperate.h>

#include "Commands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Commands {

namespace {

/// Terms and literals of the engine's current result.
void CountResult(Outcome &outcome)
{
    const BoolOperate::OrTable &result = BoolOperate::CurrentTable.Result;
    outcome.Terms = 0;
    outcome.Literals = 0;
    for (const BoolOperate::AndArray &term : result.Terms) {
        int32_t lastPlace = -1;
        const uint16_t literals = BoolOperate::CountLiterals(term, lastPlace);
        if (literals == 0)
            continue;
        ++outcome.Terms;
        outcome.Literals += literals;
    }
}

/// Simplifies \p text into private tables; they become the current ones
/// unless \p keep says otherwise. A refused text leaves the current tables
/// as SimplifyExpression leaves them.
void SimplifyKeeping(const std::string &text, const std::function<bool()> &keep)
{
    BoolOperate::BoolTable table;
    BoolOperate::SignalArray variables;
    try {
        BoolOperate::SimplifyInto(text, table, variables);
    } catch (...) {
        if (keep()) {
            std::swap(BoolOperate::CurrentTable, table);
            std::swap(BoolOperate::CurrentSignals, variables);
        }
        throw;
    }
    if (keep()) {
        std::swap(BoolOperate::CurrentTable, table);
        std::swap(BoolOperate::CurrentSignals, variables);
    }
}

/// Whether \p cover is a constant: no term (always false) or a term
/// without literals (always true).
bool IsConstant(const std::vector<Minimal::Cube> &cover, std::size_t inputs)
{
    if (cover.empty())
        return true;
    const std::string blank(inputs, '-');
    return std::any_of(cover.begin(), cover.end(), [&](const Minimal::Cube &cube) { return cube.inputs == blank; });
}

/// Makes \p cover (of output 0) the engine's current table, over the
/// function's inputs in their order.
void LoadCover(const Minimal::Function &function, const std::vector<Minimal::Cube> &cover)
{
    BoolOperate::BoolTable table;
    BoolOperate::SignalArray variables;
    for (const std::string &name : function.inputNames)
        variables.push_back(BoolOperate::SignalRec{name, true});
    for (const Minimal::Cube &cube : cover) {
        if (cube.outputs.empty() || cube.outputs[0] != '1')
            continue;
        BoolOperate::AndArray term;
        term.Inputs.reserve(cube.inputs.size());
        for (const char state : cube.inputs) {
            term.Inputs.push_back(state == '1'   ? BoolOperate::StatePlain
                                  : state == '0' ? BoolOperate::StateComplemented
                                                 : BoolOperate::StateAbsent);
        }
        table.Result.Terms.push_back(std::move(term));
    }
    table.Result.TermCount = static_cast<uint16_t>(std::min<std::size_t>(table.Result.Terms.size(), UINT16_MAX));
    table.Result.TermFlags.assign(table.Result.Terms.size(), false);
    BoolOperate::FormatTable(table.Result, variables, table.Result.Text);
    table.Input = table.Result;
    std::swap(BoolOperate::CurrentTable, table);
    std::swap(BoolOperate::CurrentSignals, variables);
}

Outcome Rewrite(const std::string &question, void (*rewrite)())
{
    Outcome outcome;
    try {
        rewrite();
        outcome.Question = question;
        outcome.Text = BoolOperate::GetResultText();
        CountResult(outcome);
    } catch (...) {
        outcome.Failure = std::current_exception();
    }
    return outcome;
}

} // namespace

Outcome Simplify(const std::string &question, Control &control)
{
    Outcome outcome;
    try {
        SimplifyKeeping(question, [&] { return !control.Cancel.load(); });
        if (control.Cancel.load()) {
            outcome.Cancelled = true;
            return outcome;
        }
        outcome.Question = question;
        outcome.Text = BoolOperate::GetResultText();
        CountResult(outcome);
    } catch (...) {
        outcome.Cancelled = control.Cancel.load();
        if (!outcome.Cancelled)
            outcome.Failure = std::current_exception();
    }
    return outcome;
}

Outcome Minimal(const std::string &question, double seconds, Control &control)
{
    Outcome outcome;
    outcome.IsMinimal = true;
    try {
        Minimal::Function function;
        try {
            function = Minimal::FunctionFromQuestion(question);
        } catch (const BoolOperate::EAssertionFailed &) {
            // A refused question: the engine's report, and the engine left
            // as Simplify leaves it.
            SimplifyKeeping(question, [] { return true; });
            throw;
        }
        control.Progress = 2;

        Minimal::Options options;
        options.timeLimitSeconds = seconds;
        options.cancel = &control.Cancel;
        options.progress = [&control](const std::string &, double fraction) {
            const int percent = static_cast<int>(std::lround(fraction * 97.0)) + 2;
            control.Progress = std::clamp(percent, 2, 99);
        };
        const Minimal::Result result = Minimal::Minimize(function, options);

        outcome.Question = question;
        outcome.Text = Minimal::FormatCover(function, result.cover);
        outcome.Proven = result.proven;
        outcome.LowerBound = result.lowerBound;
        outcome.Cancelled = result.cancelled;

        if (IsConstant(result.cover, function.inputNames.size())) {
            // Always true or always false: the engine's own answer says so
            // in its own words, and NAND and ORs rewrite that.
            SimplifyKeeping(question, [] { return true; });
            outcome.Text = BoolOperate::GetResultText();
        } else {
            // The cover becomes the engine's current result, over the
            // question's variables in their order, so that NAND and ORs
            // rewrite it and its text is the cover's.
            LoadCover(function, result.cover);
        }
        CountResult(outcome);
    } catch (...) {
        outcome.Failure = std::current_exception();
    }
    return outcome;
}

Outcome Nand(const std::string &question)
{
    return Rewrite(question, &BoolOperate::ConvertToNand);
}

Outcome Ors(const std::string &question)
{
    return Rewrite(question, &BoolOperate::ConvertToOrs);
}

Minimal::Verification Verify(const std::string &question, const std::string &text)
{
    try {
        return Minimal::VerifyTexts(question, text);
    } catch (const std::exception &error) {
        Minimal::Verification verification;
        verification.error = error.what();
        return verification;
    }
}

} // namespace Commands
