// HazardFree: the smallest sum of products of a one-output function in
// which every two adjacent on-set points (points differing in one input)
// lie in one common product, so that no change of a single input can make
// the output glitch: a sum free of static hazards on its on-set. Proven
// minimal among such sums where the search finishes, with a lower bound
// otherwise. Don't-care points may be used by the products but hold no pair.
//
// Plain C++17, no Qt and no module state, as Minimal.h.
#pragma once

#include "minimal/Minimal.h"

#include <cstddef>
#include <vector>

namespace Minimal {

/// The most inputs of a function whose hazard-free sum is sought: beyond,
/// the adjacent pairs number millions.
constexpr std::size_t MostInputsForHazardFree = 16;

struct HazardFreeResult {
    /// The sum, fewest products and then fewest literals among the sums
    /// free of static hazards; `proven`, `lowerBound` (on the products of any
    /// such sum) and the rest as Minimize gives them. `verified`: equal to the
    /// function, every adjacent on-set pair inside one product.
    Result result;
    /// Per cube of result.cover, 1 where the cube is there only to hold
    /// adjacent pairs: taken from the last cube back, each cube the others
    /// left cover the on-set without.
    std::vector<char> added;
};

/// \brief Minimises \p function (one output, at most MostInputsForHazardFree
/// inputs, don't-cares allowed) to a sum free of static hazards, within the
/// limits and with the cancel flag and progress of \p options. Raises
/// std::invalid_argument for a function of more outputs or inputs.
HazardFreeResult MinimizeHazardFree(const Function &function, const Options &options = {});

} // namespace Minimal
