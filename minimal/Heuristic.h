// Heuristic: the expand / irredundant / reduce loop on positional cubes.
//
// Starting from the on-set, every step keeps a cover of the on-set inside
// the on-set and don't-care set, so the best cover so far is valid at every
// moment. No optimality is promised. Internal to the minimiser.
#pragma once

#include "Cover.h"

#include <cstdint>
#include <functional>

namespace Minimal::detail {

/// Terms first, then literals: the order every cover is compared in.
constexpr std::uint64_t TermWeight = std::uint64_t(1) << 32;
std::uint64_t CoverCost(const Layout &L, const Cover &F);
/// Keeps the first of equal cubes. Of primes, no other is contained in one.
void RemoveDuplicates(const Layout &L, Cover &F);

struct HeuristicParams {
    std::uint64_t seed = 0; ///< 0: the plain order; otherwise ties broken at random
};

/// \brief Minimises F (on-set) against D (don't-cares) and R (off-set, the
/// complement of F ∪ D). \p best receives every better cover as it is found
/// (\p onBetter, if given, is called after each); returns when the loop stops
/// improving. Throws Stop::StopSearch when stopped: \p best is still valid.
void RunHeuristic(const Layout &L, const Cover &F, const Cover &D, const Cover &R, const Stop &stop,
                  const HeuristicParams &params, Cover &best, const std::function<void(const Cover &)> &onBetter,
                  const std::function<void(double)> &progress);

/// The three steps of the improve loop over one representation of the function.
struct LoopSteps {
    std::function<Cover(const Cover &, std::uint64_t seed, Cover *partial)> expand;
    std::function<Cover(const Cover &)> irredundant;
    std::function<Cover(const Cover &)> reduce;
    /// Each cube reduced against all the others as they are, none in turn.
    std::function<Cover(const Cover &)> reduceEach;
    /// A small cover of the on-set chosen among the given cubes.
    std::function<Cover(const Cover &)> subcover;
};

/// \brief The improve loop RunHeuristic runs, on the given steps: expand and
/// irredundant from F, then reduce / expand / irredundant until a few rounds in
/// a row bring no gain; then a last gasp and a choice among every cube met,
/// and the loop again while they gain. Reports to \p best and \p onBetter as
/// RunHeuristic does.
void RunImproveLoop(const Layout &L, const Cover &F, const Stop &stop, const HeuristicParams &params, Cover &best,
                    const std::function<void(const Cover &)> &onBetter, const std::function<void(double)> &progress,
                    const LoopSteps &steps);

/// Expands each cube of F to a prime against R, dropping the cubes covered.
/// When stopped, \p partial (if given) receives the cubes expanded so far
/// and the others unchanged, a cover as good as F.
Cover Expand(const Layout &L, const Cover &F, const Cover &R, const Stop &stop, std::uint64_t seed,
             Cover *partial = nullptr);
/// Drops cubes covered by the others and D, greedily.
Cover Irredundant(const Layout &L, const Cover &F, const Cover &D, const Stop &stop);
/// Shrinks each cube to the smallest cube of the points only it covers, in
/// turn (each against the others as already reduced), or with \p each every
/// cube against the others as given.
Cover Reduce(const Layout &L, const Cover &F, const Cover &D, const Stop &stop, bool each = false);

} // namespace Minimal::detail
