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

/// A small cover of F chosen among \p cubes (which must cover F and lie
/// in the on-set and don't-cares): the covering table, reduced, then the
/// better of a greedy cover and a cover from Lagrangian prices.
Cover BestSubcover(const Layout &L, const Cover &F, const Cover &cubes, const Stop &stop);

struct ExactOutcome {
    Cover cover;                ///< the best cover the search found
    bool finished = false;      ///< the search ran to its end
    bool beatenByBound = false; ///< finished, and no cover beat the shared bound: the cover behind it is a minimum
    std::size_t lowerBound = 0; ///< proven lower bound on the number of terms
};

/// \brief A minimum cover of F avoiding the off-set R. \p sharedBound holds the cost
/// (CoverCost) of the best cover known elsewhere; the search prunes with it.
/// \p onBound is called when a lower bound is known. Throws
/// Stop::StopSearch when stopped before the bound is known; stopped later,
/// it returns with finished == false.
ExactOutcome SolveExact(const Layout &L, const Cover &F, const Cover &R, const Stop &stop,
                        const std::atomic<std::uint64_t> &sharedBound,
                        const std::function<void(std::size_t)> &onBound,
                        const std::function<void(const std::string &, double)> &progress);

} // namespace Minimal::detail
