// Design: the functions of a chip typed as text, read and minimised into one
// multi-output cover, and the result text of a simplification read back as a
// one-output cover. Plain C++17, no Qt; the expressions are read by the
// engine and minimised by Minimal.
#pragma once

#include "diagram/Circuit.h"

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Design {

/// \brief A refused design; the text names the part at fault.
class DesignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The chip's pins.
constexpr std::size_t MaxInputs = 16;
constexpr std::size_t MaxOutputs = 12;

/// One output: its name and its sum of products.
struct Equation {
    std::string name;
    std::string expression;
};

/// \brief Splits \p text into outputs `NAME = EXPRESSION`, separated by ';'
/// or line ends; a part without '=' is the output "F". Blank parts are
/// skipped. Throws DesignError for a part with a bad name or more than one '='.
std::vector<Equation> SplitEquations(const std::string &text);

/// \brief The cover of \p equations minimised together: the variables in the
/// order of their first appearance, the outputs in the given order, a
/// product of several outputs once. The letters a to z of the expressions
/// are upper-cased first, as the Simplify command does. Throws DesignError
/// for no outputs, too many variables or outputs, a name given twice, an
/// output named like a variable, or a refused expression (with the engine's
/// report). Minimal's search runs up to five seconds (or until \p cancel
/// is set) and then gives its best cover.
Minimal::Function MinimiseEquations(const std::vector<Equation> &equations, const std::atomic<bool> *cancel = nullptr);

/// \brief The one-output cover, output \p outputName, of a result text of the
/// Simplify, ORs or NAND command as Minimal::FunctionFromResult reads it,
/// constant marks included; an empty cover, without outputs, for a blank
/// text. Negated products stand expanded into their single literals.
/// Throws DesignError for a text not in the formatter's syntax, and for a
/// negated sum, which draws as no two-level circuit.
Minimal::Function CoverFromResult(const std::string &text, const std::string &outputName = "F");

} // namespace Design
