// Dense: the truth tables of the on-set and off-set, and the steps of the
// improve loop on them.
#include "minimal/Dense.h"

#include "minimal/SetCover.h"
#include "minimal/TruthTable.h"

#include <algorithm>
#include <numeric>
#include <queue>
#include <random>

namespace Minimal::detail {

namespace {

/// Positional cubes painted into the words of truth tables (TruthTable.h
/// bit order) of its inputs.
class Painter {
public:
    explicit Painter(std::size_t inputs) : n(inputs), words(TableWords(inputs)), valid(ValidBits(inputs)) {}

    /// Calls f(word index, bits of that word inside the cube) for every word the cube meets.
    template <class Fn> void ForEach(const Word *c, Fn &&f) const
    {
        ForEachWordOfCube(
                n, [c](std::size_t k, int v) { return TestBit(c, 2 * k + static_cast<std::size_t>(v)); },
                std::forward<Fn>(f));
    }

    std::vector<Word> Set(const CubeList &C) const
    {
        std::vector<Word> set(words, 0);
        for (std::size_t i = 0; i < C.Size(); ++i)
            ForEach(C[i], [&](std::size_t w, Word m) { set[w] |= m; });
        return set;
    }

    bool Meets(const Word *c, const std::vector<Word> &set) const
    {
        bool meets = false;
        ForEach(c, [&](std::size_t w, Word m) { meets = meets || (set[w] & m) != 0; });
        return meets;
    }

    std::size_t n, words;
    Word valid;
};

/// The loop's state: the three sets and, per on-set point, how many cubes of the cover hold it.
struct Dense {
    const Layout &L;
    Painter T;
    std::vector<Word> on, off;
    std::vector<std::uint32_t> count;
    const Stop &stop;

    Dense(const Layout &l, const CubeList &F, const CubeList &D, const Stop &s) : L(l), T(l.inputs), stop(s)
    {
        on = T.Set(F);
        off = T.Set(D);
        for (std::size_t w = 0; w < T.words; ++w)
            off[w] = ~(off[w] | on[w]) & T.valid;
        count.assign(T.words * 64, 0);
    }

    void AddCount(const Word *c, int d)
    {
        T.ForEach(c, [&](std::size_t w, Word m) {
            for (Word b = on[w] & m; b; b &= b - 1)
                count[w * 64 + LowestBit(b)] += static_cast<std::uint32_t>(d);
        });
    }

    void Count(const CubeList &G)
    {
        std::fill(count.begin(), count.end(), 0);
        for (std::size_t i = 0; i < G.Size(); ++i)
            AddCount(G[i], 1);
    }

    /// Whether every on-set point of c is held by another cube too.
    bool Redundant(const Word *c) const
    {
        bool redundant = true;
        T.ForEach(c, [&](std::size_t w, Word m) {
            for (Word b = on[w] & m; b && redundant; b &= b - 1)
                redundant = count[w * 64 + LowestBit(b)] >= 2;
        });
        return redundant;
    }

    /// The smallest cube holding the on-set points of c no other cube holds; false when there are none.
    bool UniqueSupercube(const Word *c, std::vector<Word> &out) const
    {
        Word lowOr = 0;
        std::size_t highOr = 0, highAnd = ~std::size_t(0);
        T.ForEach(c, [&](std::size_t w, Word m) {
            Word u = 0;
            for (Word b = on[w] & m; b; b &= b - 1) {
                const std::size_t bit = LowestBit(b);
                if (count[w * 64 + bit] == 1)
                    u |= Word(1) << bit;
            }
            if (u) {
                lowOr |= u;
                highOr |= w;
                highAnd &= w;
            }
        });
        if (!lowOr)
            return false;
        std::copy(c, c + L.words, out.begin());
        for (std::size_t k = 0; k < L.inputs; ++k) {
            bool has0, has1;
            if (k < 6) {
                has0 = (lowOr & ~HighHalf[k]) != 0;
                has1 = (lowOr & HighHalf[k]) != 0;
            } else {
                has0 = !((highAnd >> (k - 6)) & 1);
                has1 = (highOr >> (k - 6)) & 1;
            }
            if (!has0)
                ClearBit(out.data(), 2 * k);
            if (!has1)
                ClearBit(out.data(), 2 * k + 1);
        }
        return true;
    }

    /// Each cube raised to a prime, input by input, the inputs most cubes leave free first;
    /// a cube whose on-set points are held already is dropped.
    CubeList Expand(const CubeList &F, std::uint64_t seed, CubeList *partial)
    {
        const std::size_t n = F.Size();
        const std::vector<double> weight = BitWeights(F, 2 * L.inputs, seed);
        const std::vector<std::size_t> order = ByLiterals(F);
        std::vector<Word> held(T.words, 0), c(L.words), half(L.words);
        std::vector<std::size_t> vars;
        std::vector<char> done(n, 0);
        CubeList out(L.words);
        try {
            for (std::size_t i : order) {
                stop.Check();
                bool allHeld = true;
                T.ForEach(F[i], [&](std::size_t w, Word m) { allHeld = allHeld && (on[w] & m & ~held[w]) == 0; });
                if (allHeld) {
                    done[i] = 1;
                    continue;
                }
                std::copy(F[i], F[i] + L.words, c.begin());
                vars.clear();
                for (std::size_t k = 0; k < L.inputs; ++k)
                    if (TestBit(c.data(), 2 * k) != TestBit(c.data(), 2 * k + 1))
                        vars.push_back(k);
                /* greedily, the input whose other half adds most on-set points no
                   product so far holds;
                   the bits' weights break ties */
                auto raised = [&](std::size_t k) { return weight[TestBit(c.data(), 2 * k) ? 2 * k + 1 : 2 * k]; };
                for (;;) {
                    long pick = -1;
                    std::size_t bestPoints = 0;
                    double bestWeight = -1;
                    for (std::size_t v = 0; v < vars.size(); ++v) {
                        const std::size_t k = vars[v];
                        half = c;
                        const bool was0 = TestBit(c.data(), 2 * k);
                        ClearBit(half.data(), was0 ? 2 * k : 2 * k + 1);
                        SetBit(half.data(), was0 ? 2 * k + 1 : 2 * k);
                        std::size_t points = 0;
                        bool blocked = false;
                        T.ForEach(half.data(), [&](std::size_t w, Word m) {
                            blocked = blocked || (off[w] & m) != 0;
                            points += Popcount(on[w] & m & ~held[w]);
                        });
                        if (blocked) {
                            vars[v] = vars.back();
                            vars.pop_back();
                            --v;
                            continue;
                        }
                        if (pick < 0 || points > bestPoints || (points == bestPoints && raised(k) > bestWeight)) {
                            pick = static_cast<long>(v);
                            bestPoints = points;
                            bestWeight = raised(k);
                        }
                    }
                    if (pick < 0)
                        break;
                    const std::size_t k = vars[static_cast<std::size_t>(pick)];
                    SetBit(c.data(), 2 * k);
                    SetBit(c.data(), 2 * k + 1);
                    vars[static_cast<std::size_t>(pick)] = vars.back();
                    vars.pop_back();
                }
                out.Add(c.data());
                done[i] = 1;
                T.ForEach(c.data(), [&](std::size_t w, Word m) { held[w] |= m; });
            }
        } catch (const Stop::StopSearch &) {
            KeepPartialExpansion(out, F, done, partial);
            throw;
        }
        RemoveDuplicates(L, out); // primes: none holds another
        return out;
    }

    /// A subset of G holding every on-set point G holds: the cubes that alone
    /// hold some point, then, greedily, the cube holding most points not yet
    /// held (fewer literals on a tie), and last a pass dropping those taken
    /// that the others make redundant.
    CubeList Irredundant(const CubeList &G)
    {
        const std::size_t n = G.Size();
        Count(G);
        std::vector<char> keep(n, 0);
        std::vector<Word> held(T.words, 0);
        auto hold = [&](std::size_t i) { T.ForEach(G[i], [&](std::size_t w, Word m) { held[w] |= m & on[w]; }); };
        for (std::size_t i = 0; i < n; ++i) {
            stop.Check();
            if (!Redundant(G[i])) {
                keep[i] = 1;
                hold(i);
            }
        }
        auto gain = [&](std::size_t i) {
            std::size_t g = 0;
            T.ForEach(G[i], [&](std::size_t w, Word m) { g += Popcount(m & on[w] & ~held[w]); });
            return g;
        };
        /* gains only fall as points are held: a cube whose gain is still the
           largest when it is looked at again is the greedy choice */
        using Entry = std::pair<std::size_t, std::pair<long, std::size_t>>;
        std::priority_queue<Entry> queue;
        for (std::size_t i = 0; i < n; ++i)
            if (!keep[i])
                if (const std::size_t g = gain(i))
                    queue.push({g, {-static_cast<long>(InputLiterals(L, G[i])), i}});
        std::vector<std::size_t> taken;
        while (!queue.empty()) {
            stop.Check();
            const Entry e = queue.top();
            queue.pop();
            const std::size_t i = e.second.second;
            const std::size_t g = gain(i);
            if (g == 0)
                continue;
            if (g < e.first) {
                queue.push({g, e.second});
                continue;
            }
            keep[i] = 1;
            hold(i);
            taken.push_back(i);
        }
        std::vector<char> removed(n, 0);
        std::fill(count.begin(), count.end(), 0);
        for (std::size_t i = 0; i < n; ++i) {
            removed[i] = !keep[i];
            if (keep[i])
                AddCount(G[i], 1);
        }
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
            stop.Check();
            if (Redundant(G[*it])) {
                removed[*it] = 1;
                AddCount(G[*it], -1);
            }
        }
        return Kept(G, removed);
    }

    /// A small subset of G holding every on-set point G holds: the cubes that
    /// alone hold some point, and a priced cover of the points left.
    CubeList Choose(const CubeList &G)
    {
        const std::size_t n = G.Size();
        Count(G);
        std::vector<char> keep(n, 0);
        std::vector<Word> held(T.words, 0);
        for (std::size_t i = 0; i < n; ++i) {
            stop.Check();
            if (!Redundant(G[i])) {
                keep[i] = 1;
                T.ForEach(G[i], [&](std::size_t w, Word m) { held[w] |= m & on[w]; });
            }
        }
        std::vector<std::int32_t> row(T.words * 64, -1);
        std::size_t rows = 0;
        /* each column's rows in the order its points come, which is the
           order their prices are summed in */
        std::vector<std::vector<std::uint32_t>> columns;
        std::vector<std::size_t> cube;
        CoveringTable table;
        for (std::size_t i = 0; i < n; ++i) {
            if (keep[i])
                continue;
            stop.Check();
            std::vector<std::uint32_t> col;
            T.ForEach(G[i], [&](std::size_t w, Word m) {
                for (Word b = m & on[w] & ~held[w]; b; b &= b - 1) {
                    std::int32_t &r = row[w * 64 + LowestBit(b)];
                    if (r < 0)
                        r = static_cast<std::int32_t>(rows++);
                    col.push_back(static_cast<std::uint32_t>(r));
                }
            });
            if (col.empty())
                continue;
            columns.push_back(std::move(col));
            cube.push_back(i);
            table.cost.push_back(TermWeight + InputLiterals(L, G[i]));
        }
        table.rows.resize(rows);
        for (std::uint32_t j = 0; j < columns.size(); ++j)
            for (std::uint32_t r : columns[j])
                table.rows[r].push_back(j);
        for (std::uint32_t j : PricedCover(table, columns, stop))
            keep[cube[j]] = 1;
        std::vector<char> removed(n);
        for (std::size_t i = 0; i < n; ++i)
            removed[i] = !keep[i];
        return Kept(G, removed);
    }

    /// Shrinks each cube, largest first, to the smallest cube of the on-set points only it holds:
    /// in turn, or with \p each every cube against the others as given.
    CubeList Reduce(const CubeList &F, bool each = false)
    {
        CubeList G = F;
        Count(G);
        std::vector<char> removed(G.Size(), 0);
        std::vector<Word> s(L.words);
        for (std::size_t i : ByLiterals(G)) {
            stop.Check();
            if (!UniqueSupercube(G[i], s)) {
                removed[i] = 1;
                if (!each)
                    AddCount(G[i], -1);
                continue;
            }
            if (each) {
                std::copy(s.begin(), s.end(), G[i]);
                continue;
            }
            AddCount(G[i], -1);
            std::copy(s.begin(), s.end(), G[i]);
            AddCount(G[i], 1);
        }
        return Kept(G, removed);
    }

    CubeList Kept(const CubeList &G, const std::vector<char> &removed) const
    {
        CubeList out(L.words);
        for (std::size_t i = 0; i < G.Size(); ++i)
            if (!removed[i])
                out.Add(G[i]);
        return out;
    }

    /// Cube indices by literal count, fewest first.
    std::vector<std::size_t> ByLiterals(const CubeList &G) const
    {
        std::vector<std::size_t> order(G.Size()), lits(G.Size());
        std::iota(order.begin(), order.end(), 0);
        for (std::size_t i = 0; i < G.Size(); ++i)
            lits[i] = InputLiterals(L, G[i]);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return lits[a] < lits[b];
        });
        return order;
    }
};

} // namespace

void RunDenseHeuristic(const Layout &L, const CubeList &F, const CubeList &D, const Stop &stop,
                       const HeuristicParams &params, CubeList &best,
                       const std::function<void(const CubeList &)> &onBetter,
                       const std::function<void(double)> &progress)
{
    Dense dense(L, F, D, stop);
    RunImproveLoop(L, F, stop, params, best, onBetter, progress,
                   {[&](const CubeList &G, std::uint64_t seed, CubeList *partial) { return dense.Expand(G, seed, partial); },
                    [&](const CubeList &G) { return dense.Irredundant(G); },
                    [&](const CubeList &G) { return dense.Reduce(G); },
                    [&](const CubeList &G) { return dense.Reduce(G, true); },
                    [&](const CubeList &pool) { return dense.Choose(pool); }});
}

} // namespace Minimal::detail
