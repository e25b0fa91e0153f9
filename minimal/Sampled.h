// Sampled: the minimum cover found by covering sampled on-set points. A
// cover of the whole on-set covers any set of its points, so the fewest
// primes covering some points bound every cover from below; once a minimum
// cover of the points covers the whole on-set, it is a minimum cover. The
// points a cover of the points leaves out of the on-set are added, and the
// search repeats. Only the primes through the sampled points are listed,
// never all primes. Internal to the minimiser.
#pragma once

#include "Exact.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

namespace Minimal::detail {

/// How far PrimesThrough may go before it gives up.
struct ThroughLimits {
    std::size_t primes = 20000;
    std::size_t nodes = 50000;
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
bool PrimesThrough(const Layout &L, const Cover &R, const Word *x, const Stop &stop, const ThroughLimits &limits,
                   Cover &out, const PointSet *points = nullptr, bool literals = false,
                   std::size_t known = SIZE_MAX);

/// Points of F (one output each) that \p G leaves uncovered, one from each cube of F that has any.
std::vector<std::vector<Word>> UncoveredPoints(const Layout &L, const Cover &F, const Cover &G, const Stop &stop);

/// \brief A minimum cover of F (don't-cares D, off-set R) by covering the
/// points \p start and the points each better cover of them leaves out.
/// \p E are cubes some minimum cover holds; \p out holds a cover of F
/// going in, and comes out as SolveExact gives it. With \p productsOnly
/// every cube costs the same; otherwise the fewest literals come next.
/// Returns false when the primes through some point grew too many: \p out
/// is then still a valid cover with a valid bound, and another method
/// should go on. The primes through new points are listed on up to
/// \p threads threads.
bool SolveBySampledPoints(const Layout &L, const Cover &F, const Cover &D, const Cover &R, const Stop &stop,
                          bool productsOnly, const std::atomic<std::uint64_t> &sharedBound, const Cover &E,
                          const std::vector<std::vector<Word>> &start, const std::function<void(std::size_t)> &onBound,
                          ExactOutcome &out, unsigned threads = 1);

} // namespace Minimal::detail
