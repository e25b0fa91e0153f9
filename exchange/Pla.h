// Pla: the Berkeley PLA format, read into and written from Minimal::Function.
//
// Read: `.i`, `.o`, `.ilb`, `.ob`, `.p`, `.type f|fd|fr|fdr` (fd when absent),
// `.e` / `.end`, comments from '#', rows of '0' '1' '-' (inputs) and '0' '1'
// '-' '~' (outputs), the two planes optionally parted by blanks or '|'.
// A row's output characters by type: '1' on-set; '-' don't-care (types fd,
// fdr); '0' off-set (types fr, fdr); anything else says nothing.
// Where the sets meet, as the format's documentation has it: a point of both
// the on-set and the don't-care set is a don't-care (fd, fdr), so the
// function read holds the on-set without the don't-cares; a point of both
// the on-set and the off-set (fr, fdr), or of both the don't-care set and
// the off-set (fdr), is refused, naming both rows.
// Read liberally, as the format's tools do, each with a warning in
// Reading::warnings: a line before `.i` that is no row (a title) is skipped;
// an `.ilb` or `.ob` of fewer names than inputs or outputs names the rest as
// a file without it does (Xk, Yk, k counted from 0). More names than inputs
// or outputs are refused.
// Exchange::Read and ReadFile with Format::Pla read it, with the checks every
// format shares (text bytes, rows, names that can stand in an expression,
// each name once). Pure functions, no state: safe on any thread.
#pragma once

#include "minimal/Minimal.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Exchange {

/// Most inputs a PLA may declare; above it the reader refuses the file.
constexpr std::size_t MaxPlaInputs = 4096;
/// Most outputs a PLA may declare.
constexpr std::size_t MaxPlaOutputs = 4096;

/// \brief The PLA text of \p cover as the minimised form of \p function:
/// its input and output names, `.type f` (or `fd` when \p dcSet is not
/// empty: then its rows follow with '-' outputs), `.p`, the rows, `.e`.
std::string PlaText(const Minimal::Function &function, const std::vector<Minimal::Cube> &cover,
                    const std::vector<Minimal::Cube> &dcSet = {});

} // namespace Exchange
