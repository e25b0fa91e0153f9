// BranchAndBound: the search for a cheapest cover of a cyclic core, with
// independent-set and Lagrangian lower bounds, on several threads that hand
// each other the children of a node. Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/SetCover.h"
#include "minimal/Stop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Minimal::detail {

/// Branch and bound over a cyclic core.
class Search {
public:
    Search(const CoveringTable &t, const Stop &stop, const std::atomic<std::uint64_t> &shared, std::uint64_t fixedCost)
        : T(t), FStop(stop), FShared(shared), FFixed(fixedCost), FColumns(ColumnsOf(t)), colRows(FColumns->rows),
          live(FColumns->live), rowWords(FColumns->rowWords), colBits(FColumns->bits)
    {
        covered.assign(t.rows.size(), 0);
        colState.assign(t.cost.size(), 0);
        stamp.assign(t.cost.size(), 0);
        freeCount.assign(t.rows.size(), 0);
        holdsScratch.assign(t.cost.size(), 0);
        open.assign(rowWords, 0);
    }

    /// The independent-set bound at the root: rows count and cost.
    std::pair<std::size_t, std::uint64_t> RootBound()
    {
        CountFree();
        std::size_t count = 0;
        const std::uint64_t cost = Bound(count);
        return {count, cost};
    }

    /// Searches the tree on \p threads threads, the others joining once the
    /// search has run for a few milliseconds. A thread out of work is
    /// handed the children left at a node of a busy one; each prunes with
    /// the best cover any of them has found. Throws Stop::StopSearch when
    /// any thread stops.
    void Run(unsigned threads = 1)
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
        team.startAt = startedAt + std::chrono::milliseconds(2);
        crew = &team;
        leads = true;
        try {
            Node(0, nullptr, 1.0);
        } catch (...) {
            team.Fail(std::current_exception(), gaveUp);
        }
        team.Leave();
        team.Work();
        for (std::thread &h : team.helpers)
            h.join();
        crew = nullptr;
        leads = false;
        if (team.bestCost < bestCost) {
            bestCost = team.bestCost;
            best = team.bestCover;
        }
        gaveUp = gaveUp || team.gaveUp;
        if (team.error)
            std::rethrow_exception(team.error);
    }

    /// The cost below which a cover of the core beats the shared one: with
    /// \p termsOnly, fewer products than it has beyond the \p fixedTerms.
    std::uint64_t SharedLimit() const
    {
        const std::uint64_t shared = FShared.load();
        if (!termsOnly)
            return shared - std::min(shared, FFixed);
        if (shared == UINT64_MAX)
            return UINT64_MAX;
        const std::uint64_t terms = shared / TermWeight;
        return (terms - std::min(terms, fixedTerms)) * TermWeight;
    }

    /// A proven least number of columns in any cover of the core.
    std::uint64_t leastTerms = 0;
    bool termsOnly = false;
    std::uint64_t fixedTerms = 0;
    std::uint64_t bestCost = UINT64_MAX;
    std::vector<std::uint32_t> best;
    /// A cover costing this much or less ends the search.
    std::uint64_t enough = 0;
    /// Set, the search gives up (throws Stop::StopSearch and sets gaveUp)
    /// once the share of the tree it has closed shows it would take many
    /// times the time left: its tree cannot be searched within the limit.
    bool mayGiveUp = false;
    bool gaveUp = false;

    /// The Lagrangian bound on the number of products still needed: for any
    /// row prices u >= 0, sum of u over the uncovered rows plus, over the free
    /// columns, min(0, 1 - the prices of the uncovered rows they hold).
    /// \p rounds subgradient steps improve the prices, kept for the next call.
    double Lagrangian(int rounds, double upper, bool primal = false)
    {
        if (u.empty())
            u.assign(T.rows.size(), 0.5);
        return Subgradient(rounds, upper, u, false, nullptr, 0, primal);
    }

    /// A bound on the literals of the columns still needed when at most
    /// \p most of them may be taken: prices u >= 0 on the uncovered rows and
    /// mu >= 0 on the number of columns give sum u - mu * most plus, over
    /// the free columns, min(0, literals + mu - the prices of the rows held).
    /// Kept between calls, as the product prices are.
    double LiteralBound(int rounds, double most, double upper)
    {
        if (uLit.empty())
            uLit.assign(T.rows.size(), 1.0);
        return Subgradient(rounds, upper, uLit, true, &mu, most, false);
    }

    /// The best cover the prices suggested (at the root): cost and columns.
    std::uint64_t primalCost = UINT64_MAX;
    std::vector<std::uint32_t> primalCover;

private:
    /// Subgradient steps on \p price (and on \p cap, the price of taking
    /// more than \p most columns, when given); a column costs 1, or its
    /// literals. Returns the best bound met.
    double Subgradient(int rounds, double upper, std::vector<double> &price, bool literals, double *cap, double most,
                       bool primal)
    {
        double best = 0, lambda = 1.0;
        Fixing *keep = primal ? nullptr : literals ? &fixLiterals : &fixProducts;
        std::vector<double> reduced(primal ? T.cost.size() : 0);
        if (keep) {
            keep->now.resize(T.cost.size());
            keep->best.resize(T.cost.size());
            keep->value = -1;
        }
        std::vector<int> g(T.rows.size()), scratch(primal ? T.rows.size() : 0);
        for (int it = 0; it < rounds; ++it) {
            if (it > 0 && FStop.Expired())
                break; // every step's value is a bound: the best so far stands
            double value = cap ? -*cap * most : 0, gCap = -most;
            for (std::uint32_t r = 0; r < T.rows.size(); ++r)
                if (!covered[r])
                    value += price[r];
            std::fill(g.begin(), g.end(), 1);
            for (std::uint32_t c : live) {
                if (colState[c] != 0)
                    continue;
                double rc = literals ? double(T.cost[c] - TermWeight) : 1.0;
                if (cap)
                    rc += *cap;
                for (std::uint32_t r : colRows[c])
                    if (!covered[r])
                        rc -= price[r];
                if (primal)
                    reduced[c] = rc;
                else if (keep)
                    keep->now[c] = rc;
                if (rc < 0) {
                    value += rc;
                    gCap += 1;
                    for (std::uint32_t r : colRows[c])
                        --g[r];
                }
            }
            if (keep && value > keep->value) {
                std::swap(keep->now, keep->best);
                keep->value = value;
            }
            best = std::max(best, value);
            if (primal)
                Primal(reduced, scratch);
            double norm = cap ? gCap * gCap : 0;
            for (std::uint32_t r = 0; r < T.rows.size(); ++r)
                if (!covered[r])
                    norm += double(g[r]) * g[r];
            if (norm == 0)
                break;
            const double step = lambda * std::max(0.05, upper - value) / norm;
            for (std::uint32_t r = 0; r < T.rows.size(); ++r)
                if (!covered[r])
                    price[r] = std::max(0.0, price[r] + step * g[r]);
            if (cap)
                *cap = std::max(0.0, *cap + step * gCap);
            lambda *= 0.97;
        }
        return best;
    }

    /// A cover from the prices: the columns of negative reduced cost, then
    /// the column holding most uncovered rows for each row left, then the
    /// columns no row needs dropped, dearest first.
    void Primal(const std::vector<double> &reduced, std::vector<int> &count)
    {
        std::vector<std::uint32_t> cols;
        std::fill(count.begin(), count.end(), 0);
        for (std::uint32_t c : live)
            if (reduced[c] < 0) {
                cols.push_back(c);
                for (std::uint32_t r : colRows[c])
                    ++count[r];
            }
        for (std::uint32_t r = 0; r < T.rows.size(); ++r) {
            if (count[r])
                continue;
            std::uint32_t pick = T.rows[r][0];
            std::size_t most = 0;
            for (std::uint32_t c : T.rows[r]) {
                std::size_t n = 0;
                for (std::uint32_t q : colRows[c])
                    n += count[q] == 0;
                if (n > most || (n == most && T.cost[c] < T.cost[pick])) {
                    most = n;
                    pick = c;
                }
            }
            cols.push_back(pick);
            for (std::uint32_t q : colRows[pick])
                ++count[q];
        }
        std::sort(cols.begin(), cols.end(), [&](std::uint32_t a, std::uint32_t b) {
            return T.cost[a] != T.cost[b] ? T.cost[a] > T.cost[b] : colRows[a].size() < colRows[b].size();
        });
        std::vector<std::uint32_t> kept;
        std::uint64_t cost = 0;
        for (std::uint32_t c : cols) {
            bool needed = false;
            for (std::uint32_t r : colRows[c])
                needed = needed || count[r] == 1;
            if (needed) {
                kept.push_back(c);
                cost += T.cost[c];
            } else {
                for (std::uint32_t r : colRows[c])
                    --count[r];
            }
        }
        if (cost < primalCost) {
            primalCost = cost;
            primalCover = std::move(kept);
        }
    }

    /// The uncovered rows into \p order, and how many free columns each has.
    void CountFree()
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

    /// The independent-set bound over the rows CountFree found, the rows
    /// with the fewest free columns first.
    std::uint64_t Bound(std::size_t &count)
    {
        ++stampNow;
        /* a counting sort, stable: of rows with as many columns the lower first */
        std::uint32_t most = 0;
        for (std::uint32_t r : order)
            most = std::max(most, freeCount[r]);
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

    /// A node: the free columns another free column makes needless are
    /// set aside for the node's subtree. Below the root only the columns
    /// sharing a row with those just \p taken can have become needless:
    /// the uncovered rows of the others are as they were, and no column
    /// freed since.
    /// \p share is the node's part of the whole tree: each child of a
    /// node holds an equal part of it.
    void Node(std::uint64_t cost, const std::vector<std::uint32_t> *taken, double share)
    {
        const double before = done;
        if (std::min(bestCost, CrewBest()) > enough) {
            const std::size_t mark = aside.size();
            SetAsideDominated(taken);
            Branch(cost, share);
            for (std::size_t i = mark; i < aside.size(); ++i)
                colState[aside[i]] = 0;
            aside.resize(mark);
        }
        done = before + share;
    }

    /// Gives up where the tree closed so far, at the rate it was closed,
    /// leaves more than ten times the time left; never in the first
    /// fiftieth of the time the search had.
    void GiveUpIfHopeless()
    {
        const auto now = std::chrono::steady_clock::now();
        const double ran = std::chrono::duration<double>(now - startedAt).count();
        const double had = std::chrono::duration<double>(FStop.Deadline() - startedAt).count();
        if (ran < had / 50)
            return;
        const double left = std::chrono::duration<double>(FStop.Deadline() - now).count();
        if (done * (ran + 10 * left) < ran) {
            gaveUp = true;
            throw Stop::StopSearch{};
        }
    }

    /// Sets aside each free column whose uncovered rows a no dearer free
    /// column also holds (of two equal ones, the later), and the columns
    /// holding no uncovered row: all columns, or those sharing a row with
    /// \p taken.
    void SetAsideDominated(const std::vector<std::uint32_t> *taken)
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
            long rare = -1;
            for (std::uint32_t r : colRows[a])
                if (!covered[r] && (rare < 0 || T.rows[r].size() < T.rows[static_cast<std::size_t>(rare)].size()))
                    rare = r;
            bool needless = rare < 0;
            const Word *bitsA = colBits.data() + a * rowWords;
            for (std::size_t k = 0; !needless && k < T.rows[static_cast<std::size_t>(rare)].size(); ++k) {
                const std::uint32_t b = T.rows[static_cast<std::size_t>(rare)][k];
                if (b == a || colState[b] != 0 || T.cost[b] > T.cost[a])
                    continue;
                const Word *bitsB = colBits.data() + b * rowWords;
                bool inside = true, same = true;
                for (std::size_t w = 0; w < rowWords && inside; ++w) {
                    inside = (bitsA[w] & open[w] & ~bitsB[w]) == 0;
                    same = same && (bitsB[w] & open[w] & ~bitsA[w]) == 0;
                }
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

    void Branch(std::uint64_t cost, double share)
    {
        FStop.CheckNow(); // a node's bounds cost far more than reading the clock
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
        if (fewest == 0)
            return;
        const std::uint64_t limit = std::min({bestCost, CrewBest(), SharedLimit()});
        std::size_t count = 0;
        if (cost + Bound(count) >= limit)
            return;
        /* the stronger bound on products, when the plain one leaves room */
        const double upperTerms = double(limit / TermWeight) - double(cost / TermWeight);
        const double products = Lagrangian(8, upperTerms);
        const std::uint64_t limitTerms = limit / TermWeight, costTerms = cost / TermWeight;
        const std::uint64_t needed = std::max(static_cast<std::uint64_t>(std::ceil(products - 1e-6)),
                                              leastTerms - std::min(leastTerms, costTerms));
        if (cost + needed * TermWeight >= limit)
            return;
        /* only covers with as many products as the best allow are left: then
           the literals decide, bounded with the products capped */
        const bool literalsDecide = limit < UINT64_MAX / 2 && costTerms + needed == limitTerms;
        if (literalsDecide) {
            const double lits = LiteralBound(8, double(needed), double(limit % TermWeight) - double(cost % TermWeight));
            if (double(cost % TermWeight) + std::ceil(lits - 1e-6) >= double(limit % TermWeight))
                return;
        }
        /* a column whose reduced cost lifts the bound to the limit is in no
           better cover below; one whose absence would is in all of them */
        std::vector<std::uint32_t> out, in;
        auto fix = [&](const Fixing &f, const std::function<bool(double)> &reaches) {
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
                return cost + static_cast<std::uint64_t>(std::ceil(with - 1e-6)) * TermWeight >= limit;
            });
        if (literalsDecide)
            fix(fixLiterals, [&](double with) {
                return double(cost % TermWeight) + std::ceil(with - 1e-6) >= double(limit % TermWeight);
            });
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        std::sort(in.begin(), in.end());
        in.erase(std::unique(in.begin(), in.end()), in.end());
        for (std::uint32_t c : out)
            if (std::binary_search(in.begin(), in.end(), c))
                return; // a column both needed and needless: nothing better below

        if (!in.empty() || !out.empty()) {
            for (std::uint32_t c : out)
                colState[c] = 2;
            std::uint64_t more = 0;
            for (std::uint32_t c : in) {
                colState[c] = 1;
                chosen.push_back(c);
                more += T.cost[c];
                for (std::uint32_t r : colRows[c])
                    ++covered[r];
            }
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
        const Fixing &f = literalsDecide && fixLiterals.value >= 0 ? fixLiterals : fixProducts;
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

    /// The children of a node from \p branch[from] on, each column taken
    /// in turn and then left out for the next (those before \p from are left
    /// out already). Another thread waiting for work is handed the children
    /// after the current one.
    void Children(const std::vector<std::uint32_t> &branch, std::size_t from, std::uint64_t cost, double part)
    {
        std::vector<std::uint32_t> one(1);
        std::size_t i = from;
        while (i < branch.size()) {
            const std::uint32_t c = branch[i];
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
        for (std::size_t k = from; k < i; ++k)
            colState[branch[k]] = 0;
    }

    /// Hands the children after branch[i] to a waiting thread, as a copy
    /// of this search with branch[0..i] left out.
    bool Hand(const std::vector<std::uint32_t> &branch, std::size_t i, std::uint64_t cost, double part)
    {
        std::lock_guard<std::mutex> lock(crew->mutex);
        if (crew->task || crew->waiting == 0)
            return false;
        colState[branch[i]] = 2;
        auto task = std::make_unique<Search>(*this);
        colState[branch[i]] = 0;
        task->mayGiveUp = false; // the tree's share closed is read on the first thread only
        task->leads = false;
        task->taskBranch = branch;
        task->taskFrom = i + 1;
        task->taskCost = cost;
        task->taskPart = part;
        crew->task = std::move(task);
        crew->hungry = false;
        crew->wake.notify_one();
        return true;
    }

    std::uint64_t CrewBest() const { return crew ? crew->best.load(std::memory_order_relaxed) : UINT64_MAX; }

    /// The threads searching one tree: the best cover any has found, the
    /// children one has handed over and not yet taken, and how many are busy.
    struct Crew {
        std::mutex mutex;
        std::condition_variable wake;
        std::atomic<bool> hungry{false};
        std::atomic<bool> failed{false};
        std::atomic<std::uint64_t> best{UINT64_MAX};
        std::uint64_t bestCost = UINT64_MAX;
        std::vector<std::uint32_t> bestCover;
        std::unique_ptr<Search> task;
        int busy = 0, waiting = 0;
        std::exception_ptr error;
        bool gaveUp = false;
        /* the threads beside the first, started once the search has run a
           while: most searches end sooner */
        std::vector<std::thread> helpers;
        unsigned toStart = 0;
        std::chrono::steady_clock::time_point startAt;

        void Start()
        {
            for (; toStart > 0; --toStart)
                helpers.emplace_back([this] { Work(); });
        }

        void Offer(std::uint64_t cost, const std::vector<std::uint32_t> &cover)
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (cost < bestCost) {
                bestCost = cost;
                bestCover = cover;
                best.store(cost);
            }
        }
        void Fail(std::exception_ptr e, bool gaveUpHere)
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!error)
                error = e;
            gaveUp = gaveUp || gaveUpHere;
            failed = true;
            wake.notify_all();
        }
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
                while (!task && busy > 0 && !failed) {
                    ++waiting;
                    hungry = true;
                    wake.wait(lock);
                    --waiting;
                }
                if (failed || !task)
                    return;
                std::unique_ptr<Search> mine = std::move(task);
                hungry = waiting > 0;
                ++busy;
                lock.unlock();
                try {
                    mine->Children(mine->taskBranch, mine->taskFrom, mine->taskCost, mine->taskPart);
                } catch (...) {
                    Fail(std::current_exception(), false);
                }
                mine.reset();
                lock.lock();
                --busy;
                wake.notify_all();
            }
        }
    };

    /// The columns' rows, which every copy of a search reads.
    struct Columns {
        std::vector<std::vector<std::uint32_t>> rows;
        std::vector<std::uint32_t> live; // the columns holding a row: the others never count
        std::size_t rowWords = 0;
        std::vector<Word> bits;
    };
    static std::shared_ptr<const Columns> ColumnsOf(const CoveringTable &t)
    {
        auto c = std::make_shared<Columns>();
        c->rows = RowsOfColumns(t);
        for (std::uint32_t col = 0; col < t.cost.size(); ++col)
            if (!c->rows[col].empty())
                c->live.push_back(col);
        c->rowWords = (t.rows.size() + 63) / 64;
        c->bits.assign(t.cost.size() * c->rowWords, 0);
        for (std::size_t col = 0; col < t.cost.size(); ++col)
            for (std::uint32_t r : c->rows[col])
                c->bits[col * c->rowWords + r / 64] |= Word(1) << (r % 64);
        return c;
    }

    const CoveringTable &T;
    Stop FStop; // a copy: each thread polls its own
    const std::atomic<std::uint64_t> &FShared;
    std::uint64_t FFixed;
    std::shared_ptr<const Columns> FColumns;
    const std::vector<std::vector<std::uint32_t>> &colRows;
    const std::vector<std::uint32_t> &live;
    std::size_t rowWords;
    const std::vector<Word> &colBits;
    std::chrono::steady_clock::time_point startedAt;
    double done = 0; // the part of the tree searched
    Crew *crew = nullptr;
    bool leads = false; // the search Run was called on, which starts the crew's other threads
    /* handed-over children: the node's columns, the first of them to take,
       the node's cost and each child's part of the tree */
    std::vector<std::uint32_t> taskBranch;
    std::size_t taskFrom = 0;
    std::uint64_t taskCost = 0;
    double taskPart = 0;
    std::vector<std::uint32_t> covered;
    std::vector<std::uint8_t> colState; // 0 free, 1 chosen, 2 excluded
    std::vector<std::uint64_t> stamp;
    std::uint64_t stampNow = 0;
    std::vector<std::uint32_t> order, sorted, start, freeCount, holdsScratch;
    std::vector<std::uint32_t> chosen;
    std::vector<double> u;
    std::vector<double> uLit;
    double mu = 1.0;
    /* the reduced costs of the free columns at the best prices of the last
       bound on products and on literals, and those bounds */
    struct Fixing {
        std::vector<double> now, best;
        double value = -1;
    };
    Fixing fixProducts, fixLiterals;
    /* the uncovered rows as bits; the columns set aside */
    std::vector<Word> open;
    std::vector<std::uint32_t> aside, check;
};

/// \brief The cheaper of the greedy cover of \p t and the cover the prices
/// of \p rounds subgradient steps of \p search (over \p t) suggest; \p bound,
/// if given, receives the Lagrangian bound those steps reached.
std::vector<std::uint32_t> GreedyOrPriced(const CoveringTable &t, Search &search, int rounds, double *bound = nullptr);

} // namespace Minimal::detail
