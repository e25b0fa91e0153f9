// TruthTable: the complete table of a multi-output function with don't-cares,
// two bits per row and output.
//
// Row r gives input i (0 is the first name) the value of bit (n - 1 - i) of r:
// the first input is the most significant, as a truth table is read top down.
// Every output keeps an on-set and a don't-care set, each a Minimal::TruthTable
// of points (the first input least significant); PointOfRow is the one turn
// between the two orders. A row in neither set is in the off-set. Up to
// MaxInputs inputs (1,048,576 rows).
#pragma once

#include "minimal/Minimal.h"
#include "minimal/TruthTable.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace TruthTable {

constexpr std::size_t MaxInputs = 20;

enum class Value : uint8_t { Zero = 0, One = 1, DontCare = 2 };

/// \brief The character of a value in tables and files: '0', '1' or 'X'.
char ValueChar(Value value);
/// \brief The value after \p value when a cell is clicked: 0, 1, X, 0, ...
Value NextValue(Value value);

/// \brief Raised for a function with more inputs than a table can hold.
class TooManyInputs : public std::length_error {
public:
    explicit TooManyInputs(std::size_t inputs);
    std::size_t Inputs() const { return FInputs; }

private:
    std::size_t FInputs;
};

/// \brief The point of row \p row of a table of \p inputs inputs: its bits
/// in the other order. Its own inverse: also the row of a point.
std::size_t PointOfRow(std::size_t row, std::size_t inputs);

class FunctionTable {
public:
    FunctionTable() = default;
    /// \brief An all-zero table; raises TooManyInputs above MaxInputs.
    FunctionTable(std::vector<std::string> inputNames, std::vector<std::string> outputNames);

    /// \brief The table of \p function (its on-, don't-care and off-sets as
    /// Minimal::Function defines them); raises TooManyInputs above MaxInputs.
    static FunctionTable FromFunction(const Minimal::Function &function);
    /// \brief The same function as cubes: for each output, disjoint cubes of
    /// its on-set and of its don't-care set, found by splitting the input
    /// space on one input after the other. Products shared by outputs appear
    /// once, with several '1's in their outputs.
    Minimal::Function ToFunction() const;
    /// \brief The table with the on- and off-sets of every output swapped
    /// (don't-cares stay), named as this one.
    FunctionTable Complement() const;

    std::size_t Inputs() const { return FInputNames.size(); }
    std::size_t Outputs() const { return FOutputNames.size(); }
    std::size_t Rows() const { return std::size_t(1) << Inputs(); }
    const std::vector<std::string> &InputNames() const { return FInputNames; }
    const std::vector<std::string> &OutputNames() const { return FOutputNames; }

    Value Get(std::size_t row, std::size_t output) const;
    void Set(std::size_t row, std::size_t output, Value value);
    /// \brief Whether input \p input is 1 in row \p row.
    bool InputBit(std::size_t row, std::size_t input) const { return (PointOfRow(row, Inputs()) >> input) & 1u; }
    /// \brief The output's table of points: on-set, or don't-cares with \p dontCares.
    const Minimal::TruthTable &PointsOf(std::size_t output, bool dontCares = false) const
    {
        return (dontCares ? FDc : FOn)[output];
    }
    /// \brief Output \p output alone, named as it is here.
    FunctionTable Output(std::size_t output) const;

    /// \brief Same names and the same value in every row and output.
    bool operator==(const FunctionTable &that) const;
    bool operator!=(const FunctionTable &that) const { return !(*this == that); }

private:
    std::vector<std::string> FInputNames;
    std::vector<std::string> FOutputNames;
    std::vector<Minimal::TruthTable> FOn; // per output
    std::vector<Minimal::TruthTable> FDc; // per output; never set where FOn is
};

/// \brief Whether row \p row (as FunctionTable numbers rows over \p cubeInputs.size()
/// inputs) lies in the cube whose inputs are \p cubeInputs ('0', '1', '-').
bool CubeContains(const std::string &cubeInputs, std::size_t row);

} // namespace TruthTable
