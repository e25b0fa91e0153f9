// HazardFree: the adjacent on-set pairs as cubes, the covering table whose
// rows each one product must hold whole, and its branch and bound.
//
// The rows are the on-set's regions and the adjacent pairs: a pair along
// input k is the cube of its two points with input k free, held by a
// product only when the product contains it whole. The columns are the
// primes of the on-set and don't-cares and nothing else: an implicant that
// holds a pair lies in a prime that holds it (expanding a cube keeps what
// it holds), so some minimum hazard-free sum is made of primes, as an
// ordinary minimum sum is. Each prime costs a product and its literals, so
// the search ends at the fewest products, then the fewest literals.
#include "minimal/HazardFree.h"

#include "minimal/BranchAndBound.h"
#include "minimal/Cofactor.h"
#include "minimal/Heuristic.h"
#include "minimal/Interface.h"
#include "minimal/LowerBound.h"
#include "minimal/Primes.h"
#include "minimal/SetCover.h"
#include "minimal/Sparse.h"
#include "minimal/Subcover.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <stdexcept>

namespace Minimal {

using namespace detail;

namespace {

using Clock = std::chrono::steady_clock;

/// The most primes a covering table is built from; beyond, the sum of the
/// on-set's own cover and its pairs is returned with a lower bound.
constexpr std::size_t MostPrimes = 20000;
/// Subgradient steps at the root, as for the ordinary covering table.
constexpr int RootPriceRounds = 1000;
/// The cheap lower bound of a search that could not start may take this long.
constexpr std::chrono::milliseconds IndependentPointsTime{100};

/// \brief The adjacent pairs along input \p k of the on-set that \p C covers
/// (C's cubes inside the on-set): each cube of the result has input k free,
/// and its points and their neighbours along k are all in the on-set. Of
/// two cubes a and b of C, a point of a whose neighbour lies in b makes a
/// pair: a meets b turned over along k.
CubeList PairsAlong(const Layout &L, const CubeList &C, std::size_t k, const Stop &stop)
{
    CubeList out(L.words);
    std::vector<Word> turned(L.words), c(L.words);
    for (std::size_t j = 0; j < C.Size(); ++j) {
        std::copy(C[j], C[j] + L.words, turned.begin());
        const bool low = TestBit(C[j], 2 * k), high = TestBit(C[j], 2 * k + 1);
        ClearBit(turned.data(), 2 * k);
        ClearBit(turned.data(), 2 * k + 1);
        if (low)
            SetBit(turned.data(), 2 * k + 1);
        if (high)
            SetBit(turned.data(), 2 * k);
        for (std::size_t i = 0; i < C.Size(); ++i) {
            stop.Check();
            if (Disjoint(L, C[i], turned.data()))
                continue;
            for (std::size_t w = 0; w < L.words; ++w)
                c[w] = C[i][w] & turned[w];
            SetBit(c.data(), 2 * k);
            SetBit(c.data(), 2 * k + 1);
            out.Add(c.data());
        }
    }
    RemoveContained(L, out, &stop);
    return out;
}

/// \brief A lower bound on the products of any hazard-free sum: one
/// adjacent pair of each cube of \p pairs (the lowest, along its input),
/// then the lowest point of each cube of \p C (the on-set's cover), no two
/// of which one implicant holds.
std::size_t ApartPairs(const Layout &L, const std::vector<CubeList> &pairs, const CubeList &C, const CubeList &R,
                       const Stop &stop)
{
    CubeList needs(L.words);
    std::vector<Word> x(L.words);
    std::uint64_t random = 0;
    for (std::size_t k = 0; k < pairs.size(); ++k)
        for (std::size_t p = 0; p < pairs[k].Size(); ++p) {
            PointOf(L, pairs[k][p], x, 0, random);
            SetBit(x.data(), 2 * k + 1);
            needs.Add(x.data());
        }
    for (std::size_t i = 0; i < C.Size(); ++i) {
        PointOf(L, C[i], x, 0, random);
        needs.Add(x.data());
    }
    return IndependentCubes(L, needs, R, stop);
}

/// Whether every pair of \p pairs[k] (along input k) lies inside one cube of \p S.
bool HoldsEveryPair(const Layout &L, const std::vector<CubeList> &pairs, const CubeList &S, const Stop &stop)
{
    for (std::size_t k = 0; k < L.inputs; ++k) {
        CubeList along(L.words); // the cubes with input k free
        for (std::size_t i = 0; i < S.Size(); ++i)
            if (TestBit(S[i], 2 * k) && TestBit(S[i], 2 * k + 1))
                along.Add(S[i]);
        for (std::size_t p = 0; p < pairs[k].Size(); ++p)
            if (!CoversCube(L, along, pairs[k][p], stop))
                return false;
    }
    return true;
}

/// Per cube of \p S (in order), whether it is there only for pairs: from
/// the last cube back, each one the cubes still kept cover \p F without.
std::vector<char> AddedForPairs(const Layout &L, const CubeList &F, const CubeList &S, const Stop &stop)
{
    std::vector<char> added(S.Size(), 0);
    for (std::size_t i = S.Size(); i-- > 0;) {
        CubeList rest(L.words);
        for (std::size_t j = 0; j < S.Size(); ++j)
            if (j != i && !added[j])
                rest.Add(S[j]);
        bool covers = true;
        for (std::size_t f = 0; f < F.Size() && covers; ++f)
            covers = CoversCube(L, rest, F[f], stop);
        added[i] = covers;
    }
    return added;
}

} // namespace

HazardFreeResult MinimizeHazardFree(const Function &function, const Options &options)
{
    if (function.outputNames.size() != 1)
        throw std::invalid_argument("hazard-free sums are sought for functions of one output only");
    if (function.inputNames.size() > MostInputsForHazardFree)
        throw std::invalid_argument("hazard-free sums are sought for functions of at most " +
                                    std::to_string(MostInputsForHazardFree) + " inputs");
    const Layout L0(function.inputNames.size(), function.outputNames.size());
    CheckCubes(function, function.onSet);
    CheckCubes(function, function.dcSet);
    CheckCubes(function, function.offSet);
    const auto start = Clock::now();
    const double limit = std::max(0.0, std::min(options.timeLimitSeconds, 1e7));
    const auto deadline = start + std::chrono::microseconds(static_cast<long long>(limit * 1e6));
    const Stop stop(deadline, options.cancel);
    auto report = [&](const char *phase, double fraction) {
        if (options.progress)
            options.progress(phase, fraction);
    };
    HazardFreeResult out;
    Result &result = out.result;
    Sets s;
    try {
        s = MakeSets(function, stop);
    } catch (const Stop::StopSearch &) {
        /* without the off-set nothing can be checked: the on-set's points
           and pairs as they are would need a truth table of their own */
        result.cancelled = options.cancel && options.cancel->load();
        result.timedOut = !result.cancelled;
        result.note = "stopped while computing the off-set";
        result.cover = function.onSet;
        result.terms = result.cover.size();
        for (const Cube &c : result.cover)
            result.connections += static_cast<std::size_t>(std::count(c.outputs.begin(), c.outputs.end(), '1'));
        result.lowerBound = result.terms ? 1 : 0;
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return out;
    }
    const Layout &L = s.L;
    CubeList best(L.words);
    std::vector<CubeList> pairs;
    CubeList onOnly(L.words); // a cover of the on-set alone
    bool finished = false;
    bool everyPrime = true; ///< the table's columns are every prime: its minimum is the minimum
    std::size_t lowerBound = 0;
    if (!s.F.Empty()) {
        try {
            report("adjacent pairs", 0.0);
            /* a compact cover of the on-set alone: primes of the on-set
               against the off-set and the don't-cares */
            CubeList offOrDc = s.R;
            offOrDc.Append(s.D);
            onOnly = Irredundant(L, Expand(L, s.F, offOrDc, stop, 0), CubeList(L.words), stop);
            for (std::size_t k = 0; k < L.inputs; ++k)
                pairs.push_back(PairsAlong(L, onOnly, k, stop));
            /* what is returned when no better sum is found: the on-set's
               cover and every pair, each inside the on-set */
            best = onOnly;
            for (const CubeList &along : pairs)
                best.Append(along);
            RemoveContained(L, best, &stop);
            lowerBound = 1;

            report("primes", 0.1);
            CubeList P(L.words);
            try {
                P = UsefulPrimes(L, s.F, s.D, s.R, stop, MostPrimes);
            } catch (const TooManyPrimes &) {
                /* the primes grown from the on-set's cubes and the pairs:
                   each row lies in one of them, so they hold a hazard-free
                   sum, though maybe not the smallest */
                everyPrime = false;
                P = Expand(L, best, s.R, stop, 0);
                RemoveDuplicates(L, P);
                result.note = "more than " + std::to_string(MostPrimes) +
                              " primes: the best sum of the primes grown from the on-set's cubes and its pairs";
            }
            report("covering table", 0.2);
            std::set<std::vector<std::uint32_t>> rows;
            for (auto &row : TableOfCubes(L, s.F, P, stop).rows)
                rows.insert(std::move(row));
            for (std::size_t k = 0; k < L.inputs; ++k) {
                if (pairs[k].Empty())
                    continue;
                CubeList along(L.words);
                std::vector<std::uint32_t> index;
                for (std::uint32_t p = 0; p < P.Size(); ++p)
                    if (TestBit(P[p], 2 * k) && TestBit(P[p], 2 * k + 1)) {
                        along.Add(P[p]);
                        index.push_back(p);
                    }
                for (auto &row : TableOfCubes(L, pairs[k], along, stop).rows) {
                    for (std::uint32_t &c : row)
                        c = index[c];
                    rows.insert(std::move(row)); // ascending still: index is
                }
            }
            CoveringTable t;
            t.rows.assign(rows.begin(), rows.end());
            t.cost.resize(P.Size());
            for (std::size_t p = 0; p < P.Size(); ++p)
                t.cost[p] = TermWeight + InputLiterals(L, P[p]);

            report("reduction", 0.3);
            const std::vector<std::uint32_t> taken = ReduceTable(t, stop);
            std::uint64_t fixed = 0;
            for (std::uint32_t c : taken)
                fixed += t.cost[c];
            const std::atomic<std::uint64_t> noBound{UINT64_MAX};
            Search search(t, stop, noBound, fixed);
            const auto root = search.RootBound();
            double lagrangian = 0;
            const std::vector<std::uint32_t> first = search.GreedyOrPriced(RootPriceRounds, &lagrangian);
            const std::size_t rootTerms =
                std::max(root.first, static_cast<std::size_t>(std::ceil(lagrangian - PriceRoundOff)));
            if (everyPrime) // of the primes chosen from, a bound on every hazard-free sum
                lowerBound = std::max<std::size_t>(1, taken.size() + rootTerms);
            std::uint64_t firstCost = 0;
            for (std::uint32_t c : first)
                firstCost += t.cost[c];
            best = CubesOfColumns(L, P, taken, first);

            report("branch and bound", 0.5);
            search.bestCost = firstCost + 1; // the search must find a cover at least as good
            try {
                search.Run(std::max(1u, std::min(options.threads, 4u)));
                finished = true;
            } catch (const Stop::StopSearch &) {
            }
            if (search.bestCost <= firstCost)
                best = CubesOfColumns(L, P, taken, search.best);
            if (finished && everyPrime)
                lowerBound = best.Size();
        } catch (const Stop::StopSearch &) {
        }
        if (lowerBound < best.Size() && pairs.size() == L.inputs)
            lowerBound = std::max(lowerBound, ApartPairs(L, pairs, onOnly, s.R,
                                                         Stop(Clock::now() + IndependentPointsTime, options.cancel)));
        else if (lowerBound < best.Size())
            lowerBound = std::max(lowerBound, IndependentPoints(L, s.F, s.R,
                                                                Stop(Clock::now() + IndependentPointsTime,
                                                                     options.cancel)));
    } else {
        finished = true;
    }
    const bool pairsKnown = pairs.size() == L.inputs;
    if (!pairsKnown && !s.F.Empty()) {
        best = s.F;
        lowerBound = 1;
        result.note = "stopped before the adjacent pairs were known: the on-set is returned as it is";
    }

    best = SortedForOutput(L, best);
    result.cancelled = options.cancel && options.cancel->load();
    result.timedOut = !result.cancelled && !finished && Clock::now() >= deadline;
    if (!finished && result.note.empty())
        result.note = "the search did not finish: best hazard-free sum found and a proven lower bound";
    result.cover = ToCubes(L, best);
    result.terms = best.Size();
    result.connections = Connections(L, best);
    for (std::size_t i = 0; i < best.Size(); ++i)
        result.literals += InputLiterals(L, best[i]);
    result.lowerBound = std::min(lowerBound, best.Size());
    result.proven = result.terms == result.lowerBound;
    /* checked before it leaves, within a moment beyond the limit */
    try {
        const Stop check(std::max(deadline, Clock::now()) + std::chrono::seconds(1), nullptr);
        result.verified = VerifyCover(function, result.cover).equal &&
                          (s.F.Empty() || (pairsKnown && HoldsEveryPair(L, pairs, best, check)));
        out.added = AddedForPairs(L, s.F, best, check);
    } catch (const Stop::StopSearch &) {
        out.added.assign(best.Size(), 0);
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    report("done", 1.0);
    return out;
}

} // namespace Minimal
