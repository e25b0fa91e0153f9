// Hostile questions: texts of several megabytes, NUL bytes, invalid UTF-8,
// bytes above 127, tens of thousands of terms, hundreds of variables, long
// runs of "!" and parentheses. Each one gives a result or a failure report
// (EAssertionFailed), never another exception, and so do CheckExpression
// alone and every NAND and ORs rewrite after it. Where the reading rules fix
// the answer, the answer is checked byte for byte.
#include "engine/BoolOperate.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

using namespace BoolOperate;
using namespace std::string_literals;

namespace {

// Typed size_t, so products such as 4 * MiB and the counts passed to Repeat stay in size_t
// arithmetic.
constexpr size_t MiB = size_t(1) << 20;

// The separator goes between pieces only, never at the end: Repeat("A", 3, "+") gives "A+A+A", and
// zero times gives an empty text. Callers that want a question ending in an operator append it
// themselves.
std::string Repeat(const std::string &piece, size_t times, const std::string &separator = "")
{
    std::string out;
    // Reserves one separator more than is needed, so the megabyte texts are built without
    // reallocating on the way.
    out.reserve((piece.size() + separator.size()) * times);
    for (size_t i = 0; i < times; ++i) {
        if (i > 0)
            out += separator;
        out += piece;
    }
    return out;
}

/// "V1+V2+...+Vn", or with another joint.
std::string Numbered(size_t n, const std::string &joint, size_t first = 1)
{
    // The joint stands only between names, so a joint ending in "!" negates every name but the
    // first. Callers put the first "!" in front themselves: "!" + Numbered(3, "+!") gives
    // "!V1+!V2+!V3". With first = 2 and n = 199 the names run from V2 to V200.
    std::string out;
    for (size_t i = first; i < first + n; ++i) {
        if (i > first)
            out += joint;
        out += "V" + std::to_string(i);
    }
    return out;
}

/// "!(!V1*...*!Vn)": the NAND form of "V1+...+Vn".
std::string NandOfNumbered(size_t n)
{
    // The leading "!(!" negates V1 and the joint "*!" the others, so n = 2 gives "!(!V1*!V2)".
    // Needs n of at least 1.
    return "!(!" + Numbered(n, "*!") + ")";
}

/// The 16 minterms of A to D, each written with its literals five times over,
/// repeated until the question holds \p terms terms.
std::string Minterms(size_t terms)
{
    std::string out;
    // Bit k of i decides the sign of letter k: i = 0 gives !A*!B*!C*!D and i = 5 gives A*!B*C*!D.
    // Only the low four bits count, so the pattern starts again at i = 16, and a sum that is to be
    // true everywhere needs at least 16 terms.
    for (size_t i = 0; i < terms; ++i) {
        std::string minterm;
        for (int k = 0; k < 4; ++k) {
            if (k > 0)
                minterm += "*";
            if (!((i >> k) & 1))
                minterm += "!";
            minterm += static_cast<char>('A' + k);
        }
        if (i > 0)
            out += "+";
        out += Repeat(minterm, 5, "*");
    }
    return out;
}

/// 200 terms over 200 variables, each term every variable in another order
/// and with other signs.
std::string TwoHundredSquare()
{
    std::string out;
    for (size_t t = 0; t < 200; ++t) {
        if (t > 0)
            out += "+";
        // The index (k + t) % 200 passes through V0 to V199 once per term, starting at Vt, so no
        // term repeats or contradicts a variable.
        for (size_t k = 0; k < 200; ++k) {
            if (k > 0)
                out += "*";
            // Since 200 is a multiple of 5, the sign of a given variable depends only on t % 5:
            // term 0 negates V0, V5, V10 and so on, term 1 negates V2, V7, V12. Terms t and t + 5
            // are thus the same product written in another order.
            if ((t * 7 + k * 13) % 5 == 0)
                out += "!";
            out += "V" + std::to_string((k + t) % 200);
        }
    }
    return out;
}

enum class Expect {
    Result, // a result, equal to the given text when one is given
    Report, // an EAssertionFailed
    Either, // a report for a size the engine refuses, else the given result
};

// Question and result are functions, so a megabyte text is built only while its own test runs and
// the list of cases stays small. A nullptr result makes an empty std::function, which tests as
// false.
struct Hostile {
    std::string name;
    std::function<std::string()> question;
    Expect expect;
    std::function<std::string()> result; // empty: any result
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Hostile. It prints the name alone and never builds the question.
void PrintTo(const Hostile &h, std::ostream *os)
{
    *os << h.name;
}

// A refusal fills report and leaves result empty. After any other exception both texts stay empty
// and accepted stays false.
struct Outcome {
    bool accepted = false;
    std::string result;
    std::string report;
};

Outcome Simplify(const std::string &question)
{
    Outcome o;
    try {
        // The result is not returned but kept by the engine, so it is read right after the call,
        // before a rewrite can replace it.
        SimplifyExpression(question);
        o.accepted = true;
        o.result = GetResultText();
    } catch (const EAssertionFailed &e) {
        o.report = e.Report();
    } catch (const std::exception &e) {
        // ADD_FAILURE records the failure and goes on; the fatal macros return without a value and
        // would not compile in a function that returns an Outcome.
        ADD_FAILURE() << "SimplifyExpression threw " << typeid(e).name() << ": " << e.what();
    }
    return o;
}

/// Runs a rewrite; only a failure report may leave it.
void Rewrite(void (*convert)(), const char *name)
{
    try {
        convert();
    } catch (const EAssertionFailed &) {
    } catch (const std::exception &e) {
        ADD_FAILURE() << name << " threw " << typeid(e).name() << ": " << e.what();
    }
}

std::string Head(const std::string &text)
{
    // Keeps a failed comparison of megabyte texts readable. The cut counts bytes, so it may fall
    // inside a multi-byte character.
    return text.size() <= 80 ? text : text.substr(0, 80) + "... (" + std::to_string(text.size()) + " bytes)";
}

} // namespace

class HostileQuestion : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileQuestion, GivesAResultOrAReport)
{
    const Hostile &h = GetParam();
    const std::string question = h.question();

    /* the check alone */
    int32_t pos = 99;
    // 99 is neither of the kinds accepted below, so a failed check that leaves kind unset is
    // noticed.
    int32_t kind = 99;
    bool passes = false;
    try {
        passes = CheckExpression(question, pos, kind);
    } catch (const std::exception &e) {
        ADD_FAILURE() << "CheckExpression threw " << typeid(e).name() << ": " << e.what();
    }
    // Positions are counted in the text without blanks, so the bound needs a stripped copy; the
    // question itself must stay as it was for the simplification.
    std::string blankFree = question;
    RemoveBlanks(blankFree);
    if (passes) {
        EXPECT_EQ(pos, -1);
    } else {
        EXPECT_TRUE(kind == 0 || kind == 1) << kind;
        // The position is 1-based, and 0 is reserved for a question with nothing but blanks. pos
        // >= 1 is tested before the cast, so a negative value cannot turn into a huge size_t.
        EXPECT_TRUE(blankFree.empty() ? pos == 0 : pos >= 1 && static_cast<size_t>(pos) <= blankFree.size()) << pos;
    }

    /* the simplification */
    const Outcome o = Simplify(question);
    switch (h.expect) {
    case Expect::Result:
        // Fatal, so the comparison and the rewrites below are skipped when a required result is
        // missing.
        ASSERT_TRUE(o.accepted) << Head(o.report);
        break;
    case Expect::Report:
        EXPECT_FALSE(o.accepted) << Head(o.result);
        EXPECT_FALSE(o.report.empty());
        // A refused question must not leave the result of an earlier one readable.
        EXPECT_EQ(GetResultText(), "");
        break;
    case Expect::Either:
        break;
    }
    if (o.accepted) {
        // This holds in one direction only: an accepted question must have passed the check, but
        // one that passes may still be refused.
        EXPECT_TRUE(passes) << "accepted although the check failed at " << pos;
        if (h.result) {
            const std::string expected = h.result();
            // EXPECT_TRUE on the comparison instead of EXPECT_EQ, which would print both texts in
            // full.
            EXPECT_TRUE(o.result == expected) << Head(o.result) << " instead of " << Head(expected);
        }
    }

    /* rewrites after it, accepted or not */
    for (int round = 0; round < 2; ++round) {
        // Each rewrite runs twice, so it also meets its own output, and the second round starts
        // from what ConvertToOrs left.
        Rewrite(ConvertToNand, "ConvertToNand");
        Rewrite(ConvertToNand, "ConvertToNand");
        Rewrite(ConvertToOrs, "ConvertToOrs");
        Rewrite(ConvertToOrs, "ConvertToOrs");
    }
    if (!o.accepted) {
        // Rewriting after a refusal must not produce a result out of nothing.
        EXPECT_EQ(GetResultText(), "");
    }
}

namespace {

const std::vector<Hostile> &HostileQuestions()
{
    // Texts with NUL bytes need the s suffix, because a std::string built from a plain literal
    // stops at the first NUL. Two cases enclose the limit on terms: 65535 are accepted and 70000
    // refused.
    static const std::vector<Hostile> cases = {
        /* several megabytes */
        {"FourMegabyteName", [] { return std::string(4 * MiB, 'q'); }, Expect::Result,
         [] { return std::string(4 * MiB, 'Q'); }},
        {"ThreeMegabyteProductOfTwoVariables", [] { return Repeat("a*B", MiB, "*"); }, Expect::Result,
         [] { return std::string("A*B"); }},
        {"ThreeMegabyteSumOfAllMinterms", [] { return Minterms(60000); }, Expect::Result,
         [] { return std::string("All_True, +X+!X"); }},
        {"ThreeMegabyteRefusedAtItsLastCharacter", [] { return Repeat("A*!B", 600000, "+") + "+"; },
         Expect::Report, nullptr},
        {"FourMegabytesOfBlanksAroundAName", [] { return std::string(2 * MiB, ' ') + "a" + std::string(2 * MiB, ' '); },
         Expect::Result, [] { return std::string("A"); }},
        {"FourMegabytesOfBlanksOnly", [] { return std::string(4 * MiB, ' '); }, Expect::Report, nullptr},

        /* NUL bytes are name characters */
        {"NulInsideAName", [] { return "A\0B*C"s; }, Expect::Result, [] { return "A\0B*C"s; }},
        {"NulAlone", [] { return "\0"s; }, Expect::Result, [] { return "\0"s; }},
        {"NulAndItsComplement", [] { return "\0*!\0"s; }, Expect::Result,
         [] { return "All_False, \0*!\0"s; }},
        {"NulMergedAway", [] { return "a*\0+A*!\0"s; }, Expect::Result, [] { return std::string("A"); }},
        {"NulsAfterAnOperator", [] { return "A+\0\0\0+"s; }, Expect::Report, nullptr},
        {"MegabyteOfNuls", [] { return std::string(MiB, '\0'); }, Expect::Result,
         [] { return std::string(MiB, '\0'); }},

        /* invalid UTF-8 and bytes above 127: names, never upper-cased */
        {"LoneContinuationByte", [] { return std::string("\x80"); }, Expect::Result,
         [] { return std::string("\x80"); }},
        {"TruncatedSequencesMerged", [] { return "\xe2\x82*\xa0\xa1+\xe2\x82*!\xa0\xa1"s; }, Expect::Result,
         [] { return "\xe2\x82"s; }},
        {"OverlongAndItsComplement", [] { return "\xc0\xaf+!\xc0\xaf"s; }, Expect::Result,
         [] { return "All_True, +X+!X"s; }},
        {"SurrogatesAndFiveByteForms", [] { return "\xed\xa0\x80*\xf8\x88\x80\x80\x80+\xed\xa0\x80*!\xf8\x88\x80\x80\x80"s; },
         Expect::Result, [] { return "\xed\xa0\x80"s; }},
        {"HighLettersAreNotFolded", [] { return std::string("\xe4*!\xc4+\xe4*\xc4"); }, Expect::Result,
         [] { return std::string("\xe4"); }},
        {"OnlyAsciiLettersAreFolded", [] { return std::string("a\xe9+A\xc9"); }, Expect::Result,
         [] { return std::string("A\xe9+A\xc9"); }},
        {"EveryByteAbove127", [] {
             std::string q;
             // The counter is an int because a char could never reach 256. The text holds 128
             // one-byte names and 127 plus signs.
             for (int c = 128; c < 256; ++c)
                 q += (c > 128 ? "+" : "") + std::string(1, static_cast<char>(c));
             return q;
         },
         Expect::Result, nullptr},
        {"ControlCharactersInNames", [] { return std::string("A\r\n*\tB+A\r\n*!\tB"); }, Expect::Result,
         [] { return std::string("A\r\n"); }},

        /* many terms */
        {"SeventyThousandTerms", [] { return Repeat("A", 70000, "+"); }, Expect::Report, nullptr},
        {"SeventyThousandDistinctTerms", [] { return Numbered(70000, "+"); }, Expect::Report, nullptr},
        {"MostTermsATableHolds", [] { return Repeat("A", 65535, "+"); }, Expect::Result,
         [] { return std::string("A"); }},
        {"TwentyThousandTermsOverTwentyThousandVariables", [] { return Numbered(20000, "+"); }, Expect::Either,
         [] { return Numbered(20000, "+"); }},

        /* many variables */
        {"TwoHundredSingleLiterals", [] { return Numbered(200, "+"); }, Expect::Result,
         [] { return Numbered(200, "+"); }},
        {"TwoHundredVariableProductsMerged", [] { return Numbered(200, "*") + "+!" + Numbered(200, "*"); },
         Expect::Result, [] { return Numbered(199, "*", 2); }},
        {"TwoHundredTermsOverTwoHundredVariables", TwoHundredSquare, Expect::Result, nullptr},
        {"TwoHundredVariableNegatedProduct", [] { return "!(" + Numbered(200, "*") + ")"; }, Expect::Result,
         [] { return "!" + Numbered(200, "+!"); }},

        /* long runs of "!" and parentheses */
        {"MegabyteOfNotsBeforeAName", [] { return std::string(MiB, '!') + "A"; }, Expect::Report, nullptr},
        {"MegabyteOfNotsAlone", [] { return std::string(MiB, '!'); }, Expect::Report, nullptr},
        {"MegabyteOfNotsInsideAProduct", [] { return "A*" + std::string(MiB, '!') + "B"; }, Expect::Report,
         nullptr},
        {"MegabyteOfOpeningParentheses", [] { return std::string(MiB, '(') + "A"; }, Expect::Report, nullptr},
        {"MegabyteOfClosingParentheses", [] { return "A" + std::string(MiB, ')'); }, Expect::Report, nullptr},
        {"NestedNegatedProducts", [] { return Repeat("!(", MiB / 2) + "A" + std::string(MiB / 2, ')'); },
         Expect::Report, nullptr},
        {"EmptyParenthesesRepeated", [] { return Repeat("()", MiB / 2); }, Expect::Report, nullptr},
        {"TwoOpeningParenthesesAtTheStart", [] { return std::string("((a"); }, Expect::Result,
         [] { return std::string("A"); }},
        {"MegabyteNegatedProduct", [] { return "!(" + Repeat("A*b", MiB / 4, "*") + ")"; }, Expect::Result,
         [] { return std::string("!A+!B"); }},
    };
    return cases;
}

} // namespace

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Engine, HostileQuestion, ::testing::ValuesIn(HostileQuestions()),
                         [](const ::testing::TestParamInfo<Hostile> &info) { return info.param.name; });

TEST(HostileReports, NameTheLastCharacterOfAHugeRefusedQuestion)
{
    const std::string question = Repeat("A*!B", 600000, "+") + "+";
    try {
        SimplifyExpression(question);
        FAIL() << "accepted";
    } catch (const EAssertionFailed &e) {
        // The question has no blanks, so its size is also the position of the last "+": 600000 * 4
        // letters and signs, 599999 joints and the final "+" make 3000000.
        EXPECT_EQ(e.Line(), SyntaxReportLine);
        EXPECT_NE(e.Report().find("第 " + std::to_string(question.size()) + " 個字元 \"+\""), std::string::npos);
    }
}

TEST(HostileReports, TooManyTermsAreRefusedBeforeAnyMinimising)
{
    try {
        SimplifyExpression(Numbered(70000, "+"));
        FAIL() << "accepted";
    } catch (const EAssertionFailed &e) {
        // The report has to state the number of terms.
        EXPECT_NE(e.Report().find("70000"), std::string::npos) << Head(e.Report());
    }
    EXPECT_EQ(GetResultText(), "");
}

TEST(HostileRewrites, TwoHundredSingleLiteralsGoToNandAndBack)
{
    SimplifyExpression(Numbered(200, "+"));
    ConvertToNand();
    // By De Morgan V1+V2 equals !(!V1*!V2). The second call finds the NAND form already there and
    // must leave it unchanged; the same is asked of ConvertToOrs below.
    EXPECT_EQ(GetResultText(), NandOfNumbered(200));
    ConvertToNand();
    EXPECT_EQ(GetResultText(), NandOfNumbered(200));
    ConvertToOrs();
    EXPECT_EQ(GetResultText(), Numbered(200, "+"));
    ConvertToOrs();
    EXPECT_EQ(GetResultText(), Numbered(200, "+"));
}

TEST(HostileRewrites, NulAndHighBytesSurviveTheRewrites)
{
    SimplifyExpression("\0+\xff+!\x80"s);
    ConvertToNand();
    // Each literal changes its sign inside the negated product, so the negated \x80 comes out
    // plain. Both sides are std::string, so the comparison runs past the NUL.
    EXPECT_EQ(GetResultText(), "!(!\0*!\xff*\x80)"s);
    ConvertToOrs();
    EXPECT_EQ(GetResultText(), "\0+\xff+!\x80"s);
}
