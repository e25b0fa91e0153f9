// Subcover: splitting a cover's cubes into the regions the candidate cubes
// hold alike, and the choice of a small cover among the candidates.
#include "minimal/Subcover.h"

#include "minimal/BranchAndBound.h"

#include <set>

namespace Minimal::detail {

namespace {

/// Subgradient steps for the prices of a subcover: the heuristic asks for
/// one every round, so a few dozen milliseconds at most on large pools.
constexpr int SubcoverPriceRounds = 100;

} // namespace

CoveringTable TableOfCubes(const Layout &L, const CubeList &F, const CubeList &P, const Stop &stop,
                           const std::vector<char> &forced)
{
    std::set<std::vector<std::uint32_t>> rows;
    struct Region {
        std::vector<Word> c;
        std::vector<std::uint32_t> cand;
    };
    std::vector<Region> stack;
    for (std::size_t i = 0; i < F.Size(); ++i) {
        Region r{std::vector<Word>(F[i], F[i] + L.words), {}};
        for (std::uint32_t p = 0; p < P.Size(); ++p)
            if (!Disjoint(L, P[p], F[i]))
                r.cand.push_back(p);
        stack.push_back(std::move(r));
        while (!stack.empty()) {
            stop.Check();
            Region g = std::move(stack.back());
            stack.pop_back();
            std::vector<std::uint32_t> kept;
            long splitter = -1;
            bool inForced = false;
            for (std::uint32_t p : g.cand) {
                if (Disjoint(L, P[p], g.c.data()))
                    continue;
                kept.push_back(p);
                const bool inside = Contains(L, P[p], g.c.data());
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
                rows.insert(std::move(kept));
                continue;
            }
            const Word *p = P[static_cast<std::size_t>(splitter)];
            std::size_t bit = 0;
            for (std::size_t w = 0; w < L.words; ++w)
                if (g.c[w] & ~p[w]) {
                    bit = w * 64 + LowestBit(g.c[w] & ~p[w]);
                    break;
                }
            Region a{g.c, kept}, b{std::move(g.c), std::move(kept)};
            if (bit < 2 * L.inputs) {
                const std::size_t k = bit / 2;
                ClearBit(a.c.data(), 2 * k);
                ClearBit(b.c.data(), 2 * k + 1);
            } else {
                for (std::size_t w = 0; w < L.words; ++w) {
                    a.c[w] &= ~(L.outBits[w] & ~p[w]);
                    b.c[w] &= ~(L.outBits[w] & p[w]);
                }
            }
            stack.push_back(std::move(a));
            stack.push_back(std::move(b));
        }
    }
    CoveringTable t;
    t.rows.assign(rows.begin(), rows.end());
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
