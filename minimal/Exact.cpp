// Exact: the first cover and its bound, the listing of the primes, the
// covering table and its reduction, and the searches for the fewest
// products and then the fewest literals.
#include "minimal/Exact.h"

#include "minimal/BranchAndBound.h"
#include "minimal/Heuristic.h"
#include "minimal/LowerBound.h"
#include "minimal/Primes.h"
#include "minimal/Sampled.h"
#include "minimal/SetCover.h"
#include "minimal/Signature.h"
#include "minimal/Subcover.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace Minimal::detail {

namespace {

/// Subgradient steps at the root of the full covering table: its bound
/// and its cover start the branch and bound, which is worth a good start.
constexpr int RootPriceRounds = 3000;
/// Primes listed whole for the search to the fewest literals: beyond them
/// the sampled points do better.
constexpr std::size_t MostPrimesForLiterals = 10000;
/// Searched to the fewest literals with sampled points, the primes are
/// listed again beside them once one this-many-th of the time left has
/// passed, up to MostPrimesBeside: listed, the table of them all takes over.
constexpr unsigned ListingBesideDelayShare = 4;
constexpr std::size_t MostPrimesBeside = 30000;
/// The most primes listed from the on-set's cofactors before the off-set's
/// product takes over.
constexpr std::size_t MostPrimesByCofactors = 400000;
/// A listing of primes that many may take: one twentieth of the time left
/// (at least 50 ms), as where they list at all they list far sooner.
constexpr unsigned PrimeListingShare = 20;
constexpr std::chrono::milliseconds PrimeListingLeast{50};
/// The signature cubes' bound on the first cover may take one
/// this-many-th of the time left, at least SignatureLeast.
constexpr unsigned SignatureShare = 20;
constexpr std::chrono::milliseconds SignatureLeast{100};

/// A thread beside the search, told to end by `over` and joined at the latest
/// when it goes out of scope.
struct SpareThread {
    std::atomic<bool> over{false};
    std::thread thread;
    ~SpareThread()
    {
        over = true;
        if (thread.joinable())
            thread.join();
    }
};

} // namespace

ExactOutcome SolveExact(const Layout &L, const CubeList &F, const CubeList &D, const CubeList &R, const Stop &stop,
                        const std::atomic<std::uint64_t> &sharedBound, const ExactParams &params)
{
    const bool productsOnly = params.productsOnly;
    const unsigned threads = params.threads;
    const auto &onBound = params.onBound;
    const auto &progress = params.progress;
    const auto &onCover = params.onCover;
    ExactOutcome out;
    out.cover = CubeList(L.words);
    if (progress)
        progress("primes", 0.0);
    /* a first cover of primes: its essential cubes belong to some minimum
       cover, and give the first lower bound */
    const CubeList first = Irredundant(L, Expand(L, F, R, stop, 0), D, stop);
    /* the points apart only serve to end the search early */
    CoverBound firstBound;
    if (productsOnly) {
        firstBound = LowerBoundOfCover(L, first, D, R, stop);
        if (firstBound.bound < first.Size()) {
            /* its points, near their signature cubes, start the sampled
               points after the cover's own: those come in first while the
               start points are cheap */
            std::vector<std::vector<Word>> near;
            firstBound.bound = std::max(
                firstBound.bound, SignatureBound(L, first, F, D, &R, stop.Share(SignatureShare, SignatureLeast), &near));
            firstBound.points.insert(firstBound.points.end(), near.begin(), near.end());
        }
    } else {
        firstBound.essential = EssentialCubes(L, first, D, stop);
        for (char e : firstBound.essential)
            firstBound.bound += e ? 1 : 0;
    }
    CubeList E(L.words);
    for (std::size_t i = 0; i < first.Size(); ++i)
        if (firstBound.essential[i])
            E.Add(first[i]);
    out.cover = first;
    out.lowerBound = std::max(firstBound.bound, E.Size() + (E.Size() < first.Size() ? 1 : 0));
    if (onBound)
        onBound(out.lowerBound);
    /* every cube essential: the one minimum cover, literals included */
    if (E.Size() == first.Size() || (productsOnly && out.lowerBound >= first.Size())) {
        out.finished = true;
        return out;
    }
    /* with products only, the sampled points first: they list no more
       primes than those through the points */
    if (productsOnly &&
        SolveBySampledPoints(L, F, D, R, stop, sharedBound, E, firstBound.points, out, params))
        return out;
    /* the sampled points' best cover, where the table of every prime takes
       over from them */
    CubeList sampled(L.words);
    try {
        CubeList FD = F;
        FD.Append(D);
        /* from the shorter description of the function: the off-set's
           product, or the on-set's primes by splitting (then the off-set's
           product when their intersections grow too many). Searched to the
           fewest literals, many primes go to the sampled points instead. */
        const std::size_t most = productsOnly ? SIZE_MAX : MostPrimesForLiterals;
        /* that many primes list within a fraction of a second where they
           list at all: a listing still going after a twentieth of the time
           left has too many */
        const Stop listing = productsOnly ? stop : stop.Share(PrimeListingShare, PrimeListingLeast);
        /* every prime, up to about `cap`; with `bothSides` the off-set's
           product where the on-set's cofactors grow too many */
        auto listAll = [&](const Stop &by, std::size_t cap, bool bothSides) {
            if (R.Size() < FD.Size())
                return Primes(L, R, by, cap);
            try {
                return PrimesOf(L, FD, by, std::min<std::size_t>(cap, MostPrimesByCofactors));
            } catch (const TooManyPrimes &) {
                if (!bothSides)
                    throw;
                return Primes(L, R, by, cap);
            }
        };
        CubeList all(L.words);
        try {
            try {
                all = listAll(listing, most, productsOnly);
            } catch (const Stop::StopSearch &) {
                stop.CheckNow();
                throw TooManyPrimes{};
            }
        } catch (const TooManyPrimes &) {
            const CoverBound sample = LowerBoundOfCover(L, first, D, R, stop);
            if (productsOnly) {
                SolveBySampledPoints(L, F, D, R, stop, sharedBound, E, sample.points, out, params);
                return out;
            }
            /* searched to the fewest literals, the primes are listed again
               beside the sampled points once these have had a while, from
               either side and up to more of them: listed, they stop the
               sampled points and their table takes over, which may end a
               search that the sampled points do not */
            SpareThread beside;
            std::atomic<bool> listed{false};
            CubeList besidePrimes(L.words);
            const auto from = std::chrono::steady_clock::now() + (stop.Deadline() - std::chrono::steady_clock::now()) /
                                                                   ListingBesideDelayShare;
            beside.thread = std::thread([&, mine = stop.Or(&beside.over)] {
                while (std::chrono::steady_clock::now() < from)
                    if (beside.over || mine.Expired())
                        return;
                    else
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                try {
                    besidePrimes = listAll(mine, MostPrimesBeside, true);
                    listed = true;
                } catch (...) { // too many, stopped, or out of memory: the sampled points go on
                }
            });
            SolveBySampledPoints(L, F, D, R, stop.Or(&listed), sharedBound, E, sample.points, out, params);
            beside.over = true;
            beside.thread.join();
            if (out.finished || !listed)
                return out;
            sampled = out.cover;
            all = std::move(besidePrimes);
        }
        const CubeList P = MeetingCubes(L, all, F);
        /* the essential cubes among the primes */
        std::vector<char> forced(P.Size(), 0);
        std::vector<std::uint32_t> essentials;
        for (std::size_t e = 0; e < E.Size(); ++e)
            for (std::uint32_t p = 0; p < P.Size(); ++p)
                if (!forced[p] && std::equal(E[e], E[e] + L.words, P[p])) {
                    forced[p] = 1;
                    essentials.push_back(p);
                    break;
                }
        if (essentials.size() != E.Size()) { // not expected: every essential cube is a prime
            std::fill(forced.begin(), forced.end(), 0);
            essentials.clear();
        }
        if (progress)
            progress("covering table", 0.2);
        CoveringTable t = TableOfCubes(L, F, P, stop, forced);
        if (productsOnly) // every product costs the same: more columns dominated
            std::fill(t.cost.begin(), t.cost.end(), TermWeight);
        if (progress)
            progress("reduction", 0.4);
        const std::vector<std::uint32_t> reduced = ReduceTable(t, stop);
        essentials.insert(essentials.end(), reduced.begin(), reduced.end());
        std::uint64_t fixed = 0;
        for (std::uint32_t c : essentials)
            fixed += t.cost[c];

        Search search(t, stop, sharedBound, fixed);
        const auto root = search.RootBound();
        double lagrangian = 0;
        std::vector<std::uint32_t> greedy = search.GreedyOrPriced(RootPriceRounds, &lagrangian);
        const std::size_t rootTerms =
            std::max(root.first, static_cast<std::size_t>(std::ceil(lagrangian - PriceRoundOff)));
        out.lowerBound = std::max(out.lowerBound, essentials.size() + rootTerms);
        if (onBound)
            onBound(out.lowerBound);

        auto build = [&](const std::vector<std::uint32_t> &core) { return CubesOfColumns(L, P, essentials, core); };
        std::uint64_t greedyCost = 0;
        for (std::uint32_t c : greedy)
            greedyCost += t.cost[c];
        out.cover = build(greedy);
        /* a local search on a spare thread looks for covers of fewer
           products while the search runs; each one tightens the search's
           limit through the shared bound */
        SpareThread improver;
        if (threads > 1 && onCover && !t.rows.empty())
            improver.thread = std::thread([&, from = greedy, spare = stop.Or(&improver.over)] {
                try {
                    ImproveCover(t, from, spare, 1, [&](const std::vector<std::uint32_t> &core) { onCover(build(core)); });
                } catch (const Stop::StopSearch &) {
                }
            });
        /* with literals counted, the fewest products first: every column
           costing the same, far more of the tree goes. Its cover starts the
           search for the fewest literals, and its count stays proven when
           that search does not finish. */
        if (!productsOnly) {
            const CoveringTable unit{t.rows, std::vector<std::uint64_t>(t.cost.size(), TermWeight)};
            Search terms(unit, stop, sharedBound, fixed);
            terms.termsOnly = true;
            terms.fixedTerms = essentials.size();
            terms.bestCost = greedy.size() * TermWeight;
            if (out.lowerBound > essentials.size())
                terms.enough = (out.lowerBound - essentials.size()) * TermWeight;
            bool done = false;
            try {
                terms.Run(threads);
                done = true;
            } catch (const Stop::StopSearch &) {
            }
            if (terms.bestCost < greedy.size() * TermWeight) {
                greedy = terms.best;
                greedyCost = 0;
                for (std::uint32_t c : greedy)
                    greedyCost += t.cost[c];
                out.cover = build(greedy);
            }
            if (done) {
                improver.over = true; // no cover has fewer products
                search.mayGiveUp = params.mayGiveUp;
                search.leastTerms = std::min(terms.bestCost, terms.SharedLimit()) / TermWeight;
                out.lowerBound = std::max<std::size_t>(
                    out.lowerBound, essentials.size() + std::min(terms.bestCost, terms.SharedLimit()) / TermWeight);
                if (onBound)
                    onBound(out.lowerBound);
            }
            stop.Check();
        }
        search.bestCost = greedyCost + 1; // the search must find a cover at least as good
        if (productsOnly && out.lowerBound > essentials.size())
            search.enough = (out.lowerBound - essentials.size()) * TermWeight;
        if (progress)
            progress("branch and bound", 0.5);
        try {
            search.Run(threads);
            out.finished = true;
        } catch (const Stop::StopSearch &) {
            out.literalsLeft = search.gaveUp;
        }
        const bool found = search.bestCost <= greedyCost;
        if (found)
            out.cover = build(search.best);
        if (out.finished) {
            if (found || fixed + greedyCost <= sharedBound.load())
                out.lowerBound = std::max(out.lowerBound, out.cover.Size());
            else
                out.beatenByBound = true; // nothing beat the cover behind the shared bound: it is a minimum
        }
    } catch (const Stop::StopSearch &) {
    }
    if (!out.finished && !sampled.Empty() && CoverCost(L, sampled) < CoverCost(L, out.cover))
        out.cover = sampled;
    if (CoverCost(L, first) < CoverCost(L, out.cover) && !out.finished)
        out.cover = first;
    if (progress)
        progress("branch and bound", 1.0);
    return out;
}

} // namespace Minimal::detail
