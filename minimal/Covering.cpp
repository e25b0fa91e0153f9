/*
 * Solves a covering table, where each row lists the columns that hold it and a cover is a set of
 * columns that touches every row. ReduceTable shrinks the table without losing the best cost.
 * GreedyCover builds a first cover of what is left, and ImproveCover searches from a given cover
 * for ones with fewer columns. Column numbers are never renumbered, so the columns ReduceTable
 * returns can be joined directly to a cover of the remaining rows. The column numbers in a row
 * must ascend, because the subset tests and binary searches depend on it.
 */
#include "Covering.h"

namespace Minimal::detail {

namespace {

bool SortedSubset(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b) // a within b
{
    return a.size() <= b.size() && std::includes(b.begin(), b.end(), a.begin(), a.end());
}

} // namespace

// Repeats three reductions until none applies: essential columns, row dominance, column dominance.
// Each later one runs only once the earlier ones find nothing, so it works on up-to-date lists.
// Costs stay as they were, and t.rows ends up with just the rows still to be covered. The rows are
// moved out at the start, so if the stop throws, t is left without them.
std::vector<std::uint32_t> ReduceTable(Table &t, const Stop &stop)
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
            // remove_if keeps the order of what stays, so the row is still sorted for the searches
            // below.
            row.erase(std::remove_if(row.begin(), row.end(), [&](std::uint32_t c) { return !colAlive[c]; }),
                      row.end());
        }
        /* essentials */
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // With one column left, the row leaves no choice. For a row {4}, column 4 is taken and
            // every live row holding 4 goes with it.
            if (!rowAlive[r] || rows[r].size() != 1 || !colAlive[rows[r][0]])
                continue;
            const std::uint32_t c = rows[r][0];
            taken.push_back(c);
            colAlive[c] = 0;
            for (std::size_t q = 0; q < rows.size(); ++q)
                if (rowAlive[q] && std::binary_search(rows[q].begin(), rows[q].end(), c))
                    rowAlive[q] = 0;
            changed = true;
        }
        if (changed)
            continue;
        // Rows are visited in ascending order, so each column's list is sorted, as the subset test
        // between columns needs.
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
            // A row that contains all of row j also holds j's rarest column, so only that column's
            // rows need comparing.
            std::uint32_t rare = rows[j][0];
            for (std::uint32_t c : rows[j])
                if (colRows[c].size() < colRows[rare].size())
                    rare = c;
            for (std::uint32_t i : colRows[rare]) {
                if (i == j || !rowAlive[i] || !rowAlive[j])
                    continue;
                if (rows[i].size() == rows[j].size() && i < j)
                    continue; // equal rows: the later one goes
                // If row j is {1,3} and row i is {1,3,5}, whatever covers j also covers i, so i
                // asks for nothing more and is dropped.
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
            // A column with no live row left can only add cost.
            if (ra.empty()) {
                colAlive[a] = 0;
                changed = true;
                continue;
            }
            // A column that covers all of a's rows appears in each of them, so the shortest of
            // these rows already lists every candidate.
            std::uint32_t fewest = ra[0];
            for (std::uint32_t r : ra)
                if (rows[r].size() < rows[fewest].size())
                    fewest = r;
            for (std::uint32_t b : rows[fewest]) {
                // The rows are not purged during this pass, so b may have been dropped a moment
                // ago and must be tested. A dearer b cannot replace a without raising the cost.
                if (b == a || !colAlive[b] || t.cost[b] > t.cost[a])
                    continue;
                auto &rb = colRows[b];
                rb.erase(std::remove_if(rb.begin(), rb.end(), [&](std::uint32_t r) { return !rowAlive[r]; }),
                         rb.end());
                // Without this order two identical columns would each justify dropping the other.
                // Of columns 2 and 5 with equal rows and cost, 5 goes.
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

std::vector<std::vector<std::uint32_t>> RowsOfColumns(const Table &t)
{
    std::vector<std::vector<std::uint32_t>> colRows(t.cost.size());
    for (std::size_t r = 0; r < t.rows.size(); ++r)
        for (std::uint32_t c : t.rows[r])
            colRows[c].push_back(static_cast<std::uint32_t>(r));
    return colRows;
}

// Takes the column with the most newly covered rows per unit of cost until no row is left: 6 rows
// at cost 3 score 2 and beat 3 rows at cost 2, which score 1.5. Equal scores go to the lowest
// column. Every row must hold at least one column, since the loop ends only when all are covered.
std::vector<std::uint32_t> GreedyCover(const Table &t)
{
    const std::vector<std::vector<std::uint32_t>> colRows = RowsOfColumns(t);
    std::vector<char> covered(t.rows.size(), 0);
    std::size_t left = t.rows.size();
    std::vector<std::uint32_t> taken;
    while (left) {
        double bestScore = -1;
        std::uint32_t pick = 0;
        for (std::uint32_t c = 0; c < t.cost.size(); ++c) {
            std::size_t n = 0;
            for (std::uint32_t r : colRows[c])
                n += !covered[r];
            const double score = double(n) / double(t.cost[c]);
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

// Local search that counts columns and does not read their costs. It drops a column from a full
// cover, then swaps columns until all rows are covered again, and calls better for each cover
// smaller than the best so far. It runs until the stop throws or no column is left to drop. The
// callback gets the working list itself, which changes afterwards, so it must copy what it wants
// to keep.
void ImproveCover(const Table &t, std::vector<std::uint32_t> cover, const Stop &stop, std::uint64_t seed,
                  const std::function<void(const std::vector<std::uint32_t> &)> &better)
{
    const std::size_t ncols = t.cost.size(), nrows = t.rows.size();
    const std::vector<std::vector<std::uint32_t>> colRows = RowsOfColumns(t);
    /* per row its weight and how many chosen columns hold it; per column
       its score: for a chosen one, minus the weight of the rows only it
       holds; for another, the weight of the uncovered rows it holds */
    std::vector<std::uint64_t> weight(nrows, 1), since(ncols, 0);
    std::vector<std::uint32_t> times(nrows, 0), uncovered, where(nrows, 0);
    std::vector<std::int64_t> score(ncols, 0);
    std::vector<char> in(ncols, 0), mayAdd(ncols, 1);
    std::vector<std::uint32_t> chosen;
    // place and where hold positions in chosen and uncovered, which lets an entry be removed in
    // constant time by moving the last one into its place. A position means something only while
    // its entry is in the list.
    std::vector<std::uint32_t> place(ncols, 0);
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
    // Keeps the scores exact without recounting. A row covered for the first time stops being a
    // gain for its other columns and becomes a loss for c. If c alone holds rows of weight 2 and
    // 3, its score becomes -5.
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
                const std::uint32_t last = uncovered.back();
                uncovered[where[r]] = last;
                where[last] = where[r];
                uncovered.pop_back();
                own -= static_cast<std::int64_t>(weight[r]);
            } else if (n == 2) {
                // The row had one holder until now. That column could go without uncovering it, so
                // it gets the weight back.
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
    // The reverse of add. in[c] is cleared first so that holderOf finds the remaining column and
    // not c.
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
                gain += static_cast<std::int64_t>(weight[r]);
            } else if (n == 1) {
                score[holderOf(r)] -= static_cast<std::int64_t>(weight[r]);
            }
        }
        score[c] = gain;
        touchNeighbours(c);
        // This must follow touchNeighbours, which marks c too through its own rows. c stays barred
        // until a column sharing a row with it is added or removed.
        mayAdd[c] = 0;
    };
    /* the chosen column losing least, the one chosen longest ago of equals */
    auto cheapestToDrop = [&](std::uint32_t keep) {
        std::uint32_t pick = UINT32_MAX;
        // Scores of chosen columns are at most 0, so the highest loses least, and 0 means the
        // column is redundant.
        for (std::uint32_t c : chosen)
            if (c != keep && (pick == UINT32_MAX || score[c] > score[pick] ||
                              (score[c] == score[pick] && since[c] < since[pick])))
                pick = c;
        return pick;
    };

    // Every row starts uncovered with weight 1, so a column's score is its number of rows. This
    // has to stand before the first add, which takes rows out of uncovered.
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
        // Goes on dropping while all rows stay covered, so redundant columns fall away one after
        // another and each smaller cover is reported.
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
        // Sparing the column added last keeps a step from simply undoing the one before. If it is
        // the only one chosen, nothing is dropped.
        const std::uint32_t out = cheapestToDrop(lastAdded);
        if (out != UINT32_MAX) {
            remove(out);
            since[out] = step;
        }
        random ^= random << 13;
        random ^= random >> 7;
        random ^= random << 17;
        // uncovered cannot be empty here: the loop above ends with a row uncovered or with no
        // column chosen, and the latter has returned.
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
        // Rows that stay uncovered grow heavier, which draws the search to them and out of local
        // optima. None of their columns is chosen, so raising each score by 1 keeps it equal to
        // the uncovered weight.
        for (std::uint32_t r : uncovered) {
            ++weight[r];
            for (std::uint32_t c : t.rows[r])
                ++score[c];
        }
    }
}

} // namespace Minimal::detail
