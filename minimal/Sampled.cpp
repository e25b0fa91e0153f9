// Sampled: the points a cover leaves out, the covering table over the
// sampled points, and the rounds of the search.
#include "minimal/Sampled.h"

#include "minimal/BranchAndBound.h"
#include "minimal/Primes.h"
#include "minimal/SetCover.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace Minimal::detail {

namespace {

/// The first round's search may take this long: a few more points often
/// make the next search short.
constexpr std::chrono::milliseconds FirstRoundBudget{250};
/// A round's budget grows by one this-many-th each time it runs out.
constexpr int BudgetGrowth = 4;
/// The start points are added within one this-many-th of the time left (at
/// least StartPointsLeast); past that, the points each cover leaves out do better.
constexpr unsigned StartPointsShare = 4;
constexpr std::chrono::milliseconds StartPointsLeast{500};
/// Subgradient steps at the root of each round's table, for its bound and
/// its cover: a round is one of many, so far fewer than the root of the
/// whole table takes.
constexpr int RoundPriceRounds = 200;

} // namespace

namespace {

/// A point of region u that no cube of H holds, into x; false when H covers u.
/// Splits on the input most cubes fix, the side with fewer cubes first.
bool FindUncovered(const Layout &L, const CubeList &H, std::vector<Word> &u, std::vector<Word> &x, const Stop &stop,
                   std::uint64_t &random)
{
    stop.Check();
    CubeList near(L.words);
    for (std::size_t i = 0; i < H.Size(); ++i)
        if (!Disjoint(L, H[i], u.data())) {
            if (Contains(L, H[i], u.data()))
                return false;
            near.Add(H[i]);
        }
    if (near.Empty()) {
        PointOf(L, u.data(), x, 2, random);
        return true;
    }
    std::vector<std::uint32_t> fixes(L.inputs, 0);
    for (std::size_t i = 0; i < near.Size(); ++i)
        for (std::size_t w = 0; w < L.words; ++w) {
            const Word c = near[i][w] & u[w];
            const Word free = u[w] & (u[w] >> 1) & L.lowBits[w];
            for (Word m = free & ~(c & (c >> 1)); m; m &= m - 1)
                ++fixes[(w * 64 + LowestBit(m)) / 2];
        }
    const std::size_t k = static_cast<std::size_t>(std::max_element(fixes.begin(), fixes.end()) - fixes.begin());
    if (fixes.empty() || fixes[k] == 0) {
        /* every cube holds u's inputs: the outputs none of them holds */
        std::vector<Word> outs(L.words, 0);
        for (std::size_t i = 0; i < near.Size(); ++i)
            for (std::size_t w = 0; w < L.words; ++w)
                outs[w] |= near[i][w] & L.outBits[w];
        bool left = false;
        for (std::size_t w = 0; w < L.words; ++w) {
            u[w] &= ~outs[w] | ~L.outBits[w];
            left = left || (u[w] & L.outBits[w]);
        }
        if (!left)
            return false;
        PointOf(L, u.data(), x, 2, random);
        return true;
    }
    std::vector<Word> a = u, b = u;
    ClearBit(a.data(), 2 * k + 1); // input k at 0
    ClearBit(b.data(), 2 * k);     // input k at 1
    std::size_t inA = 0, inB = 0;
    for (std::size_t i = 0; i < near.Size(); ++i) {
        inA += !Disjoint(L, near[i], a.data());
        inB += !Disjoint(L, near[i], b.data());
    }
    if (inB < inA)
        std::swap(a, b);
    return FindUncovered(L, near, a, x, stop, random) || FindUncovered(L, near, b, x, stop, random);
}

} // namespace

std::vector<std::vector<Word>> UncoveredPoints(const Layout &L, const CubeList &F, const CubeList &G, const Stop &stop)
{
    std::vector<std::vector<Word>> points;
    std::vector<Word> x(L.words), u(L.words);
    std::uint64_t random = 1;
    for (std::size_t i = 0; i < F.Size(); ++i) {
        u.assign(F[i], F[i] + L.words);
        if (FindUncovered(L, G, u, x, stop, random))
            points.push_back(x);
    }
    return points;
}

namespace {

/// The covering table over the sampled points, grown a point at a time.
/// Without point sets every prime through a point is a column, and a
/// column holds exactly the points whose primes listed it. With them
/// (\p byHolds), the primes through a new point are only those holding a
/// largest set of points, so each new column is also tried on the earlier
/// points, and each new point on the earlier columns.
class SampledTable {
public:
    SampledTable(const Layout &L, const CubeList &R, const Stop &stop, bool productsOnly, bool byHolds,
                 unsigned threads)
        : L(L), R(R), stop(stop), productsOnly(productsOnly), byHolds(byHolds), threads(std::max(1u, threads)),
          points(L), pool(L.words)
    {
    }

    /// Adds the points of \p xs whose primes are listed before \p by, the
    /// primes through each listed on the table's threads; returns how many.
    /// The primes through a point are kept by the points up to it, as if
    /// the points came one at a time (those left out only made them fewer:
    /// a prime kept for holding a largest set of points still does with
    /// fewer points).
    std::size_t AddAll(const std::vector<std::vector<Word>> &xs, std::chrono::steady_clock::time_point by)
    {
        PointSet all = points;
        for (const auto &x : xs)
            all.Add(x);
        std::vector<CubeList> through(xs.size(), CubeList(L.words));
        std::vector<char> listed(xs.size(), 0);
        std::atomic<std::size_t> next{0};
        std::exception_ptr failure;
        std::mutex failureMutex;
        auto work = [&] {
            const Stop mine = stop.Sooner(by); // a Stop counts its polls: one each
            try {
                for (std::size_t i; (i = next++) < xs.size();)
                    listed[i] = PrimesThrough(L, R, xs[i].data(), mine, limits, through[i], byHolds ? &all : nullptr,
                                              !productsOnly, points.Size() + i + 1);
            } catch (const Stop::StopSearch &) {
                next = xs.size();
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureMutex);
                failure = std::current_exception();
                next = xs.size();
            }
        };
        std::vector<std::thread> helpers;
        for (unsigned t = 1; t < threads; ++t)
            helpers.emplace_back(work);
        work();
        for (std::thread &t : helpers)
            t.join();
        if (failure)
            std::rethrow_exception(failure);
        stop.CheckNow();
        const std::size_t before = rows.size();
        const std::uint32_t firstNew = static_cast<std::uint32_t>(pool.Size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (!listed[i])
                continue;
            points.Add(xs[i]);
            std::vector<std::uint32_t> row;
            for (std::size_t k = 0; k < through[i].Size(); ++k)
                row.push_back(Column(through[i][k]));
            Normalise(row);
            rows.push_back(std::move(row));
        }
        /* with every prime through a point listed, a column holding it is
           in its row already. Else each new point goes in every column
           holding it, each earlier point in the new columns. */
        if (byHolds)
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const std::size_t was = rows[r].size();
                for (std::uint32_t c = r < before ? firstNew : 0; c < pool.Size(); ++c)
                    if (Contains(L, pool[c], points[r].data()))
                        rows[r].push_back(c);
                if (rows[r].size() != was)
                    Normalise(rows[r]);
            }
        return rows.size() - before;
    }

    bool Has(const std::vector<Word> &x) const { return points.Has(x); }

    CoveringTable Get() const { return CoveringTable{rows, cost}; }
    const Word *Column(std::uint32_t c) const { return pool[c]; }
    std::uint64_t Cost(const Word *c) const { return TermWeight + (productsOnly ? 0 : InputLiterals(L, c)); }

private:
    /// The column of cube c, added when new.
    std::uint32_t Column(const Word *c)
    {
        auto [it, added] = ids.emplace(std::vector<Word>(c, c + L.words), static_cast<std::uint32_t>(pool.Size()));
        if (added) {
            pool.Add(c);
            cost.push_back(Cost(c));
        }
        return it->second;
    }

    static void Normalise(std::vector<std::uint32_t> &row)
    {
        std::sort(row.begin(), row.end());
        row.erase(std::unique(row.begin(), row.end()), row.end());
    }

    const Layout &L;
    const CubeList &R;
    const Stop &stop;
    const bool productsOnly, byHolds;
    const unsigned threads;
    const ThroughLimits limits;
    PointSet points;
    std::vector<std::vector<std::uint32_t>> rows;
    CubeList pool;
    std::vector<std::uint64_t> cost;
    std::unordered_map<std::vector<Word>, std::uint32_t, CubeHash> ids;
};

} // namespace

bool SolveBySampledPoints(const Layout &L, const CubeList &F, const CubeList &D, const CubeList &R, const Stop &stop,
                          const std::atomic<std::uint64_t> &sharedBound, const CubeList &E,
                          const std::vector<std::vector<Word>> &start, ExactOutcome &out, const ExactParams &params)
{
    const bool productsOnly = params.productsOnly;
    const unsigned threads = params.threads;
    const auto &onBound = params.onBound;
    /* with products only, the primes through a point are kept to those
       holding a largest set of points: far fewer where the primes are many */
    SampledTable table(L, R, stop, productsOnly, productsOnly, threads);
    auto inE = [&](const std::vector<Word> &x) {
        for (std::size_t e = 0; e < E.Size(); ++e)
            if (Contains(L, E[e], x.data()))
                return true;
        return false;
    };
    /* the points in no cube of E nor in the table yet, each once */
    auto fresh = [&](const std::vector<std::vector<Word>> &xs) {
        std::vector<std::vector<Word>> out;
        std::unordered_set<std::vector<Word>, CubeHash> taken;
        for (const auto &x : xs)
            if (!inE(x) && !table.Has(x) && taken.insert(x).second)
                out.push_back(x);
        return out;
    };
    auto raise = [&](std::size_t lb) {
        if (lb > out.lowerBound) {
            out.lowerBound = lb;
            if (onBound)
                onBound(lb);
        }
    };
    std::uint64_t fixedE = 0;
    for (std::size_t e = 0; e < E.Size(); ++e)
        fixedE += table.Cost(E[e]);
    std::uint64_t incumbent = 0;
    for (std::size_t i = 0; i < out.cover.Size(); ++i)
        incumbent += table.Cost(out.cover[i]);
    /* the cheapest cover known, in the table's costs: ours or the shared one */
    auto limit = [&] {
        const std::uint64_t shared = sharedBound.load();
        const std::uint64_t theirs = productsOnly && shared != UINT64_MAX ? shared / TermWeight * TermWeight : shared;
        return std::min(incumbent, theirs);
    };
    /* nothing cheaper than the limit exists: the cheaper of the two covers is a minimum */
    auto proven = [&] {
        out.finished = true;
        if (incumbent <= limit())
            raise(out.cover.Size());
        else
            out.beatenByBound = true;
        return true;
    };
    std::chrono::steady_clock::duration budget = FirstRoundBudget;
    /* the first cover of the points cheaper than the best ends a search,
       until one covers the whole on-set: then the next one looks for the
       cheapest, which ends the search when it too covers the whole on-set */
    bool improving = false;
    try {
        /* a point whose primes grow too many is left out: the bound over
           the other points still holds. The start points are added while
           they come cheap; where the primes through each take long, the
           points each cover leaves out do better */
        table.AddAll(fresh(start), stop.Share(StartPointsShare, StartPointsLeast).Deadline());
        for (;;) {
            CoveringTable t = table.Get();
            const std::vector<std::uint32_t> taken = ReduceTable(t, stop);
            std::uint64_t fixed = fixedE;
            for (std::uint32_t c : taken)
                fixed += t.cost[c];
            const std::size_t fixedTerms = E.Size() + taken.size();
            if (fixed >= limit())
                return proven();
            /* a round's search has a budget, a quarter more each time it runs
               out: a few more points often make the search short */
            const Stop round = stop.Sooner(std::chrono::steady_clock::now() + budget);
            Search search(t, round, sharedBound, fixed);
            search.termsOnly = productsOnly;
            search.fixedTerms = fixedTerms;
            BestCover primal;
            if (!t.rows.empty()) {
                const double lagrangian =
                    search.Lagrangian(RoundPriceRounds, double(limit() / TermWeight - fixedTerms), &primal);
                raise(fixedTerms + static_cast<std::size_t>(std::ceil(lagrangian - PriceRoundOff)));
            }
            if (out.lowerBound >= out.cover.Size() && productsOnly)
                return proven();
            const std::uint64_t before = incumbent - fixed;
            search.bestCost = before;
            search.enough = improving ? 0 : before - 1;
            bool stalled = false;
            try {
                search.Run(threads);
            } catch (const Stop::StopSearch &) {
                stop.CheckNow();
                stalled = true;
                budget += budget / BudgetGrowth;
            }
            if (!stalled && search.bestCost >= before)
                return proven();
            /* the cover of E, the columns taken and those of core, and the points
               of the on-set it leaves out */
            auto leftOut = [&](const std::vector<std::uint32_t> &core, CubeList &C) {
                C = E;
                for (std::uint32_t c : taken)
                    C.Add(table.Column(c));
                for (std::uint32_t c : core)
                    C.Add(table.Column(c));
                CubeList G = D;
                G.Append(C);
                return UncoveredPoints(L, F, G, stop);
            };
            /* the points the cover found leaves out, or on a stall those of
               the cover the prices suggest and of a greedy one */
            CubeList C(L.words);
            auto missing = leftOut(stalled ? primal.columns : search.best, C);
            if (missing.empty()) {
                std::uint64_t cost = 0;
                for (std::size_t i = 0; i < C.Size(); ++i)
                    cost += table.Cost(C[i]);
                if (cost < incumbent) { // a cheaper cover of the whole on-set
                    out.cover = C;
                    incumbent = cost;
                    improving = true;
                }
                continue; // else nothing learnt: a longer search
            }
            improving = false;
            if (stalled) {
                CubeList greedy(L.words);
                const auto more = leftOut(GreedyCover(t), greedy);
                missing.insert(missing.end(), more.begin(), more.end());
            }
            if (table.AddAll(fresh(missing), stop.Deadline()) == 0) // every point left out has too many primes
                return false;
        }
    } catch (const Stop::StopSearch &) {
        return true;
    }
}

} // namespace Minimal::detail

