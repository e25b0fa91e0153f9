// Cube: cubes of a multi-output function in positional notation, the
// lists of them (covers) and the bit operations on them.
//
// A cube is `Layout::words` 64-bit words. Input k owns bits 2k ("may be 0")
// and 2k+1 ("may be 1"): 01 complemented, 10 plain, 11 absent, 00 empty.
// Output j owns bit 2n+j (n inputs): set when the cube belongs to output j.
// The outputs form one multi-valued part, so a function of several outputs
// is one function of n binary parts and one part with m values, and a
// product shared by outputs is one cube. Internal to the minimiser.
#pragma once

#include "engine/BitOperations.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Minimal::detail {

using Word = std::uint64_t;

/// Where the parts lie in a cube's words.
struct Layout {
    std::size_t inputs = 0;
    std::size_t outputs = 0;
    std::size_t words = 0;
    std::vector<Word> full;     ///< every valid bit
    std::vector<Word> lowBits;  ///< bit 2k of every input
    std::vector<Word> outBits;  ///< the output bits

    Layout() = default;
    Layout(std::size_t inputs, std::size_t outputs);

    std::size_t OutBit(std::size_t j) const
    {
        assert(j < outputs);
        return 2 * inputs + j;
    }
};

inline bool TestBit(const Word *c, std::size_t b) { return (c[b >> 6] >> (b & 63)) & 1; }
inline void SetBit(Word *c, std::size_t b) { c[b >> 6] |= Word(1) << (b & 63); }
inline void ClearBit(Word *c, std::size_t b) { c[b >> 6] &= ~(Word(1) << (b & 63)); }

/// A list of cubes of one layout, stored flat: a cover in positional
/// notation (the interface's covers are lists of character cubes).
class CubeList {
public:
    explicit CubeList(std::size_t words = 0) : W(words) {}

    std::size_t Words() const { return W; }
    std::size_t Size() const { return W ? data.size() / W : 0; }
    bool Empty() const { return data.empty(); }
    Word *operator[](std::size_t i) { return data.data() + i * W; }
    const Word *operator[](std::size_t i) const { return data.data() + i * W; }
    void Add(const Word *c) { data.insert(data.end(), c, c + W); }
    void Append(const CubeList &other)
    {
        assert(other.W == W || other.Empty()); // cubes of one layout only
        data.insert(data.end(), other.data.begin(), other.data.end());
    }
    void Clear() { data.clear(); }
    void Remove(std::size_t i); ///< moves the last cube into place i
    void Reserve(std::size_t n) { data.reserve(n * W); }

    std::vector<Word> data;

private:
    std::size_t W;
};

/// A hash of a cube held as its words.
struct CubeHash {
    std::size_t operator()(const std::vector<Word> &c) const
    {
        std::size_t h = 0x9e3779b97f4a7c15ULL;
        for (Word w : c)
            h = (h ^ w) * 0x100000001b3ULL + (h >> 29);
        return h;
    }
};

/// Bits set in w.
inline std::size_t Popcount(Word w) { return static_cast<std::size_t>(BoolOperate::detail::BitCount(w)); }

/// The place of the lowest set bit of w, which must not be 0.
inline std::size_t LowestBit(Word w)
{
    assert(w != 0);
    return static_cast<std::size_t>(__builtin_ctzll(w));
}

inline bool Disjoint(const Layout &L, const Word *a, const Word *b)
{
    Word outs = 0;
    for (std::size_t w = 0; w < L.words; ++w) {
        const Word x = a[w] & b[w];
        if (((x | (x >> 1)) & L.lowBits[w]) != L.lowBits[w])
            return true;
        outs |= x & L.outBits[w];
    }
    return L.outputs > 0 && outs == 0;
}

/// a contains b
inline bool Contains(const Layout &L, const Word *a, const Word *b)
{
    for (std::size_t w = 0; w < L.words; ++w)
        if (b[w] & ~a[w])
            return false;
    return true;
}

/// The number of parts in which a and b do not meet, but 2 for any number above 1.
inline std::size_t Distance2(const Layout &L, const Word *a, const Word *b)
{
    std::size_t d = 0;
    Word outs = 0;
    for (std::size_t w = 0; w < L.words; ++w) {
        const Word x = a[w] & b[w];
        const Word empty = L.lowBits[w] & ~(x | (x >> 1));
        if (empty) {
            d += (empty & (empty - 1)) ? 2 : 1;
            if (d >= 2)
                return 2;
        }
        outs |= x & L.outBits[w];
    }
    d += L.outputs > 0 && outs == 0 ? 1 : 0;
    return d >= 2 ? 2 : d;
}
bool IsUniversal(const Layout &L, const Word *a);
bool IsEmptyCube(const Layout &L, const Word *a);
std::size_t InputLiterals(const Layout &L, const Word *a);

/// Terms first, then literals: the order every cover is compared in.
constexpr std::uint64_t TermWeight = std::uint64_t(1) << 32;
/// A cover's cost in that order: TermWeight per cube plus its input literals.
std::uint64_t CoverCost(const Layout &L, const CubeList &F);
/// Keeps the first of equal cubes. Of primes, no other is contained in one.
void RemoveDuplicates(const Layout &L, CubeList &F);

/// A point of cube c: kind 0 the lowest (each free input 0, the first
/// output), 1 the highest, others a point drawn from \p random.
void PointOf(const Layout &L, const Word *c, std::vector<Word> &x, int kind, std::uint64_t &random);

} // namespace Minimal::detail
