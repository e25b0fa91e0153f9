// LowerBound: lower bounds on the number of products of any cover, read
// off one cover of the function: its essential cubes, and on-set points no
// two of which one product can hold. Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/Stop.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Minimal::detail {

/// \brief Per cube of C, whether it holds an on-set point that every
/// implicant containing it keeps inside the cube. C must cover the on-set
/// and lie inside the on-set and \p D. Such points of different cubes are
/// never in one product, so a cover needs at least as many products as
/// there are marked cubes, and some minimum cover holds every marked cube.
std::vector<char> EssentialCubes(const Layout &L, const CubeList &C, const CubeList &D, const Stop &stop);

/// \brief The size of a large set of points no two of which are compatible
/// (\p compatible lists each point's compatible ones) nor of one group
/// (\p owner: each point's group, below \p groups): picked greedily, the
/// point that leaves the fewest groups without a candidate first, then
/// improved by swapping one point for two. Stopped, the set so far counts.
std::size_t ApartSet(std::size_t groups, const std::vector<std::uint32_t> &owner,
                     std::vector<std::vector<std::uint32_t>> compatible, const Stop &stop);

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
CoverBound LowerBoundOfCover(const Layout &L, const CubeList &C, const CubeList &D, const CubeList &R,
                             const Stop &stop);

/// \brief A lower bound from cubes of \p Q (each inside the on-set and
/// don't-cares) that each need a product of their own: no two of those
/// taken, in order, lie in one cube avoiding the off-set R. Stopped, or
/// once a few thousand are taken, those taken so far count.
std::size_t IndependentCubes(const Layout &L, const CubeList &Q, const CubeList &R, const Stop &stop);

/// \brief A cheap lower bound: on-set points of F (the lowest of each cube,
/// on its first output) no two of which one product avoiding the off-set R
/// can hold. Stopped, the points found so far count.
std::size_t IndependentPoints(const Layout &L, const CubeList &F, const CubeList &R, const Stop &stop);

} // namespace Minimal::detail
