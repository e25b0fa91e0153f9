// SetCover: a small cover of a covering table by Lagrangian prices, for
// choosing a cover among many cubes. Internal to the minimiser.
#pragma once

#include "Cover.h"

#include <cstdint>
#include <vector>

namespace Minimal::detail {

/// \brief Columns (each the rows it covers, rows numbered from 0 to \p rows)
/// of which some subset must cover every row; \p cost per column. Returns a
/// subset covering every row that some column covers, of small total cost:
/// the best of the plain greedy cover and of covers built from the prices of
/// a subgradient search, each without redundant columns.
std::vector<std::uint32_t> PricedCover(const std::vector<std::vector<std::uint32_t>> &columns, std::size_t rows,
                                       const std::vector<double> &cost, const Stop &stop, int iterations = 200);

} // namespace Minimal::detail
