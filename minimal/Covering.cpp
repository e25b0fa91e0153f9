#include "Covering.h"

namespace Minimal::detail {

namespace {

bool SortedSubset(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b) // a within b
{
    return a.size() <= b.size() && std::includes(b.begin(), b.end(), a.begin(), a.end());
}

} // namespace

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
            row.erase(std::remove_if(row.begin(), row.end(), [&](std::uint32_t c) { return !colAlive[c]; }),
                      row.end());
        }
        /* essentials */
        for (std::size_t r = 0; r < rows.size(); ++r) {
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

std::vector<std::uint32_t> GreedyCover(const Table &t)
{
    std::vector<std::vector<std::uint32_t>> colRows(t.cost.size());
    for (std::size_t r = 0; r < t.rows.size(); ++r)
        for (std::uint32_t c : t.rows[r])
            colRows[c].push_back(static_cast<std::uint32_t>(r));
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

} // namespace Minimal::detail
