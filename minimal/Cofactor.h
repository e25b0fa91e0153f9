// Cofactor: the cofactor of a cover by a cube, the tautology check that
// decides whether a cover holds a cube, the complement of a cover, the
// points of one cover outside another, and the removal of contained cubes.
// Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/Stop.h"

namespace Minimal::detail {

/// The cubes of F that meet c, each widened by the complement of c.
CubeList Cofactor(const Layout &L, const CubeList &F, const Word *c);
/// Whether F covers cube c.
bool CoversCube(const Layout &L, const CubeList &F, const Word *c, const Stop &stop);
/// The complement of F as a cover (not necessarily minimal).
CubeList Complement(const Layout &L, const CubeList &F, const Stop &stop);
/// The points of D that F does not hold, as cubes (D's cubes that meet no
/// cube of F unchanged).
CubeList OutsideOnSet(const Layout &L, const CubeList &F, const CubeList &D, const Stop &stop);
/// Drops every cube contained in another (and duplicates).
void RemoveContained(const Layout &L, CubeList &F, const Stop *stop = nullptr);

} // namespace Minimal::detail
