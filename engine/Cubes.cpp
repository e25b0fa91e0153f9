// The conversion between product terms and cubes.
#include "engine/Cubes.h"

#include <algorithm>

namespace BoolOperate {
namespace detail {

// Packs a term's states into two masks and unpacks them again; Spare and Flags do not survive the
// trip.
const char *const CubesSource = "engine/Cubes.cpp";

bool ToCube(const AndArray &term, size_t places, size_t words, uint64_t *cube)
{
    // The loop only sets bits, so leftovers in a reused buffer would corrupt the cube.
    std::fill(cube, cube + 2 * words, 0);
    if (term.Inputs.size() != places)
        RaiseAssertion("Range check error: a product term does not hold one state per variable.\n\r\n\r",
                       CubesSource, __LINE__);
    for (size_t k = 0; k < places; ++k) {
        const BoolValue s = term.Inputs[k];
        const uint64_t bit = 1ULL << (k % 64);
        if (s == StatePlain) {
            cube[k / 64] |= bit;
            cube[words + k / 64] |= bit;
        } else if (s == StateComplemented) {
            // Care bit only: states 1, 0, -1 give care 3, value 1.
            cube[k / 64] |= bit;
        } else if (s != StateAbsent) {
            // The cube is only partly filled here; HashedPass::Load keeps such a term as passive
            // instead.
            return false;
        }
    }
    return true;
}

void FromCube(const uint64_t *cube, size_t places, size_t words, AndArray &term)
{
    ClearTerm(term);
    term.Inputs.assign(places, StateAbsent);
    for (size_t k = 0; k < places; ++k) {
        const uint64_t bit = 1ULL << (k % 64);
        // The value bit counts only under a set care bit.
        if (cube[k / 64] & bit)
            term.Inputs[k] = (cube[words + k / 64] & bit) ? StatePlain : StateComplemented;
    }
}

} // namespace detail
} // namespace BoolOperate
