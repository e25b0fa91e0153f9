// ExactOutcome: what an exact search hands back, the covering table of
// every prime's (Exact.h) and the sampled points' (Sampled.h) alike.
// Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"

#include <cstddef>

namespace Minimal::detail {

struct ExactOutcome {
    Cover cover;                ///< the best cover the search found
    bool finished = false;      ///< the search ran to its end
    bool beatenByBound = false; ///< finished, and no cover beat the shared bound: the cover behind it is a minimum
    std::size_t lowerBound = 0; ///< proven lower bound on the number of terms
    bool literalsLeft = false;  ///< the fewest products proven, the search for fewer literals given up
};

} // namespace Minimal::detail
