// Exact: lower bounds read off a cover, the multi-output primes, and the
// search for a minimum cover, over the covering table of every prime or
// over sampled on-set points (Sampled.h). Internal to the minimiser.
#pragma once

#include "Cover.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Minimal::detail {

/// \brief Per cube of C, whether it holds an on-set point that every
/// implicant containing it keeps inside the cube. C must cover the on-set
/// and lie inside the on-set and \p D. Such points of different cubes are
/// never in one product, so a cover needs at least as many products as
/// there are marked cubes, and some minimum cover holds every marked cube.
std::vector<char> EssentialCubes(const Layout &L, const Cover &C, const Cover &D, const Stop &stop);

struct CoverBound {
    std::vector<char> essential; ///< per cube, as EssentialCubes gives it
    std::size_t bound = 0;       ///< a proven lower bound on the number of products
    /// on-set points (one output each) drawn at random from the regions
    /// only one cube of C covers, up to 8 per cube
    std::vector<std::vector<Word>> points;
};

/// \brief A lower bound from the cover C of the on-set (inside
/// the on-set and \p D; R the off-set): its essential cubes, and points of
/// the other cubes no two of which (nor one with an essential cube's point)
/// one product can hold.
CoverBound LowerBoundOfCover(const Layout &L, const Cover &C, const Cover &D, const Cover &R, const Stop &stop);

/// A point of cube c: kind 0 the lowest (each free input 0, the first
/// output), 1 the highest, others a point drawn from \p random.
void PointOf(const Layout &L, const Word *c, std::vector<Word> &x, int kind, std::uint64_t &random);

struct TooManyPrimes {};

/// \brief All primes of the function \p G covers (don't-cares included),
/// from the primes of its cofactors. Throws TooManyPrimes once more than
/// about \p most of them would be kept.
Cover PrimesOf(const Layout &L, const Cover &G, const Stop &stop, std::size_t most);

/// All primes of the function whose off-set is \p R (largest cubes meeting
/// no cube of R). Throws TooManyPrimes once more than \p most are kept, or
/// once its pace so far shows it would need more than twice the time
/// \p stop leaves it.
Cover Primes(const Layout &L, const Cover &R, const Stop &stop, std::size_t most = SIZE_MAX);

/// A small cover of F chosen among \p cubes (which must cover F and lie
/// in the on-set and don't-cares): the covering table, reduced, then the
/// better of a greedy cover and a cover from Lagrangian prices.
Cover BestSubcover(const Layout &L, const Cover &F, const Cover &cubes, const Stop &stop);

struct ExactOutcome {
    Cover cover;                ///< the best cover the search found
    bool finished = false;      ///< the search ran to its end
    bool beatenByBound = false; ///< finished, and no cover beat the shared bound: the cover behind it is a minimum
    std::size_t lowerBound = 0; ///< proven lower bound on the number of terms
    bool literalsLeft = false;  ///< the fewest products proven, the search for fewer literals given up
};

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
