// Forms: the minimal two-level forms of each output of a truth table.
//
// - SOP, the sum of products, as Simplify writes its results ("A*!B+C").
// - POS, the product of sums: the minimal sum of products of the complement,
//   turned by De Morgan into one parenthesised sum per product, joined by
//   "*": "(A+!B)*(C)". Every sum keeps its parentheses, also a single literal.
// - NAND: the SOP with its single-literal products gathered into one negated
//   product of their complements, as the NAND command does: "A*B+C+!D" is
//   "A*B+!(!C*D)". Fewer than two single literals: the SOP unchanged.
// - NOR: the POS with its single-literal sums gathered the same way into one
//   negated sum of their complements: "(A+!B)*(C)*(!D)" is "(A+!B)*!(!C+D)".
//   Fewer than two single-literal sums: the POS unchanged.
// Literals follow the order of the inputs. An output that is constant on its
// care set reads the same in all four forms: the SOP's marks ("All_True, ",
// "All_False, ").
#pragma once

#include "TruthTable.h"

#include <Minimal.h>

#include <string>
#include <vector>

namespace TruthTable {

struct Forms {
    std::string sop, pos, nand, nor;
};

/// \brief The minimal covers of a table and of its complement.
struct Solution {
    Minimal::Function function;   ///< the table as cubes
    Minimal::Result sop;          ///< minimal cover of the table
    Minimal::Result complement;   ///< minimal cover of its complement
};

/// \brief Minimises \p table and its complement (don't-cares used in both).
Solution Solve(const Table &table, const Minimal::Options &options = {});

/// \brief The four forms of output \p output of a solved table.
Forms FormsOf(const Solution &solution, std::size_t output);

/// \brief The product-of-sums text of \p complementCover's terms of output
/// \p output: each product of the complement becomes a sum.
std::string PosText(const std::vector<std::string> &names, const std::vector<Minimal::Cube> &complementCover,
                    std::size_t output);
/// \brief The NAND text of \p cover's terms of output \p output.
std::string NandText(const std::vector<std::string> &names, const std::vector<Minimal::Cube> &cover,
                     std::size_t output);
/// \brief The NOR text of \p complementCover's terms of output \p output.
std::string NorText(const std::vector<std::string> &names, const std::vector<Minimal::Cube> &complementCover,
                    std::size_t output);

} // namespace TruthTable
