/*
 * Runs the command-line program with a list of arguments and, where given, text for its standard
 * input, then checks the exit code, the output and the error output in the returned Outcome. Code
 * 0 stands for success, 1 for a refused expression or an input file that cannot be read, and 2 for
 * wrong usage. Many expectations are exact to the byte, so a change of wording, spacing or line
 * ends in the program shows up here. Only the PLA test leaves files behind, in the temporary
 * directory.
 */
#include "RunKarnova.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

TEST(CommandLine, SimplifiesOneExpression)
{
    const Outcome r = Karnova({"simplify", "a*!b+a*b"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "A\n");
    EXPECT_EQ(r.err, "");
}

// The rewrites run from left to right, each on the result of the one before. By De Morgan A+B+!C
// becomes !(!A*!B*C); --ors turns that back into a sum, and a second --nand turns it round again.
TEST(CommandLine, AppliesRewritesInTheOrderGiven)
{
    EXPECT_EQ(Karnova({"simplify", "--nand", "A+B+!C"}).out, "!(!A*!B*C)\n");
    EXPECT_EQ(Karnova({"simplify", "--nand", "--ors", "A+B+!C"}).out, "A+B+!C\n");
    EXPECT_EQ(Karnova({"simplify", "--nand", "--ors", "--nand", "A+B+!C"}).out, "!(!A*!B*C)\n");
}

TEST(CommandLine, RefusedExpressionPrintsTheShownTextAndFails)
{
    const Outcome r = Karnova({"simplify", "A+"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    // The position in the message counts from one: in "A+" the plus is character 2.
    EXPECT_EQ(r.err, "Wrong Expression! \n\r\n\r代數式 :  A+ \n\r\n\r第 2 個字元 \"+\" 或前後字元錯誤。\n\r\n\r "
                     "(engine/BoolOperate.cpp, line 720)\n");
}

TEST(CommandLine, ContradictionsAloneAreAlwaysFalse)
{
    const Outcome r = Karnova({"simplify"}, "A*!A\nA*!A+B*!B\nA*!A+B*!B+B\n");
    EXPECT_EQ(r.code, 0);
    // With nothing but contradictions, the first one in the input is named after All_False: A*!A
    // here, B*!B in the reversed order below. A real product such as B makes them drop out.
    EXPECT_EQ(r.out, "All_False, A*!A\nAll_False, A*!A\nB\n");
    EXPECT_EQ(Karnova({"simplify", "--json", "B*!B+A*!A"}).out,
              "{\"question\": \"B*!B+A*!A\", \"result\": \"All_False, B*!B\"}\n");
}

TEST(CommandLine, ReadsOneQuestionPerLine)
{
    const Outcome r = Karnova({"simplify"}, "A*!B+A*B\r\nA+\n\nA+!A");
    EXPECT_EQ(r.code, 1);
    // Each input line gets one output line, even the empty one, so answers stay matched to
    // questions. A refusal does not stop the run; it is cut to its first line, goes to the normal
    // output and makes the final code 1. The CR is removed, and the last line counts without an
    // LF.
    EXPECT_EQ(r.out, "A\nerror: Wrong Expression! \nerror: Empty Expression!\nAll_True, +X+!X\n");

    // A single dash as the expression means standard input, just like leaving the expression out.
    const Outcome dash = Karnova({"simplify", "--nand", "-"}, "A+B\n");
    EXPECT_EQ(dash.code, 0);
    EXPECT_EQ(dash.out, "!(!A*!B)\n");
}

TEST(CommandLine, JsonLines)
{
    // A quote can be part of a name, so a"b*a"b is one variable times itself and must be escaped
    // in both fields.
    const Outcome r = Karnova({"simplify", "--json"}, "a\"b*a\"b\n@\n");
    EXPECT_EQ(r.out, "{\"question\": \"a\\\"b*a\\\"b\", \"result\": \"A\\\"B\"}\n"
                     "{\"question\": \"@\", \"error\": \"變數為 0 個，必須至少一個變數\\n\\r\\n\\r "
                     "(engine/BoolOperate.cpp, line 728)\", \"line\": 728}\n");
}

TEST(CommandLine, JsonLinesKeepBytesThatAreNotUtf8)
{
    // "A\xff" is a name of its own. base64 of the exact bytes: 41 ff 2a 42 2b 41,
    // 61 ff 62 2a 61 ff 62 and 41 ff 42
    const Outcome r = Karnova({"simplify", "--json"}, "A\xff*B+A\na\xff" "b*a\xff" "b\n\xe5\xa4\x96*\xe5\xa4\x96\n");
    EXPECT_EQ(r.out, "{\"question\": \"A\xef\xbf\xbd*B+A\", \"question_base64\": \"Qf8qQitB\", "
                     "\"result\": \"A\xef\xbf\xbd*B+A\", \"result_base64\": \"Qf8qQitB\"}\n"
                     "{\"question\": \"a\xef\xbf\xbd" "b*a\xef\xbf\xbd" "b\", \"question_base64\": \"Yf9iKmH/Yg==\", "
                     "\"result\": \"A\xef\xbf\xbd" "B\", \"result_base64\": \"Qf9C\"}\n"
                     "{\"question\": \"\xe5\xa4\x96*\xe5\xa4\x96\", \"result\": \"\xe5\xa4\x96\"}\n");
}

TEST(CommandLine, ReadsLinesAcrossLargeBlocks)
{
    // Lines that straddle the reading blocks, a CR LF split between two
    // blocks, and a last line without LF.
    std::string input, expected;
    for (int i = 0; i < 5000; ++i) {
        // Names are 1 to 97 characters long and use the letters C to V, so they never clash with
        // the B in each line. For i = 100 the name is "CCCC". The changing lengths make block
        // boundaries fall at different places in a line.
        const std::string name(1 + i % 97, static_cast<char>('C' + i % 20));
        input += name + "*B+" + name + "*!B" + (i % 3 ? "\r\n" : "\n");
        expected += name + "\n";
    }
    input += "C+!C";
    expected += "All_True, +X+!X\n";
    const Outcome r = Karnova({"simplify"}, input);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, expected);
}

TEST(CommandLine, HelpVersionAndUsageErrors)
{
    for (const char *help : {"--help", "-h"}) {
        const Outcome r = Karnova({help});
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find("karnova simplify"), std::string::npos);
    }
    const Outcome sh = Karnova({"simplify", "--help"});
    EXPECT_EQ(sh.code, 0);
    EXPECT_NE(sh.out.find("--nand"), std::string::npos);

    const Outcome v = Karnova({"--version"});
    EXPECT_EQ(v.code, 0);
    // rfind with start 0 can match only at the beginning, so this is a test for a prefix.
    EXPECT_EQ(v.out.rfind("karnova ", 0), 0u);

    for (const std::vector<std::string> &bad :
         {std::vector<std::string>{"--frobnicate"}, {"simplify", "--frobnicate", "A"}, {"simplify", "A", "B"},
          {"unknown"}}) {
        const Outcome r = Karnova(bad);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("Usage:"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

TEST(CommandLine, DoubleDashEndsOptions)
{
    // "-A" starts with a dash like an option; after "--" it is taken as the expression and comes
    // back unchanged.
    const Outcome r = Karnova({"simplify", "--", "-A"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "-A\n");
}

TEST(Minimize, OneExpressionIsMinimalAndVerified)
{
    /* Simplify keeps three products here; two suffice */
    const Outcome r = Karnova({"minimize", "!A*!B+!A*B*C+A*B*C+A*!B*!C"});
    EXPECT_EQ(r.code, 0);
    // The function is true for ABC = 000, 001, 011, 100 and 111. B*C covers 011 and 111, !B*!C
    // covers 000 and 100, and 001 still needs a third product. The figures go to the error output,
    // so the normal output holds the expression alone.
    EXPECT_EQ(r.out, "!A*!B+B*C+!B*!C\n");
    EXPECT_EQ(r.err, "3 terms, 6 literals, proven minimum\n");
    for (const char *mode : {"--exact", "--heuristic"}) {
        const Outcome m = Karnova({"minimize", mode, "a*b+a*!b"});
        EXPECT_EQ(m.out, "A\n") << mode;
    }
}

TEST(Minimize, JsonLinesCarryTheFigures)
{
    const Outcome r = Karnova({"minimize", "--json"}, "a*b+a*!b\nA*\nA+!A\n");
    EXPECT_EQ(r.code, 1);
    std::istringstream lines(r.out);
    std::string first, second, third;
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    // The time differs from run to run, so only the text before the seconds field is compared.
    EXPECT_EQ(first.substr(0, first.find(", \"seconds\"")),
              "{\"question\": \"a*b+a*!b\", \"result\": \"A\", \"terms\": 1, \"literals\": 1, \"proven\": true, "
              "\"lower_bound\": 1, \"verified\": true");
    EXPECT_EQ(second.rfind("{\"question\": \"A*\", \"error\": ", 0), 0u) << second;
    EXPECT_NE(third.find("\"result\": \"All_True, +X+!X\""), std::string::npos) << third;
}

TEST(Minimize, PlaInAndOut)
{
    const std::string dir = ::testing::TempDir();
    const std::string in = dir + "/karnova_in.pla", out = dir + "/karnova_out.pla";
    {
        // The inner block closes the stream, so the rows are on disk before the program reads
        // them. The row "000 -0" leaves x open for that input, and the minimum below makes no use
        // of it.
        std::ofstream f(in);
        f << ".i 3\n.o 2\n.ilb a b c\n.ob x y\n11- 11\n1-1 10\n-11 01\n000 -0\n.e\n";
    }
    const Outcome r = Karnova({"minimize", "--pla", in, "--write-pla", out});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "x = a*b+a*c\ny = a*b+b*c\n");
    std::ifstream written(out);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(".ilb a b c\n.ob x y\n"), std::string::npos) << text;
    // Three product rows serve both outputs, because a*b is stored once and shared.
    EXPECT_NE(text.find(".p 3\n"), std::string::npos) << text;

    const Outcome j = Karnova({"minimize", "--json", "--pla", in});
    EXPECT_NE(j.out.find("\"terms\": 3, \"literals\": 6, \"proven\": true"), std::string::npos) << j.out;
    /* a*b feeds both outputs: four product-output pairs */
    EXPECT_NE(j.out.find(", \"connections\": 4"), std::string::npos) << j.out;

    const Outcome bad = Karnova({"minimize", "--pla", dir + "/missing.pla"});
    // A missing input file is a failure of the run, code 1, and not wrong usage, code 2.
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("missing.pla"), std::string::npos);
}

TEST(Minimize, UsageErrors)
{
    EXPECT_EQ(Karnova({"minimize", "--exact", "--heuristic", "A"}).code, 2);
    EXPECT_EQ(Karnova({"minimize", "--time-limit", "x", "A"}).code, 2);
    EXPECT_EQ(Karnova({"minimize", "--time-limit"}).code, 2);
    // The expression on standard input is valid; --write-pla is refused because no --pla input
    // goes with it.
    EXPECT_EQ(Karnova({"minimize", "--write-pla", "f.pla"}, "A\n").code, 2);
    EXPECT_EQ(Karnova({"minimize", "--bogus"}).code, 2);
    EXPECT_NE(Karnova({"minimize", "--help"}).out.find("--time-limit SECONDS"), std::string::npos);
}

TEST(Simplify, VerifyAddsVerified)
{
    const Outcome r = Karnova({"simplify", "--verify", "--json", "A*B+A*!B"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "{\"question\": \"A*B+A*!B\", \"result\": \"A\", \"verified\": true}\n");
    const Outcome nand = Karnova({"simplify", "--verify", "--nand", "A+B+!C+D*E"});
    EXPECT_EQ(nand.code, 0);
    // Constant results, always false and always true, must pass the verification too.
    EXPECT_EQ(Karnova({"simplify", "--verify"}, "A*!A+B*!B\nA+!A\n").code, 0);
}
