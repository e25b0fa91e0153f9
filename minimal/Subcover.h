// Subcover: the covering table of a cover's points against a list of
// cubes, and a small cover chosen among the cubes without proof. Internal
// to the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/SetCover.h"
#include "minimal/Stop.h"

#include <vector>

namespace Minimal::detail {

/// \brief The covering table of F's points (rows, each the cubes of \p P
/// holding a region of F's points; equal rows once) against the cubes of P
/// (columns, each costing TermWeight plus its literals). A region inside a
/// \p forced column (one already in the cover) makes no row.
CoveringTable TableOfCubes(const Layout &L, const CubeList &F, const CubeList &P, const Stop &stop,
                           const std::vector<char> &forced = {});

/// The cubes of \p P numbered in \p first, then those in \p second.
CubeList CubesOfColumns(const Layout &L, const CubeList &P, const std::vector<std::uint32_t> &first,
                     const std::vector<std::uint32_t> &second);

/// A small cover of F chosen among \p cubes (which must cover F and lie
/// in the on-set and don't-cares): the covering table, reduced, then the
/// better of a greedy cover and a cover from Lagrangian prices.
CubeList BestSubcover(const Layout &L, const CubeList &F, const CubeList &cubes, const Stop &stop);

} // namespace Minimal::detail
