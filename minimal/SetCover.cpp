// SetCover: reduction of a covering table, the greedy cover, the
// subgradient steps on the row prices with the covers they suggest, the
// heuristic's priced cover, and the local search.
#include "minimal/SetCover.h"

#include <algorithm>
#include <cassert>
#include <queue>

namespace Minimal::detail {

namespace {

/// The priced cover's step factor at first, and the least before its steps
/// end: it halves whenever the bound has not risen for
/// PricedStepsBeforeHalving steps, so it starts large and the steps end
/// once they no longer move the prices.
constexpr double PricedFirstStepFactor = 2, PricedLeastStepFactor = 1e-4;
constexpr int PricedStepsBeforeHalving = 10;
/// The priced cover's bound rises when it gains more than this: a smaller
/// gain is the rounding of the steps' sums.
constexpr double PricedBoundGain = 1e-9;
/// The priced cover's steps end once the bound is this close to the
/// cheapest cover: no cover from the prices can be cheaper.
constexpr double PricedCloseGap = 1e-6;
/// The priced cover builds a cover from the prices every this many steps:
/// building one costs about as much as a few steps.
constexpr int PricedCoverEverySteps = 5;
/// A literal's weight beside a product's in the priced cover: products
/// first, literals on a tie, as no cover has a million literals.
constexpr double PricedLiteralWeight = 1e-6;

} // namespace

CoverParams PricedCoverParams()
{
    CoverParams p;
    p.cost = CostWeights{1, PricedLiteralWeight};
    p.greedyLaterOnTies = true;
    p.greedyDropsRedundant = true;
    p.prices = p.cost;
    p.start = StartPrices::LeastShare;
    p.firstStepFactor = PricedFirstStepFactor;
    p.stepShrink = 1;
    p.stallsBeforeHalving = PricedStepsBeforeHalving;
    p.leastStepFactor = PricedLeastStepFactor;
    p.leastGap = 0;
    p.closeGap = PricedCloseGap;
    p.stopThrows = true;
    p.coverEvery = PricedCoverEverySteps;
    p.coverAtLast = true;
    p.negatives = FromNegatives::NewByPrice;
    p.repair = RowRepair::LeastReduced;
    p.upperFollowsCovers = true;
    return p;
}

namespace {

// Both lists must be in ascending order, as std::includes walks them side by side. The size test
// turns away the hopeless pairs without a walk.
bool SortedSubset(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b) // a within b
{
    return a.size() <= b.size() && std::includes(b.begin(), b.end(), a.begin(), a.end());
}

} // namespace

std::vector<std::uint32_t> ReduceTable(CoveringTable &t, const Stop &stop)
{
    std::vector<std::uint32_t> taken;
    const std::size_t ncols = t.cost.size();
    std::vector<char> colAlive(ncols, 1);
    std::vector<std::vector<std::uint32_t>> rows = std::move(t.rows);
    std::vector<char> rowAlive(rows.size(), 1);
    bool changed = true;
    while (changed) {
        changed = false;
        stop.Check();
        /* rows in terms of live columns */
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!rowAlive[r])
                continue;
            auto &row = rows[r];
            row.erase(std::remove_if(row.begin(), row.end(), [&](std::uint32_t c) { return !colAlive[c]; }),
                      row.end());
        }
        /* essentials: each takes the rows that hold it, read off the rows
           of each column, listed at the first */
        std::vector<std::vector<std::uint32_t>> holding;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!rowAlive[r] || rows[r].size() != 1 || !colAlive[rows[r][0]])
                continue;
            const std::uint32_t c = rows[r][0];
            taken.push_back(c);
            colAlive[c] = 0;
            if (holding.empty()) {
                holding.resize(ncols);
                for (std::size_t q = 0; q < rows.size(); ++q) {
                    stop.Check();
                    if (rowAlive[q])
                        for (std::uint32_t x : rows[q])
                            holding[x].push_back(static_cast<std::uint32_t>(q));
                }
            }
            stop.Check();
            for (std::uint32_t q : holding[c])
                rowAlive[q] = 0;
            changed = true;
        }
        if (changed)
            continue;
        std::vector<std::vector<std::uint32_t>> colRows(ncols);
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rowAlive[r])
                for (std::uint32_t c : rows[r])
                    colRows[c].push_back(static_cast<std::uint32_t>(r));
        /* row dominance: a row holding another row's columns is covered with it */
        for (std::size_t j = 0; j < rows.size(); ++j) {
            if (!rowAlive[j])
                continue;
            stop.Check();
            std::uint32_t rare = rows[j][0];
            for (std::uint32_t c : rows[j])
                if (colRows[c].size() < colRows[rare].size())
                    rare = c;
            for (std::uint32_t i : colRows[rare]) {
                if (i == j || !rowAlive[i] || !rowAlive[j])
                    continue;
                if (rows[i].size() == rows[j].size() && i < j)
                    continue; // equal rows: the later one goes
                if (SortedSubset(rows[j], rows[i])) {
                    rowAlive[i] = 0;
                    changed = true;
                }
            }
        }
        if (changed)
            continue;
        /* column dominance: a column whose rows another no dearer column covers */
        for (std::uint32_t a = 0; a < ncols; ++a) {
            if (!colAlive[a])
                continue;
            stop.Check();
            auto &ra = colRows[a];
            ra.erase(std::remove_if(ra.begin(), ra.end(), [&](std::uint32_t r) { return !rowAlive[r]; }), ra.end());
            if (ra.empty()) {
                colAlive[a] = 0;
                changed = true;
                continue;
            }
            std::uint32_t fewest = ra[0];
            for (std::uint32_t r : ra)
                if (rows[r].size() < rows[fewest].size())
                    fewest = r;
            for (std::uint32_t b : rows[fewest]) {
                if (b == a || !colAlive[b] || t.cost[b] > t.cost[a])
                    continue;
                auto &rb = colRows[b];
                rb.erase(std::remove_if(rb.begin(), rb.end(), [&](std::uint32_t r) { return !rowAlive[r]; }),
                         rb.end());
                if (rb.size() == ra.size() && t.cost[b] == t.cost[a] && b > a)
                    continue; // equal columns: the later one goes
                if (SortedSubset(ra, rb)) {
                    colAlive[a] = 0;
                    changed = true;
                    break;
                }
            }
        }
    }
    t.rows.clear();
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rowAlive[r])
            t.rows.push_back(std::move(rows[r]));
    return taken;
}

// Turns the table round: for each column the rows holding it, in ascending order. A column in no
// row gets an empty list, so the result can be indexed by any column of t.cost.
std::vector<std::vector<std::uint32_t>> RowsOfColumns(const CoveringTable &t)
{
    std::vector<std::vector<std::uint32_t>> colRows(t.cost.size());
    for (std::size_t r = 0; r < t.rows.size(); ++r)
        for (std::uint32_t c : t.rows[r])
            colRows[c].push_back(static_cast<std::uint32_t>(r));
    return colRows;
}

// Searches for covers of fewer columns by swapping columns in and out, and ignores t.cost. It goes
// on until the stop interrupts it or a cover of one column has been dropped. The list handed to
// better is the search's working list, so a receiver that wants to keep it must copy it.
void ImproveCover(const CoveringTable &t, std::vector<std::uint32_t> cover, const Stop &stop, std::uint64_t seed,
                  const std::function<void(const std::vector<std::uint32_t> &)> &better)
{
    const std::size_t ncols = t.cost.size(), nrows = t.rows.size();
    const std::vector<std::vector<std::uint32_t>> colRows = RowsOfColumns(t);
    /* per row its weight and how many chosen columns hold it; per column
       its score: for a chosen one, minus the weight of the rows only it
       holds; for another, the weight of the uncovered rows it holds */
    std::vector<std::uint64_t> weight(nrows, 1), since(ncols, 0);
    // where[r] is the position of r in uncovered and means something only while r is uncovered. It
    // lets a row be taken out without a scan.
    std::vector<std::uint32_t> times(nrows, 0), uncovered, where(nrows, 0);
    std::vector<std::int64_t> score(ncols, 0);
    // mayAdd bars a column just removed from coming back until a column sharing one of its rows is
    // added or removed, which keeps the search from undoing its own moves.
    std::vector<char> in(ncols, 0), mayAdd(ncols, 1);
    std::vector<std::uint32_t> chosen;
    std::vector<std::uint32_t> place(ncols, 0);
    // Meant for rows with exactly one chosen column; the final 0 is only a fallback.
    auto holderOf = [&](std::uint32_t r) { // the one chosen column holding r
        for (std::uint32_t c : t.rows[r])
            if (in[c])
                return c;
        return std::uint32_t(0);
    };
    auto touchNeighbours = [&](std::uint32_t c) {
        for (std::uint32_t r : colRows[c])
            for (std::uint32_t b : t.rows[r])
                mayAdd[b] = 1;
    };
    // Keeps all scores exact without recomputing them; c must not be chosen yet. Only the first
    // and second holder of a row matter: with the first, the other columns can no longer gain the
    // row's weight, and with the second, the earlier holder would no longer lose it. From the
    // third on nothing changes.
    auto add = [&](std::uint32_t c) {
        in[c] = 1;
        place[c] = static_cast<std::uint32_t>(chosen.size());
        chosen.push_back(c);
        std::int64_t own = 0;
        for (std::uint32_t r : colRows[c]) {
            const std::uint32_t n = ++times[r];
            if (n == 1) {
                for (std::uint32_t b : t.rows[r])
                    if (b != c)
                        score[b] -= static_cast<std::int64_t>(weight[r]);
                // The last uncovered row moves into the gap, so removal takes constant time and
                // the order of the list means nothing.
                const std::uint32_t last = uncovered.back();
                uncovered[where[r]] = last;
                where[last] = where[r];
                uncovered.pop_back();
                own -= static_cast<std::int64_t>(weight[r]);
            } else if (n == 2) {
                for (std::uint32_t b : t.rows[r])
                    if (b != c && in[b]) {
                        score[b] += static_cast<std::int64_t>(weight[r]);
                        break;
                    }
            }
        }
        score[c] = own;
        touchNeighbours(c);
    };
    // The reverse of add, for a chosen column. in[c] is cleared first so that holderOf finds the
    // column that remains, not c.
    auto remove = [&](std::uint32_t c) {
        in[c] = 0;
        const std::uint32_t moved = chosen.back();
        chosen[place[c]] = moved;
        place[moved] = place[c];
        chosen.pop_back();
        std::int64_t gain = 0;
        for (std::uint32_t r : colRows[c]) {
            const std::uint32_t n = --times[r];
            if (n == 0) {
                for (std::uint32_t b : t.rows[r])
                    if (b != c)
                        score[b] += static_cast<std::int64_t>(weight[r]);
                where[r] = static_cast<std::uint32_t>(uncovered.size());
                uncovered.push_back(r);
                // With c out, the rows it alone held are what adding it again would gain, so its
                // score turns from minus that weight to plus.
                gain += static_cast<std::int64_t>(weight[r]);
            } else if (n == 1) {
                score[holderOf(r)] -= static_cast<std::int64_t>(weight[r]);
            }
        }
        score[c] = gain;
        touchNeighbours(c);
        // Has to follow touchNeighbours, which also reaches c through its own rows and would lift
        // the bar again.
        mayAdd[c] = 0;
    };
    /* the chosen column losing least, the one chosen longest ago of equals */
    auto cheapestToDrop = [&](std::uint32_t keep) {
        // Scores of chosen columns are zero or negative, so the highest one loses the least
        // weight. UINT32_MAX comes back when there is no column other than keep.
        std::uint32_t pick = UINT32_MAX;
        for (std::uint32_t c : chosen)
            if (c != keep && (pick == UINT32_MAX || score[c] > score[pick] ||
                              (score[c] == score[pick] && since[c] < since[pick])))
                pick = c;
        return pick;
    };

    // With nothing chosen and each weight at 1, a column's score is its number of rows. The given
    // cover then goes in through add, so the bookkeeping is right from the start, and repeated
    // columns are skipped.
    for (std::uint32_t r = 0; r < nrows; ++r) {
        where[r] = r;
        uncovered.push_back(r);
        for (std::uint32_t c : t.rows[r])
            ++score[c];
    }
    for (std::uint32_t c : cover)
        if (!in[c])
            add(c);
    if (!uncovered.empty())
        return; // not a cover of t
    std::size_t bestSize = chosen.size();
    std::uint64_t random = seed * 0x9e3779b97f4a7c15ULL + 0x2545f4914f6cdd1dULL, step = 0;
    std::uint32_t lastAdded = UINT32_MAX;
    while (true) {
        stop.Check();
        ++step;
        // A complete cover is reported if it is smaller than the best, then loses columns until
        // some row is uncovered. From a best of 8 the search goes on with 7 columns, or with 6 if
        // the 7 still covered everything.
        while (uncovered.empty() && !chosen.empty()) {
            if (chosen.size() < bestSize) {
                bestSize = chosen.size();
                better(chosen);
            }
            const std::uint32_t c = cheapestToDrop(UINT32_MAX);
            remove(c);
            since[c] = step;
        }
        if (chosen.empty())
            return;
        // One column out and one in keeps the count below the best, so completing the cover again
        // is an improvement. The column added last is spared, or the step could simply undo the
        // previous one.
        const std::uint32_t out = cheapestToDrop(lastAdded);
        if (out != UINT32_MAX) {
            remove(out);
            since[out] = step;
        }
        random ^= random << 13;
        random ^= random >> 7;
        random ^= random << 17;
        // The list can't be empty here: the loop above ended with a row uncovered, and dropping a
        // column only adds rows.
        const std::uint32_t row = uncovered[random % uncovered.size()];
        std::uint32_t pick = UINT32_MAX;
        for (std::uint32_t c : t.rows[row])
            if (mayAdd[c] && (pick == UINT32_MAX || score[c] > score[pick] ||
                              (score[c] == score[pick] && since[c] < since[pick])))
                pick = c;
        if (pick == UINT32_MAX) // every column of the row just left: take the best anyway
            for (std::uint32_t c : t.rows[row])
                if (pick == UINT32_MAX || score[c] > score[pick])
                    pick = c;
        add(pick);
        since[pick] = step;
        lastAdded = pick;
        // Rows that stay uncovered grow heavier, so the search is drawn to them and away from a
        // local dead end: after three such steps a row weighs 4. None of their columns is chosen,
        // so raising each score by one keeps it equal to the weight it would gain.
        for (std::uint32_t r : uncovered) {
            ++weight[r];
            for (std::uint32_t c : t.rows[r])
                ++score[c];
        }
    }
}

void BestCover::Offer(const CoveringTable &t, const CostWeights &weights, std::vector<std::uint32_t> cover)
{
    std::uint64_t total = 0;
    double sum = 0;
    for (std::uint32_t c : cover) {
        total += t.cost[c];
        sum += weights.Of(t.cost[c]);
    }
    if (sum < weighed) {
        columns = std::move(cover);
        cost = total;
        weighed = sum;
    }
}

namespace {

/// Drops, dearest first in the table's costs (of equals the one holding
/// fewer rows), the chosen columns whose rows the others cover; \p count
/// is how many chosen columns hold each row.
void DropRedundant(const CoveringTable &t, const std::vector<std::vector<std::uint32_t>> &columns, const CoverParams &p,
                   const Stop &stop, std::vector<std::uint32_t> &chosen, std::vector<int> &count)
{
    const std::vector<std::uint64_t> &cost = t.cost;
    std::sort(chosen.begin(), chosen.end(), [&](std::uint32_t a, std::uint32_t b) {
        return cost[a] != cost[b] ? cost[a] > cost[b] : columns[a].size() < columns[b].size();
    });
    std::size_t k = 0;
    for (std::uint32_t c : chosen) {
        if (p.stopThrows)
            stop.Check();
        bool needed = false;
        for (std::uint32_t r : columns[c]) {
            assert(count[r] > 0); // the chosen columns cover their rows
            if (count[r] == 1) {
                needed = true;
                break;
            }
        }
        if (needed) {
            chosen[k++] = c;
        } else {
            for (std::uint32_t r : columns[c])
                --count[r];
        }
    }
    chosen.resize(k);
}

} // namespace

std::vector<std::uint32_t> GreedyCover(const CoveringTable &T, const std::vector<std::vector<std::uint32_t>> &columns,
                                       const CoverParams &p, const Stop &stop)
{
    std::vector<double> weight(T.cost.size());
    for (std::uint32_t c = 0; c < T.cost.size(); ++c) {
        weight[c] = p.cost.Of(T.cost[c]);
        assert(weight[c] > 0); // a score per cost
    }
    std::vector<int> count(T.rows.size(), 0);
    std::vector<std::uint32_t> chosen;
    auto score = [&](std::uint32_t c) {
        std::size_t fresh = 0;
        for (std::uint32_t r : columns[c])
            fresh += count[r] == 0;
        return fresh ? static_cast<double>(fresh) / weight[c] : 0.0;
    };
    /* lazily scored: a column's score only falls, so the one on top whose
       score still holds is the best, of equal scores the first (or last)
       in the order of the keys */
    auto key = [&](std::uint32_t c) { return p.greedyLaterOnTies ? c : UINT32_MAX - c; };
    std::priority_queue<std::pair<double, std::uint32_t>> queue;
    for (std::uint32_t c = 0; c < T.cost.size(); ++c)
        if (const double s = score(c); s > 0)
            queue.push({s, key(c)});
    while (!queue.empty()) {
        if (p.stopThrows)
            stop.Check();
        const auto [s, k] = queue.top();
        queue.pop();
        const std::uint32_t c = key(k); // the key is its own inverse
        const double now = score(c);
        if (now <= 0)
            continue;
        if (now < s) {
            queue.push({now, k});
            continue;
        }
        chosen.push_back(c);
        for (std::uint32_t r : columns[c])
            ++count[r];
    }
    if (p.greedyDropsRedundant)
        DropRedundant(T, columns, p, stop, chosen, count);
    return chosen;
}

namespace {

void StartingPrices(const PricedTable &t, const CoverParams &p, std::vector<double> &price)
{
    const CoveringTable &T = t.table;
    if (p.start == StartPrices::Constant) {
        price.assign(T.rows.size(), p.startPrice);
        return;
    }
    price.assign(T.rows.size(), 0);
    for (std::uint32_t r = 0; r < T.rows.size(); ++r) {
        double least = 0;
        for (std::uint32_t c : T.rows[r]) {
            const double share = p.prices.Of(T.cost[c]) / static_cast<double>(t.columns[c].size());
            least = least == 0 ? share : std::min(least, share);
        }
        price[r] = least;
    }
}

/// A cover from the reduced costs of a step (at the root: no row covered
/// but those no column holds), offered to \p best.
void CoverFromPrices(const PricedTable &t, const CoverParams &p, const Stop &stop, const std::vector<double> &reduced,
                     std::vector<int> &count, BestCover &best)
{
    const CoveringTable &T = t.table;
    std::vector<std::uint32_t> chosen;
    std::fill(count.begin(), count.end(), 0);
    auto take = [&](std::uint32_t c) {
        chosen.push_back(c);
        for (std::uint32_t r : t.columns[c])
            ++count[r];
    };
    if (p.negatives == FromNegatives::All) {
        for (std::uint32_t c : t.live)
            if (reduced[c] < 0)
                take(c);
    } else {
        std::vector<std::uint32_t> order;
        for (std::uint32_t c : t.live)
            if (reduced[c] < 0)
                order.push_back(c);
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return reduced[a] < reduced[b]; });
        for (std::uint32_t c : order)
            for (std::uint32_t r : t.columns[c])
                if (count[r] == 0) {
                    take(c);
                    break;
                }
    }
    for (std::uint32_t r = 0; r < T.rows.size(); ++r) {
        assert(!t.covered[r] || T.rows[r].empty()); // built at the root only
        if (count[r] || t.covered[r])
            continue;
        if (p.stopThrows)
            stop.Check();
        std::uint32_t pick = T.rows[r][0];
        if (p.repair == RowRepair::MostRows) {
            std::size_t most = 0;
            for (std::uint32_t c : T.rows[r]) {
                std::size_t n = 0;
                for (std::uint32_t q : t.columns[c])
                    n += count[q] == 0;
                if (n > most || (n == most && T.cost[c] < T.cost[pick])) {
                    most = n;
                    pick = c;
                }
            }
        } else {
            for (std::uint32_t c : T.rows[r])
                if (reduced[c] < reduced[pick])
                    pick = c;
        }
        take(pick);
    }
    DropRedundant(T, t.columns, p, stop, chosen, count);
    best.Offer(T, p.cost, std::move(chosen));
}

} // namespace

std::vector<std::uint32_t> GreedyCover(const CoveringTable &t)
{
    /* every row has a column, or some row would stay uncovered */
    assert(std::none_of(t.rows.begin(), t.rows.end(), [](const auto &row) { return row.empty(); }));
    const Stop never(std::chrono::steady_clock::time_point::max(), nullptr);
    return GreedyCover(t, RowsOfColumns(t), CoverParams{}, never);
}

double PriceSteps(const PricedTable &t, const CoverParams &p, const Stop &stop, int rounds, double upper,
                  std::vector<double> &price, double *cap, double most, ReducedCosts *keep, BestCover *covers)
{
    const CoveringTable &T = t.table;
    const std::size_t rows = T.rows.size(), columns = T.cost.size();
    assert(!(keep && covers)); // the reduced costs go to one of them
    assert(p.coverEvery > 0);
    if (price.empty())
        StartingPrices(t, p, price);
    assert(price.size() == rows && t.covered.size() == rows && t.state.size() == columns);
    const std::vector<std::vector<std::uint32_t>> &holds = t.columns;
    const std::vector<std::uint32_t> &covered = t.covered;
    /* each column's price, once for every step */
    std::vector<double> worked;
    if (!t.prices) {
        worked.resize(columns);
        for (std::uint32_t c : t.live)
            worked[c] = p.prices.Of(T.cost[c]);
    }
    const std::vector<double> &own = t.prices ? *t.prices : worked;
    assert(own.size() == columns);
    double best = 0, lambda = p.firstStepFactor, stalledAt = -1;
    int stalls = 0;
    std::vector<double> reduced(covers ? columns : 0);
    if (keep) {
        keep->now.resize(columns);
        keep->best.resize(columns);
        keep->value = -1;
    }
    std::vector<int> g(rows), count(covers ? rows : 0);
    for (int it = 0; it < rounds; ++it) {
        if (p.stopThrows)
            stop.CheckNow();
        else if (it > 0 && stop.Expired())
            break; // every step's value is a bound: the best so far stands
        double value = cap ? -*cap * most : 0, gCap = -most;
        for (std::uint32_t r = 0; r < rows; ++r)
            if (!covered[r])
                value += price[r];
        std::fill(g.begin(), g.end(), 1);
        for (std::uint32_t c : t.live) {
            if (t.state[c] != 0)
                continue;
            double rc = own[c];
            if (cap)
                rc += *cap;
            for (std::uint32_t r : holds[c])
                if (!covered[r])
                    rc -= price[r];
            if (covers)
                reduced[c] = rc;
            else if (keep)
                keep->now[c] = rc;
            if (rc < 0) {
                value += rc;
                gCap += 1;
                for (std::uint32_t r : holds[c])
                    --g[r];
            }
        }
        if (keep && value > keep->value) {
            std::swap(keep->now, keep->best);
            keep->value = value;
        }
        best = std::max(best, value);
        if (p.stallsBeforeHalving > 0) {
            if (value > stalledAt + PricedBoundGain) {
                stalledAt = value;
                stalls = 0;
            } else if (++stalls >= p.stallsBeforeHalving) {
                lambda /= 2;
                stalls = 0;
            }
        }
        if (covers && (it % p.coverEvery == p.coverEvery - 1 || (p.coverAtLast && it + 1 == rounds))) {
            CoverFromPrices(t, p, stop, reduced, count, *covers);
            if (p.upperFollowsCovers)
                upper = std::min(upper, covers->weighed);
        }
        double norm = cap ? gCap * gCap : 0;
        for (std::uint32_t r = 0; r < rows; ++r)
            if (!covered[r])
                norm += double(g[r]) * g[r];
        if (norm == 0 || upper - value < p.closeGap || lambda < p.leastStepFactor)
            break;
        const double step = lambda * std::max(p.leastGap, upper - value) / norm;
        for (std::uint32_t r = 0; r < rows; ++r)
            if (!covered[r])
                price[r] = std::max(0.0, price[r] + step * g[r]);
        if (cap)
            *cap = std::max(0.0, *cap + step * gCap);
        lambda *= p.stepShrink;
    }
    return best;
}

std::vector<std::uint32_t> GreedyOrPriced(const PricedTable &t, const CoverParams &p, const Stop &stop, int rounds,
                                          std::vector<double> &price, double *bound)
{
    BestCover best;
    best.Offer(t.table, p.cost, GreedyCover(t.table, t.columns, p, stop));
    double upper = 0;
    for (std::uint32_t c : best.columns)
        upper += p.prices.Of(t.table.cost[c]);
    const double reached = PriceSteps(t, p, stop, rounds, upper, price, nullptr, 0, nullptr, &best);
    if (bound)
        *bound = reached;
    return std::move(best.columns);
}

std::vector<std::uint32_t> PricedCover(const CoveringTable &t, const std::vector<std::vector<std::uint32_t>> &columns,
                                       const Stop &stop, int rounds)
{
    assert(columns.size() == t.cost.size());
    std::vector<std::uint32_t> live, covered(t.rows.size(), 0);
    for (std::uint32_t c = 0; c < columns.size(); ++c)
        if (!columns[c].empty())
            live.push_back(c);
    /* a row no column holds is left out, as if covered */
    for (std::size_t r = 0; r < t.rows.size(); ++r)
        covered[r] = t.rows[r].empty() ? 1 : 0;
    const std::vector<std::uint8_t> state(t.cost.size(), 0);
    std::vector<double> price;
    return GreedyOrPriced(PricedTable{t, columns, live, covered, state}, PricedCoverParams(), stop, rounds, price);
}

} // namespace Minimal::detail
