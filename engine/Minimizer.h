// The internal interface of the minimiser: the merging passes
// (Minimizer.cpp, with the hashed pass and the truth-table pass) and the
// sweep of the final reduction (FinalReduction.cpp). Nothing here is part of
// the engine's interface; BoolOperate.cpp calls it.
#pragma once

#include "engine/BoolOperate.h"

#include <cstdint>
#include <vector>

namespace BoolOperate {
namespace detail {

/// \brief The merging passes of MinimizeTable on \p input: leaves the terms
/// of the last pass in \p result (State included) and returns the number of
/// passes. The order of the terms, the merged terms and the State are those of
/// comparing every pair pivot by pivot, partner by partner.
uint32_t RunMergingPasses(const OrTable &input, size_t places, OrTable &result);

/// \brief One merging pass over input terms [pivot, end): appends the merged
/// terms to \p result (skipping terms whose states it already holds), sets
/// the flags of the terms that merged and returns whether any pair merged.
bool MergeOnePass(const OrTable &input, size_t pivot, size_t places, OrTable &result, std::vector<bool> &flags);

/// \brief The sweep of the final reduction (after the expansion): each
/// single-literal term simplifies the terms before and after it that hold its
/// variable. Visits only the terms that hold the reference place.
void ReduceBySingleLiterals(OrTable &table);

} // namespace detail
} // namespace BoolOperate
