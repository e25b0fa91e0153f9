// Properties of the engine's term tables for the fuzz targets: the shape
// every table must have, and truth tables over at most 12 variables (the
// evaluator the engine tests use too).
#pragma once

#include "engine/BoolOperate.h"
#include "FuzzSupport.h"
#include "tests/support/TruthTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace FuzzSupport {

/// Truth tables are compared for at most this many variables.
constexpr size_t MaxTruthTableVariables = 12;

using TruthTables::TruthTable;

/// \brief Checks what every table of the engine holds: each term has one
/// state per variable, each state is one of the four codes, the kinds are
/// 0, 1 or 3, and a place held both ways occurs only in a contradiction or
/// inside a negated product. \p where names the table in a report.
inline void RequireWellFormed(const BoolOperate::OrTable &table, size_t variables, const std::string &where)
{
    using namespace BoolOperate;
    for (size_t t = 0; t < table.Terms.size(); ++t) {
        const AndArray &term = table.Terms[t];
        const std::string at = where + ", term " + std::to_string(t);
        FUZZ_REQUIRE(term.Inputs.size() == variables,
                     at + " has " + std::to_string(term.Inputs.size()) + " places for " + std::to_string(variables) +
                         " variables");
        FUZZ_REQUIRE(term.Kind == KindOrdinary || term.Kind == KindNegated || term.Kind == KindContradiction,
                     at + " has kind " + std::to_string(term.Kind));
        for (const BoolValue state : term.Inputs) {
            FUZZ_REQUIRE(state >= StateBoth && state <= StatePlain, at + " holds state " + std::to_string(state));
            FUZZ_REQUIRE(state != StateBoth || term.Kind != KindOrdinary, at + " is ordinary but holds a place both ways");
        }
    }
}

/// \brief The function of a table read as a sum (TruthTables::TruthTableOf);
/// its State must be 0 or 2. The table must be well formed over \p variables
/// (at most MaxTruthTableVariables).
inline TruthTable TruthTableOf(const BoolOperate::OrTable &table, size_t variables)
{
    FUZZ_REQUIRE(table.State == 0 || table.State == BoolOperate::StateAllTrue,
                 "a table has the state " + std::to_string(table.State));
    return TruthTables::TruthTableOf(table, variables);
}

/// \brief An assignment (bit k = variable k) under which \p a and \p b differ,
/// written as "A=1 B=0 ..." over \p signals; empty when they are equal.
inline std::string Difference(const TruthTable &a, const TruthTable &b, const BoolOperate::SignalArray &signals)
{
    const int64_t at = TruthTables::FirstDifference(a, b);
    if (at < 0)
        return std::string();
    const uint64_t assignment = static_cast<uint64_t>(at);
    std::string out;
    for (size_t k = 0; k < signals.size(); ++k)
        out += Excerpt(signals[k].Name, 20) + "=" + std::to_string((assignment >> k) & 1) + " ";
    return out + "(question " + std::to_string(TruthTables::ValueAt(a, assignment)) + ", result " +
           std::to_string(TruthTables::ValueAt(b, assignment)) + ")";
}

} // namespace FuzzSupport
