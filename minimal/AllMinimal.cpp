// AllMinimal: the number of products from Minimize, then the covering
// table of every prime against the on-set and a branch and bound that
// lists each cover of that many columns instead of seeking one.
#include "minimal/AllMinimal.h"

#include "minimal/Interface.h"
#include "minimal/Primes.h"
#include "minimal/SetCover.h"
#include "minimal/Sparse.h"
#include "minimal/Subcover.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <utility>

namespace Minimal {

using namespace detail;

namespace {

using Clock = std::chrono::steady_clock;

/// The share of the time limit the minimisation that gives the number of
/// products of a larger table may take; the listing has the rest.
constexpr double MinimizeShare = 0.5;
/// The most primes listed: a function of more has far more covers of the
/// fewest products than any list shows, and its table takes long to build.
constexpr std::size_t MostPrimes = 20000;
/// Tables of at most this many primes are listed from a greedy cover's
/// size: the listing itself finds the fewest products sooner than
/// Minimize's bounds would prove them.
constexpr std::size_t MostColumnsListedAlone = 64;
/// Nodes of the listing between two reports of progress.
constexpr unsigned ProgressEvery = 1024;

/// \brief Lists the covers of a covering table with the fewest columns.
///
/// A node branches on the uncovered row with the fewest free columns: its
/// columns are taken in turn, each left out of the later children, so no
/// set of columns is met twice. Column dominance is not used (a dominated
/// column may belong to another minimum cover); the bound is a set of
/// uncovered rows no two of which share a free column. Once more covers
/// are known than are kept, a node whose literals (those taken, and the
/// cheapest free column of each of those rows) pass the last kept cover's
/// is closed too.
class Lister {
public:
    struct Found {
        std::size_t literals = 0;
        std::vector<std::uint32_t> columns; ///< ascending
        bool operator<(const Found &other) const
        {
            return literals != other.literals ? literals < other.literals : columns < other.columns;
        }
    };

    Lister(const CoveringTable &t, std::size_t terms, std::size_t most, const Stop &stop,
           std::function<void(double)> progress)
        : rows(t.rows), terms(terms), most(most), stop(stop), progress(std::move(progress)),
          literals(t.cost.size()), colRows(RowsOfColumns(t)), state(t.cost.size(), Free),
          mark(t.cost.size(), 0), covered(t.rows.size(), 0)
    {
        for (std::size_t c = 0; c < t.cost.size(); ++c)
            literals[c] = static_cast<std::size_t>(t.cost[c] - TermWeight);
    }

    /// Throws Stop::StopSearch when stopped; what was found stays.
    void Run() { Node(1.0); }

    std::vector<Found> found; ///< the best covers, in order
    bool more = false;        ///< a cover was left out of `found`
    std::size_t Terms() const { return terms; }

private:
    enum : std::uint8_t { Free, Taken, LeftOut };

    void Take(std::uint32_t c, int delta)
    {
        for (std::uint32_t r : colRows[c])
            covered[r] += delta;
    }

    void Record()
    {
        if (chosen.size() < terms) { // fewer products than the count given: it was not proven
            terms = chosen.size();
            found.clear();
            more = false;
        }
        Found f{chosenLiterals, chosen};
        std::sort(f.columns.begin(), f.columns.end());
        found.insert(std::upper_bound(found.begin(), found.end(), f), std::move(f));
        if (found.size() > most) {
            found.pop_back();
            more = true;
        }
    }

    void Node(double share)
    {
        stop.Check();
        if (progress && ++nodes % ProgressEvery == 0)
            progress(done);
        /* the uncovered rows and their free columns */
        std::vector<std::pair<std::size_t, std::uint32_t>> open;
        for (std::uint32_t r = 0; r < rows.size(); ++r) {
            if (covered[r])
                continue;
            std::size_t free = 0;
            for (std::uint32_t c : rows[r])
                free += state[c] == Free;
            if (free == 0) {
                done += share;
                return;
            }
            open.emplace_back(free, r);
        }
        if (open.empty()) {
            Record();
            done += share;
            return;
        }
        std::sort(open.begin(), open.end());
        /* rows no two of which one free column holds, the scarcest first */
        ++stamp;
        std::size_t apart = 0, leastLiterals = 0;
        for (const auto &entry : open) {
            const auto &row = rows[entry.second];
            bool shares = false;
            std::size_t cheapest = SIZE_MAX;
            for (std::uint32_t c : row)
                if (state[c] == Free) {
                    shares = shares || mark[c] == stamp;
                    cheapest = std::min(cheapest, literals[c]);
                }
            if (shares)
                continue;
            for (std::uint32_t c : row)
                if (state[c] == Free)
                    mark[c] = stamp;
            ++apart;
            leastLiterals += cheapest;
        }
        if (chosen.size() + apart > terms || (more && chosenLiterals + leastLiterals > found.back().literals)) {
            done += share;
            return;
        }
        std::vector<std::uint32_t> branch;
        for (std::uint32_t c : rows[open.front().second])
            if (state[c] == Free)
                branch.push_back(c);
        std::stable_sort(branch.begin(), branch.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return literals[a] < literals[b]; });
        const double part = share / static_cast<double>(branch.size());
        try {
            for (std::uint32_t c : branch) {
                state[c] = Taken;
                Take(c, 1);
                chosen.push_back(c);
                chosenLiterals += literals[c];
                Node(part);
                chosenLiterals -= literals[c];
                chosen.pop_back();
                Take(c, -1);
                state[c] = LeftOut;
            }
        } catch (...) {
            for (std::uint32_t c : branch)
                state[c] = Free;
            throw;
        }
        for (std::uint32_t c : branch)
            state[c] = Free;
    }

    const std::vector<std::vector<std::uint32_t>> &rows;
    std::size_t terms;
    const std::size_t most;
    const Stop &stop;
    std::function<void(double)> progress;
    std::vector<std::size_t> literals;
    std::vector<std::vector<std::uint32_t>> colRows;
    std::vector<std::uint8_t> state;
    std::vector<std::uint64_t> mark;
    std::uint64_t stamp = 0;
    std::vector<int> covered; ///< per row, the taken columns holding it
    std::vector<std::uint32_t> chosen;
    std::size_t chosenLiterals = 0;
    std::uint64_t nodes = 0;
    double done = 0;
};

} // namespace

MinimalCovers ListMinimalCovers(const Function &function, const Options &options, std::size_t most)
{
    if (function.outputNames.size() != 1)
        throw std::invalid_argument("every minimal cover is listed for functions of one output only");
    if (function.inputNames.size() > MostInputsForAllCovers)
        throw std::invalid_argument("every minimal cover is listed for functions of at most " +
                                    std::to_string(MostInputsForAllCovers) + " inputs");
    if (most < 1 || most > MostMinimalCovers)
        throw std::invalid_argument("between 1 and " + std::to_string(MostMinimalCovers) + " covers can be listed");
    const auto start = Clock::now();
    const double limit = std::max(0.0, std::min(options.timeLimitSeconds, 1e7));
    auto report = [&](const std::string &phase, double fraction) {
        if (options.progress)
            options.progress(phase, std::clamp(fraction, 0.0, 1.0));
    };
    const Stop stop(start + std::chrono::microseconds(static_cast<long long>(limit * 1e6)), options.cancel);
    MinimalCovers out;
    /* what is listed when the listing finds nothing: Minimize's cover */
    Result minimum;
    bool minimized = false;
    auto minimize = [&] {
        Options first = options;
        first.timeLimitSeconds = limit * MinimizeShare;
        first.progress = [&](const std::string &phase, double f) { report(phase, f * MinimizeShare); };
        minimum = Minimize(function, first);
        minimized = true;
    };
    auto finish = [&] {
        if (out.covers.empty()) {
            if (!minimized)
                minimize();
            out.covers.push_back(minimum);
        }
        out.cancelled = out.cancelled || minimum.cancelled || (options.cancel && options.cancel->load());
        out.timedOut = !out.cancelled && (out.timedOut || minimum.timedOut);
        if (!out.covers.front().proven)
            out.note = out.note.empty() ? "the fewest products are not proven" :
                                          "the fewest products are not proven; " + out.note;
        out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        for (Result &r : out.covers)
            r.seconds = out.seconds;
        report("done", 1.0);
        return out;
    };

    try {
        const Sets s = MakeSets(function, stop);
        const Layout &L = s.L;
        if (s.F.Empty()) { // no on-set: the empty sum alone
            minimum.verified = true;
            minimized = out.complete = true;
            return finish();
        }
        CubeList P(L.words);
        try {
            /* in the written order: a cover's columns, ascending, are its products as written */
            P = SortedForOutput(L, UsefulPrimes(L, s.F, s.D, s.R, stop, MostPrimes));
        } catch (const TooManyPrimes &) {
            out.note = "more than " + std::to_string(MostPrimes) + " primes: only one cover is listed";
            return finish();
        }
        const CoveringTable t = TableOfCubes(L, s.F, P, stop);
        /* a small table is listed from a greedy cover's size, the listing
           finding the fewest products itself; a larger one from the count
           Minimize proves with its bounds */
        std::size_t terms = 0, lowerBound = 1; // the on-set is not empty
        if (P.Size() <= MostColumnsListedAlone) {
            terms = GreedyCover(t).size();
        } else {
            minimize();
            if (minimum.cancelled)
                return finish();
            terms = minimum.terms;
            lowerBound = minimum.lowerBound;
        }
        report("listing covers", MinimizeShare);
        Lister lister(t, terms, most, stop,
                      [&](double f) { report("listing covers", MinimizeShare + (1 - MinimizeShare) * f); });
        try {
            lister.Run();
            out.complete = true;
        } catch (const Stop::StopSearch &) {
            out.cancelled = options.cancel && options.cancel->load();
            out.timedOut = !out.cancelled;
            out.note = out.cancelled ? "the listing was cancelled: more covers may exist"
                                     : "the listing stopped at the time limit: more covers may exist";
        }
        out.more = lister.more;
        terms = lister.Terms();
        for (const Lister::Found &f : lister.found) {
            Result r;
            const CubeList C = CubesOfColumns(L, P, f.columns, {});
            r.cover = ToCubes(L, C);
            r.terms = f.columns.size();
            r.connections = Connections(L, C);
            r.literals = f.literals;
            r.lowerBound = out.complete ? terms : std::min(lowerBound, terms);
            r.proven = r.terms == r.lowerBound;
            r.verified = VerifyCover(function, r.cover).equal;
            if (!r.verified) { // not expected: every column is a prime and the rows are the on-set
                out.note = "internal fault: a listed cover failed its check";
                out.covers.clear();
                out.complete = false;
                break;
            }
            out.covers.push_back(std::move(r));
        }
    } catch (const Stop::StopSearch &) {
        out.cancelled = options.cancel && options.cancel->load();
        out.timedOut = !out.cancelled;
        out.note = "stopped before the covers were listed";
    }
    return finish();
}

} // namespace Minimal
