// Minimal: the sets of a function as covers, the heuristic beside the exact
// search on their threads, the result and its note.
#include "minimal/Minimal.h"

#include "minimal/Cofactor.h"
#include "minimal/Exact.h"
#include "minimal/Heuristic.h"
#include "minimal/Interface.h"
#include "minimal/LowerBound.h"
#include "minimal/Signature.h"
#include "minimal/Sparse.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Minimal {

using namespace detail;

namespace {

using Clock = std::chrono::steady_clock;

/// The most threads one minimisation runs: the heuristic beside the exact
/// search, and the listing of primes on the others; more gain little.
constexpr unsigned MostThreads = 4;
/// Functions of more inputs are searched for their fewest products only:
/// the fewest literals next rarely finish there within a time limit.
constexpr std::size_t MostInputsForLiterals = 16;
/// The largest function verified against its own truth tables; larger
/// ones are verified by tautology checks within the time left.
constexpr std::size_t MostInputsVerifiedByTable = 24;
/// The time kept back from the search for checking and writing the answer:
/// a share of the limit and seconds per cell of the function's cubes, at
/// most MostReserveShare of the limit.
constexpr double MostReserveShare = 0.4, LeastReserveShare = 0.01, ReservePerCell = 1.5e-7;
/// The cheap lower bound after an unfinished search may take this long.
constexpr std::chrono::milliseconds IndependentPointsTime{100};
/// The off-set may take this share of the time to the deadline: where it
/// takes longer, the rest goes to a bound on the on-set as it is.
constexpr double OffSetShare = 0.8;
/// A verification by tautology checks is never given less than this.
constexpr std::chrono::milliseconds LeastVerifyTime{20};
/// Nor is the sparse step, and more for each product-output pair of the
/// cover: it takes at most about 10 ms on the covers of the benchmark
/// folders (up to 7,000 pairs), 80 ms on one of 985 products and 14,765
/// pairs, which this gives 170 ms.
constexpr std::chrono::milliseconds LeastSparseTime{20};
constexpr std::chrono::microseconds SparseTimePerConnection{10};

/// What the run met that the result's note tells of, counted as it happens.
struct RunStats {
    bool offSetStopped = false;     ///< stopped while the off-set was computed
    bool exactStoppedEarly = false; ///< the exact search stopped before its lower bound was known
    bool exactUnfinished = false;   ///< the exact search did not finish, the best cover above the bound
    bool literalsLeft = false;      ///< fewest products proven, the search for fewer literals left
    bool checkFailed = false;       ///< the minimised cover failed its check
};

/// The note of a result: why the exact path was left, if it was.
std::string NoteOf(const RunStats &stats)
{
    if (stats.offSetStopped)
        return "stopped while computing the off-set: the on-set is returned as it is";
    if (stats.checkFailed)
        return "internal fault: the minimised cover failed its check; the on-set is returned";
    if (stats.exactStoppedEarly)
        return "the exact search was stopped before its lower bound was known";
    if (stats.exactUnfinished)
        return "the exact search did not finish: best cover found and a proven lower bound";
    if (stats.literalsLeft)
        return "the fewest products are proven; the search for fewer literals was left, as it could not "
               "finish within the time limit";
    return {};
}

/// Whether cover C covers F and lies inside F ∪ D (by tautology checks).
bool CoverIsValid(const Layout &L, const CubeList &F, const CubeList &D, const CubeList &C, const Stop &stop,
                  std::string *counterexample = nullptr)
{
    for (std::size_t i = 0; i < F.Size(); ++i)
        if (!CoversCube(L, C, F[i], stop)) {
            if (counterexample)
                *counterexample = "on-set";
            return false;
        }
    CubeList FD = F;
    FD.Append(D);
    for (std::size_t i = 0; i < C.Size(); ++i)
        if (!CoversCube(L, FD, C[i], stop)) {
            if (counterexample)
                *counterexample = "off-set";
            return false;
        }
    return true;
}

std::size_t Literals(const Layout &L, const CubeList &C)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < C.Size(); ++i)
        n += InputLiterals(L, C[i]);
    return n;
}

/// The best cover found by any thread, its cost for the exact search, and
/// the best lower bound; `done` is set once nothing is left to search for.
/// With `productsOnly`, a cover as small as the bound ends the search;
/// otherwise the search goes on to the fewest literals.
struct Shared {
    explicit Shared(bool productsOnly) : productsOnly(productsOnly) {}
    const bool productsOnly;
    std::mutex mutex;
    CubeList best;
    std::atomic<std::uint64_t> bound{UINT64_MAX};
    std::atomic<std::size_t> lower{1};
    std::atomic<bool> done{false};
    void Offer(const Layout &L, const CubeList &C)
    {
        const std::uint64_t cost = CoverCost(L, C);
        std::lock_guard<std::mutex> lock(mutex);
        if (cost < bound.load()) {
            best = C;
            bound.store(cost);
        }
        if (productsOnly && best.Size() <= lower.load())
            done = true;
    }
    void Raise(std::size_t lb)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (lb > lower.load())
            lower.store(lb);
        if (productsOnly && best.Size() <= lower.load())
            done = true;
    }
};

} // namespace

Result Minimize(const Function &function, const Options &options)
{
    const auto start = Clock::now();
    const double limit = std::max(0.0, std::min(options.timeLimitSeconds, 1e7));
    /* the search stops early enough to leave time for checking and writing
       the answer, which grows with the size of the function */
    const double cells = static_cast<double>(function.onSet.size() + function.dcSet.size() + function.offSet.size()) *
                         static_cast<double>(function.inputNames.size() + function.outputNames.size());
    const double reserve =
        std::min(MostReserveShare * limit, LeastReserveShare * limit + ReservePerCell * cells);
    const auto end = start + std::chrono::microseconds(static_cast<long long>(limit * 1e6));
    const auto deadline = start + std::chrono::microseconds(static_cast<long long>((limit - reserve) * 1e6));
    Result result;
    std::mutex progressMutex;
    double reported = 0;
    /* the fraction never goes back, and moves with the clock towards the limit */
    auto report = [&](const std::string &phase, double fraction) {
        if (!options.progress)
            return;
        std::lock_guard<std::mutex> lock(progressMutex);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double byClock = limit > 0 ? 0.99 * elapsed / limit : 0.0;
        reported = std::max({reported, std::clamp(fraction, 0.0, 1.0), std::min(0.99, byClock)});
        options.progress(phase, reported);
    };
    const Stop stop(deadline, options.cancel);
    RunStats stats;
    auto finish = [&](const Layout &L, const CubeList &C) {
        result.note = NoteOf(stats);
        result.cover = ToCubes(L, SortedForOutput(L, C));
        result.terms = C.Size();
        result.literals = Literals(L, C);
        result.connections = Connections(L, C);
        result.proven = result.terms == result.lowerBound;
        result.cancelled = options.cancel && options.cancel->load();
        result.timedOut = !result.cancelled && Clock::now() >= deadline;
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        report("done", 1.0);
        return result;
    };

    const Layout L0(function.inputNames.size(), function.outputNames.size());
    CheckCubes(function, function.onSet);
    CheckCubes(function, function.dcSet);
    CheckCubes(function, function.offSet);
    const CubeList input = ToCubeList(L0, function.onSet);
    report("reading", 0.0);
    Sets s;
    try {
        s = MakeSets(function, stop.Sooner(start + std::chrono::duration_cast<Clock::duration>(
                                                       (deadline - start) * OffSetShare)));
    } catch (const Stop::StopSearch &) {
        stats.offSetStopped = true;
        result.lowerBound = input.Empty() ? 0 : 1;
        /* the on-set's own points kept apart need no off-set */
        try {
            const Sets own = MakeSets(function, stop, false);
            result.lowerBound = std::max(result.lowerBound, SignatureBound(own.L, own.F, own.F, own.D, nullptr, stop));
        } catch (const Stop::StopSearch &) {
        }
        result.verified = true;
        return finish(L0, input);
    }
    const Layout &L = s.L;
    if (s.F.Empty()) {
        result.lowerBound = 0;
        result.verified = true;
        return finish(L, s.F);
    }

    /* small functions are searched to the fewest literals; larger ones stop
       once their products are proven */
    const bool productsOnly = L.inputs > MostInputsForLiterals;
    Shared shared(productsOnly);
    shared.Offer(L, s.F);
    const Stop heuristicStop(deadline, options.cancel, &shared.done);
    const Stop exactStop(deadline, options.cancel, &shared.done);

    /* the cheap lower bound of an unfinished search, which reads the
       function only: in the heuristic mode a helper thread works it out
       once its own loop is done, beside the first thread's bound */
    std::atomic<std::size_t> independentPoints{0};
    std::atomic<bool> independentKnown{false};
    auto independent = [&]() {
        return IndependentPoints(L, s.F, s.R,
                                 Stop(std::min(end, Clock::now() + IndependentPointsTime), options.cancel));
    };
    auto heuristic = [&](std::uint64_t seed, double share) {
        const Stop stop = heuristicStop; // a Stop counts its polls: one for each thread
        CubeList best = s.F;
        try {
            RunHeuristic(
                L, s.F, s.D, s.R, stop, HeuristicParams{seed}, best,
                [&](const CubeList &C) { shared.Offer(L, C); },
                [&](double f) {
                    if (share > 0)
                        report("heuristic", f * share);
                });
            if (seed == 0) // the cover's own lower bound, which may prove it
                shared.Raise(LowerBoundOfCover(L, best, s.D, s.R, stop).bound);
        } catch (const Stop::StopSearch &) {
        }
        shared.Offer(L, best);
    };

    ExactOutcome exact;
    bool exactRan = false;
    if (options.mode == Mode::Heuristic) {
        const unsigned threads = std::max(1u, std::min(options.threads, MostThreads));
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t)
            pool.emplace_back([&, t]() {
                heuristic(0x9e3779b97f4a7c15ULL * t, 0.0);
                if (t == 1 && !shared.done) {
                    independentPoints = independent();
                    independentKnown = true;
                }
            });
        heuristic(0, 1.0);
        for (std::thread &t : pool)
            t.join();
    } else {
        std::thread helper;
        if (options.mode == Mode::Auto && options.threads > 1)
            helper = std::thread(heuristic, 0, 0.0);
        try {
            ExactParams params;
            params.productsOnly = productsOnly;
            params.threads = std::min(options.threads, MostThreads);
            params.mayGiveUp = options.mode == Mode::Auto;
            params.onBound = [&](std::size_t lb) { shared.Raise(lb); };
            params.progress = [&](const std::string &phase, double f) { report(phase, f); };
            params.onCover = [&](const CubeList &C) { shared.Offer(L, C); };
            exact = SolveExact(L, s.F, s.D, s.R, exactStop, shared.bound, params);
            exactRan = true;
            shared.Raise(exact.lowerBound);
            shared.Offer(L, exact.cover);
        } catch (const Stop::StopSearch &) {
            if (!shared.done)
                stats.exactStoppedEarly = true;
        }
        if (exactRan && exact.finished)
            shared.done = true;
        if (helper.joinable())
            helper.join();
        if (options.mode == Mode::Auto && options.threads <= 1 && !shared.done)
            heuristic(0, 1.0);
        if (exactRan && exact.finished && exact.beatenByBound)
            shared.Raise(shared.best.Size());
        if (exactRan && !exact.finished && shared.best.Size() > shared.lower)
            stats.exactUnfinished = true;
        else if (exactRan && exact.literalsLeft)
            stats.literalsLeft = true;
    }
    CubeList best;
    if (exactRan && exact.finished && !exact.beatenByBound) {
        best = exact.cover; // the same for every run, whatever the threads did
    } else {
        std::lock_guard<std::mutex> lock(shared.mutex);
        best = shared.best;
    }
    /* each product feeds only the outputs that need it, with the literals
       those outputs allow: part of finishing the answer, so in the time kept
       back from the search, but never less than a moment */
    const auto sparseTime = LeastSparseTime + SparseTimePerConnection * static_cast<long>(Connections(L, best));
    MakeSparse(L, best, s.D, s.R, Stop(std::max(end, Clock::now() + sparseTime), options.cancel));
    std::size_t lowerBound = shared.lower;
    if ((!exactRan || !exact.finished) && lowerBound < best.Size())
        lowerBound = std::max(lowerBound, independentKnown ? independentPoints.load() : independent());
    /* the answer is checked before it leaves; a fault falls back to the on-set */
    bool valid = true;
    const bool onSetAsItIs = best.data == s.F.data; // valid by construction
    if (onSetAsItIs) {
        result.verified = true;
    } else if (L.inputs <= MostInputsVerifiedByTable) {
        valid = result.verified = VerifyCover(function, ToCubes(L, best)).equal;
    } else {
        try {
            /* within the time limit, but never less than a moment */
            const auto verifyEnd = std::max(end, Clock::now() + LeastVerifyTime);
            const Stop verifyStop(verifyEnd, nullptr);
            valid = result.verified = CoverIsValid(L, s.F, s.D, best, verifyStop);
        } catch (const Stop::StopSearch &) {
        }
    }
    if (!valid) {
        best = s.F;
        lowerBound = 1;
        result.verified = true;
        stats.checkFailed = true;
    }
    result.lowerBound = std::min(lowerBound, best.Size());
    return finish(L, best);
}

} // namespace Minimal
