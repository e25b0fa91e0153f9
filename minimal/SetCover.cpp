// SetCover: reduction of a covering table, the greedy cover, the local
// search, and the cover from Lagrangian prices.
#include "minimal/SetCover.h"

#include <algorithm>
#include <cassert>
#include <queue>

namespace Minimal::detail {

namespace {

/// The step factor of the priced cover's subgradient search at first, and
/// the least before it stops; halved after this many steps without a
/// better bound.
constexpr double FirstStepFactor = 2, LeastStepFactor = 1e-4;
// Starting from a factor of 2, fifteen halvings bring it to about 0.00006, the first value under
// 1e-4, so at least 150 steps without a better bound pass before the factor alone ends the search.
constexpr int StepsBeforeHalving = 10;
/// A cover is built from the prices every this many steps: building one
/// costs about as much as a few steps.
constexpr int CoverEverySteps = 5;

} // namespace

namespace {

// Both lists must be in ascending order, as std::includes walks them side by side. The size test
// turns away the hopeless pairs without a walk.
bool SortedSubset(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b) // a within b
{
    return a.size() <= b.size() && std::includes(b.begin(), b.end(), a.begin(), a.end());
}

} // namespace

// Runs essentials, row dominance and column dominance until a whole pass changes nothing, and
// returns the columns taken. Each row must come in sorted, without duplicates and with at least
// one column. With equal costs, rows {0}, {0,1}, {1,2} go like this: 0 is essential and covers the
// first two rows, column 2 falls to column 1, then 1 is essential, so {0,1} is returned and no row
// is left.
std::vector<std::uint32_t> ReduceTable(CoveringTable &t, const Stop &stop)
{
    std::vector<std::uint32_t> taken;
    const std::size_t ncols = t.cost.size();
    std::vector<char> colAlive(ncols, 1);
    // The rows leave t here and come back only at the end, so a table whose reduction was
    // interrupted by the stop must not be used further.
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
            // Erasing keeps the order that the binary search and the subset tests rely on. It
            // can't empty a live row: a column goes by dominance only if a live one holds all its
            // rows, and a taken column's rows are retired with it.
            row.erase(std::remove_if(row.begin(), row.end(), [&](std::uint32_t c) { return !colAlive[c]; }),
                      row.end());
        }
        /* essentials */
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!rowAlive[r] || rows[r].size() != 1 || !colAlive[rows[r][0]])
                continue;
            const std::uint32_t c = rows[r][0];
            taken.push_back(c);
            // The column is settled, so it leaves the table together with each row it covers, row
            // r included. The caller has to add its cost and the column itself to whatever solves
            // the rest.
            colAlive[c] = 0;
            for (std::size_t q = 0; q < rows.size(); ++q)
                if (rowAlive[q] && std::binary_search(rows[q].begin(), rows[q].end(), c))
                    rowAlive[q] = 0;
            changed = true;
        }
        // Dominance is dearer than the two steps above, and needs rows free of dead columns, so it
        // waits until no essential is left.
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
            // A row that holds all of row j's columns also holds its rarest one, so only the rows
            // of that column need comparing. If j is {1,3} and column 3 is in two rows, at most
            // one other row is tested.
            std::uint32_t rare = rows[j][0];
            for (std::uint32_t c : rows[j])
                if (colRows[c].size() < colRows[rare].size())
                    rare = c;
            for (std::uint32_t i : colRows[rare]) {
                if (i == j || !rowAlive[i] || !rowAlive[j])
                    continue;
                if (rows[i].size() == rows[j].size() && i < j)
                    continue; // equal rows: the later one goes
                // Covering j needs a column of j, and that column is in i as well, so i asks for
                // nothing more. With j = {1,3} and i = {1,2,3}, i goes.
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
            // Nothing is left for this column to cover, so it could only add cost.
            if (ra.empty()) {
                colAlive[a] = 0;
                changed = true;
                continue;
            }
            // A column replacing a must hold all of a's rows, including the one with the fewest
            // columns, so the candidates are just the columns of that row.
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
                // Both lists were filled in row order, so they are sorted as the test needs. Any
                // cover using a can use b instead at no greater cost, which keeps at least one
                // minimum cover in the table.
                if (SortedSubset(ra, rb)) {
                    colAlive[a] = 0;
                    changed = true;
                    break;
                }
            }
        }
    }
    // Columns are not renumbered: the rows still hold the original indices into t.cost, whose
    // length is unchanged. As the last pass removed nothing, no dead column appears in them.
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

// Rescores every column in each round by newly covered rows per cost: 4 rows at cost 2 score 2 and
// beat 5 rows at cost 3, which score 1.67. Columns that later picks make redundant stay in the
// result.
std::vector<std::uint32_t> GreedyCover(const CoveringTable &t)
{
    const std::vector<std::vector<std::uint32_t>> colRows = RowsOfColumns(t);
    std::vector<char> covered(t.rows.size(), 0);
    std::size_t left = t.rows.size();
    std::vector<std::uint32_t> taken;
    /* every row has a column, or the loop below would never end */
    assert(std::none_of(t.rows.begin(), t.rows.end(), [](const auto &row) { return row.empty(); }));
    while (left) {
        double bestScore = -1;
        std::uint32_t pick = 0;
        for (std::uint32_t c = 0; c < t.cost.size(); ++c) {
            std::size_t n = 0;
            for (std::uint32_t r : colRows[c])
                n += !covered[r];
            const double score = double(n) / double(t.cost[c]);
            // Demanding n above zero means each pick covers a new row, so left falls every round.
            // The strict comparison leaves ties with the lowest column.
            if (n && score > bestScore) {
                bestScore = score;
                pick = c;
            }
        }
        taken.push_back(pick);
        for (std::uint32_t r : colRows[pick])
            if (!covered[r]) {
                covered[r] = 1;
                --left;
            }
    }
    return taken;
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

namespace {

// Keeps references to the columns, costs and stop, which must outlive it. byRow must be filled
// before a cover is asked for.
struct PricedColumns {
    const std::vector<std::vector<std::uint32_t>> &columns;
    std::vector<std::vector<std::uint32_t>> byRow; ///< the columns covering each row
    const std::vector<double> &cost;
    const Stop &stop;

    double Cost(const std::vector<std::uint32_t> &chosen) const
    {
        double c = 0;
        for (std::uint32_t j : chosen)
            c += cost[j];
        return c;
    }

    /// Drops, dearest first, the chosen columns whose rows the others cover.
    void DropRedundant(std::vector<std::uint32_t> &chosen, std::vector<std::uint32_t> &times) const
    {
        // Among equal costs the column with fewer rows is tried first. times must count, for each
        // row, the chosen columns holding it.
        std::sort(chosen.begin(), chosen.end(), [&](std::uint32_t a, std::uint32_t b) {
            return cost[a] != cost[b] ? cost[a] > cost[b] : columns[a].size() < columns[b].size();
        });
        std::size_t k = 0;
        for (std::uint32_t j : chosen) {
            stop.Check();
            bool redundant = true;
            for (std::uint32_t r : columns[j])
                if (times[r] < 2) {
                    redundant = false;
                    break;
                }
            if (redundant) {
                // Lowering the counts at once keeps two columns from each being dropped on the
                // strength of the other: of two columns with the same rows, counted 2, the first
                // goes and the second then sees 1 and stays.
                for (std::uint32_t r : columns[j])
                    --times[r];
            } else {
                chosen[k++] = j;
            }
        }
        chosen.resize(k);
    }

    /// The greedy cover: the column of most uncovered rows per cost, lazily re-scored.
    std::vector<std::uint32_t> Greedy(const std::vector<double> &price) const
    {
        std::vector<std::uint32_t> times(byRow.size(), 0), chosen;
        auto score = [&](std::uint32_t j) {
            std::size_t fresh = 0;
            for (std::uint32_t r : columns[j])
                fresh += times[r] == 0;
            // The floor under the price avoids dividing by zero and makes free columns score very
            // high.
            return fresh ? static_cast<double>(fresh) / std::max(price[j], 1e-9) : 0.0;
        };
        std::priority_queue<std::pair<double, std::uint32_t>> queue;
        for (std::uint32_t j = 0; j < columns.size(); ++j)
            if (const double s = score(j); s > 0)
                queue.push({s, j});
        while (!queue.empty()) {
            stop.Check();
            const auto [s, j] = queue.top();
            queue.pop();
            const double now = score(j);
            if (now <= 0)
                continue;
            // Scores only fall as rows get covered, so a queued score is an upper bound. One that
            // has dropped, say from 3 to 1.5, goes back in the queue; one that is unchanged at the
            // top is at least as good as all the rest.
            if (now < s) {
                queue.push({now, j});
                continue;
            }
            chosen.push_back(j);
            for (std::uint32_t r : columns[j])
                ++times[r];
        }
        DropRedundant(chosen, times);
        return chosen;
    }

    /// A cover from prices: the columns of negative reduced cost, then for
    /// each row left the column of least reduced cost holding it.
    std::vector<std::uint32_t> FromPrices(const std::vector<double> &reduced) const
    {
        std::vector<std::uint32_t> order;
        for (std::uint32_t j = 0; j < columns.size(); ++j)
            if (reduced[j] < 0)
                order.push_back(j);
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return reduced[a] < reduced[b]; });
        std::vector<std::uint32_t> times(byRow.size(), 0), chosen;
        auto take = [&](std::uint32_t j) {
            chosen.push_back(j);
            for (std::uint32_t r : columns[j])
                ++times[r];
        };
        // Going from the most negative reduced cost up, a column is taken only if it still covers
        // a new row.
        for (std::uint32_t j : order) {
            for (std::uint32_t r : columns[j])
                if (times[r] == 0) {
                    take(j);
                    break;
                }
        }
        for (std::uint32_t r = 0; r < byRow.size(); ++r) {
            // A row that no column holds can't be covered and is passed over.
            if (times[r] || byRow[r].empty())
                continue;
            stop.Check();
            std::uint32_t pick = byRow[r][0];
            for (std::uint32_t j : byRow[r])
                if (reduced[j] < reduced[pick])
                    pick = j;
            take(pick);
        }
        DropRedundant(chosen, times);
        return chosen;
    }
};

} // namespace

// Returns the cheapest cover met, beginning with the greedy one, which is also the answer when
// iterations is 0. The bound serves to steer and end the search; the result is not claimed to be a
// minimum. Rows in no column are ignored.
std::vector<std::uint32_t> PricedCover(const std::vector<std::vector<std::uint32_t>> &columns, std::size_t rows,
                                       const std::vector<double> &cost, const Stop &stop, int iterations)
{
    PricedColumns t{columns, std::vector<std::vector<std::uint32_t>>(rows), cost, stop};
    for (std::uint32_t j = 0; j < columns.size(); ++j)
        for (std::uint32_t r : columns[j])
            t.byRow[r].push_back(j);
    std::vector<std::uint32_t> best = t.Greedy(cost);
    double upper = t.Cost(best);

    /* subgradient search on the row prices u: the bound is the sum of u plus
       every negative reduced cost cost[j] - (sum of u over column j's rows) */
    std::vector<double> u(rows, 0), reduced(columns.size());
    std::vector<int> slack(rows);
    // Each row starts at the smallest share any of its columns would charge it: with 6 over three
    // rows and 4 over one row, the price is 2. No column's prices then add up to more than its
    // cost, so the first bound is simply the sum of the prices.
    for (std::uint32_t r = 0; r < rows; ++r) {
        double least = 0;
        for (std::uint32_t j : t.byRow[r]) {
            const double share = cost[j] / static_cast<double>(columns[j].size());
            least = least == 0 ? share : std::min(least, share);
        }
        u[r] = least;
    }
    double lambda = FirstStepFactor, bestBound = -1;
    int still = 0;
    for (int it = 0; it < iterations; ++it) {
        stop.CheckNow();
        double bound = 0;
        for (std::uint32_t r = 0; r < rows; ++r)
            if (!t.byRow[r].empty()) {
                bound += u[r];
                slack[r] = 1;
            } else {
                slack[r] = 0;
            }
        for (std::uint32_t j = 0; j < columns.size(); ++j) {
            double c = cost[j];
            for (std::uint32_t r : columns[j])
                c -= u[r];
            reduced[j] = c;
            // Columns of negative reduced cost are the ones the prices would choose. Slack ends as
            // 1 minus the number of them holding the row: 1 if none does, -2 if three do.
            if (c < 0) {
                bound += c;
                for (std::uint32_t r : columns[j])
                    --slack[r];
            }
        }
        if (bound > bestBound + 1e-9) {
            bestBound = bound;
            still = 0;
        } else if (++still >= StepsBeforeHalving) {
            lambda /= 2;
            still = 0;
        }
        if (it % CoverEverySteps == CoverEverySteps - 1 || it + 1 == iterations) {
            std::vector<std::uint32_t> c = t.FromPrices(reduced);
            const double cc = t.Cost(c);
            if (cc < upper) {
                upper = cc;
                best = std::move(c);
            }
        }
        double norm = 0;
        for (std::uint32_t r = 0; r < rows; ++r)
            norm += double(slack[r]) * double(slack[r]);
        // A zero norm leaves no direction to move in and would divide by zero below; a closed gap
        // means no cover cheaper than the best exists.
        if (norm == 0 || upper - bound < 1e-6 || lambda < LeastStepFactor)
            break;
        // The step shrinks with the gap. With lambda 2, upper 10, bound 7 and norm 6 it is 1: a
        // row of slack 1 rises by 1, and one of slack -2 priced 1.5 stops at 0. Prices must not go
        // negative, as rows may be covered more than once and the bound would no longer hold.
        const double step = lambda * (upper - bound) / norm;
        for (std::uint32_t r = 0; r < rows; ++r)
            u[r] = std::max(0.0, u[r] + step * slack[r]);
    }
    return best;
}

} // namespace Minimal::detail
