// Sampled: the minimum cover found by covering sampled on-set points. A
// cover of the whole on-set covers any set of its points, so the fewest
// primes covering some points bound every cover from below; once a minimum
// cover of the points covers the whole on-set, it is a minimum cover. The
// points a cover of the points leaves out of the on-set are added, and the
// search repeats. Only the primes through the sampled points are listed
// (Primes.h), never all primes. Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/ExactOutcome.h"
#include "minimal/Stop.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace Minimal::detail {

/// Points of F (one output each) that \p G leaves uncovered, one from each cube of F that has any.
std::vector<std::vector<Word>> UncoveredPoints(const Layout &L, const CubeList &F, const CubeList &G, const Stop &stop);

/// \brief A minimum cover of F (don't-cares D, off-set R) by covering the
/// points \p start and the points each better cover of them leaves out.
/// \p E are cubes some minimum cover holds; \p out holds a cover of F
/// going in, and comes out as SolveExact gives it. With productsOnly
/// every cube costs the same; otherwise the fewest literals come next.
/// Returns false when the primes through some point grew too many: \p out
/// is then still a valid cover with a valid bound, and another method
/// should go on. The primes through new points are listed on up to
/// params.threads threads; params.onBound hears of each higher bound.
bool SolveBySampledPoints(const Layout &L, const CubeList &F, const CubeList &D, const CubeList &R, const Stop &stop,
                          const std::atomic<std::uint64_t> &sharedBound, const CubeList &E,
                          const std::vector<std::vector<Word>> &start, ExactOutcome &out, const ExactParams &params);

} // namespace Minimal::detail
