// karnova convert: formats by extension or by --from / --to, standard input
// and output, and files refused without any output written.
#include "RunKarnova.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Drives the command line's convert and minimize commands through Karnova() and compares exit
// status, standard output, standard error and written files with exact text. Each test gets its
// own temporary folder from the fixture, so the files one step writes can feed the next without
// meeting those of another test. The table below is the shared input: it has don't-cares in both
// outputs, so a format that lost an X would fail the comparison. Status 1 marks input or a table
// that is refused, status 2 a wrong command line.
const std::string Csv = "A,B,C,|,F,G\n"
                        "0,0,0,|,1,0\n0,0,1,|,0,X\n0,1,0,|,1,1\n0,1,1,|,0,1\n"
                        "1,0,0,|,X,0\n1,0,1,|,0,0\n1,1,0,|,1,1\n1,1,1,|,1,1\n";

class Convert : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the name it chose over
        // the X's in place.
        char pattern[] = "/tmp/karnova-convert-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        FDir = pattern;
    }
    // The single quotes keep the path one word for the shell.
    void TearDown() override { std::system(("rm -rf '" + FDir + "'").c_str()); }
    std::string Path(const std::string &name) const { return FDir + "/" + name; }
    // Reads in binary so that comparisons hold byte for byte. A file that cannot be opened gives
    // an empty string, which looks the same as an empty file; tests that need absence open the
    // path themselves.
    static std::string Contents(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string FDir;
};

} // namespace

TEST_F(Convert, EveryFormatPassesTheTableThroughUnchanged)
{
    // Including csv checks that its reader and writer agree with each other before it serves as
    // the yardstick for the other formats.
    for (const char *format : {"blif", "pla", "verilog", "csv"}) {
        // Both names are "-", so no extension tells the format and both options are needed.
        const Outcome there = Karnova({"convert", "--from", "csv", "--to", format, "-", "-"}, Csv);
        ASSERT_EQ(there.code, 0) << format << ": " << there.err;
        const Outcome back = Karnova({"convert", "--from", format, "--to", "csv", "-", "-"}, there.out);
        ASSERT_EQ(back.code, 0) << format << ": " << back.err;
        // Equal text means that names, column order, row order and every X survived; the
        // intermediate text is printed to show which direction lost something.
        EXPECT_EQ(back.out, Csv) << format << ":\n" << there.out;
    }
}

// A chain from CSV to BLIF to Verilog and back: each step reads the file the step before wrote, so
// a failed one ends the test at once.
TEST_F(Convert, FormatsFollowTheExtensions)
{
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the command opens it.
    std::ofstream(Path("in.csv")) << Csv;
    ASSERT_EQ(Karnova({"convert", Path("in.csv"), Path("adder.blif")}).code, 0);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // model is named adder like the file, although the input was in.csv.
    EXPECT_EQ(Contents(Path("adder.blif")).rfind(".model adder\n.inputs A B C\n.outputs F G\n", 0), 0u);
    ASSERT_EQ(Karnova({"convert", Path("adder.blif"), Path("adder.v")}).code, 0);
    EXPECT_EQ(Contents(Path("adder.v")).rfind("module adder(A, B, C, F, G);", 0), 0u);
    ASSERT_EQ(Karnova({"convert", Path("adder.v"), Path("out.csv")}).code, 0);
    EXPECT_EQ(Contents(Path("out.csv")), Csv);
}

TEST_F(Convert, AMalformedFileIsRefusedAndNothingIsWritten)
{
    // The third line holds 1, 1 and the bar: three columns, since the bar counts as one, against
    // the header's A, B, bar and F.
    std::ofstream(Path("bad.csv")) << "A,B,|,F\n0,1,|,1\n1,1,|\n";
    const Outcome r = Karnova({"convert", Path("bad.csv"), Path("out.blif")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "karnova convert: " + Path("bad.csv") + ":3: 3 columns where the header has 4\n");
    // No earlier step creates out.blif, so a stream that fails to open shows that the refused
    // conversion left no file.
    EXPECT_FALSE(std::ifstream(Path("out.blif")).good());

    const Outcome missing = Karnova({"convert", Path("none.csv"), Path("out.blif")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("none.csv: cannot be opened"), std::string::npos) << missing.err;

    const Outcome stdinError = Karnova({"convert", "--from", "blif", "--to", "csv", "-", "-"}, ".model m\n.latch a b\n");
    EXPECT_EQ(stdinError.code, 1);
    EXPECT_EQ(stdinError.err, "karnova convert: <stdin>:2: unsupported directive .latch\n");
    EXPECT_EQ(stdinError.out, "");
}

TEST_F(Convert, MinimizeRefusesAPlaAsConvertDoes)
{
    struct Case {
        const char *text, *message;
    } cases[] = {
        {".i 2\n.o 1\n.ilb a a\n11 1\n", ": the name 'a' is given twice"},
        {".i 2\n.o 1\n.ilb a b\n.ob a\n11 1\n", ": the name 'a' is given twice"},
        {".i 2\n.o 1\n.ilb a b*c\n11 1\n", ": the name 'b*c' cannot stand in an expression"},
        {".i 2\n.o 1\n1\x01 1\n", ":3: binary byte 0x01: not a text file"},
        {".i 2\n.o 1\n.phase 1\n", ":3: unknown directive '.phase'"},
    };
    for (const Case &c : cases) {
        // Truncating replaces the case before it, and binary mode writes the 0x01 byte as it
        // stands.
        std::ofstream(Path("in.pla"), std::ios::binary | std::ios::trunc) << c.text;
        const Outcome minimize = Karnova({"minimize", "--pla", Path("in.pla"), "--write-pla", Path("out.pla")});
        const Outcome convert = Karnova({"convert", Path("in.pla"), Path("out.csv")});
        // Both commands must give the same error for the same file, with only the command's name
        // in front differing.
        const std::string error = Path("in.pla") + c.message + "\n";
        EXPECT_EQ(minimize.code, 1) << c.text;
        EXPECT_EQ(convert.code, 1) << c.text;
        EXPECT_EQ(minimize.err, "karnova minimize: " + error);
        EXPECT_EQ(convert.err, "karnova convert: " + error);
        EXPECT_EQ(minimize.out, "");
        // With --json the error is looked for in a field on standard output.
        const Outcome json = Karnova({"minimize", "--json", "--pla", Path("in.pla")});
        EXPECT_EQ(json.code, 1);
        EXPECT_NE(json.out.find("\"error\": \"" + Path("in.pla") + c.message), std::string::npos) << json.out;
    }
    // Nothing deletes these files between cases, so one check after the loop covers all five.
    EXPECT_FALSE(std::ifstream(Path("out.pla")).good());
    EXPECT_FALSE(std::ifstream(Path("out.csv")).good());

    const Outcome missing = Karnova({"minimize", "--pla", Path("none.pla")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "karnova minimize: " + Path("none.pla") + ": cannot be opened\n");
}

TEST_F(Convert, ATableTooLargeIsRefusedBeforeItIsBuilt)
{
    // 20 inputs make 1048576 rows, and 4096 outputs bring that to 4294967296 cells, 64 times the
    // limit. The two lines of input are tiny, so the refusal has to come from the declared sizes;
    // it names <stdout>, the side being written.
    const Outcome r = Karnova({"convert", "--from", "pla", "--to", "csv", "-", "-"}, ".i 20\n.o 4096\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "karnova convert: <stdout>: a truth table of 20 inputs and 4096 outputs: more than 67108864 cells\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(Convert, UsageErrors)
{
    struct Case {
        std::vector<std::string> args;
        const char *message;
    };
    // Each row has one mistake. In the first, out.blif settles the output format, so only --from
    // is missing; in the second, in.csv settles the input and --to is missing.
    const Case cases[] = {
        {{"convert", "-", "out.blif"}, "no format for '-': give --from"},
        {{"convert", "in.csv", "-"}, "no format for '-': give --to"},
        {{"convert", "in.txt", "out.blif"}, "no format for 'in.txt'"},
        {{"convert", "--from", "xls", "-", "out.blif"}, "unknown format 'xls'"},
        {{"convert", "in.csv"}, "IN and OUT are needed"},
        {{"convert", "a.csv", "b.csv", "c.csv"}, "more than two files"},
        {{"convert", "--bogus", "a.csv", "b.csv"}, "unknown option"},
    };
    for (const Case &c : cases) {
        const Outcome r = Karnova(c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    const Outcome help = Karnova({"convert", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("karnova convert [--from FORMAT] [--to FORMAT] IN OUT"), std::string::npos);
}

/* A title before .i and an .ob short of names are read, each with a warning
   on standard error; a point of both the on-set and the don't-cares is a
   don't-care (f is a alone, not a + b*c) */
TEST_F(Convert, MinimizeAndConvertReadAPlaLiberallyWithWarnings)
{
    std::ofstream(Path("in.pla")) << "adder, 3 bits\n.i 3\n.o 2\n.ob f\n1-- 11\n011 1~\n011 -~\n.e\n";
    const std::string warnings = Path("in.pla") + ":1: warning: ignored a line before .i\n" + Path("in.pla") +
                                 ":4: warning: .ob gives 1 name for 2 outputs: output 2 is named Y1\n";
    // Puts the prefix before each line and keeps its newline; text after the last newline would be
    // dropped, so the lines passed must end in one.
    auto said = [](const std::string &prefix, const std::string &lines) {
        std::string text;
        for (std::size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1)
            text += prefix + lines.substr(at, end + 1 - at);
        return text;
    };
    const Outcome minimize = Karnova({"minimize", "--pla", Path("in.pla")});
    EXPECT_EQ(minimize.code, 0) << minimize.err;
    EXPECT_EQ(minimize.out, "f = X0\nY1 = X0\n");
    // Both outputs use the single product X0, so it counts as one term and one literal.
    EXPECT_EQ(minimize.err, said("karnova minimize: ", warnings) + "1 terms, 1 literals, proven minimum\n");

    // Warnings stay out of the JSON on standard output, and standard error holds them alone,
    // without the summary line.
    const Outcome json = Karnova({"minimize", "--json", "--pla", Path("in.pla")});
    EXPECT_EQ(json.code, 0);
    EXPECT_EQ(json.out.find("warning"), std::string::npos) << json.out;
    EXPECT_EQ(json.err, said("karnova minimize: ", warnings));

    const Outcome convert = Karnova({"convert", Path("in.pla"), Path("out.csv")});
    EXPECT_EQ(convert.code, 0);
    EXPECT_EQ(convert.err, said("karnova convert: ", warnings));
    // Row 0,1,1 shows the rule: X for f, and 0 for Y1, which no line of the PLA sets there.
    EXPECT_EQ(Contents(Path("out.csv")), "X0,X1,X2,|,f,Y1\n0,0,0,|,0,0\n0,0,1,|,0,0\n0,1,0,|,0,0\n0,1,1,|,X,0\n"
                                         "1,0,0,|,1,1\n1,0,1,|,1,1\n1,1,0,|,1,1\n1,1,1,|,1,1\n");
}
