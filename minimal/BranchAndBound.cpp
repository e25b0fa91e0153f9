// BranchAndBound: the bounds at a node, the branching, the columns set
// aside or fixed by reduced costs, and the crew of threads that share a tree.
#include "minimal/BranchAndBound.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace Minimal::detail {

namespace {

/// The other threads join a search once it has run this long: most
/// searches end sooner, and a thread costs more than they take.
constexpr std::chrono::milliseconds CrewStartsAfter{2};
/// Subgradient steps at each node, for products and for literals: the
/// prices carry over from the parent, so a few steps keep them close.
constexpr int NodePriceRounds = 8;
/// The steps on the prices in products (the defaults) and in literals.
constexpr CoverParams ProductPrices{};
constexpr CoverParams LiteralPrices = LiteralPriceParams();
/// A search may give up once it has run one this-many-th of its time...
constexpr double GiveUpNotBefore = 50;
/// ...where the tree closed so far, at its rate, needs more than this
/// many times the time left.
constexpr double GiveUpBeyondTimesLeft = 10;

} // namespace

/// The threads searching one tree: the best cover any has found, the
/// children one has handed over and not yet taken, and how many are busy.
struct Search::Crew {
    std::mutex mutex;
    std::condition_variable wake;
    // Only a hint: Children reads it without the mutex at each child, and Hand checks task and
    // waiting again under the lock.
    std::atomic<bool> hungry{false};
    std::atomic<bool> failed{false};
    // A copy of bestCost that CrewBest reads without the mutex. Once helpers run, only Offer
    // writes it, under the lock.
    std::atomic<std::uint64_t> best{UINT64_MAX};
    std::uint64_t bestCost = UINT64_MAX;
    std::vector<std::uint32_t> bestCover;
    std::unique_ptr<Search> task;
    // busy counts the threads inside a tree, which may still hand over children; waiting counts
    // those asleep in Work. No task and busy at 0 means the search is over.
    int busy = 0, waiting = 0;
    std::exception_ptr error;
    bool gaveUp = false;
    /* the threads beside the first, started once the search has run a
       while: most searches end sooner */
    std::vector<std::thread> helpers;
    // Read and changed by the leading thread alone, so it needs no lock. At 0 the test in Branch
    // stays false and nothing more is started.
    unsigned toStart = 0;
    std::chrono::steady_clock::time_point startAt;

    void Start()
    {
        for (; toStart > 0; --toStart)
            helpers.emplace_back([this] { Work(); });
    }

    // The cost is compared again under the lock: two threads may both have beaten an older best,
    // and the dearer cover must not replace the cheaper. On a tie the first stays.
    void Offer(std::uint64_t cost, const std::vector<std::uint32_t> &cover)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (cost < bestCost) {
            bestCost = cost;
            bestCover = cover;
            best.store(cost);
        }
    }
    // Keeps the first error only. The other threads then leave their trees by throwing StopSearch
    // from Branch, and those later throws must not hide the cause.
    void Fail(std::exception_ptr e, bool gaveUpHere)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!error)
            error = e;
        gaveUp = gaveUp || gaveUpHere;
        failed = true;
        wake.notify_all();
    }
    // Run counts its own thread as busy while it searches the root. It must leave before it enters
    // Work, or busy would not fall to 0 and all would wait for ever.
    void Leave()
    {
        std::lock_guard<std::mutex> lock(mutex);
        --busy;
        wake.notify_all();
    }
    /// Takes handed-over children until every thread is out of work.
    void Work()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (true) {
            // The test is repeated after every wake: another thread may have taken the task first,
            // or the wake may be spurious.
            while (!task && busy > 0 && !failed) {
                ++waiting;
                hungry = true;
                wake.wait(lock);
                --waiting;
            }
            // Without a task, busy is 0 here, so no thread is left that could hand one over.
            if (failed || !task)
                return;
            std::unique_ptr<Search> mine = std::move(task);
            // Hand lowers the flag with each task, so it is raised again here while other threads
            // still wait.
            hungry = waiting > 0;
            // Counted under the same lock that emptied the slot. Otherwise a waiting thread could
            // see no task and nobody busy, and leave too early.
            ++busy;
            lock.unlock();
            try {
                mine->Children(mine->taskBranch, mine->taskFrom, mine->taskCost, mine->taskPart);
            } catch (...) {
                // An exception that left a helper's thread function would end the program, so it
                // is stored for Run to rethrow. The flag is false because a handed-over search has
                // mayGiveUp off.
                Fail(std::current_exception(), false);
            }
            mine.reset();
            lock.lock();
            --busy;
            wake.notify_all();
        }
    }
};

// colRows, live and colBits refer into the constant FColumns. A copy made by Hand also copies the
// shared pointer, so its references stay valid. FColumns must be declared before them in the
// class, since members are initialised in that order.
Search::Search(const CoveringTable &t, const Stop &stop, const std::atomic<std::uint64_t> &shared,
               std::uint64_t fixedCost)
    : T(t), FStop(stop), FShared(shared), FFixed(fixedCost), FColumns(ColumnsOf(t)), colRows(FColumns->rows),
          live(FColumns->live), rowWords(FColumns->rowWords), colBits(FColumns->bits)
{
    /* the prices count each column as one product, its literals apart */
    assert(std::all_of(t.cost.begin(), t.cost.end(), [](std::uint64_t c) { return c / TermWeight == 1; }));
    covered.assign(t.rows.size(), 0);
    colState.assign(t.cost.size(), 0);
    stamp.assign(t.cost.size(), 0);
    freeCount.assign(t.rows.size(), 0);
    holdsScratch.assign(t.cost.size(), 0);
    open.assign(rowWords, 0);
}

std::pair<std::size_t, std::uint64_t> Search::RootBound()
{
    // Bound reads order and freeCount, so the count has to come first.
    CountFree();
    std::size_t count = 0;
    const std::uint64_t cost = Bound(count);
    return {count, cost};
}

void Search::Run(unsigned threads)
{
    startedAt = std::chrono::steady_clock::now();
    done = 0;
    if (threads <= 1) {
        Node(0, nullptr, 1.0);
        return;
    }
    Crew team;
    team.bestCost = bestCost;
    team.best = bestCost;
    team.busy = 1;
    team.toStart = threads - 1;
    team.startAt = startedAt + CrewStartsAfter;
    crew = &team;
    leads = true;
    try {
        Node(0, nullptr, 1.0);
    } catch (...) {
        // Held back rather than passed on: the helpers use team, which lives on this stack frame,
        // and must be joined before it goes.
        team.Fail(std::current_exception(), gaveUp);
    }
    team.Leave();
    // The first thread now helps like the others. If no helper was started, busy is 0 and this
    // returns at once.
    team.Work();
    for (std::thread &h : team.helpers)
        h.join();
    crew = nullptr;
    leads = false;
    // Covers found by handed-over searches survive only in the crew, as those copies are
    // destroyed. They are taken over before the rethrow, so a stopped search still keeps its best
    // cover.
    if (team.bestCost < bestCost) {
        bestCost = team.bestCost;
        best = team.bestCover;
    }
    gaveUp = gaveUp || team.gaveUp;
    if (team.error)
        std::rethrow_exception(team.error);
}

std::uint64_t Search::SharedLimit() const
{
    const std::uint64_t shared = FShared.load();
    if (!termsOnly)
        return shared - std::min(shared, FFixed);
    if (shared == UINT64_MAX)
        return UINT64_MAX;
    // With 12 products in the shared cover and 5 fixed, the limit is 7 * TermWeight whatever the
    // literals: a core cover of 7 products is not below it, one of 6 can be.
    const std::uint64_t terms = shared / TermWeight;
    return (terms - std::min(terms, fixedTerms)) * TermWeight;
}

double Search::Lagrangian(int rounds, double upper, BestCover *covers)
{
    return PriceSteps(Priced(FColumns->productPrices), ProductPrices, FStop, rounds, upper, u, nullptr, 0,
                      covers ? nullptr : &fixProducts, covers);
}

double Search::LiteralBound(int rounds, double most, double upper)
{
    return PriceSteps(Priced(FColumns->literalPrices), LiteralPrices, FStop, rounds, upper, uLit, &mu, most,
                      &fixLiterals);
}

std::vector<std::uint32_t> Search::GreedyOrPriced(int rounds, double *bound)
{
    // Qualified because the member of the same name would hide the free function.
    return detail::GreedyOrPriced(Priced(FColumns->productPrices), ProductPrices, FStop, rounds, u, bound);
}

// freeCount is refreshed for uncovered rows only; entries of covered rows are stale, so read it
// through order.
void Search::CountFree()
{
    order.clear();
    for (std::uint32_t r = 0; r < T.rows.size(); ++r) {
        if (covered[r])
            continue;
        order.push_back(r);
        std::uint32_t n = 0;
        for (std::uint32_t c : T.rows[r])
            n += colState[c] == 0;
        freeCount[r] = n;
    }
}

// Rows that share no free column each need a column of their own, so their cheapest costs add up
// to a lower bound. Rows that clash with one already counted are skipped, which can only weaken
// the bound.
std::uint64_t Search::Bound(std::size_t &count)
{
    // A new stamp makes all older marks void without clearing the array. SetAsideDominated draws
    // from the same counter.
    ++stampNow;
    /* a counting sort, stable: of rows with as many columns the lower first */
    std::uint32_t most = 0;
    for (std::uint32_t r : order)
        most = std::max(most, freeCount[r]);
    // Counts go one place up, so that the running sums become first positions. For free counts 2,
    // 3, 2 the sums are 0, 0, 0, 2, 3: the rows with 2 fill places 0 and 1, the row with 3 place
    // 2.
    start.assign(most + 2, 0);
    for (std::uint32_t r : order)
        ++start[freeCount[r] + 1];
    for (std::size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    sorted.resize(order.size());
    for (std::uint32_t r : order)
        sorted[start[freeCount[r]]++] = r;
    std::uint64_t bound = 0;
    count = 0;
    for (std::uint32_t r : sorted) {
        bool clash = false;
        std::uint64_t cheapest = UINT64_MAX;
        for (std::uint32_t c : T.rows[r]) {
            if (colState[c] != 0)
                continue;
            clash = clash || stamp[c] == stampNow;
            cheapest = std::min(cheapest, T.cost[c]);
        }
        if (clash)
            continue;
        // A quarter of the maximum leaves room for the caller to add its cost without wrapping
        // round. Rows with no free column sort first, so this shows at the first row.
        if (cheapest == UINT64_MAX)
            return UINT64_MAX / 4; // a row no free column covers
        for (std::uint32_t c : T.rows[r])
            if (colState[c] == 0)
                stamp[c] = stampNow;
        bound += cheapest;
        ++count;
    }
    return bound;
}

void Search::Node(std::uint64_t cost, const std::vector<std::uint32_t> *taken, double share)
{
    const double before = done;
    if (std::min(bestCost, CrewBest()) > enough) {
        // aside is one stack for the whole path from the root: the entries from mark on belong to
        // this node and are freed again when it is left.
        const std::size_t mark = aside.size();
        SetAsideDominated(taken);
        Branch(cost, share);
        for (std::size_t i = mark; i < aside.size(); ++i)
            colState[aside[i]] = 0;
        aside.resize(mark);
    }
    // Set from the saved value, not summed from the children, so a node pruned early counts with
    // its full share.
    done = before + share;
}

void Search::GiveUpIfHopeless()
{
    const auto now = std::chrono::steady_clock::now();
    const double ran = std::chrono::duration<double>(now - startedAt).count();
    const double had = std::chrono::duration<double>(FStop.Deadline() - startedAt).count();
    if (ran < had / GiveUpNotBefore)
        return;
    const double left = std::chrono::duration<double>(FStop.Deadline() - now).count();
    // This is ran * (1 - done) / done > 10 * left without the division, so done may be 0. With 4 s
    // run and 96 s left, the search gives up when done is below 4 / 964, about 0.4 % of the tree.
    if (done * (ran + GiveUpBeyondTimesLeft * left) < ran) {
        gaveUp = true;
        throw Stop::StopSearch{};
    }
}

void Search::SetAsideDominated(const std::vector<std::uint32_t> *taken)
{
    std::fill(open.begin(), open.end(), 0);
    for (std::uint32_t r = 0; r < T.rows.size(); ++r)
        if (!covered[r])
            open[r / 64] |= Word(1) << (r % 64);
    check.clear();
    if (taken) {
        ++stampNow;
        for (std::uint32_t c : *taken)
            for (std::uint32_t r : colRows[c])
                for (std::uint32_t a : T.rows[r])
                    if (colState[a] == 0 && stamp[a] != stampNow) {
                        stamp[a] = stampNow;
                        check.push_back(a);
                    }
    } else {
        check = live;
    }
    for (std::uint32_t a : check) {
        if (colState[a] != 0)
            continue;
        // A column that makes this one needless must hold all its uncovered rows, the one with the
        // fewest columns included. Searching that row's columns is therefore enough.
        long rare = -1;
        for (std::uint32_t r : colRows[a])
            if (!covered[r] && (rare < 0 || T.rows[r].size() < T.rows[static_cast<std::size_t>(rare)].size()))
                rare = r;
        bool needless = rare < 0;
        const Word *bitsA = colBits.data() + a * rowWords;
        for (std::size_t k = 0; !needless && k < T.rows[static_cast<std::size_t>(rare)].size(); ++k) {
            const std::uint32_t b = T.rows[static_cast<std::size_t>(rare)][k];
            // Columns set aside earlier in this pass are no longer free and are skipped, so two
            // columns cannot remove each other.
            if (b == a || colState[b] != 0 || T.cost[b] > T.cost[a])
                continue;
            const Word *bitsB = colBits.data() + b * rowWords;
            bool inside = true, same = true;
            for (std::size_t w = 0; w < rowWords && inside; ++w) {
                inside = (bitsA[w] & open[w] & ~bitsB[w]) == 0;
                same = same && (bitsB[w] & open[w] & ~bitsA[w]) == 0;
            }
            // Of equal columns 3 and 7 at the same cost, 3 passes over 7 here and stays, while 7
            // finds 3 and is set aside. same is only complete when inside held through all words.
            if (!inside || (same && T.cost[b] == T.cost[a] && b > a))
                continue;
            needless = true;
        }
        if (needless) {
            colState[a] = 2;
            aside.push_back(a);
        }
    }
}

void Search::Branch(std::uint64_t cost, double share)
{
    FStop.CheckNow(); // a node's bounds cost far more than reading the clock
    // Another thread has stopped or failed, so this one unwinds as well; Fail keeps the earlier
    // error.
    if (crew && crew->failed.load(std::memory_order_relaxed))
        throw Stop::StopSearch{};
    if (leads && crew->toStart && std::chrono::steady_clock::now() >= crew->startAt)
        crew->Start();
    if (mayGiveUp)
        GiveUpIfHopeless();
    /* the uncovered row with the fewest free columns */
    CountFree();
    long row = -1;
    std::size_t fewest = SIZE_MAX;
    for (std::uint32_t r : order)
        if (freeCount[r] < fewest) {
            fewest = freeCount[r];
            row = r;
        }
    if (row < 0) {
        if (cost < std::min(bestCost, CrewBest())) {
            bestCost = cost;
            best = chosen;
            if (crew)
                crew->Offer(cost, chosen);
        }
        return;
    }
    // No free column can cover that row, so there is no cover below this node.
    if (fewest == 0)
        return;
    // The limit is exclusive: only a cover strictly cheaper is of use, so every bound that reaches
    // it prunes.
    const std::uint64_t limit = std::min({bestCost, CrewBest(), SharedLimit()});
    std::size_t count = 0;
    if (cost + Bound(count) >= limit)
        return;
    /* the stronger bound on products, when the plain one leaves room */
    const double upperTerms = double(limit / TermWeight) - double(cost / TermWeight);
    const double products = Lagrangian(NodePriceRounds, upperTerms);
    const std::uint64_t limitTerms = limit / TermWeight, costTerms = cost / TermWeight;
    // Products are whole, so a bound of 4.3 means 5. PriceRoundOff is taken off first, lest a 4
    // lifted slightly by rounding count as 5. The second term is what leastTerms still asks for: 9
    // in all with 6 taken leaves 3.
    const std::uint64_t needed = std::max(static_cast<std::uint64_t>(std::ceil(products - PriceRoundOff)),
                                          leastTerms - std::min(leastTerms, costTerms));
    if (cost + needed * TermWeight >= limit)
        return;
    /* only covers with as many products as the best allow are left: then
       the literals decide, bounded with the products capped */
    const bool literalsDecide = limit < UINT64_MAX / 2 && costTerms + needed == limitTerms;
    if (literalsDecide) {
        // Say the limit is 10 products and 40 literals, with 6 products taken and 4 needed:
        // exactly 4 more may be taken, and all literals together must stay below 40.
        const double lits =
            LiteralBound(NodePriceRounds, double(needed), double(limit % TermWeight) - double(cost % TermWeight));
        if (double(cost % TermWeight) + std::ceil(lits - PriceRoundOff) >= double(limit % TermWeight))
            return;
    }
    /* a column whose reduced cost lifts the bound to the limit is in no
       better cover below; one whose absence would is in all of them */
    std::vector<std::uint32_t> out, in;
    // A positive reduced cost is what taking the column adds to the bound, a negative one what
    // leaving it out adds. With 3 products taken and a limit of 10 * TermWeight, a bound of 5.2
    // and a reduced cost of 1.5 give 6.7, so 7 more: the column goes out. At -1.5 it goes in.
    auto fix = [&](const ReducedCosts &f, const std::function<bool(double)> &reaches) {
        if (f.value < 0)
            return;
        for (std::uint32_t c : live) {
            const double rc = f.best[c];
            if (colState[c] != 0 || rc == 0 || !reaches(rc > 0 ? f.value + rc : f.value - rc))
                continue;
            (rc > 0 ? out : in).push_back(c);
        }
    };
    if (limit < UINT64_MAX / 2)
        fix(fixProducts, [&](double with) {
            return cost + static_cast<std::uint64_t>(std::ceil(with - PriceRoundOff)) * TermWeight >= limit;
        });
    if (literalsDecide)
        fix(fixLiterals, [&](double with) {
            return double(cost % TermWeight) + std::ceil(with - PriceRoundOff) >= double(limit % TermWeight);
        });
    // Both calls of fix can name the same column. Taking it twice would count its cost twice, and
    // the searches below need sorted lists.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    std::sort(in.begin(), in.end());
    in.erase(std::unique(in.begin(), in.end()), in.end());
    for (std::uint32_t c : out)
        if (std::binary_search(in.begin(), in.end(), c))
            return; // a column both needed and needless: nothing better below

    // The node is entered again with these columns settled, under its whole share, as its bounds
    // may now be stronger. This ends because each round leaves fewer columns free.
    if (!in.empty() || !out.empty()) {
        for (std::uint32_t c : out)
            colState[c] = 2;
        std::uint64_t more = 0;
        for (std::uint32_t c : in) {
            colState[c] = 1;
            chosen.push_back(c);
            more += T.cost[c];
            // covered counts the chosen columns on a row, so where two overlap, undoing one leaves
            // the row covered by the other.
            for (std::uint32_t r : colRows[c])
                ++covered[r];
        }
        // If only columns went out, in is empty and no column is checked for dominance: losing
        // columns cannot make another one needless.
        Node(cost + more, &in, share);
        for (auto c = in.rbegin(); c != in.rend(); ++c) {
            for (std::uint32_t r : colRows[*c])
                --covered[r];
            chosen.pop_back();
            colState[*c] = 0;
        }
        for (std::uint32_t c : out)
            colState[c] = 0;
        return;
    }
    std::vector<std::uint32_t> branch;
    for (std::uint32_t c : T.rows[static_cast<std::size_t>(row)])
        if (colState[c] == 0)
            branch.push_back(c);
    /* the column of least reduced cost first, else the one holding most
       uncovered rows */
    std::vector<std::uint32_t> &holds = holdsScratch; // read for the columns of branch only
    for (std::uint32_t c : branch) {
        holds[c] = 0;
        for (std::uint32_t r : colRows[c])
            holds[c] += covered[r] == 0;
    }
    // fixLiterals may date from an earlier node unless the literals were bounded here, hence the
    // test on literalsDecide.
    const ReducedCosts &f = literalsDecide && fixLiterals.value >= 0 ? fixLiterals : fixProducts;
    if (f.value >= 0)
        std::sort(branch.begin(), branch.end(), [&](std::uint32_t a, std::uint32_t b) {
            return f.best[a] != f.best[b] ? f.best[a] < f.best[b] : holds[a] > holds[b];
        });
    else
        std::sort(branch.begin(), branch.end(), [&](std::uint32_t a, std::uint32_t b) {
            return holds[a] != holds[b] ? holds[a] > holds[b] : T.cost[a] < T.cost[b];
        });
    Children(branch, 0, cost, share / double(branch.size()));
}

// Leaving each tried column out for the later ones splits the covers without overlap. For columns
// 4, 7, 9 the children are: with 4; with 7 but not 4; with 9 but neither 4 nor 7.
void Search::Children(const std::vector<std::uint32_t> &branch, std::size_t from, std::uint64_t cost, double part)
{
    std::vector<std::uint32_t> one(1);
    std::size_t i = from;
    while (i < branch.size()) {
        const std::uint32_t c = branch[i];
        // Must come before the column is taken, since Hand copies the search as it stands. The
        // last child is not offered, as nothing follows it.
        const bool handed = i + 1 < branch.size() && crew && crew->hungry.load(std::memory_order_relaxed) &&
                            Hand(branch, i, cost, part);
        colState[c] = 1;
        chosen.push_back(c);
        for (std::uint32_t r : colRows[c])
            ++covered[r];
        one[0] = c;
        Node(cost + T.cost[c], &one, part);
        for (std::uint32_t r : colRows[c])
            --covered[r];
        chosen.pop_back();
        colState[c] = 2;
        ++i;
        if (handed)
            break;
    }
    // Frees only the columns this call left out. In a handed-over search those before from stay
    // excluded, as they were in the copy.
    for (std::size_t k = from; k < i; ++k)
        colState[branch[k]] = 0;
}

bool Search::Hand(const std::vector<std::uint32_t> &branch, std::size_t i, std::uint64_t cost, double part)
{
    std::lock_guard<std::mutex> lock(crew->mutex);
    // There is one slot, and the waiting thread may have been served since hungry was read.
    if (crew->task || crew->waiting == 0)
        return false;
    // Left out just for the copy: the receiver searches the covers without this column, while this
    // thread goes on to take it.
    colState[branch[i]] = 2;
    auto task = std::make_unique<Search>(*this);
    colState[branch[i]] = 0;
    task->mayGiveUp = false; // the tree's share closed is read on the first thread only
    task->leads = false;
    // Copied, because the giver's list is local to its Branch call and may be gone before the task
    // is done.
    task->taskBranch = branch;
    task->taskFrom = i + 1;
    task->taskCost = cost;
    task->taskPart = part;
    crew->task = std::move(task);
    crew->hungry = false;
    crew->wake.notify_one();
    return true;
}

// A value slightly out of date only prunes less, so a relaxed read is enough. Without a crew the
// maximum leaves the other limits to decide.
std::uint64_t Search::CrewBest() const
{
    return crew ? crew->best.load(std::memory_order_relaxed) : UINT64_MAX;
}

std::shared_ptr<const Search::Columns> Search::ColumnsOf(const CoveringTable &t)
{
    auto c = std::make_shared<Columns>();
    c->rows = RowsOfColumns(t);
    for (std::uint32_t col = 0; col < t.cost.size(); ++col)
        if (!c->rows[col].empty())
            c->live.push_back(col);
    // Rounded up: 65 rows take 2 words.
    c->rowWords = (t.rows.size() + 63) / 64;
    c->bits.assign(t.cost.size() * c->rowWords, 0);
    // One flat array, rowWords words to a column: with 2 words each, row 70 of column 3 is bit 6
    // of word 3 * 2 + 1 = 7.
    for (std::size_t col = 0; col < t.cost.size(); ++col)
        for (std::uint32_t r : c->rows[col])
            c->bits[col * c->rowWords + r / 64] |= Word(1) << (r % 64);
    c->productPrices.resize(t.cost.size());
    c->literalPrices.resize(t.cost.size());
    for (std::size_t col = 0; col < t.cost.size(); ++col) {
        c->productPrices[col] = ProductPrices.prices.Of(t.cost[col]);
        c->literalPrices[col] = LiteralPrices.prices.Of(t.cost[col]);
    }
    return c;
}

} // namespace Minimal::detail
