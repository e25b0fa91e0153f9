// Heuristic: the steps of the improve loop on positional cubes (expand,
// irredundant, reduce), and the loop itself on the representation that
// suits the function: truth tables (Dense.h) where they fit, else cubes.
// Starting from the on-set, every step keeps a cover of the on-set inside
// the on-set and don't-care set. No optimality is promised. Internal to
// the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/Improve.h"
#include "minimal/Stop.h"

#include <cstdint>
#include <functional>

namespace Minimal::detail {

/// \brief Minimises F (on-set) against D (don't-cares, no point of F) and R
/// (off-set, the complement of F ∪ D). \p best receives every better cover as it is found
/// (\p onBetter, if given, is called after each); returns when the loop stops
/// improving. Throws Stop::StopSearch when stopped: \p best is still valid.
void RunHeuristic(const Layout &L, const CubeList &F, const CubeList &D, const CubeList &R, const Stop &stop,
                  const HeuristicParams &params, CubeList &best, const std::function<void(const CubeList &)> &onBetter,
                  const std::function<void(double)> &progress);

/// Expands each cube of F to a prime against R, dropping the cubes covered.
/// When stopped, \p partial (if given) receives the cubes expanded so far
/// and the others unchanged, a cover as good as F.
CubeList Expand(const Layout &L, const CubeList &F, const CubeList &R, const Stop &stop, std::uint64_t seed,
             CubeList *partial = nullptr);
/// Drops cubes covered by the others and D, greedily.
CubeList Irredundant(const Layout &L, const CubeList &F, const CubeList &D, const Stop &stop);
/// Shrinks each cube to the smallest cube of the points only it covers, in
/// turn (each against the others as already reduced), or with \p each every
/// cube against the others as given.
CubeList Reduce(const Layout &L, const CubeList &F, const CubeList &D, const Stop &stop, bool each = false);

} // namespace Minimal::detail
