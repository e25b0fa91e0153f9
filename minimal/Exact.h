// Exact: the search for a minimum cover: a first cover of primes and its
// bound, then the covering table of every prime (or, where the primes are
// too many, the sampled points of Sampled.h) and its branch and bound.
// Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/ExactOutcome.h"
#include "minimal/Stop.h"

#include <atomic>
#include <cstdint>

namespace Minimal::detail {

/// \brief A minimum cover of F avoiding the off-set R (D the don't-cares,
/// which hold no point of F), searched as \p params say. \p sharedBound holds the cost (CoverCost) of the best cover known
/// elsewhere; the search prunes with it. Throws Stop::StopSearch when
/// stopped before a first cover and its bound are known; stopped later, it
/// returns with finished == false.
ExactOutcome SolveExact(const Layout &L, const CubeList &F, const CubeList &D, const CubeList &R, const Stop &stop,
                        const std::atomic<std::uint64_t> &sharedBound, const ExactParams &params);

} // namespace Minimal::detail
