// Dense: the expand / irredundant / reduce loop on truth tables, for one
// output of at most DenseInputs inputs. The on-set, the don't-cares and the
// off-set are bitsets of 2^n points, so whether a cube meets the off-set, the
// points only one cube covers and the smallest cube holding them are all
// word operations. Internal to the minimiser.
#pragma once

#include "minimal/Improve.h"

namespace Minimal::detail {

/// The most inputs a truth table is made for: 2^20 points are 16384 words
/// per set, and a loop round stays within milliseconds.
constexpr std::size_t DenseInputs = 20;

inline bool DenseFits(const Layout &L) { return L.outputs == 1 && L.inputs <= DenseInputs; }

/// RunHeuristic's contract, for a layout DenseFits accepts.
void RunDenseHeuristic(const Layout &L, const CubeList &F, const CubeList &D, const Stop &stop,
                       const HeuristicParams &params, CubeList &best,
                       const std::function<void(const CubeList &)> &onBetter,
                       const std::function<void(double)> &progress);

} // namespace Minimal::detail
