// Fuzz target: a question, simplified, then a sequence of NAND and ORs
// rewrites of its result.
//
// Input layout: every byte but the last is the question; the last byte is
// the rewrite sequence. Its bits 0-2 give the number of rewrites (0 to 7);
// rewrite i is NAND when bit 3 + (i mod 5) is set, else ORs. An empty input
// is the empty question without rewrites.
//
// Properties checked beside the absence of memory errors and undefined
// behaviour:
// - only EAssertionFailed leaves the engine;
// - a question that fails CheckExpression is refused with the syntax report,
//   and one that passes is never refused with it;
// - a refused question leaves an empty result;
// - an accepted question's variables are the names of its text in order of
//   first appearance, it has one term per "+" plus one, each term holds a
//   literal for exactly the names written in it, and the minimiser gives the
//   parsed terms back unchanged;
// - for up to 12 variables, the result and every rewrite of it have the
//   truth table of the parsed question;
// - ORs right after the simplification, a second NAND right after a NAND and
//   a second ORs right after an ORs change nothing.
#include "EngineProperties.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

using namespace BoolOperate;
using namespace FuzzSupport;

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == '!' || c == '(' || c == ')' || c == '*' || c == '+' || c == '@';
}

/// The question as the parser reads it: letters a-z upper-cased, blanks removed.
std::string Normalised(const std::string &question)
{
    std::string text;
    text.reserve(question.size());
    for (char c : question) {
        if (c == ' ')
            continue;
        text += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return text;
}

/// Names of the normalised text per "+"-separated term, in text order.
std::vector<std::vector<std::string>> NamesByTerm(const std::string &text)
{
    std::vector<std::vector<std::string>> terms(1);
    std::string name;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (!IsSeparator(c)) {
            name += c;
            continue;
        }
        if (!name.empty())
            terms.back().push_back(name);
        name.clear();
        if (c == '+')
            terms.emplace_back();
    }
    return terms;
}

bool SameTerms(const OrTable &a, const OrTable &b)
{
    if (a.Terms.size() != b.Terms.size())
        return false;
    for (size_t i = 0; i < a.Terms.size(); ++i)
        if (a.Terms[i].Kind != b.Terms[i].Kind || a.Terms[i].Inputs != b.Terms[i].Inputs)
            return false;
    return true;
}

bool IsSyntaxReport(const EAssertionFailed &e)
{
    if (e.Line() != SyntaxReportLine)
        return false;
    for (const std::string &errorText : ErrorTexts)
        if (e.Report().compare(0, errorText.size() + 1, errorText + " ") == 0)
            return true;
    return false;
}

/// Checks the parsed question against its own text.
void RequireReading(const std::string &question, const OrTable &parsed, const SignalArray &signals)
{
    const std::string text = Normalised(question);
    const auto names = NamesByTerm(text);

    /* variables: the names in order of first appearance */
    std::unordered_map<std::string, size_t> places;
    std::vector<std::string> expected;
    for (const auto &term : names)
        for (const std::string &n : term)
            if (places.emplace(n, expected.size()).second)
                expected.push_back(n);
    FUZZ_REQUIRE(signals.size() == expected.size(),
                 std::to_string(signals.size()) + " variables for " + std::to_string(expected.size()) + " names");
    for (size_t i = 0; i < expected.size(); ++i)
        FUZZ_REQUIRE(signals[i].Name == expected[i],
                     "variable " + std::to_string(i) + " is " + Excerpt(signals[i].Name) + ", expected " +
                         Excerpt(expected[i]));

    /* terms: one per "+" plus one, each with a literal exactly for its names */
    FUZZ_REQUIRE(parsed.Text == text + " ", "parsed text " + Excerpt(parsed.Text));
    FUZZ_REQUIRE(parsed.Terms.size() == names.size(), std::to_string(parsed.Terms.size()) + " terms for " +
                                                          std::to_string(names.size()) + " sums");
    FUZZ_REQUIRE(parsed.TermCount == names.size(), "TermCount " + std::to_string(parsed.TermCount));
    RequireWellFormed(parsed, signals.size(), "parsed question");
    for (size_t t = 0; t < names.size(); ++t) {
        std::vector<bool> named(signals.size(), false);
        for (const std::string &n : names[t])
            named[places.at(n)] = true;
        for (size_t k = 0; k < named.size(); ++k)
            FUZZ_REQUIRE(named[k] == (parsed.Terms[t].Inputs[k] != StateAbsent),
                         "term " + std::to_string(t) + ", variable " + Excerpt(signals[k].Name) + ": state " +
                             std::to_string(parsed.Terms[t].Inputs[k]));
    }
}

void RequireSameFunction(const TruthTable &question, const std::string &step)
{
    const TruthTable result = TruthTableOf(CurrentTable.Result, CurrentSignals.size());
    FUZZ_REQUIRE(result == question, step + " changed the function, " + Difference(question, result, CurrentSignals) +
                                         "; result " + Excerpt(CurrentTable.Result.Text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t control = size > 0 ? data[size - 1] : 0;
    const std::string question(reinterpret_cast<const char *>(data), size > 0 ? size - 1 : 0);
    const std::string shown = "question " + Excerpt(question);
    std::string blankFree = question;
    RemoveBlanks(blankFree);

    int32_t errorPos = -1;
    int32_t errorKind = 0;
    bool passesCheck = false;
    try {
        passesCheck = CheckExpression(question, errorPos, errorKind);
    } catch (const std::exception &e) {
        Fail(__FILE__, __LINE__, "CheckExpression threw " + std::string(e.what()) + " for " + shown);
    }

    /* simplify */
    bool accepted = false;
    try {
        SimplifyExpression(question);
        accepted = true;
    } catch (const EAssertionFailed &e) {
        if (passesCheck)
            FUZZ_REQUIRE(!IsSyntaxReport(e), shown + " passed the check but got the syntax report");
        else
            FUZZ_REQUIRE(IsSyntaxReport(e) || (blankFree.empty() && e.Line() == SyntaxReportLine),
                         shown + " failed the check but was refused with " + Excerpt(e.what()));
        FUZZ_REQUIRE(GetResultText().empty() && CurrentTable.Result.Terms.empty(),
                     shown + " was refused but left the result " + Excerpt(GetResultText()));
    } catch (const std::exception &e) {
        Fail(__FILE__, __LINE__, "SimplifyExpression threw " + std::string(e.what()) + " for " + shown);
    }
    FUZZ_REQUIRE(!accepted || passesCheck, shown + " failed the check at " + std::to_string(errorPos) +
                                               " but was accepted");

    /* the reading, and the minimiser's promise to give it back */
    OrTable parsed;
    TruthTable truth;
    const bool compareFunctions = accepted && CurrentSignals.size() <= MaxTruthTableVariables;
    if (accepted) {
        FUZZ_REQUIRE(!CurrentSignals.empty(), shown + " was accepted without a variable");
        SignalArray signals;
        try {
            ParseExpression(parsed, signals, question);
        } catch (const std::exception &e) {
            Fail(__FILE__, __LINE__, "ParseExpression threw " + std::string(e.what()) + " for the accepted " + shown);
        }
        RequireReading(question, parsed, signals);
        FUZZ_REQUIRE(SameTerms(CurrentTable.Input, parsed) && CurrentTable.Input.Text == parsed.Text,
                     shown + ": the minimiser did not give the parsed terms back");
        RequireWellFormed(CurrentTable.Result, CurrentSignals.size(), "result");
        if (compareFunctions) {
            truth = TruthTableOf(parsed, CurrentSignals.size());
            RequireSameFunction(truth, "simplify");
        }
    }

    /* the rewrites */
    const unsigned count = control & 7u;
    /* a simplified result holds no negated product: it is already in the ORs form */
    OrTable previous = CurrentTable.Result;
    bool previousWasNand = false;
    for (unsigned i = 0; i < count; ++i) {
        const bool nand = (control >> (3 + i % 5)) & 1u;
        const std::string step = std::string(nand ? "NAND" : "ORs") + " rewrite " + std::to_string(i + 1);
        try {
            if (nand)
                ConvertToNand();
            else
                ConvertToOrs();
        } catch (const EAssertionFailed &) {
            break; // a report ends the sequence, as it ends a command of the window
        } catch (const std::exception &e) {
            Fail(__FILE__, __LINE__, step + " threw " + std::string(e.what()) + " for " + shown);
        }
        if (!accepted) {
            FUZZ_REQUIRE(GetResultText().empty(), step + " after the refused " + shown + " wrote " +
                                                      Excerpt(GetResultText()));
            continue;
        }
        RequireWellFormed(CurrentTable.Result, CurrentSignals.size(), step);
        if (compareFunctions)
            RequireSameFunction(truth, step + " of " + shown);
        if (nand == previousWasNand)
            FUZZ_REQUIRE(SameTerms(CurrentTable.Result, previous) && CurrentTable.Result.State == previous.State &&
                             CurrentTable.Result.Text == previous.Text,
                         step + " repeated the one before and changed " + Excerpt(previous.Text) + " into " +
                             Excerpt(CurrentTable.Result.Text) + " for " + shown);
        FUZZ_REQUIRE(SameTerms(CurrentTable.Input, parsed), step + " changed the parsed terms of " + shown);
        previous = CurrentTable.Result;
        previousWasNand = nand;
    }
    return 0;
}
