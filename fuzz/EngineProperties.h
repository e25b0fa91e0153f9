// Properties of the engine's term tables for the fuzz targets: the shape
// every table must have, and truth tables over at most 12 variables.
#pragma once

#include "BoolOperate.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace FuzzSupport {

/// Truth tables are compared for at most this many variables.
constexpr size_t MaxTruthTableVariables = 12;

/// A truth table over n variables: bit a of the table is the value under the
/// assignment a, whose bit k is the value of the variable at place k.
using TruthTable = std::vector<uint64_t>;

namespace detail {

/// Within one 64-bit word the places 0 to 5 follow these fixed patterns.
constexpr uint64_t LowPlacePattern[6] = {0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
                                         0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};

inline size_t WordCount(size_t variables)
{
    return variables <= 6 ? 1 : size_t(1) << (variables - 6);
}

/// Bits of word w (and of its valid part) for which the variable at \p place is 1.
inline uint64_t PlacePattern(size_t place, size_t word)
{
    if (place < 6)
        return LowPlacePattern[place];
    return ((word >> (place - 6)) & 1) ? ~uint64_t(0) : 0;
}

inline uint64_t ValidBits(size_t variables)
{
    return variables >= 6 ? ~uint64_t(0) : (uint64_t(1) << (uint64_t(1) << variables)) - 1;
}

/// Word w of the product of the term's literals; a place held both ways makes it 0.
inline uint64_t ProductWord(const BoolOperate::AndArray &term, size_t word)
{
    uint64_t bits = ~uint64_t(0);
    for (size_t place = 0; place < term.Inputs.size() && bits; ++place) {
        switch (term.Inputs[place]) {
        case BoolOperate::StatePlain:
            bits &= PlacePattern(place, word);
            break;
        case BoolOperate::StateComplemented:
            bits &= ~PlacePattern(place, word);
            break;
        case BoolOperate::StateBoth:
            bits = 0;
            break;
        default:
            break;
        }
    }
    return bits;
}

} // namespace detail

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

/// \brief The function of a table read as a sum: State 2 is always true; a
/// term of kind 0 is its product, kind 1 the complement of its product, and
/// kind 3 always false. The table must be well formed over \p variables
/// (at most MaxTruthTableVariables).
inline TruthTable TruthTableOf(const BoolOperate::OrTable &table, size_t variables)
{
    using namespace BoolOperate;
    const size_t words = detail::WordCount(variables);
    const uint64_t valid = detail::ValidBits(variables);
    TruthTable truth(words, 0);
    FUZZ_REQUIRE(table.State == 0 || table.State == StateAllTrue,
                 "a table has the state " + std::to_string(table.State));
    if (table.State == StateAllTrue) {
        for (uint64_t &w : truth)
            w = valid;
        return truth;
    }
    for (const AndArray &term : table.Terms) {
        if (term.Kind == KindContradiction)
            continue;
        for (size_t w = 0; w < words; ++w) {
            const uint64_t product = detail::ProductWord(term, w);
            truth[w] |= (term.Kind == KindNegated ? ~product : product) & valid;
        }
    }
    return truth;
}

/// \brief An assignment (bit k = variable k) under which \p a and \p b differ,
/// written as "A=1 B=0 ..." over \p signals; empty when they are equal.
inline std::string Difference(const TruthTable &a, const TruthTable &b, const BoolOperate::SignalArray &signals)
{
    for (size_t w = 0; w < a.size() && w < b.size(); ++w) {
        const uint64_t diff = a[w] ^ b[w];
        if (!diff)
            continue;
        const uint64_t assignment = w * 64 + static_cast<uint64_t>(__builtin_ctzll(diff));
        std::string out;
        for (size_t k = 0; k < signals.size(); ++k)
            out += Excerpt(signals[k].Name, 20) + "=" + std::to_string((assignment >> k) & 1) + " ";
        return out + "(question " + std::to_string((a[w] >> (assignment % 64)) & 1) + ", result " +
               std::to_string((b[w] >> (assignment % 64)) & 1) + ")";
    }
    return std::string();
}

} // namespace FuzzSupport
