// The window's engine commands as plain jobs: Simplify, Minimal, NAND and
// ORs, and the check of a result against its question. Every job here
// touches the engine's module state and must run on the one engine thread,
// one job at a time (the window's engine runner sees to that).
#pragma once

#include "minimal/Minimal.h"

#include "app/jobs/JobControl.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <string>

namespace Commands {

/// What a command leaves for the window.
struct Outcome {
    std::string Question;  ///< the question the engine's current result answers
    std::string Text;      ///< the result text, as the result field shows it
    std::size_t Terms = 0;
    std::size_t Literals = 0;
    bool IsMinimal = false;
    bool Proven = false;         ///< Minimal: the cover is a proven minimum
    std::size_t LowerBound = 0;  ///< Minimal: a proven lower bound on its terms
    bool Cancelled = false;
    /// Minimal: the check of its cover against the question's function as
    /// it was read, run after the result is shown; no text is read back.
    std::function<Minimal::Verification()> CheckCover;
    /// The engine's failure report, shown by the window's top-level handler;
    /// the other fields mean nothing then.
    std::exception_ptr Failure;
};

/// Cancel flag and progress of a running job, shared with the window.
using Control = TJobControl;

/// \brief Simplifies \p question into private tables and makes them the
/// engine's current tables, unless the job was cancelled meanwhile: then
/// the engine's current tables stay those from before.
Outcome Simplify(const std::string &question, Control &control);

/// \brief The smallest sum of products of \p question within \p seconds;
/// a cancel keeps the best cover found so far. The engine's current table
/// then holds that cover over the question's variables, so NAND and ORs
/// rewrite it; a constant function keeps the engine's own answer.
Outcome Minimal(const std::string &question, double seconds, Control &control);

/// \brief ConvertToNand (or ConvertToOrs) on the engine's current result;
/// \p question is the one that result answers.
Outcome Nand(const std::string &question);
Outcome Ors(const std::string &question);

/// \brief Whether the result of \p outcome is checked against its question:
/// a result that is shown and answers a question.
bool CheckFollows(const Outcome &outcome);

/// \brief Whether the result of \p outcome equals its question on every
/// point: the check Minimal made of its cover, or else the result text read
/// against the question.
Minimal::Verification Verify(const Outcome &outcome);

} // namespace Commands
