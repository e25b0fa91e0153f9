// Exact: the search for a minimum cover: a first cover of primes and its
// bound, then the covering table of every prime (or, where the primes are
// too many, the sampled points of Sampled.h) and its branch and bound.
// Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/ExactOutcome.h"
#include "minimal/Stop.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Minimal::detail {

/// \brief A minimum cover of F avoiding the off-set R. \p sharedBound holds the cost
/// (CoverCost) of the best cover known elsewhere; the search prunes with it.
/// With \p productsOnly, a first cover whose size meets the lower bound ends
/// the search (fewest products proven, literals not searched).
/// \p onBound is called whenever the lower bound rises. Throws
/// Stop::StopSearch when stopped before a first cover and its bound are
/// known; stopped later, it returns with finished == false. Parts of the
/// search run on up to \p threads threads; with more than one, covers
/// found beside the search go to \p onCover as they are found. With
/// \p mayGiveUp, once the fewest products are proven, the search for fewer
/// literals ends where it could not finish within many times the time left.
ExactOutcome SolveExact(const Layout &L, const Cover &F, const Cover &D, const Cover &R, const Stop &stop,
                        bool productsOnly, const std::atomic<std::uint64_t> &sharedBound,
                        const std::function<void(std::size_t)> &onBound,
                        const std::function<void(const std::string &, double)> &progress, unsigned threads = 1,
                        const std::function<void(const Cover &)> &onCover = {}, bool mayGiveUp = false);

} // namespace Minimal::detail
