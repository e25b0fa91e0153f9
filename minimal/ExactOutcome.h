// ExactOutcome: what an exact search is given and what it hands back, the
// covering table of every prime's (Exact.h) and the sampled points'
// (Sampled.h) alike.
// Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"

#include <cstddef>
#include <functional>
#include <string>

namespace Minimal::detail {

/// How an exact search runs, and whom it tells what it finds.
struct ExactParams {
    /// A first cover whose size meets the lower bound ends the search (fewest
    /// products proven, literals not searched); else the fewest literals next.
    bool productsOnly = false;
    /// Threads the search may run parts of itself on.
    unsigned threads = 1;
    /// Once the fewest products are proven, the search for fewer literals
    /// ends where it could not finish within many times the time left.
    bool mayGiveUp = false;
    /// Called whenever the lower bound rises.
    std::function<void(std::size_t)> onBound;
    /// Called with the phase's name and the fraction done.
    std::function<void(const std::string &, double)> progress;
    /// With more than one thread, covers found beside the search.
    std::function<void(const CubeList &)> onCover;
};

struct ExactOutcome {
    CubeList cover;             ///< the best cover the search found
    bool finished = false;      ///< the search ran to its end
    bool beatenByBound = false; ///< finished, and no cover beat the shared bound: the cover behind it is a minimum
    std::size_t lowerBound = 0; ///< proven lower bound on the number of terms
    bool literalsLeft = false;  ///< the fewest products proven, the search for fewer literals given up
};

} // namespace Minimal::detail
