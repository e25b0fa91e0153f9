// Styles: the netlist of a minimal cover in a chosen gate style.
//
// - AND-OR: an AND gate per product, an OR gate per output, inverters for
//   the complemented inputs that some product takes.
// - NAND-NAND: the same two levels with NAND gates (the NAND form).
// - NOR-NOR: the minimal product of sums of each output with NOR gates: a
//   NOR per sum, a NOR per output (the NOR form of the POS).
// - NAND-only and NOR-only: the sum of products (NAND) or the product of
//   sums (NOR) in gates of two inputs, inverters as one-input gates or as
//   gates with both inputs tied, as chosen.
// - Factored: the multi-level circuit of the factored cover (Factor.h) in
//   AND, OR and NOT gates.
// A fan-in limit k turns every wider gate into a balanced tree of gates of
// at most k inputs. Shared products, sums and sub-expressions are built once.
//
// Every style is built by mapping one AND/OR/NOT network (the cover, the
// product of sums, or the factored form) into the target gates, each node
// asked for in the polarity its reader needs; two inverters in a row cancel.
//
// Plain C++17; no Qt, no module state.
#pragma once

#include "netlist/Netlist.h"

#include "diagram/Circuit.h"

#include <string>

namespace Netlist {

enum class Family { AndOr, NandNand, NorNor, NandOnly, NorOnly, Factored };

struct StyleOptions {
    Family family = Family::AndOr;
    int fanIn = 0;              ///< 0: no limit; else 2, 3 or 4 (NAND-only and NOR-only: always 2)
    bool tiedInverters = false; ///< NAND-only, NOR-only: inverters as gates with both inputs tied
};

/// \brief The name of a family as the command line takes it: "and-or", "nand",
/// "nor", "nand2", "nor2", "factored".
const char *FamilyName(Family family);
/// \brief The family of a command-line name; false for an unknown one.
bool FamilyOfName(const std::string &name, Family &family);
/// \brief The family's name in the window: "AND-OR", "NAND-NAND", ...
const char *FamilyTitle(Family family);

/// \brief What a style is built from: the minimal cover, and for the NOR
/// families the minimal cover of each output's complement (a term of
/// `complement` lists the one output whose complement it covers).
struct Source {
    Minimal::Function sop;
    Minimal::Function complement;
};

/// \brief Whether \p family reads `Source::complement`.
bool NeedsComplement(Family family);

/// \brief The netlist of \p source in the style \p options. Throws
/// std::invalid_argument for an inconsistent cover or a fan-in not 0, 2, 3, 4.
Netlist Build(const Source &source, const StyleOptions &options);

/// \brief The AND/OR/NOT network of a sum of products (gates of any fan-in).
Netlist SumOfProducts(const Minimal::Function &cover);
/// \brief The AND/OR/NOT network of the product of sums of \p complement.
Netlist ProductOfSums(const Minimal::Function &complement, const std::vector<std::string> &inputNames,
                      const std::vector<std::string> &outputNames);

enum class Target { AndOr, Nand, Nor };
enum class Inverters { Not, OneInput, Tied };

/// \brief \p network (AND, OR, NOT and constants) in gates of the target
/// kind, every gate wider than \p fanIn (0: no limit) a balanced tree first.
Netlist Map(const Netlist &network, Target target, Inverters inverters, int fanIn);

} // namespace Netlist
