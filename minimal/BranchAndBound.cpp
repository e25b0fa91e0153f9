// BranchAndBound: the first cover a search starts from.
#include "minimal/BranchAndBound.h"

namespace Minimal::detail {

std::vector<std::uint32_t> GreedyOrPriced(const CoveringTable &t, Search &search, int rounds, double *bound)
{
    std::vector<std::uint32_t> greedy = GreedyCover(t);
    const double lagrangian = search.Lagrangian(rounds, double(greedy.size()), true);
    if (bound)
        *bound = lagrangian;
    std::uint64_t plain = 0;
    for (std::uint32_t c : greedy)
        plain += t.cost[c];
    if (search.primalCost < plain)
        return search.primalCover;
    return greedy;
}

} // namespace Minimal::detail
