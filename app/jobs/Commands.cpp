// The engine comes before any Qt header: its parameters named "signals"
// would otherwise meet Qt's keyword macro.
#include "engine/BoolOperate.h"

#include "app/jobs/Commands.h"
#include "app/jobs/EngineState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace Commands {

namespace {

/// Terms and literals of the engine's current result.
void CountResult(Outcome &outcome)
{
    const EngineState::Counts counts = EngineState::CountResult();
    outcome.Terms = counts.Terms;
    outcome.Literals = counts.Literals;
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

Outcome Rewrite(const std::string &question, void (*rewrite)())
{
    Outcome outcome;
    try {
        rewrite();
        outcome.Question = question;
        outcome.Text = EngineState::ResultText();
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
        EngineState::Simplify(question, [&] { return !control.Cancel.load(); });
        if (control.Cancel.load()) {
            outcome.Cancelled = true;
            return outcome;
        }
        outcome.Question = question;
        outcome.Text = EngineState::ResultText();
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
            EngineState::Simplify(question, [] { return true; });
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
        Minimal::Result result = Minimal::Minimize(function, options);

        outcome.Question = question;
        outcome.Proven = result.proven;
        outcome.LowerBound = result.lowerBound;
        outcome.Cancelled = result.cancelled;

        if (IsConstant(result.cover, function.inputNames.size())) {
            // Always true or always false: the engine's own answer says so
            // in its own words, and NAND and ORs rewrite that.
            EngineState::Simplify(question, [] { return true; });
            outcome.Text = EngineState::ResultText();
        } else {
            // The cover becomes the engine's current result, over the
            // question's variables in their order, so that NAND and ORs
            // rewrite it and its text is the cover's.
            EngineState::LoadCover(function, result.cover);
            // The engine writes the cover as Minimal does; should the two
            // ever differ, the field shows what NAND and ORs will rewrite.
            outcome.Text = EngineState::ResultText();
        }
        CountResult(outcome);
        const auto found = std::make_shared<const std::pair<Minimal::Function, Minimal::Result>>(
                std::move(function), std::move(result));
        outcome.CheckCover = [found] { return Minimal::VerifyResult(found->first, found->second); };
    } catch (...) {
        outcome.Failure = std::current_exception();
    }
    return outcome;
}

Outcome Nand(const std::string &question)
{
    return Rewrite(question, &EngineState::ConvertToNand);
}

Outcome Ors(const std::string &question)
{
    return Rewrite(question, &EngineState::ConvertToOrs);
}

bool CheckFollows(const Outcome &outcome)
{
    return !outcome.Failure && !(outcome.Cancelled && !outcome.IsMinimal) && !outcome.Text.empty() &&
           !outcome.Question.empty();
}

Minimal::Verification Verify(const Outcome &outcome)
{
    try {
        if (outcome.CheckCover)
            return outcome.CheckCover();
        return Minimal::VerifyTexts(outcome.Question, outcome.Text);
    } catch (const std::exception &error) {
        Minimal::Verification verification;
        verification.error = error.what();
        return verification;
    }
}

} // namespace Commands
