// Interface: between the interface's character cubes and positional covers:
// a function's sets as covers, and a cover in the order results are
// written in. Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/Minimal.h"
#include "minimal/Stop.h"

#include <vector>

namespace Minimal::detail {

/// Raises std::invalid_argument for a cube of the wrong width or a bad character.
void CheckCubes(const Function &f, const std::vector<Cube> &cubes);
/// The cubes as a cover; cubes that belong to no output are left out
/// (\p places, if given, receives the place in \p cubes of each cube kept).
CubeList ToCubeList(const Layout &L, const std::vector<Cube> &cubes, std::vector<std::size_t> *places = nullptr);
std::vector<Cube> ToCubes(const Layout &L, const CubeList &cover);

/// The on-set, the don't-cares and the off-set of a function, as covers.
struct Sets {
    Layout L;
    CubeList F, D, R;
};

/// F as the function gives it; D its don't-cares outside F (a point of both
/// is an on-set point); R (and, with a given off-set, the unlisted points as
/// don't-cares) computed by complementing. Every search relies on D holding
/// no point of F: an irredundant step would otherwise leave such a point to
/// the don't-cares and drop the only cube that covers it. Without
/// \p withOffSet, R is left empty. Throws Stop::StopSearch when stopped.
Sets MakeSets(const Function &f, const Stop &stop, bool withOffSet = true);

/// The cubes in the order results are written in: fewer literals first, then
/// by the cube's text from the end ('1' before '0' before '-'), outputs last.
CubeList SortedForOutput(const Layout &L, const CubeList &C);

} // namespace Minimal::detail
