// Exchange: a multi-output function with don't-cares read from and written to
// the files other logic tools exchange.
//
// - CSV truth table: a header of names, the inputs, a column "|", then the
//   outputs ("A,B,|,F,G"); one row per input combination, inputs 0 or 1,
//   outputs 0, 1 or X (don't-care). Rows left out are 0. Without a "|" column
//   the last column is the only output. Blank lines and lines starting with
//   '#' are skipped. At most 20 inputs; no row twice.
// - Berkeley PLA: see Pla.h.
// - BLIF: `.model`, `.inputs`, `.outputs`, one `.names` per output over
//   primary inputs (rows of the on-set, or all of the off-set), an `.exdc`
//   section of `.names` for the don't-cares, `.end`.
// - Verilog: one module of `input`, `output` and one `assign` per output, a
//   sum of products of `&`, `|`, `~` (or `!`), parentheses and 1'b0 / 1'b1;
//   an output with don't-cares reads `ON ? 1'b1 : DC ? 1'bx : 1'b0`.
//
// A reader returns the whole function or raises Error naming the file and
// the line: binary bytes, missing or extra columns, unknown names, more than
// MaxRows rows. Pure functions without state: safe on any thread.
#pragma once

#include "minimal/Minimal.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Exchange {

enum class Format { Csv, Pla, Blif, Verilog };

/// Most rows (truth-table rows, cubes, product terms) a file may hold.
constexpr std::size_t MaxRows = std::size_t(1) << 20;
/// Largest file read.
constexpr std::size_t MaxFileBytes = std::size_t(1) << 30;
/// Most cells (rows times outputs) of a truth table read or written: 2^20
/// rows of 64 outputs.
constexpr std::size_t MaxTableCells = std::size_t(1) << 26;
/// Most characters the cubes read from a file may hold in all: each cube
/// holds one per input and one per output, so that many names and many
/// cubes together cannot take more memory than this.
constexpr std::size_t MaxCubeCells = std::size_t(1) << 27;
/// Most steps (Minimal::CubeWork) that the checks and the cuts where a
/// file's sets meet may take, a few seconds; a file needing more is refused.
constexpr std::uint64_t MaxOverlapSteps = std::uint64_t(1) << 31;
/// Deepest nesting of parentheses in a Verilog expression.
constexpr std::size_t MaxVerilogDepth = 256;
/// Most products a Verilog file may form multiplying sums by sums, all its
/// expressions together; what it holds in the end stays within MaxRows.
constexpr std::size_t MaxVerilogWork = 4 * MaxRows;

/// \brief A file that cannot be read or written. what() is "FILE:LINE:
/// message", or "FILE: message" when the fault is on no one line.
class Error : public std::runtime_error {
public:
    Error(const std::string &file, std::size_t line, const std::string &message);

    const std::string &File() const { return FFile; }
    std::size_t Line() const { return FLine; } ///< 0 when on no one line
    const std::string &Message() const { return FMessage; }

private:
    std::string FFile;
    std::size_t FLine;
    std::string FMessage;
};

/// \brief The format named \p name: "csv", "pla", "blif", "verilog" or "v".
bool FormatOfName(const std::string &name, Format &format);
/// \brief The format of a file by its extension: .csv, .pla, .blif, .v.
bool FormatOfPath(const std::string &path, Format &format);
/// \brief The format's name as FormatOfName reads it.
const char *FormatName(Format format);

/// \brief What a reader made of a file: the function, and a warning for
/// each thing it read liberally where the format's tools do ("FILE:LINE:
/// warning: ignored a line before .i"), for the caller to show: the
/// command line on standard error, the window in a message.
struct Reading {
    Minimal::Function function;
    std::vector<std::string> warnings;
};

/// \brief The function held in \p text; \p name stands for the file in
/// errors and warnings.
Reading Read(Format format, const std::string &text, const std::string &name);
/// \brief The text of \p function in \p format; \p model names the BLIF model
/// or the Verilog module. Raises Error (with \p name) for a function that the
/// format cannot hold, such as a CSV of more than 20 inputs.
std::string Write(Format format, const Minimal::Function &function, const std::string &model = "karnova",
                  const std::string &name = "<output>");

/// \brief Reads the file at \p path.
Reading ReadFile(const std::string &path, Format format);
/// \brief Writes the file at \p path whole or not at all (through a
/// temporary file beside it).
void WriteFile(const std::string &path, Format format, const Minimal::Function &function);
/// \brief Writes \p text to the file at \p path whole or not at all: a
/// temporary file in the same folder, flushed to the disk, then renamed over
/// \p path. Raises Error when it cannot.
void WriteText(const std::string &path, const std::string &text);

/// \brief A BLIF model or Verilog module name made from a file name's stem.
std::string ModelName(const std::string &path);

} // namespace Exchange
