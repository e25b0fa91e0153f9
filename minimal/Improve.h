// Improve: the expand / irredundant / reduce loop, over any representation
// of the function that supplies the three steps (cubes: Heuristic.h; truth
// tables: Dense.h). Every step keeps a cover of the on-set inside the
// on-set and don't-care set, so the best cover so far is valid at every
// moment. No optimality is promised. Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/Stop.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Minimal::detail {

struct HeuristicParams {
    std::uint64_t seed = 0; ///< 0: the plain order; otherwise ties broken at random
};

/// The three steps of the improve loop over one representation of the function.
struct LoopSteps {
    std::function<CubeList(const CubeList &, std::uint64_t seed, CubeList *partial)> expand;
    std::function<CubeList(const CubeList &)> irredundant;
    std::function<CubeList(const CubeList &)> reduce;
    /// Each cube reduced against all the others as they are, none in turn.
    std::function<CubeList(const CubeList &)> reduceEach;
    /// A small cover of the on-set chosen among the given cubes.
    std::function<CubeList(const CubeList &)> subcover;
};

/// How often each of the first \p bits bits is set in the cubes of F: expand
/// raises towards common values first. A non-zero \p seed adds to each a
/// random amount below one, breaking ties in an order of its own.
std::vector<double> BitWeights(const CubeList &F, std::size_t bits, std::uint64_t seed);

/// What an expand stopped part way leaves: the cubes expanded so far in
/// \p partial, then the cubes of F not \p done as they were, still a cover.
void KeepPartialExpansion(const CubeList &expanded, const CubeList &F, const std::vector<char> &done,
                          CubeList *partial);

/// \brief The improve loop RunHeuristic runs, on the given steps: expand and
/// irredundant from F, then reduce / expand / irredundant until a few rounds in
/// a row bring no gain; then a last gasp and a choice among every cube met,
/// and the loop again while they gain. Reports to \p best and \p onBetter as
/// RunHeuristic does.
void RunImproveLoop(const Layout &L, const CubeList &F, const Stop &stop, const HeuristicParams &params, CubeList &best,
                    const std::function<void(const CubeList &)> &onBetter, const std::function<void(double)> &progress,
                    const LoopSteps &steps);

} // namespace Minimal::detail
