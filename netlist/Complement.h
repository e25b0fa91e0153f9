// Complement: the minimal sum of products of each output's complement, the
// product of sums that the NOR styles are built from.
//
// Plain C++17; no Qt, no module state.
#pragma once

#include "diagram/Circuit.h"
#include "minimal/Minimal.h"

#include <cstddef>

namespace Netlist {

/// Most cubes the complement of one output may hold before minimising.
constexpr std::size_t MaxComplementCubes = std::size_t(1) << 18;

/// \brief The complement of every output of \p cover (by splitting on the
/// variables: the complement of F is x*!F|x + !x*!F|!x), each minimised by
/// Minimal with \p options; a term of the result lists the one output whose
/// complement it covers. Throws std::invalid_argument for an inconsistent
/// cover or a complement above MaxComplementCubes cubes.
Minimal::Function ComplementCover(const Minimal::Function &cover, const Minimal::Options &options = {});

} // namespace Netlist
