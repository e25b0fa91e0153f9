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
       of the candidates that may meet it. Two halves of one region share
       their parent's span, and every span above the region taken last
       belongs to regions already done, so the candidates are one stack. */
    struct Region {
        std::size_t begin, end;
    };
    std::vector<Region> stack;
    CubeList cubes(L.words);
    std::vector<std::uint32_t> cands;
    std::vector<Word> c(L.words);
    std::vector<std::uint32_t> kept;
    auto push = [&](const Word *cube, std::size_t begin, std::size_t end) {
        cubes.Add(cube);
        stack.push_back({begin, end});
    };
    for (std::size_t i = 0; i < F.Size(); ++i) {
        cands.clear();
        for (std::uint32_t p = 0; p < P.Size(); ++p)
            if (!Disjoint(L, P[p], F[i]))
                cands.push_back(p);
        push(F[i], 0, cands.size());
        while (!stack.empty()) {
            stop.Check();
            const Region g = stack.back();
            stack.pop_back();
            std::copy(cubes[cubes.Size() - 1], cubes[cubes.Size() - 1] + L.words, c.begin());
            cubes.data.resize(cubes.data.size() - L.words);
            cands.resize(g.end);
            kept.clear();
            long splitter = -1;
            bool inForced = false;
            for (std::size_t q = g.begin; q < g.end; ++q) {
                const std::uint32_t p = cands[q];
                if (Disjoint(L, P[p], c.data()))
                    continue;
                kept.push_back(p);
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
                rows.insert(kept);
                continue;
            }
            const Word *p = P[static_cast<std::size_t>(splitter)];
            std::size_t bit = 0;
            for (std::size_t w = 0; w < L.words; ++w)
                if (c[w] & ~p[w]) {
                    bit = w * 64 + LowestBit(c[w] & ~p[w]);
                    break;
                }
            const std::size_t begin = cands.size();
            cands.insert(cands.end(), kept.begin(), kept.end());
            const std::size_t end = cands.size();
            push(c.data(), begin, end);
            push(c.data(), begin, end);
            Word *a = cubes[cubes.Size() - 2], *b = cubes[cubes.Size() - 1];
            if (bit < 2 * L.inputs) {
                const std::size_t k = bit / 2;
                ClearBit(a, 2 * k);
                ClearBit(b, 2 * k + 1);
            } else {
                for (std::size_t w = 0; w < L.words; ++w) {
                    a[w] &= ~(L.outBits[w] & ~p[w]);
                    b[w] &= ~(L.outBits[w] & p[w]);
                }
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
