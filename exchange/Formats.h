// The readers and writers of each format, and what they share. Internal to
// the exchange library.
#pragma once

#include "exchange/Exchange.h"

#include <string>
#include <vector>

namespace Exchange::detail {

/// One line of a text, without its line end, with its 1-based number.
struct Line {
    std::string text;
    std::size_t number = 0;
};

/// \brief The lines of \p text (LF or CR LF ends a line).
std::vector<Line> SplitLines(const std::string &text);
/// \brief \p text split at runs of blanks and tabs.
std::vector<std::string> Words(const std::string &text);
/// \brief \p text without leading and trailing blanks and tabs.
std::string Trim(const std::string &text);

/// \brief The text of a warning about \p file, as Error::what() gives a
/// fault: "FILE:LINE: warning: message" ("FILE: warning: ..." on no line).
std::string Warning(const std::string &file, std::size_t line, const std::string &message);

/// \brief Raises Error at the first byte that no text file holds (control
/// bytes other than tab, CR and LF; DEL).
void CheckBytes(const std::string &text, const std::string &file);
/// \brief Raises Error unless \p name can stand as a variable in an
/// expression: not empty, no blank or control byte, none of ! * + ( ) @ , | # ; = \ " '.
void CheckName(const std::string &name, const std::string &file, std::size_t line);
/// \brief Raises Error when a name repeats among \p inputs and \p outputs.
void CheckUnique(const std::vector<std::string> &inputs, const std::vector<std::string> &outputs,
                 const std::string &file, std::size_t line);

/// \brief Raises Error when a truth table of \p inputs and \p outputs
/// would hold more than MaxTableCells cells (or more than a table's inputs).
void CheckTableSize(std::size_t inputs, std::size_t outputs, const std::string &file, std::size_t line);

/// \brief Raises Error when \p cubes cubes of \p inputs inputs and \p
/// outputs outputs would hold more than MaxCubeCells characters.
void CheckCubeCells(std::size_t cubes, std::size_t inputs, std::size_t outputs, const std::string &file,
                    std::size_t line);

/// \brief \p cubes without the points of \p minus, output by output (cubes
/// of \p function's inputs and outputs), in at most MaxOverlapSteps steps
/// and, beside \p others cubes kept, within the rows and cells a file may
/// hold. Raises Error beyond them, saying that \p what takes more.
std::vector<Minimal::Cube> CubesWithout(const Minimal::Function &function, const std::vector<Minimal::Cube> &cubes,
                                        const std::vector<Minimal::Cube> &minus, std::size_t others,
                                        const std::string &file, const std::string &what);

/// \brief \p function with disjoint on- and don't-care cubes and no off-set,
/// as BLIF and Verilog state it. Goes through a truth table when the function
/// has an off-set or don't-cares (raising Error above 20 inputs then).
Minimal::Function OnAndDontCare(const Minimal::Function &function, const std::string &file);

/// \brief The PLA in \p text; \p warnings receives what was read liberally.
Minimal::Function ReadPla(const std::string &text, const std::string &file, std::vector<std::string> &warnings);
std::string WritePla(const Minimal::Function &function, const std::string &file);
Minimal::Function ReadCsv(const std::string &text, const std::string &file);
std::string WriteCsv(const Minimal::Function &function, const std::string &file);
Minimal::Function ReadBlif(const std::string &text, const std::string &file);
std::string WriteBlif(const Minimal::Function &function, const std::string &model, const std::string &file);
Minimal::Function ReadVerilog(const std::string &text, const std::string &file);
std::string WriteVerilog(const Minimal::Function &function, const std::string &model, const std::string &file);

} // namespace Exchange::detail
