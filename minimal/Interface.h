// Interface: between the interface's character cubes and positional covers.
// Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/Minimal.h"

#include <vector>

namespace Minimal::detail {

/// Raises std::invalid_argument for a cube of the wrong width or a bad character.
void CheckCubes(const Function &f, const std::vector<Cube> &cubes);
/// The cubes as a cover; cubes that belong to no output are left out.
CubeList ToCubeList(const Layout &L, const std::vector<Cube> &cubes);
std::vector<Cube> ToCubes(const Layout &L, const CubeList &cover);

} // namespace Minimal::detail
