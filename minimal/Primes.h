// Primes: the primes of a function, listed whole (from the cofactors of
// its on-set and don't-cares, or as the product of its off-set's
// complemented cubes), and the primes through one point as minimal hitting
// sets. Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/Stop.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace Minimal::detail {

struct TooManyPrimes {};

/// \brief All primes of the function \p G covers (don't-cares included),
/// from the primes of its cofactors. Throws TooManyPrimes once more than
/// about \p most of them would be kept.
CubeList PrimesOf(const Layout &L, const CubeList &G, const Stop &stop, std::size_t most);

/// All primes of the function whose off-set is \p R (largest cubes meeting
/// no cube of R). Throws TooManyPrimes once more than \p most are kept, or
/// once its pace so far shows it would need more than twice the time
/// \p stop leaves it.
CubeList Primes(const Layout &L, const CubeList &R, const Stop &stop, std::size_t most = SIZE_MAX);

/// The cubes of \p all that meet a cube of \p F, in order.
CubeList MeetingCubes(const Layout &L, const CubeList &all, const CubeList &F);

/// \brief The primes that hold an on-set point of F (D the don't-cares, R
/// the off-set), from whichever of R and F ∪ D is the shorter description.
/// Throws TooManyPrimes as Primes and PrimesOf do.
CubeList UsefulPrimes(const Layout &L, const CubeList &F, const CubeList &D, const CubeList &R, const Stop &stop,
                   std::size_t most);

/// How far PrimesThrough may go before it gives up.
struct ThroughLimits {
    std::size_t primes = 20000; ///< primes through one point: a row of the table that wide is of no use
    std::size_t nodes = 50000;  ///< steps of the listing: a few milliseconds
};

/// Sampled points (one value per input, one output each) with, per input
/// and per output, the points that have the input at 1 or hold the
/// output, as rows of bits.
class PointSet {
public:
    explicit PointSet(const Layout &L) : L(L), ones(L.inputs), outs(L.outputs) {}
    void Add(const std::vector<Word> &x);
    std::size_t Size() const { return points.size(); }
    const std::vector<Word> &operator[](std::size_t p) const { return points[p]; }
    bool Has(const std::vector<Word> &x) const;
    const Word *Ones(std::size_t input) const { return ones[input].data(); }
    const Word *Holding(std::size_t output) const { return outs[output].data(); }

private:
    const Layout &L;
    std::vector<std::vector<Word>> points;
    std::unordered_set<std::vector<Word>, CubeHash> known;
    std::vector<std::vector<Word>> ones, outs;
};

/// \brief Appends to \p out the primes (of the function whose off-set is
/// \p R) holding the point x: one value per input, one output. False when
/// x lies in the off-set or a limit is reached.
///
/// With \p points (their first \p known only), only primes holding a set
/// of those points that no other prime holds with as few literals
/// (\p literals) or at all are kept; one of the primes through x holding
/// the most of them stands for the others.
bool PrimesThrough(const Layout &L, const CubeList &R, const Word *x, const Stop &stop, const ThroughLimits &limits,
                   CubeList &out, const PointSet *points = nullptr, bool literals = false,
                   std::size_t known = SIZE_MAX);

} // namespace Minimal::detail
