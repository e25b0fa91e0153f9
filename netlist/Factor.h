// Factor: a multi-output sum of products factored algebraically into a
// multi-level form whose sub-expressions are shared between the outputs.
//
// The method is the algebraic one of Brayton and McMullen's school: first
// fast extraction (Rajski and Vasudevamurthy, "The testability-preserving
// concurrent decomposition and factorization of Boolean expressions", 1992):
// the double-cube divisors (two cubes less their common part) and the
// single-cube divisors (two literals) found in every output are counted, the
// one that saves the most literals becomes a new shared node and is divided
// out of every expression holding it, until none saves a literal. Then each
// expression is factored by algebraic division by one of its level-0 kernels
// (found by dividing by the most frequent literal until no literal repeats),
// quotient and remainder factored again. A node used once is put back into
// its reader. Division is algebraic (no Boolean simplification), so the
// result equals the cover; it is not promised to be the smallest factored form.
//
// Plain C++17; no Qt, no module state.
#pragma once

#include "netlist/Netlist.h"

#include "diagram/Circuit.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Netlist {

/// \brief A factored expression. A literal names input `var` (below the
/// input count) or shared node `var - inputs`, complemented when `negated`
/// (inputs only). And / Or of no operands are the constants 1 and 0.
struct Expr {
    enum class Type { Literal, And, Or } type = Type::Or;
    int var = -1;
    bool negated = false;
    std::vector<Expr> operands;
};

struct Factored {
    std::vector<std::string> inputNames;
    std::vector<std::string> outputNames;
    std::vector<Expr> nodes;   ///< shared nodes, each over inputs and earlier nodes
    std::vector<Expr> outputs; ///< one per output
};

struct FactorParams {
    /// Fast extraction stops extracting after this long (each step is kept).
    double maxSeconds = 2.0;
    /// Above this many literals in the outputs' sums written out, every
    /// product of several outputs becomes a shared node before extraction.
    std::size_t shareProductsAbove = 30000;
};

struct FactorStats {
    std::size_t extracted = 0; ///< divisors taken out by fast extraction
    std::size_t literals = 0;  ///< of the result, as Literals() counts
};

/// \brief The factored form of \p cover. Throws std::invalid_argument for an inconsistent cover.
Factored Factor(const Minimal::Function &cover, const FactorParams &params = {}, FactorStats *stats = nullptr);

/// \brief Literal occurrences over every node and output: an input once per
/// occurrence, a shared node once per use (its own literals counted once, in
/// its definition).
std::size_t Literals(const Factored &factored);
/// \brief Two-input gates of the form: an AND or OR of m operands is m - 1; inverters are free.
std::size_t TwoInputGates(const Factored &factored);

/// \brief The names of the shared nodes: "_1", "_2", ... with more leading
/// underscores where an input or output already has such a name.
std::vector<std::string> NodeNames(const Factored &factored);

/// \brief The form as text, one line per shared node and output, e.g.
/// "_1 = B+C" and "F = A*_1 + !D*E": '*' AND, '+' OR, '!' NOT, parentheses.
/// A display form: the expression field reads sums of products only, so it
/// does not read parentheses or the shared nodes back.
std::string FactoredText(const Factored &factored);

/// \brief The AND/OR/NOT network of the form, for Map().
Netlist FactoredNetwork(const Factored &factored);

} // namespace Netlist
