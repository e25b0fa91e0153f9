// Sparse: the last step after minimisation, which makes a multi-output
// cover sparse: each product keeps only the outputs it is needed for, and
// then drops the input literals its fewer outputs no longer need. The
// products stay as many as they were; literals never grow. Internal to the
// minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/Stop.h"

#include <cstddef>

namespace Minimal::detail {

/// \brief Makes the cover \p C of a function (don't-cares \p D, which hold no
/// on-set point; off-set \p R) sparse, the "make sparse" step of the
/// classical two-level minimisers: lowers each product's outputs to an
/// irredundant output part, raises the inputs of the products that lost
/// outputs as far as the outputs left allow, and again while raising frees
/// outputs. Afterwards no output's sum holds a product that the rest of that
/// sum and the don't-cares make unnecessary. Every change keeps C a cover of
/// the same function, and a product that keeps no output is dropped. False
/// when \p stop ended it early: C is then valid, only less sparse.
bool MakeSparse(const Layout &L, CubeList &C, const CubeList &D, const CubeList &R, const Stop &stop);

/// The product-output pairs of \p C: each product counted once per output it belongs to.
std::size_t Connections(const Layout &L, const CubeList &C);

} // namespace Minimal::detail
