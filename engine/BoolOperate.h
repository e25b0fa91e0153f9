// BoolOperate: the boolean expression engine.
//
// A question is a sum of products over named variables ("A*!B+A*B",
// "!(A*B)"). The engine checks the text, reads it into a table of product
// terms, minimises the table by pairwise merging followed by a reduction by
// single-literal terms, and writes the result back as text. The current
// result can be rewritten into a NAND form and back into single literals.
//
// The engine is one module with one set of module-level state; its
// operations take no engine object and are not re-entrant. Text is handled
// as bytes: nothing here decodes or re-encodes it.
//
// Failure reports (refused questions, run-time range checks) are raised as
// EAssertionFailed. No other exception type leaves the engine, except
// std::bad_alloc when memory runs out.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace BoolOperate {

// ---------------------------------------------------------------------------
// Failure reports

/// \brief A failure report: the report text, the reporting source file and a
/// fixed line; what() is the shown text "%s (%s, line %d)".
class EAssertionFailed : public std::runtime_error {
public:
    EAssertionFailed(std::string report, std::string sourceFile, int line);

    const std::string &Report() const { return FReport; }
    const std::string &SourceFile() const { return FSourceFile; }
    int Line() const { return FLine; }

private:
    std::string FReport;
    std::string FSourceFile;
    int FLine;
};

/// \brief Raises EAssertionFailed with the given report, file and line.
[[noreturn]] void RaiseAssertion(const std::string &report, const std::string &sourceFile, int line);

/// \brief The report of a refused text, as the engine and the main window
/// compose it: the error text, the text, and the position and character of
/// the fault, each part followed by a doubled LF CR pair. \p pos is 1-based.
std::string ComposeReport(const std::string &errorText, const std::string &text, int32_t pos);

/// \brief \p text up to its first line end (LF or CR): the line a failure
/// report shows where there is room for one line only.
std::string FirstLine(const std::string &text);

/// Path of this module's source file as it appears in its failure reports.
extern const char *const SourcePath;

/// Fixed line numbers of the engine's failure reports.
constexpr int ParseReportLine = 666;
constexpr int SyntaxReportLine = 720;
constexpr int NoVariableReportLine = 728;

// ---------------------------------------------------------------------------
// Records

/// State of one variable in one product term.
using BoolValue = int8_t;
constexpr BoolValue StatePlain = 1;
constexpr BoolValue StateComplemented = 0;
constexpr BoolValue StateAbsent = -1;
constexpr BoolValue StateBoth = -2;

/// Codes of AndArray::Kind and OrTable::State.
constexpr uint8_t KindOrdinary = 0;
constexpr uint8_t KindNegated = 1;
constexpr uint8_t StateAllTrue = 2;
constexpr uint8_t KindContradiction = 3;

/// The marks of a constant result text: an always-true result reads
/// AllTrueMark, its terms, then AllTrueTail ("All_True, A+X+!X"); an
/// always-false one AllFalseMark and a contradiction ("All_False, A*!A").
constexpr char AllTrueMark[] = "All_True, ";
constexpr char AllTrueTail[] = "+X+!X";
constexpr char AllFalseMark[] = "All_False, ";

/// One variable of the variable list.
struct SignalRec {
    std::string Name;
    bool Used = false;
};
using SignalArray = std::vector<SignalRec>;

/// Literal states by place; one element per variable.
using TInputArray = std::vector<BoolValue>;

/// One product term.
struct AndArray {
    uint8_t Kind = KindOrdinary;
    int16_t Spare = 0;
    TInputArray Inputs;
    std::vector<bool> Flags;
};
using TOrInputArray = std::vector<AndArray>;

/// A sum of product terms.
struct OrTable {
    std::string Text;
    uint8_t State = 0;
    uint16_t TermCount = 0;
    TOrInputArray Terms;
    std::vector<bool> TermFlags;
};

/// The parsed terms and the result of one simplification.
struct BoolTable {
    OrTable Input;
    OrTable Result;
};

/// Kept in the module state; no operation uses it.
struct TLogicUnit {
    std::string Name;
    SignalArray Inputs;
    SignalArray Outputs;
    std::vector<BoolTable> Tables;
};

/// Counters of the last MinimizeTable call.
struct MinimizeStats {
    uint32_t Passes = 0;
};

// ---------------------------------------------------------------------------
// Module state

extern BoolTable CurrentTable;
extern SignalArray CurrentSignals;
extern OrTable ScratchTable;
extern std::vector<bool> MergedFlags;
extern TLogicUnit LogicUnit;
extern MinimizeStats LastMinimizeStats;

/// Syntax error texts indexed by the error kind of CheckExpression.
extern const std::array<std::string, 2> ErrorTexts;

// ---------------------------------------------------------------------------
// Clearing and blanks

/// \brief Empties Inputs and Flags, then zeroes Kind and Spare.
void ClearTerm(AndArray &term);
/// \brief Clears every term, empties Terms and TermFlags, zeroes Text, State, TermCount.
void ClearOrTable(OrTable &table);
/// \brief ClearOrTable on Input, then on Result.
void ClearBoolTable(BoolTable &table);
/// \brief Removes every variable.
void ClearSignals(SignalArray &variables);
/// \brief Removes every blank (character 32 only).
void RemoveBlanks(std::string &text);

// ---------------------------------------------------------------------------
// Reading

/// \brief Syntax check. True when the text passes; else errorPos (1-based,
/// in the blank-free text) and errorKind (index into ErrorTexts). An empty
/// text fails with errorPos 0 and errorKind 0 without any character read.
bool CheckExpression(std::string text, int32_t &errorPos, int32_t &errorKind);

/// \brief Reads a checked text into a variable list and a term table.
/// Raises the parser's report (line 666) for texts that are not sums of products.
void ParseExpression(OrTable &table, SignalArray &variables, std::string text);

// ---------------------------------------------------------------------------
// Simplification

/// \brief SimplifyInto on CurrentTable and CurrentSignals.
void SimplifyExpression(std::string text);
/// \brief The whole pipeline: blanks, clearing, check, parse, variable test, minimise.
void SimplifyInto(std::string text, BoolTable &table, SignalArray &variables);
/// \brief The reading half of SimplifyInto: blanks, clearing, check, parse and
/// variable test, into \p table and \p variables only (no module state).
void ReadQuestion(std::string text, OrTable &table, SignalArray &variables);
/// \brief A copy of CurrentTable.Result.Text.
std::string GetResultText();

/// \brief Writes a table back as expression text over the variable list.
void FormatTable(const OrTable &table, const SignalArray &variables, std::string &output);

/// \brief The minimiser: merging passes, final reduction, formatting into Result.
void MinimizeTable(BoolTable &table, const SignalArray &variables);
/// \brief One merging pass over the working terms from pivot index \p pivot on.
bool MergePass(BoolTable &table, int32_t pivot);

// ---------------------------------------------------------------------------
// Term utilities

/// \brief Number of places that are not absent; lastPlace the highest of them or -1.
uint16_t CountLiterals(const AndArray &term, int32_t &lastPlace);
/// \brief Deep copy of \p source into \p target.
void CopyTerm(const AndArray &source, AndArray &target);
/// \brief True when some term of \p table has the same states as \p term.
bool ContainsTerm(const AndArray &term, const OrTable &table);
/// \brief Removes the terms without literals, keeping the order of the others.
void DropEmptyTerms(OrTable &table);

// ---------------------------------------------------------------------------
// Final reduction and rewritings

/// \brief Rewrites every negated product into single complemented literals.
void ExpandNegatedProducts(OrTable &table);
/// \brief Expansion, one sweep of reductions by single-literal terms, DropEmptyTerms.
void FinalReduce(OrTable &table);
/// \brief ExpandNegatedProducts on the current result, then its text anew.
void ConvertToOrs();
/// \brief GatherSingleLiterals on the current result, then its text anew.
void ConvertToNand();
/// \brief Gathers the single-literal terms into one negated product.
void GatherSingleLiterals(OrTable &table);

} // namespace BoolOperate
