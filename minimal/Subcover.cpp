// Subcover: splitting a cover's cubes into the regions the candidate cubes
// hold alike, and the choice of a small cover among the candidates.
#include "minimal/Subcover.h"

#include "minimal/BranchAndBound.h"

#include <algorithm>
#include <unordered_set>

namespace Minimal::detail {

namespace {

/// Subgradient steps for the prices of a subcover: the heuristic asks for
/// one every round, so a few dozen milliseconds at most on large pools.
constexpr int SubcoverPriceRounds = 100;

} // namespace

namespace {

/// A hash of a row of a covering table.
struct RowHash {
    std::size_t operator()(const std::vector<std::uint32_t> &row) const
    {
        std::size_t h = 0x9e3779b97f4a7c15ULL;
        for (std::uint32_t c : row)
            h = (h ^ c) * 0x100000001b3ULL + (h >> 29);
        return h;
    }
};

} // namespace

CoveringTable TableOfCubes(const Layout &L, const CubeList &F, const CubeList &P, const Stop &stop,
                           const std::vector<char> &forced)
{
    std::unordered_set<std::vector<std::uint32_t>, RowHash> rows;
    /* the regions still to split, depth first: each its cube and the span
       of the candidates that meet it. A region's halves differ from it in
       one part only, so a candidate meets a half when it meets it there;
       every span above the region taken last belongs to regions already
       done, so the candidates are one stack. The rows are the sets of
       candidates holding a point of F, whichever way the regions split. */
    struct Region {
        std::size_t begin, end;
    };
    std::vector<Region> stack;
    CubeList cubes(L.words);
    std::vector<std::uint32_t> cands;
    std::vector<Word> c(L.words);
    /* the candidates on their side: for each bit of a cube, the set of the
       candidates that have it, so that those meeting a cube of F are found
       together, part by part */
    const std::size_t pw = (P.Size() + 63) / 64;
    std::vector<Word> having((2 * L.inputs + L.outputs) * pw, 0), live(pw, 0), meet(pw), outs(pw);
    for (std::size_t p = 0; p < P.Size(); ++p) {
        for (std::size_t w = 0; w < L.words; ++w)
            for (Word m = P[p][w] & L.full[w]; m; m &= m - 1)
                having[(w * 64 + LowestBit(m)) * pw + p / 64] |= Word(1) << (p % 64);
        if (!IsEmptyCube(L, P[p])) // an empty cube meets none
            live[p / 64] |= Word(1) << (p % 64);
    }
    for (std::size_t i = 0; i < F.Size(); ++i) {
        cands.clear();
        meet = live;
        for (std::size_t k = 0; k < L.inputs; ++k) {
            const bool b0 = TestBit(F[i], 2 * k), b1 = TestBit(F[i], 2 * k + 1);
            if (b0 && b1)
                continue;
            for (std::size_t w = 0; w < pw; ++w)
                meet[w] &= (b0 ? having[2 * k * pw + w] : 0) | (b1 ? having[(2 * k + 1) * pw + w] : 0);
        }
        if (L.outputs > 0) {
            std::fill(outs.begin(), outs.end(), 0);
            for (std::size_t w = 0; w < L.words; ++w)
                for (Word m = F[i][w] & L.outBits[w]; m; m &= m - 1) {
                    const Word *h = having.data() + (w * 64 + LowestBit(m)) * pw;
                    for (std::size_t v = 0; v < pw; ++v)
                        outs[v] |= h[v];
                }
            for (std::size_t w = 0; w < pw; ++w)
                meet[w] &= outs[w];
        }
        for (std::size_t w = 0; w < pw; ++w)
            for (Word m = meet[w]; m; m &= m - 1) {
                cands.push_back(static_cast<std::uint32_t>(w * 64 + LowestBit(m)));
            }
        cubes.Add(F[i]);
        stack.push_back({0, cands.size()});
        while (!stack.empty()) {
            stop.Check();
            const Region g = stack.back();
            stack.pop_back();
            std::copy(cubes[cubes.Size() - 1], cubes[cubes.Size() - 1] + L.words, c.begin());
            cubes.data.resize(cubes.data.size() - L.words);
            cands.resize(g.end);
            long splitter = -1;
            bool inForced = false;
            for (std::size_t q = g.begin; q < g.end; ++q) {
                const std::uint32_t p = cands[q];
                const bool inside = Contains(L, P[p], c.data());
                if (inside && !forced.empty() && forced[p]) {
                    inForced = true;
                    break;
                }
                if (splitter < 0 && !inside)
                    splitter = p;
            }
            if (inForced)
                continue;
            if (splitter < 0) {
                rows.emplace(cands.begin() + static_cast<long>(g.begin), cands.begin() + static_cast<long>(g.end));
                continue;
            }
            const Word *p = P[static_cast<std::size_t>(splitter)];
            std::size_t bit = 0;
            for (std::size_t w = 0; w < L.words; ++w)
                if (c[w] & ~p[w]) {
                    bit = w * 64 + LowestBit(c[w] & ~p[w]);
                    break;
                }
            cubes.Add(c.data());
            cubes.Add(c.data());
            Word *a = cubes[cubes.Size() - 2], *b = cubes[cubes.Size() - 1];
            const bool onInput = bit < 2 * L.inputs;
            if (onInput) {
                const std::size_t k = bit / 2;
                ClearBit(a, 2 * k);
                ClearBit(b, 2 * k + 1);
            } else {
                for (std::size_t w = 0; w < L.words; ++w) {
                    a[w] &= ~(L.outBits[w] & ~p[w]);
                    b[w] &= ~(L.outBits[w] & p[w]);
                }
            }
            for (int side = 0; side < 2; ++side) {
                const Word *half = side ? b : a;
                /* split on an input, a half keeps one of its values */
                const std::size_t value = onInput ? (bit & ~std::size_t(1)) + (side ? 0 : 1) : 0;
                const std::size_t begin = cands.size();
                for (std::size_t q = g.begin; q < g.end; ++q) {
                    const std::uint32_t x = cands[q];
                    bool meets = false;
                    if (onInput)
                        meets = TestBit(P[x], value);
                    else
                        for (std::size_t w = 0; w < L.words && !meets; ++w)
                            meets = (P[x][w] & half[w] & L.outBits[w]) != 0;
                    if (meets)
                        cands.push_back(x);
                }
                stack.push_back({begin, cands.size()});
            }
        }
    }
    CoveringTable t;
    t.rows.assign(rows.begin(), rows.end());
    std::sort(t.rows.begin(), t.rows.end()); // in one order whatever the hashing
    t.cost.resize(P.Size());
    for (std::size_t p = 0; p < P.Size(); ++p)
        t.cost[p] = TermWeight + InputLiterals(L, P[p]);
    return t;
}

CubeList CubesOfColumns(const Layout &L, const CubeList &P, const std::vector<std::uint32_t> &first,
                     const std::vector<std::uint32_t> &second)
{
    CubeList out(L.words);
    for (std::uint32_t c : first)
        out.Add(P[c]);
    for (std::uint32_t c : second)
        out.Add(P[c]);
    return out;
}

CubeList BestSubcover(const Layout &L, const CubeList &F, const CubeList &cubes, const Stop &stop)
{
    CoveringTable t = TableOfCubes(L, F, cubes, stop);
    const std::vector<std::uint32_t> taken = ReduceTable(t, stop);
    const std::atomic<std::uint64_t> noBound{UINT64_MAX};
    Search search(t, stop, noBound, 0);
    const std::vector<std::uint32_t> core = search.GreedyOrPriced(SubcoverPriceRounds);
    return CubesOfColumns(L, cubes, taken, core);
}

} // namespace Minimal::detail
