#include "SetCover.h"

#include <algorithm>
#include <queue>

namespace Minimal::detail {

namespace {

struct Table {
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
        for (std::uint32_t j : order) {
            for (std::uint32_t r : columns[j])
                if (times[r] == 0) {
                    take(j);
                    break;
                }
        }
        for (std::uint32_t r = 0; r < byRow.size(); ++r) {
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

std::vector<std::uint32_t> PricedCover(const std::vector<std::vector<std::uint32_t>> &columns, std::size_t rows,
                                       const std::vector<double> &cost, const Stop &stop, int iterations)
{
    Table t{columns, std::vector<std::vector<std::uint32_t>>(rows), cost, stop};
    for (std::uint32_t j = 0; j < columns.size(); ++j)
        for (std::uint32_t r : columns[j])
            t.byRow[r].push_back(j);
    std::vector<std::uint32_t> best = t.Greedy(cost);
    double upper = t.Cost(best);

    /* subgradient search on the row prices u: the bound is the sum of u plus
       every negative reduced cost cost[j] - (sum of u over column j's rows) */
    std::vector<double> u(rows, 0), reduced(columns.size());
    std::vector<int> slack(rows);
    for (std::uint32_t r = 0; r < rows; ++r) {
        double least = 0;
        for (std::uint32_t j : t.byRow[r]) {
            const double share = cost[j] / static_cast<double>(columns[j].size());
            least = least == 0 ? share : std::min(least, share);
        }
        u[r] = least;
    }
    double lambda = 2, bestBound = -1;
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
            if (c < 0) {
                bound += c;
                for (std::uint32_t r : columns[j])
                    --slack[r];
            }
        }
        if (bound > bestBound + 1e-9) {
            bestBound = bound;
            still = 0;
        } else if (++still >= 10) {
            lambda /= 2;
            still = 0;
        }
        if (it % 5 == 4 || it + 1 == iterations) {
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
        if (norm == 0 || upper - bound < 1e-6 || lambda < 1e-4)
            break;
        const double step = lambda * (upper - bound) / norm;
        for (std::uint32_t r = 0; r < rows; ++r)
            u[r] = std::max(0.0, u[r] + step * slack[r]);
    }
    return best;
}

} // namespace Minimal::detail
