/*
 * Runs the simplifier from the question text to the result text, and also tests its steps one by
 * one: syntax check, parser, merging, reduction, formatting and the NAND and ORs rewritings. Whole
 * questions go through SimplifyExpression, which leaves its outcome in the globals CurrentTable,
 * CurrentSignals and LastMinimizeStats, where the rewritings and GetResultText pick it up. A test
 * that calls these must therefore simplify first or fill the globals itself. The closing random
 * test compares truth tables instead of texts, so a rewriting that changes the function shows
 * without a prepared answer.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace BoolOperate;
using namespace EngineTest;

namespace {

// The break that the reports put between their parts. Reports are compared byte for byte, so the
// order of its characters counts.
const std::string Br = "\n\r\n\r";

// Works through the engine's globals, so the result stays there for a later ConvertToNand or
// ConvertToOrs. A refused question throws out of here.
std::string Simplify(const std::string &question)
{
    SimplifyExpression(question);
    return GetResultText();
}

/// The shown text of the failure that simplifying \p question raises.
std::string FailureOf(const std::string &question)
{
    // Only the engine's own failure is turned into text. Any other exception passes through and
    // fails the calling test.
    try {
        SimplifyExpression(question);
    } catch (const EAssertionFailed &e) {
        return e.what();
    }
    return "(no failure)";
}

// The source name and the line number are part of the shown text, so a report raised with another
// number fails even if its wording is right.
std::string Shown(const std::string &report, int line)
{
    return report + " (engine/BoolOperate.cpp, line " + std::to_string(line) + ")";
}

// Builds the text for one wrong character: pos counts from 1, and ch is the character standing
// there in the shown expression, as with "+" at 2 in "A+".
std::string SyntaxShown(const std::string &errorText, const std::string &text, int pos, const std::string &ch,
                        int line)
{
    return Shown(errorText + " " + Br + "代數式 :  " + text + " " + Br + "第 " + std::to_string(pos) +
                     " 個字元 \"" + ch + "\" 或前後字元錯誤。" + Br,
                 line);
}

} // namespace

// ---------------------------------------------------------------------------
// Whole simplifications: the worked examples, with their numbers of passes

struct Worked {
    const char *question;
    // Expected count of merging passes, compared with LastMinimizeStats.Passes.
    uint32_t passes;
    const char *result;
};

class WorkedExamples : public ::testing::TestWithParam<Worked> {};

TEST_P(WorkedExamples, GiveTheirResultInTheirPasses)
{
    // The count describes the latest run, so it is read right after the simplification it belongs
    // to.
    const Worked &w = GetParam();
    EXPECT_EQ(Simplify(w.question), w.result) << w.question;
    EXPECT_EQ(LastMinimizeStats.Passes, w.passes) << w.question;
}

// The count includes the last pass, which finds nothing to merge: A takes 1, A*!B+A*B takes 2, and
// the four products that end as !C take 3, as two variables drop out one after the other. A+!A*B
// becomes A+B with a count of 1, so that rewriting does not count as a merge.
INSTANTIATE_TEST_SUITE_P(
    ExampleList, WorkedExamples,
    ::testing::Values(
        Worked{"A*B+!(A*B*!C*D)", 1, "All_True, !A+C+!D+X+!X"}, Worked{"!A+!B+!C", 1, "!A+!B+!C"},
        Worked{"!A+!B+!C+!A*D+B*E*F", 2, "!A+!B+!C+E*F"}, Worked{"A", 1, "A"}, Worked{"A*A", 1, "A"},
        Worked{"A*!A", 1, "All_False, A*!A"}, Worked{"A+A", 2, "A"}, Worked{"A+!A", 2, "All_True, +X+!X"},
        Worked{"A+A*B", 2, "A"}, Worked{"A+!A*B", 1, "A+B"}, Worked{"!A*B+A+C*D+!C", 1, "B+A+D+!C"},
        Worked{"A*!B+A*B", 2, "A"}, Worked{"In1*!In2+In1*In2", 2, "IN1"}, Worked{"A*B*!C+!A*B*!C", 2, "B*!C"},
        Worked{"A+!B", 1, "A+!B"}, Worked{"!A*B+A*!B+A*B", 2, "B+A"},
        Worked{"!A*!B*!C+A*!B*!C+!A*B*!C+A*B*!C", 3, "!C"}, Worked{"abc+!x+x", 2, "All_True, ABC+X+!X"},
        Worked{"!A*!B*C+!A*B*C+A*!B*!C+A*!B*C", 2, "!A*C+!B*C+A*!B"},
        Worked{"!A*B*!C*D+!A*B*C*D+A*B*!C*D+A*B*C*D", 3, "B*D"},
        Worked{"X1*X2*X3+!X1*X2*X3+X1*!X2*!X3", 2, "X2*X3+X1*!X2*!X3"}, Worked{"A*!B*C+!A*!B*C+B*C", 3, "C"},
        Worked{"!A*B+A*C+B*C", 1, "!A*B+A*C+B*C"}, Worked{"!A*!B*!C+!A*!B*C+A*!B*!C+A*!B*C", 3, "!B"},
        Worked{"!A*!B*!C*!D+!A*!B*!C*D+!A*!B*C*!D+A*!B*!C*!D+!A*!B*C*D+!A*B*!C*D+A*!B*C*!D+A*B*!C*!D+!A*B*C*D+"
               "A*B*!C*D+A*B*C*D",
               3, "!A*!B+!B*!D+!A*D+B*D+A*!C*!D+A*B*!C"},
        Worked{"!A*!B*!C*!D+!A*!B*C*!D+!A*B*!C*!D+A*!B*!C*!D+!A*B*!C*D+A*!B*!C*D+A*B*!C*!D", 3,
               "!C*!D+!A*!B*!D+!A*B*!C+A*!B*!C"},
        Worked{"!A*!B*!C*!D+!A*!B*!C*D+!A*B*!C*!D+!A*B*!C*D+A*!B*C*!D+A*B*!C*!D+A*B*C*!D", 3,
               "!A*!C+B*!C*!D+A*C*!D+A*B*!D"},
        Worked{"A*!B*C*!D+!A*!B*C*D+!A*!B*C*!D+!A*B*!C*!D+A*B*!C*!D+A*!B*C+A*C*D+B*C*D", 4,
               "!B*C+B*!C*!D+A*C*D+B*C*D"}));

struct Example {
    const char *question;
    const char *result;
};

class OtherExamples : public ::testing::TestWithParam<Example> {};

TEST_P(OtherExamples, GiveTheirResult)
{
    EXPECT_EQ(Simplify(GetParam().question), GetParam().result) << GetParam().question;
}

// The rows pin what the engine gives, which need not be the shortest form: A*B+A*B*C*D comes back
// unchanged. A contradiction such as A*!A vanishes beside another term, and among contradictions
// alone one is written after the All_False mark.
INSTANTIATE_TEST_SUITE_P(
    Reductions, OtherExamples,
    ::testing::Values(Example{"a*b+a*!b", "A"}, Example{"A * B", "A*B"}, Example{"A*!B+A*B", "A"},
                      Example{"!A*!B*C+!A*B*C+A*B*C", "!A*C+B*C"}, Example{"A*!A+B", "B"},
                      Example{"A*!A+B*!B", "All_False, A*!A"}, Example{"B*!B+A*!A*C", "All_False, B*!B"},
                      Example{"A*!A+B*!B+C", "C"}, Example{"A*!A+B*!B+A+!A", "All_True, +X+!X"}, Example{"A*B+A*B*C*D", "A*B+A*B*C*D"},
                      Example{"!A*B+!B+A+!A*C", "All_True, !B+C+X+!X"}, Example{"A*B+!B+!A*C", "A+!B+!A*C"},
                      Example{"A+A+A", "A"}, Example{"x1*X1", "X1"}, Example{"!A(B)", "!A*B"}));

// ---------------------------------------------------------------------------
// Failure reports, byte for byte

TEST(FailureReports, SyntaxReportOfKindZero)
{
    // Kind 0 selects the text "Wrong Expression!". In these tests 720 marks reports of the syntax
    // check, 666 those of the parser and 728 the one about missing variables.
    EXPECT_EQ(FailureOf("A+"), SyntaxShown("Wrong Expression!", "A+", 2, "+", 720));
}

TEST(FailureReports, SyntaxReportOfKindOneCountsWithoutBlanks)
{
    // The report shows the question without its blanks, and the position refers to that shortened
    // text: ")" is the fourth character of !(A)+B.
    EXPECT_EQ(FailureOf("!(A) + B"), SyntaxShown("Accepted only Sum of Products!", "!(A)+B", 4, ")", 720));
}

TEST(FailureReports, ParserReportShowsTheNormalisedText)
{
    // This question passes the syntax check, so the parser refuses it. The report shows the text
    // the parser works on, in capitals and with one blank added at the end.
    EXPECT_EQ(FailureOf("a*(b)"), SyntaxShown("Accepted only Sum of Products!", "A*(B) ", 2, "*", 666));
}

TEST(FailureReports, NoVariableReport)
{
    // These texts get past the check and the parser without yielding a name, so the refusal comes
    // from the later count of variables.
    for (const char *q : {"@", "!)", "()"})
        EXPECT_EQ(FailureOf(q), Shown("變數為 0 個，必須至少一個變數" + Br, 728)) << q;
}

TEST(FailureReports, EmptyQuestionIsRefusedWithItsOwnReport)
{
    for (const char *q : {"", "   "}) {
        try {
            SimplifyExpression(q);
            FAIL() << "accepted '" << q << "'";
        } catch (const EAssertionFailed &e) {
            // Finding the text at place 0 tests the beginning of the report only; what follows is
            // left open.
            EXPECT_EQ(e.Report().rfind("Empty Expression!", 0), 0u) << e.Report();
            EXPECT_EQ(e.SourceFile(), "engine/BoolOperate.cpp");
        }
    }
}

TEST(FailureReports, EngineStateAfterEachFailure)
{
    // A good question runs before each failure so that leftovers would show. A question refused by
    // the syntax check leaves the input table and the signals empty.
    Simplify("A*B");
    EXPECT_THROW(SimplifyExpression("A+"), EAssertionFailed);
    EXPECT_EQ(GetResultText(), "");
    EXPECT_TRUE(CurrentTable.Input.Terms.empty());
    EXPECT_TRUE(CurrentSignals.empty());

    Simplify("A*B");
    EXPECT_THROW(SimplifyExpression("C+A*(B)"), EAssertionFailed);
    EXPECT_EQ(GetResultText(), "");
    // A refusal inside the parser leaves what was read so far. B is already the third signal, but
    // the second term holds only A, because reading stopped at the parenthesis.
    ASSERT_EQ(CurrentSignals.size(), 3u);
    EXPECT_EQ(CurrentTable.Input.Text, "C+A*(B) ");
    EXPECT_EQ(States(CurrentTable.Input), (std::vector<std::vector<int>>{{1, -1, -1}, {-1, 1, -1}}));

    Simplify("A*B");
    EXPECT_THROW(SimplifyExpression("@"), EAssertionFailed);
    EXPECT_EQ(GetResultText(), "");
    EXPECT_TRUE(CurrentSignals.empty());
    // Without any name, the parser still leaves one term with no inputs, together with the
    // normalised text.
    EXPECT_EQ(CurrentTable.Input.Terms.size(), 1u);
    EXPECT_EQ(CurrentTable.Input.Text, "@ ");
}

TEST(FailureReports, TooManyTermsRaiseARangeReport)
{
    // One A and 65,535 more make 65,536 terms, the first count that no longer fits into 16 bits.
    // The report must quote that number.
    std::string text = "A";
    for (int i = 0; i < 65535; ++i)
        text += "+A";
    try {
        SimplifyExpression(text);
        FAIL() << "65,536 terms accepted";
    } catch (const EAssertionFailed &e) {
        EXPECT_NE(e.Report().find("65536"), std::string::npos) << e.Report();
    }
}

// ---------------------------------------------------------------------------
// Syntax check

struct CheckCase {
    const char *text;
    bool passes;
    // Place of the error counted from 1; -1 if the text passes and 0 if it is empty or blank.
    int32_t pos;
    // 0 for a malformed expression and 1 for one that is not a sum of products. A text that passes
    // also reports 0.
    int32_t kind;
};

class SyntaxCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SyntaxCheck, FindsPositionAndKind)
{
    const CheckCase &c = GetParam();
    // No row expects 99, so a result that the check forgets to write is noticed.
    int32_t pos = 99, kind = 99;
    EXPECT_EQ(CheckExpression(c.text, pos, kind), c.passes) << c.text;
    EXPECT_EQ(pos, c.pos) << c.text;
    EXPECT_EQ(kind, c.kind) << c.text;
}

// In A**B the second star at 3 is reported, but in A!B it is the A at 1, the character before the
// misplaced "!". A) passes, so an unmatched parenthesis alone is no error at this stage.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyntaxCheck,
    ::testing::Values(CheckCase{"A", true, -1, 0}, CheckCase{"!", false, 1, 0}, CheckCase{"+", false, 1, 0},
                      CheckCase{"A+", false, 2, 0}, CheckCase{"*A", false, 1, 0}, CheckCase{"A)", true, -1, 0},
                      CheckCase{"A**B", false, 3, 0}, CheckCase{"A*+B", false, 3, 0},
                      CheckCase{"A!B", false, 1, 0}, CheckCase{"!!A", false, 1, 0},
                      CheckCase{"A*!)B", false, 4, 0}, CheckCase{"A*!*B", false, 4, 0},
                      CheckCase{"A*B+!(A*B*!C*D)", true, -1, 0}, CheckCase{"!(A)+B", false, 4, 1},
                      CheckCase{"(A)*(B)", false, 3, 1}, CheckCase{"A+!(B)*!(C)", false, 6, 1},
                      CheckCase{" A * B ", true, -1, 0}, CheckCase{"a*b", true, -1, 0},
                      CheckCase{"", false, 0, 0}, CheckCase{"   ", false, 0, 0}, CheckCase{"A(B(C", false, 4, 1}));

// ---------------------------------------------------------------------------
// Parser

struct ParseCase {
    const char *text;
    std::vector<std::string> names;
    // One row per term and one column per name: 1 for the plain variable, 0 for the negated one,
    // -1 for absent and -2 for both at once, which is a contradiction.
    std::vector<std::vector<int>> states;
    // 0 for an ordinary product, 1 for a negated one and 3 for a contradiction.
    std::vector<int> kinds;
};

class Parser : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parser, ReadsVariablesAndTerms)
{
    const ParseCase &c = GetParam();
    OrTable table;
    SignalArray signals;
    ParseExpression(table, signals, c.text);
    std::vector<std::string> names;
    for (const SignalRec &s : signals) {
        names.push_back(s.Name);
        EXPECT_TRUE(s.Used);
    }
    EXPECT_EQ(names, c.names) << c.text;
    EXPECT_EQ(States(table), c.states) << c.text;
    std::vector<int> kinds;
    for (const AndArray &t : table.Terms)
        kinds.push_back(t.Kind);
    EXPECT_EQ(kinds, c.kinds) << c.text;
    // The stored count must agree with the list, since the two are kept separately.
    EXPECT_EQ(table.TermCount, table.Terms.size());
}

// Names appear in the order they are met, and earlier rows are widened for later names: in
// abc+!x+x the first row becomes {1, -1}. For !(!A*B) the states describe the inside of the
// parentheses and the kind carries the negation. A repeated literal, as in A*A, leaves one state.
INSTANTIATE_TEST_SUITE_P(
    Cases, Parser,
    ::testing::Values(
        ParseCase{"A*B+!(A*B*!C*D)", {"A", "B", "C", "D"}, {{1, 1, -1, -1}, {1, 1, 0, 1}}, {0, 1}},
        ParseCase{"abc+!x+x", {"ABC", "X"}, {{1, -1}, {-1, 0}, {-1, 1}}, {0, 0, 0}},
        ParseCase{"!A*B+A+C*D+!C",
                  {"A", "B", "C", "D"},
                  {{0, 1, -1, -1}, {1, -1, -1, -1}, {-1, -1, 1, 1}, {-1, -1, 0, -1}},
                  {0, 0, 0, 0}},
        ParseCase{"B*A", {"B", "A"}, {{1, 1}}, {0}},
        ParseCase{"In1*!In2+In1*In2", {"IN1", "IN2"}, {{1, 0}, {1, 1}}, {0, 0}},
        ParseCase{"x1*X1", {"X1"}, {{1}}, {0}}, ParseCase{"A*A", {"A"}, {{1}}, {0}},
        ParseCase{"A*!A", {"A"}, {{-2}}, {3}}, ParseCase{"A*!A*A", {"A"}, {{-2}}, {3}},
        ParseCase{"@", {}, {{}}, {0}}, ParseCase{"(A)", {"A"}, {{1}}, {0}}, ParseCase{"!(A)", {"A"}, {{1}}, {1}},
        ParseCase{"A(B)", {"A", "B"}, {{1, 1}}, {0}}, ParseCase{"A+(B*C)", {"A", "B", "C"}, {{1, -1, -1}, {-1, 1, 1}}, {0, 0}},
        ParseCase{"!(!A*B)", {"A", "B"}, {{0, 1}}, {1}},
        // a name ended by "(" keeps its "!"
        ParseCase{"!A(B)", {"A", "B"}, {{0, 1}}, {0}},
        // a contradiction inside a negated product leaves the term negated
        ParseCase{"!(A*!A)", {"A"}, {{-2}}, {1}},
        // bytes above 127, digits and other bytes are parts of names
        ParseCase{"\xC3\xA4*1-2+=", {"\xC3\xA4", "1-2", "="}, {{1, 1, -1}, {-1, -1, 1}}, {0, 0}}));

struct RefusedCase {
    const char *text;
    // Counted from 1 in the text without blanks.
    int32_t pos;
    const char *character;
    // Index into ErrorTexts.
    int kind;
};

class ParserRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ParserRefuses, WhatIsNotASumOfProducts)
{
    const RefusedCase &c = GetParam();
    OrTable table;
    SignalArray signals;
    // Rebuilds the text the parser reports: ASCII letters in capitals, blanks removed, one blank
    // at the end. Bytes outside a to z stay as they are.
    std::string normalised = c.text;
    for (char &ch : normalised)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    RemoveBlanks(normalised);
    normalised += ' ';
    try {
        ParseExpression(table, signals, c.text);
        FAIL() << c.text << " accepted";
    } catch (const EAssertionFailed &e) {
        EXPECT_EQ(e.Line(), 666);
        EXPECT_EQ(e.Report(), ComposeReport(ErrorTexts[static_cast<size_t>(c.kind)], normalised, c.pos)) << c.text;
        // The comparison above builds its text from the same position, so it cannot tell whether
        // that position points at the intended character. This line checks it.
        EXPECT_NE(e.Report().find(std::string("\"") + c.character + "\""), std::string::npos) << e.Report();
    }
}

// In !(A+B) the plus at 4 is refused, since a negated parenthesis may hold only one product. A+@
// is refused for its empty term, while @ alone gets through the parser and fails later for want of
// a variable.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParserRefuses,
    ::testing::Values(RefusedCase{"A*(B)", 2, "*", 1}, RefusedCase{"A*!(B*C)", 3, "!", 1},
                      RefusedCase{"A*!(B)", 3, "!", 1}, RefusedCase{"!(A+B)", 4, "+", 1},
                      RefusedCase{"!(A*B+C)", 6, "+", 1}, RefusedCase{"A+@", 3, "@", 0},
                      RefusedCase{"A+()", 3, "(", 0}, RefusedCase{"@*!@+B", 1, "@", 0},
                      // an error met while reading comes before the empty-term check
                      RefusedCase{"@+A*!(B)", 5, "!", 1}));

// ---------------------------------------------------------------------------
// Formatting

struct FormatCase {
    std::vector<AndArray> terms;
    // 0 writes the plain sum, 1 negates the sum as a whole, 2 marks it always true, and 3 negates
    // an always true sum, which is written as All_False.
    uint8_t state;
    const char *text;
};

class Formatter : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formatter, WritesTheTable)
{
    const FormatCase &c = GetParam();
    // The old content shows whether the formatter replaces the text or appends to it.
    std::string out = "stale";
    FormatTable(Table(c.terms, c.state), Signals({"A", "B", "C"}), out);
    EXPECT_EQ(out, c.text);
}

// Terms without literals are skipped, and a contradiction is dropped beside an ordinary term. A
// negated product keeps its own form, so a negated !A is written !!A. An always true table writes
// its terms and then +X+!X, hence +X+!X alone when there are none.
INSTANTIATE_TEST_SUITE_P(
    Cases, Formatter,
    ::testing::Values(
        FormatCase{{Term({1, -1, 0}), Term({-1, 1, -1})}, 0, "A*!C+B"},
        FormatCase{{Term({1, -1, -1}), Term({-1, -1, -1}), Term({-1, 1, -1})}, 0, "A+B"},
        FormatCase{{Term({-2, 1, -1}, 3)}, 0, "All_False, A*!A*B"},
        FormatCase{{Term({1, -1, -1}), Term({-2, -1, -1}, 3)}, 0, "A"},
        FormatCase{{Term({0, 0, -1}, 1)}, 0, "!(!A*!B)"}, FormatCase{{Term({1, -1, -1}, 1)}, 0, "!A"},
        FormatCase{{Term({0, -1, -1}, 1)}, 0, "!!A"}, FormatCase{{}, 2, "All_True, +X+!X"},
        FormatCase{{Term({1, -1, -1})}, 2, "All_True, A+X+!X"},
        FormatCase{{Term({1, -1, -1}), Term({-1, 1, -1})}, 1, "!(A+B)"},
        FormatCase{{Term({1, -1, -1}), Term({-1, 1, -1})}, 3, "All_False, A+B"},
        // a lone contradiction in an always-true table prints nothing
        FormatCase{{Term({-2, -1, -1}, 3)}, 2, "All_True, +X+!X"},
        // contradictions alone are always false, written on the first variable
        FormatCase{{Term({-2, -1, -1}, 3), Term({-1, -2, -1}, 3)}, 0, "All_False, A*!A"},
        FormatCase{{Term({-1, -2, 1}, 3), Term({-1, -1, -2}, 3)}, 0, "All_False, A*!A"},
        FormatCase{{Term({-2, -1, -1}, 3), Term({-1, -2, -1}, 3)}, 2, "All_True, +X+!X"}));

TEST(FormatterEdge, NoVariablesGiveTheEmptyText)
{
    // With no variable to write, the text is empty even though the state says always true.
    std::string out = "stale";
    FormatTable(Table({Term({})}, 2), SignalArray{}, out);
    EXPECT_EQ(out, "");
}

TEST(FormatterEdge, OutputMayBeTheTablesOwnText)
{
    // The output argument is the table's own Text here. Formatting must therefore give the right
    // result while overwriting a member of its input.
    OrTable t = Table({Term({1, 0, -1})});
    t.Text = "old";
    FormatTable(t, Signals({"A", "B", "C"}), t.Text);
    EXPECT_EQ(t.Text, "A*!B");
}

TEST(FormatterEdge, AlwaysTrueQuestionWithAContradictionIsNotFalse)
{
    // !D+D already covers everything, so the contradiction beside it must not lead to the
    // All_False text.
    EXPECT_EQ(Simplify("!D+D+D*!D"), "All_True, +X+!X");
}

// ---------------------------------------------------------------------------
// Term utilities

TEST(TermUtilities, CountLiterals)
{
    // The start value 7 shows that last is written even when nothing is found, where it becomes
    // -1. Otherwise it is the index of the last literal: 2 for {1, -1, 0}. A contradiction counts
    // as one literal.
    int32_t last = 7;
    EXPECT_EQ(CountLiterals(Term({-1, -1, -1}), last), 0);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(CountLiterals(Term({1, -1, 0}), last), 2);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(CountLiterals(Term({-2, -1, -1}, 3), last), 1);
    EXPECT_EQ(last, 0);
}

TEST(TermUtilities, CopyTermIsDeep)
{
    // The target is longer than the source, so the copy must also shrink it from four places to
    // two. Changing the source afterwards shows that the two share no storage.
    AndArray source = Term({1, 0}, 1);
    source.Spare = 5;
    AndArray target = Term({-1, -1, -1, -1});
    CopyTerm(source, target);
    EXPECT_EQ(target.Kind, 1);
    EXPECT_EQ(target.Spare, 5);
    source.Inputs[0] = -1;
    EXPECT_EQ(target.Inputs, (TInputArray{1, 0}));
}

TEST(TermUtilities, ContainsTermLooksAtStatesOnly)
{
    EXPECT_FALSE(ContainsTerm(Term({1, 0}), Table({})));
    // The kind is ignored: {1, 0} is found although the table holds it as a negated product. The
    // states must agree in every place, so {0, 0} is not found.
    const OrTable table = Table({Term({1, -1}), Term({1, 0}, 1)});
    EXPECT_TRUE(ContainsTerm(Term({1, 0}), table));
    EXPECT_TRUE(ContainsTerm(Term({1, -1}, 1), table));
    EXPECT_FALSE(ContainsTerm(Term({0, 0}), table));
}

TEST(TermUtilities, DropEmptyTermsKeepsOrderAndState)
{
    // Two of the six terms are empty and go. The contradiction stays, because -2 is not an absent
    // literal.
    OrTable t = Table({Term({1, -1, -1}), Term({-1, -1, -1}), Term({-1, 0, -1}), Term({-1, -1, -1}),
                       Term({-1, -1, 1}), Term({-2, -1, -1}, 3)},
                      2);
    t.Text = "kept";
    DropEmptyTerms(t);
    EXPECT_EQ(States(t), (std::vector<std::vector<int>>{{1, -1, -1}, {-1, 0, -1}, {-1, -1, 1}, {-2, -1, -1}}));
    EXPECT_EQ(t.State, 2);
    EXPECT_EQ(t.Text, "kept");
    // The flags run parallel to the terms and must shrink with them.
    EXPECT_EQ(t.TermFlags.size(), 4u);

    // When no term is left, the state still stands, so an always true table does not turn into an
    // empty, false one.
    OrTable empty = Table({Term({-1}), Term({-1})}, 2);
    DropEmptyTerms(empty);
    EXPECT_TRUE(empty.Terms.empty());
    EXPECT_EQ(empty.State, 2);
}

TEST(TermUtilities, ClearingEmptiesEverything)
{
    BoolTable t;
    t.Result = Table({Term({1})}, 2);
    t.Result.Text = "x";
    t.Result.TermCount = 3;
    ClearBoolTable(t);
    EXPECT_TRUE(t.Result.Terms.empty());
    EXPECT_EQ(t.Result.State, 0);
    EXPECT_EQ(t.Result.TermCount, 0);
    EXPECT_EQ(t.Result.Text, "");
    // Only the space character is removed; the tab stays.
    std::string text = " A\t* B ";
    RemoveBlanks(text);
    EXPECT_EQ(text, "A\t*B");
}

// ---------------------------------------------------------------------------
// Merging loop

TEST(MergingLoop, InputIsRestoredAfterMinimising)
{
    BoolTable table;
    SignalArray signals;
    ParseExpression(table.Input, signals, "!A*!B*!C+A*!B*!C+!A*B*!C+A*B*!C");
    // Kept for comparison because the merging passes take their terms from Input. After the run
    // the question must stand there again, with the reduced form in Result.
    const OrTable before = table.Input;
    MinimizeTable(table, signals);
    EXPECT_EQ(States(table.Input), States(before));
    EXPECT_EQ(table.Input.Text, before.Text);
    EXPECT_EQ(table.Input.TermCount, before.TermCount);
    EXPECT_EQ(table.Result.Text, "!C");
}

TEST(MergingLoop, OnePassFromAPivot)
{
    BoolTable table;
    table.Input = Table({Term({0, 1}), Term({1, 0}), Term({1, 1})});
    // A pass needs one flag per term, all cleared. The flags are global, so they are set again
    // before the second pass.
    MergedFlags.assign(3, false);
    EXPECT_TRUE(MergePass(table, 0));
    // !A*B merges with A*B into B, and A*!B merges with A*B into A. The term A*B serves twice, so
    // a term already flagged as merged can still be a partner.
    EXPECT_EQ(States(table.Result), (std::vector<std::vector<int>>{{-1, 1}, {1, -1}}));
    EXPECT_EQ(MergedFlags, (std::vector<bool>{true, true, true}));

    BoolTable late;
    late.Input = Table({Term({0, 1}), Term({1, 0}), Term({1, 1})});
    MergedFlags.assign(3, false);
    // From the last term there is no later partner, so the pass reports no merge although the same
    // three terms merge from pivot 0.
    EXPECT_FALSE(MergePass(late, 2));
}

TEST(MergingLoop, NegatedProductKeepsItsMeaning)
{
    // the negated product takes no part in merging and is not taken for its
    // ordinary twin
    EXPECT_EQ(Simplify("A*B+!(A*B)"), "All_True, !A+X+!X");
    EXPECT_EQ(Simplify("A*!B+!(A*!B)"), "All_True, !A+X+!X");
    // The negated product opens into !A+!B. Where neither holds, A and B are both 1 and A*B*C
    // comes down to C.
    EXPECT_EQ(Simplify("A*B*C+!(A*B)"), "C+!A+!B");
}

// ---------------------------------------------------------------------------
// Final reduction and ORs

TEST(FinalReduction, ExpandsNegatedProductsInPlaceOrder)
{
    // !(A*B*C) becomes !A+!B+!C. The first literal takes the place of the product and the others
    // go to the end, which is why E*F stands second.
    OrTable t = Table({Term({1, 1, 1, -1, -1}, 1), Term({-1, -1, -1, 1, 1})});
    ExpandNegatedProducts(t);
    std::string out;
    FormatTable(t, Signals({"A", "B", "C", "E", "F"}), out);
    EXPECT_EQ(out, "!A+E*F+!B+!C");

    // Negating the product !B gives the plain B, and the term becomes an ordinary one again.
    OrTable one = Table({Term({-1, 0}, 1)});
    ExpandNegatedProducts(one);
    EXPECT_EQ(States(one), (std::vector<std::vector<int>>{{-1, 1}}));
    EXPECT_EQ(one.Terms[0].Kind, 0);
}

TEST(FinalReduction, ContradictionsPassUnchanged)
{
    OrTable t = Table({Term({1, -1}), Term({-2, 1}, 3)});
    FinalReduce(t);
    EXPECT_EQ(States(t), (std::vector<std::vector<int>>{{1, -1}, {-2, 1}}));
}

TEST(FinalReduction, EqualSingleLiteralsLeaveOne)
{
    // Of equal single literals the first stays in its place, so the order of the others does not
    // change.
    OrTable t = Table({Term({1, -1}), Term({-1, 1}), Term({1, -1})});
    FinalReduce(t);
    EXPECT_EQ(States(t), (std::vector<std::vector<int>>{{1, -1}, {-1, 1}}));
}

TEST(Ors, IsIdempotentAndWorksOnAnEmptyEngine)
{
    // The engine's data outlives a test, so it is cleared before the rewritings are tried on
    // nothing.
    ClearBoolTable(CurrentTable);
    ClearSignals(CurrentSignals);
    ConvertToOrs();
    EXPECT_EQ(GetResultText(), "");
    ConvertToNand();
    EXPECT_EQ(GetResultText(), "");

    Simplify("!A*B+A+C*D+!C");
    ConvertToOrs();
    EXPECT_EQ(GetResultText(), "B+A+D+!C");
    // The result holds no negated product any more, so a second call must leave it unchanged.
    ConvertToOrs();
    EXPECT_EQ(GetResultText(), "B+A+D+!C");
}

// ---------------------------------------------------------------------------
// NAND

struct NandCase {
    std::vector<std::string> names;
    std::vector<AndArray> terms;
    uint8_t state;
    const char *text;
};

class Nand : public ::testing::TestWithParam<NandCase> {};

TEST_P(Nand, GathersSingleLiterals)
{
    const NandCase &c = GetParam();
    // The conversion reads the signals and the result from the globals, so the case is put there
    // directly. Clearing comes first because it would wipe a result already set.
    ClearBoolTable(CurrentTable);
    CurrentSignals = Signals(c.names);
    CurrentTable.Result = Table(c.terms, c.state);
    ConvertToNand();
    EXPECT_EQ(GetResultText(), c.text);
    // a second NAND changes nothing
    ConvertToNand();
    EXPECT_EQ(GetResultText(), c.text);
}

// By De Morgan A+B+C equals !(!A*!B*!C). The gathered product stands where the first single
// literal stood, as in A*B+!(!C*!F)+D*E, and products of several literals stay as they are. One
// single literal alone is not wrapped, and equal ones count once, so A+A gives A.
INSTANTIATE_TEST_SUITE_P(
    Cases, Nand,
    ::testing::Values(
        NandCase{{"A", "B", "C"}, {Term({1, -1, -1}), Term({-1, 1, -1}), Term({-1, -1, 1})}, 0, "!(!A*!B*!C)"},
        NandCase{{"A", "B", "C"}, {Term({0, -1, -1}), Term({-1, 0, -1}), Term({-1, -1, 0})}, 0, "!(A*B*C)"},
        NandCase{{"A", "B", "C", "D", "E", "F"},
                 {Term({1, 1, -1, -1, -1, -1}), Term({-1, -1, 1, -1, -1, -1}), Term({-1, -1, -1, 1, 1, -1}),
                  Term({-1, -1, -1, -1, -1, 1})},
                 0,
                 "A*B+!(!C*!F)+D*E"},
        NandCase{{"A", "B", "C", "E", "F"},
                 {Term({0, -1, -1, -1, -1}), Term({-1, 0, -1, -1, -1}), Term({-1, -1, 0, -1, -1}),
                  Term({-1, -1, -1, 1, 1})},
                 0,
                 "!(A*B*C)+E*F"},
        NandCase{{"B", "A", "D", "C"},
                 {Term({1, -1, -1, -1}), Term({-1, 1, -1, -1}), Term({-1, -1, 1, -1}), Term({-1, -1, -1, 0})},
                 0,
                 "!(!B*!A*!D*C)"},
        NandCase{{"A", "B", "C"}, {Term({1, 1, -1}), Term({-1, -1, 1})}, 0, "A*B+C"},
        NandCase{{"A", "B", "C"}, {Term({-1, -1, 1}), Term({1, 1, -1})}, 0, "C+A*B"},
        NandCase{{"A"}, {Term({1})}, 0, "A"},
        NandCase{{"A", "C", "D"}, {Term({0, -1, -1}), Term({-1, 1, -1}), Term({-1, -1, 0})}, 2,
                 "All_True, !(A*!C*D)+X+!X"},
        NandCase{{"A"}, {Term({1}), Term({0})}, 0, "All_True, A+!A+X+!X"},
        NandCase{{"A", "B"}, {Term({1, -1}), Term({1, -1}), Term({-1, 1})}, 0, "!(!A*!B)"},
        NandCase{{"A"}, {Term({1}), Term({1})}, 0, "A"},
        NandCase{{"A", "B"}, {Term({1, -1}, 1), Term({-1, 1}, 3), Term({-1, 0})}, 0, "!A+!B"},
        // opposite literals of a variable other than the pivot's: always true, nothing gathered
        NandCase{{"A", "B"}, {Term({1, -1}), Term({-1, 1}), Term({-1, 0})}, 0, "All_True, A+B+!B+X+!X"}));

TEST(Nand, OrsUndoesNand)
{
    ClearBoolTable(CurrentTable);
    CurrentSignals = Signals({"A", "B", "C", "D", "E", "F"});
    CurrentTable.Result = Table({Term({1, 1, -1, -1, -1, -1}), Term({-1, -1, 1, -1, -1, -1}),
                                 Term({-1, -1, -1, 1, 1, -1}), Term({-1, -1, -1, -1, -1, 1})});
    // The conversion gathers C and F into !(!C*!F) in the place of C. Expanding puts C back there
    // and F at the end, where it stood before.
    ConvertToNand();
    ConvertToOrs();
    EXPECT_EQ(GetResultText(), "A*B+C+D*E+F");
}

TEST(Nand, AfterASimplification)
{
    // The always true state survives the conversion, while the literals !A, C and !D behind the
    // mark are still gathered.
    Simplify("A*B+!(A*B*!C*D)");
    ConvertToNand();
    EXPECT_EQ(GetResultText(), "All_True, !(A*!C*D)+X+!X");
}

// ---------------------------------------------------------------------------
// Every accepted question keeps its truth table

namespace {

/// Truth table of the question against the engine's result table, over the
/// question's variables.
void ExpectEquivalent(const Question &q, const OrTable &result, const SignalArray &signals, const char *what)
{
    const size_t n = q.variables.size();
    // The engine may order its columns differently from the question. With signals B, A and
    // question variables A, B, placeOf is {1, 0}; a signal the question does not know keeps -1 and
    // is read as 0.
    std::vector<int> placeOf(signals.size(), -1);
    for (size_t s = 0; s < signals.size(); ++s)
        for (size_t v = 0; v < n; ++v)
            if (signals[s].Name == q.variables[v])
                placeOf[s] = static_cast<int>(v);
    const TruthTable truth = TruthTableOf(result, signals.size());
    // Runs through all 2^n assignments, with bit v for variable v of the question.
    for (uint32_t bits = 0; bits < (1u << n); ++bits) {
        std::vector<bool> values(n);
        for (size_t v = 0; v < n; ++v)
            values[v] = (bits >> v) & 1u;
        uint64_t assignment = 0; // over the places of the table
        // Moves the values to the columns of the table. In the example with B before A, bits = 1
        // means A alone is true, and A is column 1, so the assignment becomes 2.
        for (size_t s = 0; s < signals.size(); ++s)
            if (placeOf[s] >= 0 && values[static_cast<size_t>(placeOf[s])])
                assignment |= uint64_t(1) << s;
        // A mismatch leaves this helper only; the caller has to look for the failure.
        ASSERT_EQ(ValueAt(truth, assignment), q.Eval(values))
            << what << " of \"" << q.text << "\" is \"" << result.Text << "\" at assignment " << bits;
    }
}

/// The result text read back as a function: the marks stand for the
/// constants; otherwise the text is parsed again.
void ExpectTextMeansTable(const Question &q, const std::string &text)
{
    const std::string allTrue = "All_True, ";
    const std::string allFalse = "All_False, ";
    OrTable reread;
    SignalArray signals;
    if (text.rfind(allTrue, 0) == 0) {
        // A table without terms is false, so the state alone makes it the constant 1. The terms
        // behind the mark are not read.
        reread.State = StateAllTrue;
        signals = CurrentSignals;
    } else if (text.rfind(allFalse, 0) == 0) {
        // No term and no state already give the constant 0. The signals are needed only to set up
        // the columns.
        signals = CurrentSignals;
    } else if (!text.empty()) {
        ParseExpression(reread, signals, text);
    } else {
        signals = CurrentSignals;
    }
    // Used in the failure message only, which should quote the text as it was shown.
    reread.Text = text;
    ExpectEquivalent(q, reread, signals, "text");
}

} // namespace

TEST(Equivalence, RandomQuestionsKeepTheirTruthTable)
{
    // The fixed seed repeats the same sequence of random numbers, so a failing question comes up
    // again in the next run.
    std::mt19937 rng(20261215);
    for (int i = 0; i < 4000; ++i) {
        const Question q = RandomQuestion(rng);
        SCOPED_TRACE(q.text);
        ASSERT_NO_THROW(SimplifyExpression(q.text));
        ExpectEquivalent(q, CurrentTable.Result, CurrentSignals, "result");
        ExpectTextMeansTable(q, GetResultText());

        // the rewritings keep the function too
        ConvertToNand();
        ExpectEquivalent(q, CurrentTable.Result, CurrentSignals, "NAND form");
        // Works on the NAND form left by the step before, so the two rewritings are tested in a
        // row and not each on the fresh result.
        ConvertToOrs();
        ExpectEquivalent(q, CurrentTable.Result, CurrentSignals, "ORs form");
        ExpectTextMeansTable(q, GetResultText());
        // A fatal failure inside a helper does not end this loop by itself. Without this the
        // remaining questions would run on and bury the first mismatch.
        if (HasFatalFailure())
            return;
    }
}
