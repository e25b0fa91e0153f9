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
    std::vector<Word> c(L.words), part(L.words);
    for (std::size_t i = 0; i < F.Size(); ++i) {
        cands.clear();
        for (std::uint32_t p = 0; p < P.Size(); ++p)
            if (!Disjoint(L, P[p], F[i]))
                cands.push_back(p);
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
            std::fill(part.begin(), part.end(), 0);
            if (bit < 2 * L.inputs) {
                const std::size_t k = bit / 2;
                ClearBit(a, 2 * k);
                ClearBit(b, 2 * k + 1);
                SetBit(part.data(), 2 * k);
                SetBit(part.data(), 2 * k + 1);
            } else {
                for (std::size_t w = 0; w < L.words; ++w) {
                    a[w] &= ~(L.outBits[w] & ~p[w]);
                    b[w] &= ~(L.outBits[w] & p[w]);
                    part[w] = L.outBits[w];
                }
            }
            for (const Word *half : {a, b}) {
                const std::size_t begin = cands.size();
                for (std::size_t q = g.begin; q < g.end; ++q) {
                    const std::uint32_t x = cands[q];
                    bool meets = false;
                    for (std::size_t w = 0; w < L.words && !meets; ++w)
                        meets = (P[x][w] & half[w] & part[w]) != 0;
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
