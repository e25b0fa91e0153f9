/*
 * Compares a written cube with the table one word at a time, stopping at the first word that
 * differs.
 */
#include "minimal/TruthTable.h"

namespace Minimal {

bool TruthTable::Uniform(const std::string &inputs, bool set) const
{
    bool uniform = true;
    ForEachWordOfCube(inputs, [&](std::size_t w, std::uint64_t bits) {
        uniform = (FBits[w] & bits) == (set ? bits : 0);
        return uniform;
    });
    return uniform;
}

} // namespace Minimal
