// The truth table of a term table, for the tests and the fuzz targets alike:
// the engine's tables evaluated independently of the engine, one bit per
// assignment of the variables.
#pragma once

#include "engine/BoolOperate.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TruthTables {

/// A truth table over n variables: bit a (bit a % 64 of word a / 64) is the
/// value under the assignment a, whose bit k is the value of the variable at
/// place k.
using TruthTable = std::vector<uint64_t>;

namespace detail {

/// Within one 64-bit word the places 0 to 5 follow these fixed patterns.
constexpr uint64_t LowPlacePattern[6] = {0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
                                         0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};

inline size_t WordCount(size_t variables)
{
    return variables <= 6 ? 1 : size_t(1) << (variables - 6);
}

/// Bits of word \p word for which the variable at \p place is 1.
inline uint64_t PlacePattern(size_t place, size_t word)
{
    if (place < 6)
        return LowPlacePattern[place];
    return ((word >> (place - 6)) & 1) ? ~uint64_t(0) : 0;
}

/// The bits of a word that stand for assignments.
inline uint64_t ValidBits(size_t variables)
{
    return variables >= 6 ? ~uint64_t(0) : (uint64_t(1) << (uint64_t(1) << variables)) - 1;
}

/// Word \p word of the product of the term's literals; a place held both ways
/// makes it 0.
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

/// \brief The function of a table read as a sum over \p variables variables
/// (at most 20 or so: the table takes 2^variables bits): State 2 is always
/// true; a term of kind 0 is its product, kind 1 the complement of its
/// product, and kind 3 always false. Other State marks are not read.
inline TruthTable TruthTableOf(const BoolOperate::OrTable &table, size_t variables)
{
    using namespace BoolOperate;
    const size_t words = detail::WordCount(variables);
    const uint64_t valid = detail::ValidBits(variables);
    TruthTable truth(words, 0);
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

/// \brief The value of \p truth under \p assignment (bit k: variable k).
inline bool ValueAt(const TruthTable &truth, uint64_t assignment)
{
    return (truth[assignment / 64] >> (assignment % 64)) & 1u;
}

/// \brief The first assignment under which \p a and \p b differ, or -1.
inline int64_t FirstDifference(const TruthTable &a, const TruthTable &b)
{
    for (size_t w = 0; w < a.size() && w < b.size(); ++w)
        for (int bit = 0; bit < 64; ++bit)
            if (((a[w] ^ b[w]) >> bit) & 1u)
                return static_cast<int64_t>(w * 64 + static_cast<size_t>(bit));
    return -1;
}

} // namespace TruthTables
