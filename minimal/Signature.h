// Signature: a lower bound on the products of any cover that lists no
// primes and needs no off-set, from the signature cubes of the points the
// cubes of a cover hold alone (after McGeer, Sanghavi, Brayton and
// Sangiovanni-Vincentelli, "ESPRESSO-SIGNATURE: a new exact minimizer for
// logic functions", 1993). The signature cube of an on-set point is the
// intersection of every prime holding it; the point's row of the covering
// table is the primes holding its signature cube, and a prime's own
// signature cube (the cube of a point no other prime holds) is the row of
// that prime alone. Each cube of the cover gives one point that no other
// cube holds, moved within the cube towards a point whose signature cube is
// the cube (fewest neighbours in the function outside the cube); points no
// two of which one product can hold bound every cover from below.
// Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/Stop.h"

#include <cstddef>
#include <vector>

namespace Minimal::detail {

/// \brief A lower bound on the number of products of any cover of F (D the
/// don't-cares, which hold no point of F): on-set points, one from each cube
/// of C that holds a point no other cube of C nor D holds, no two of which
/// one product can hold. C must lie inside F ∪ D (the points are taken in
/// C's cubes outside D). Two points share a product when their smallest
/// common cube meets no cube of the off-set \p R; without it (nullptr),
/// when F ∪ D covers that cube. Stopped, the points found apart so far count.
/// \p points, if given, receives the points, those nearest their signature
/// cubes first: few primes hold them.
std::size_t SignatureBound(const Layout &L, const CubeList &C, const CubeList &F, const CubeList &D,
                           const CubeList *R, const Stop &stop, std::vector<std::vector<Word>> *points = nullptr);

} // namespace Minimal::detail
