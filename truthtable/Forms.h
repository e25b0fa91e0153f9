// Forms: the minimal two-level forms of each output of a truth table.
//
// - SOP, the sum of products, as Simplify writes its results ("A*!B+C").
// - POS, the product of sums: the minimal sum of products of the complement,
//   turned by De Morgan into one parenthesised sum per product, joined by
//   "*": "(A+!B)*(C)". Every sum keeps its parentheses, also a single literal.
// - NAND: the NAND-NAND circuit of the SOP, written fully: every product is
//   a NAND gate "!(...)" of its literals (a single literal too), and one NAND
//   joins them: "A*B+A*C+!D" is "!(!(A*B)*!(A*C)*!(!D))".
// - NOR: the NOR-NOR circuit of the POS the same way: every sum a NOR gate,
//   one NOR joining them: "(A+B)*(!C)" is "!(!(A+B)+!(!C))".
// Literals follow the order of the inputs. An output that is constant on its
// care set reads the same in all four forms: the SOP's marks ("All_True, ",
// "All_False, ").
//
// Every output is minimised on its own, the SOP from the output and the POS
// from its complement, so each form is the minimum of that output alone
// (products shared between outputs are not sought here).
#pragma once

#include "truthtable/TruthTable.h"

#include "minimal/Minimal.h"

#include <string>
#include <vector>

namespace TruthTable {

struct Forms {
    std::string sop, pos, nand, nor;
};

/// \brief The minimal covers of a table and of its complement.
struct Solution {
    Minimal::Function function;   ///< the table as cubes
    Minimal::Result sop;          ///< the outputs' covers side by side (a cube names one output)
    Minimal::Result complement;   ///< the same for the complement
    std::vector<Minimal::Result> sopOf;        ///< per output: its own minimal cover (one output column)
    std::vector<Minimal::Result> complementOf; ///< per output: its complement's minimal cover
};

/// \brief Minimises every output of \p table and of its complement on its
/// own (don't-cares used in both). The time limit of \p options is shared
/// out: each of the 2 x outputs searches gets limit / outputs.
Solution Solve(const FunctionTable &table, const Minimal::Options &options = {});

/// \brief The four forms of output \p output of a solved table.
Forms FormsOf(const Solution &solution, std::size_t output);

/// \brief The product-of-sums text of \p complementCover's terms of output
/// \p output: each product of the complement becomes a sum.
std::string PosText(const std::vector<std::string> &names, const std::vector<Minimal::Cube> &complementCover,
                    std::size_t output);
/// \brief The NAND-NAND text of \p cover's terms of output \p output.
std::string NandText(const std::vector<std::string> &names, const std::vector<Minimal::Cube> &cover,
                     std::size_t output);
/// \brief The NOR-NOR text of \p complementCover's terms of output \p output.
std::string NorText(const std::vector<std::string> &names, const std::vector<Minimal::Cube> &complementCover,
                    std::size_t output);

} // namespace TruthTable
