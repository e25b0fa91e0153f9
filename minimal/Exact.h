// Exact: the multi-output primes, the covering table of the care on-set,
// and a branch and bound over its cyclic core with an independent-set lower
// bound. Internal to the minimiser.
#pragma once

#include "Cover.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace Minimal::detail {

/// All primes of the function whose off-set is \p R (largest cubes meeting no cube of R).
Cover Primes(const Layout &L, const Cover &R, const Stop &stop);

struct ExactOutcome {
    Cover cover;              ///< best cover found (empty Words() when none)
    bool finished = false;    ///< the search ended: cover is a minimum, unless
    bool beatenByBound = false; ///< ... the shared bound was never beaten: its cover is
    std::size_t lowerBound = 0; ///< proven lower bound on the number of terms
};

/// \brief A minimum cover of F avoiding the off-set R. \p sharedBound holds the cost
/// (CoverCost) of the best cover known elsewhere; the search prunes with it.
/// \p onBound is called when a lower bound is known. Stops by throwing
/// Stop::StopSearch only before the bound is known; after that it returns
/// with finished == false.
ExactOutcome SolveExact(const Layout &L, const Cover &F, const Cover &R, const Stop &stop,
                        const std::atomic<std::uint64_t> &sharedBound,
                        const std::function<void(std::size_t)> &onBound,
                        const std::function<void(const std::string &, double)> &progress);

} // namespace Minimal::detail
