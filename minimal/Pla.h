// Pla: the Berkeley PLA format, read into and written from Minimal::Function.
//
// Read: `.i`, `.o`, `.ilb`, `.ob`, `.p`, `.type f|fd|fr|fdr` (fd when absent),
// `.e` / `.end`, comments from '#', rows of '0' '1' '-' (inputs) and '0' '1'
// '-' '~' (outputs), the two planes optionally parted by blanks or '|'.
// A row's output characters by type: '1' on-set; '-' don't-care (types fd,
// fdr); '0' off-set (types fr, fdr); anything else says nothing.
// Pure functions, no state: safe on any thread.
#pragma once

#include "minimal/Minimal.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Minimal {

/// Most inputs a PLA may declare; above it the reader refuses the file.
constexpr std::size_t MaxPlaInputs = 4096;
/// Most outputs a PLA may declare.
constexpr std::size_t MaxPlaOutputs = 4096;

/// \brief A file that cannot be read as a PLA. what() names the file and,
/// where there is one, the line: "FILE:LINE: message".
class PlaError : public std::runtime_error {
public:
    PlaError(const std::string &file, std::size_t line, const std::string &message);

    const std::string &File() const { return FFile; }
    std::size_t Line() const { return FLine; } ///< 0 when the fault is not on one line
    const std::string &Message() const { return FMessage; }

private:
    std::string FFile;
    std::size_t FLine;
    std::string FMessage;
};

/// \brief Reads the PLA file at \p path. Raises PlaError for a missing or
/// malformed file; nothing half-read is returned.
Function ReadPla(const std::string &path);

/// \brief Reads PLA text; \p name stands for the file in error messages.
Function ReadPlaText(const std::string &text, const std::string &name = "<text>");

/// \brief The PLA text of \p cover as the minimised form of \p function:
/// its input and output names, `.type f` (or `fd` when \p dcSet is not
/// empty: then its rows follow with '-' outputs), `.p`, the rows, `.e`.
std::string PlaText(const Function &function, const std::vector<Cube> &cover,
                    const std::vector<Cube> &dcSet = {});

} // namespace Minimal
