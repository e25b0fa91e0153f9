// SetCover: the covering table (rows that must be covered, columns that
// cover them, a cost per column), its reduction to a cyclic core, and the
// covers that need no proof: greedy, by Lagrangian prices, and a local
// search. The branch and bound over the core is BranchAndBound.h. Internal
// to the minimiser.
#pragma once

#include "minimal/Stop.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Minimal::detail {

/// The covering table: per row the columns (primes) that cover it.
struct CoveringTable {
    std::vector<std::vector<std::uint32_t>> rows;
    std::vector<std::uint64_t> cost;
};

/// Per column of \p t the rows it holds, in order.
std::vector<std::vector<std::uint32_t>> RowsOfColumns(const CoveringTable &t);

/// Essentials, row dominance and column dominance until nothing changes.
/// Returns the columns taken; \p t keeps the rows left (the cyclic core).
std::vector<std::uint32_t> ReduceTable(CoveringTable &t, const Stop &stop);

/// A greedy cover of the core: most rows per cost first.
std::vector<std::uint32_t> GreedyCover(const CoveringTable &t);

/// \brief A local search for covers of \p t with fewer columns than \p cover
/// (a cover of \p t): it drops a column, then swaps columns, led by weights
/// that grow on the rows left uncovered, until the rows are covered again.
/// Calls \p better with each cover smaller than the last one, until \p stop.
void ImproveCover(const CoveringTable &t, std::vector<std::uint32_t> cover, const Stop &stop, std::uint64_t seed,
                  const std::function<void(const std::vector<std::uint32_t> &)> &better);

/// \brief Columns (each the rows it covers, rows numbered from 0 to \p rows)
/// of which some subset must cover every row; \p cost per column. Returns a
/// subset covering every row that some column covers, of small total cost:
/// the best of the plain greedy cover and of covers built from the prices of
/// a subgradient search, each without redundant columns.
std::vector<std::uint32_t> PricedCover(const std::vector<std::vector<std::uint32_t>> &columns, std::size_t rows,
                                       const std::vector<double> &cost, const Stop &stop, int iterations = 200);

} // namespace Minimal::detail
