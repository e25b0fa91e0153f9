// AllMinimal: every cover of a one-output function that has the proven
// fewest products and is made of primes, listed fewest literals first,
// each once, up to a number asked for.
//
// Plain C++17, no Qt and no module state, as Minimal.h.
#pragma once

#include "minimal/Minimal.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Minimal {

/// The most covers one listing holds.
constexpr std::size_t MostMinimalCovers = 32;
/// The most inputs of a function whose covers are listed: beyond, the
/// primes and the covers of the fewest products grow past any list.
constexpr std::size_t MostInputsForAllCovers = 16;

struct MinimalCovers {
    /// The listed covers, fewest literals first, then in the order of
    /// their products as results are written; each has the fewest products
    /// (its `proven` and `lowerBound` say whether that count is proven) and
    /// was checked equal to the function (`verified`).
    std::vector<Result> covers;
    /// More covers of that size exist than are listed.
    bool more = false;
    /// The listing ran to its end: `covers` holds every such cover, or the
    /// fewest literals among them when `more` is set.
    bool complete = false;
    bool cancelled = false;
    bool timedOut = false;
    std::string note; ///< why the listing stopped short, if it did
    double seconds = 0;
};

/// \brief Lists up to \p most (1 to MostMinimalCovers) covers of \p function
/// (one output, at most MostInputsForAllCovers inputs, don't-cares allowed)
/// with the fewest products, each a sum of primes. The number of products
/// comes from Minimize within half the time limit; the listing takes the
/// rest. At least one cover is listed. Raises std::invalid_argument for a
/// function of more outputs or inputs, or \p most out of range.
MinimalCovers ListMinimalCovers(const Function &function, const Options &options = {},
                                std::size_t most = MostMinimalCovers);

} // namespace Minimal
