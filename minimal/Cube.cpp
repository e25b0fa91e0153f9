// Cube: the layout of the parts in a cube's words, and the operations on
// single cubes and on lists of them that need no search.
#include "minimal/Cube.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

namespace Minimal::detail {

// With 3 inputs and 2 outputs the parts take 8 bits of one word: full is 0xff, lowBits 0x15 and
// outBits 0xc0.
Layout::Layout(std::size_t in, std::size_t out) : inputs(in), outputs(out)
{
    const std::size_t bits = 2 * in + out;
    words = (bits + 63) / 64;
    // A layout without parts still gets one word, since a list with zero words per cube would
    // always report size 0.
    if (words == 0)
        words = 1;
    full.assign(words, 0);
    lowBits.assign(words, 0);
    outBits.assign(words, 0);
    for (std::size_t k = 0; k < in; ++k) {
        SetBit(full.data(), 2 * k);
        SetBit(full.data(), 2 * k + 1);
        SetBit(lowBits.data(), 2 * k);
    }
    for (std::size_t j = 0; j < out; ++j) {
        SetBit(full.data(), 2 * in + j);
        SetBit(outBits.data(), 2 * in + j);
    }
}

// The order of the cubes is not kept, and a caller walking forward must look at place i again.
void CubeList::Remove(std::size_t i)
{
    assert(i < Size());
    const std::size_t last = Size() - 1;
    if (i != last)
        std::copy(data.begin() + static_cast<std::ptrdiff_t>(last * W),
                  data.begin() + static_cast<std::ptrdiff_t>((last + 1) * W),
                  data.begin() + static_cast<std::ptrdiff_t>(i * W));
    data.resize(last * W);
}

bool IsUniversal(const Layout &L, const Word *a)
{
    for (std::size_t w = 0; w < L.words; ++w)
        if (a[w] != L.full[w])
            return false;
    return true;
}

bool IsEmptyCube(const Layout &L, const Word *a)
{
    Word outs = 0;
    for (std::size_t w = 0; w < L.words; ++w) {
        // The shift folds each input's upper bit onto its lower one, so only a 00 pair leaves its
        // lowBits position clear. Pairs start at even bits and never straddle two words.
        if (((a[w] | (a[w] >> 1)) & L.lowBits[w]) != L.lowBits[w])
            return true;
        outs |= a[w] & L.outBits[w];
    }
    return L.outputs > 0 && outs == 0;
}

std::size_t InputLiterals(const Layout &L, const Word *a)
{
    std::size_t n = 0;
    for (std::size_t w = 0; w < L.words; ++w) {
        const Word x = a[w];
        // A pair of 11 keeps its low bit in x & (x >> 1) and is not counted. For 1101, input 1 is
        // free and input 0 counts, giving 1; a 00 pair would count too.
        n += Popcount(L.lowBits[w] & ~(x & (x >> 1)));
    }
    return n;
}

// Three cubes with 7 literals cost 3 * 2^32 + 7; terms dominate as long as the literals total less
// than 2^32.
std::uint64_t CoverCost(const Layout &L, const CubeList &F)
{
    std::uint64_t cost = 0;
    for (std::size_t i = 0; i < F.Size(); ++i)
        cost += TermWeight + InputLiterals(L, F[i]);
    return cost;
}

void RemoveDuplicates(const Layout &L, CubeList &F)
{
    std::unordered_set<std::vector<Word>, CubeHash> seen(2 * F.Size() + 1);
    CubeList kept(L.words);
    kept.Reserve(F.Size());
    for (std::size_t i = 0; i < F.Size(); ++i)
        if (seen.emplace(F[i], F[i] + L.words).second)
            kept.Add(F[i]);
    F = std::move(kept);
}

// x must already hold L.words words. Kinds 0 and 1 leave random untouched.
void PointOf(const Layout &L, const Word *c, std::vector<Word> &x, int kind, std::uint64_t &random)
{
    auto draw = [&] {
        random = random * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat with short periods, so only the top 31 are used.
        return random >> 33;
    };
    std::copy(c, c + L.words, x.begin());
    for (std::size_t k = 0; k < L.inputs; ++k)
        if (TestBit(x.data(), 2 * k) && TestBit(x.data(), 2 * k + 1))
            ClearBit(x.data(), kind == 1 ? 2 * k : kind == 0 ? 2 * k + 1 : 2 * k + (draw() & 1));
    std::vector<std::size_t> outs;
    for (std::size_t j = 0; j < L.outputs; ++j)
        if (TestBit(x.data(), L.OutBit(j)))
            outs.push_back(j);
    // Without this return, front() and the modulo below would work on an empty list.
    if (outs.empty())
        return;
    const std::size_t keep = kind == 0 ? outs.front() : kind == 1 ? outs.back() : outs[draw() % outs.size()];
    for (std::size_t j : outs)
        if (j != keep)
            ClearBit(x.data(), L.OutBit(j));
}

} // namespace Minimal::detail
