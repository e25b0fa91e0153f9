// The engine comes before any Qt header: its parameters named "signals"
// would otherwise meet Qt's keyword macro.
#include <BoolOperate.h>

#include "Commands.h"

#include <algorithm>
#include <cmath>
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
        // The engine reads the question first: a refused one is reported
        // and leaves the engine as Simplify leaves it.
        const Minimal::Function function = Minimal::FunctionFromQuestion(question);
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

        // The cover becomes the engine's current result, so that NAND and
        // ORs rewrite it.
        SimplifyKeeping(outcome.Text, [] { return true; });
        CountResult(outcome);
        if (BoolOperate::GetResultText() != outcome.Text) {
            // Simplify wrote the cover in other words: the field shows what
            // the engine holds, which NAND and ORs rewrite.
            outcome.Text = BoolOperate::GetResultText();
        }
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
