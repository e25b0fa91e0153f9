// Minimal: the smallest sum of products of a (multi-output) function with
// don't-cares, proven minimal where the search finishes.
//
// Plain C++17, no Qt and no module-level state: any number of minimisations
// and verifications may run at once on different threads. Nothing here
// touches the engine's module state (BoolOperate's current table).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Minimal {

/// \brief One product term of a multi-output function, as a PLA row gives it.
/// `inputs` holds one character per input: '0' complemented, '1' plain,
/// '-' absent. `outputs` holds one character per output: '1' where the term
/// belongs to that output, '0' where it does not.
struct Cube {
    std::string inputs;
    std::string outputs;
};

/// \brief A function of `inputNames.size()` inputs and `outputNames.size()`
/// outputs. A point is in output k's on-set when an `onSet` cube with '1' at k
/// covers it, in its don't-care set when a `dcSet` cube does (and no on-set
/// cube), and in its off-set otherwise, unless `offSetGiven`: then the points
/// covered by no on-set and no off-set cube are don't-cares too.
struct Function {
    std::vector<std::string> inputNames;
    std::vector<std::string> outputNames;
    std::vector<Cube> onSet{};
    std::vector<Cube> dcSet{};
    std::vector<Cube> offSet{};
    bool offSetGiven = false;
};

enum class Mode {
    Auto,      ///< exact, falling back to the heuristic at the time limit
    Exact,     ///< exact only (still stops at the time limit or a cancel)
    Heuristic, ///< the expand / irredundant / reduce loop only
};

struct Options {
    Mode mode = Mode::Auto;
    double timeLimitSeconds = 10.0;
    /// Threads to use (at most 4): the heuristic beside the exact search,
    /// and the exact search's listing of primes through sampled points.
    unsigned threads = 2;
    /// Set from any thread to stop; the best cover found so far is returned.
    const std::atomic<bool> *cancel = nullptr;
    /// Called from the minimising threads with the phase's name and the
    /// fraction done (0 to 1) of the whole run.
    std::function<void(const std::string &phase, double fraction)> progress;
};

struct Result {
    std::vector<Cube> cover; ///< a product shared by several outputs appears once
    std::size_t terms = 0;
    std::size_t literals = 0;
    std::size_t connections = 0; ///< product-output pairs: each product counted once per output it feeds
    bool proven = false;         ///< terms equals a proven lower bound
    std::size_t lowerBound = 0;  ///< proven lower bound on the number of terms
    bool cancelled = false;
    bool timedOut = false;
    /// The cover was checked equal to the function (VerifyCover, or the
    /// tautology checks above 24 inputs) before it was returned.
    bool verified = false;
    std::string note;            ///< e.g. why the exact path was left
    double seconds = 0;
};

/// \brief Minimises \p function: fewest products (shared products counted
/// once), then fewest literals; each product then feeds only the outputs
/// that need it, so no output's sum holds a product the rest of that sum
/// makes unnecessary. Never throws for a valid function.
Result Minimize(const Function &function, const Options &options = {});

/// \brief The one-output function of a question text, read by the engine's
/// own check and parser (same variables in the same order, negated products
/// included). Raises BoolOperate::EAssertionFailed with the engine's own
/// report for a refused text.
Function FunctionFromQuestion(const std::string &question);

/// \brief A result text read back by FunctionFromResult.
struct ResultFunction {
    /// One output "F" over the variables the text names, in the order it
    /// first names them (the names as they stand, no case changed): a cube
    /// per product, a negated product "!(A*B)" standing for its single
    /// complemented literals, contradictions left out; one cube without
    /// literals for "All_True, ...", none for "All_False, ..." or the empty
    /// text.
    Function function;
    /// The text is that sum standing whole in "!(" ... ")": the result is
    /// the complement of `function`.
    bool negated = false;
};

/// \brief Reads a result text of Simplify, NAND, ORs or Minimal, the
/// engine's constant marks included. Raises std::invalid_argument, saying
/// why, for a text not in the syntax results are written in. The one reader
/// of result texts: the verification and the diagram's circuit of a result
/// read them here.
ResultFunction FunctionFromResult(const std::string &text);

/// \brief The literals of the cube \p inputs ('0', '1', '-' per input) in
/// input order, joined by \p join, a complemented one after "!": "A*!B".
/// With \p complemented every literal stands for its complement, as a sum
/// of the product of sums does ("!A+B" of the cube "10"). "" for a cube
/// without literals. Every formatter of cubes as terms writes them so.
std::string TermText(const std::vector<std::string> &inputNames, const std::string &inputs, const char *join = "*",
                     bool complemented = false);

/// \brief Output \p output of \p cover written as Simplify writes its results
/// (variables in the function's input order, the same marks for a constant).
std::string FormatCover(const Function &function, const std::vector<Cube> &cover, std::size_t output = 0);

struct Verification {
    bool equal = false;
    std::string method;         ///< "truth table" or "solver"; empty for Minimize's own check
    std::string counterexample; ///< an input point where they differ, if any
    std::string error;          ///< a text that could not be read, or similar
};

/// \brief Whether \p cover equals \p function on its care set.
Verification VerifyCover(const Function &function, const std::vector<Cube> &cover);

/// \brief The check of \p result, the minimised form of \p function: equal
/// at once where Minimize checked its cover (`Result.verified`), else
/// VerifyCover on the cover. No text is read.
Verification VerifyResult(const Function &function, const Result &result);

/// \brief Whether the result text of a command (Simplify, NAND, ORs or
/// Minimal, constant marks included) equals its question on every point.
/// The window and the command line both verify through this function.
Verification VerifyTexts(const std::string &question, const std::string &result);

/// \brief The bounds on the work of CubesWithout and FirstMeeting: the
/// cubes they may hold, and their steps: a word of two cubes compared, or of
/// a cube made. Beyond either they raise std::length_error, saying which.
struct CubeWork {
    std::size_t mostCubes = 0;
    std::uint64_t mostSteps = 0;
};

/// \brief The points of \p cubes outside every cube of \p minus, output by
/// output, as cubes of \p inputs inputs and \p outputs outputs: a cube that
/// meets no cube of \p minus stays as it is, one that does gives way to
/// disjoint pieces of itself, in order.
std::vector<Cube> CubesWithout(std::size_t inputs, std::size_t outputs, const std::vector<Cube> &cubes,
                               const std::vector<Cube> &minus, const CubeWork &work);

/// \brief The first cube of \p a, and the first cube of \p b it meets, that
/// share a point of an output: their places, or {a.size(), b.size()} when
/// no two do.
std::pair<std::size_t, std::size_t> FirstMeeting(std::size_t inputs, std::size_t outputs, const std::vector<Cube> &a,
                                                 const std::vector<Cube> &b, const CubeWork &work);

} // namespace Minimal
