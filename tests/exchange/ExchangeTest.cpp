// Exchange files: every format written and read back holds the same
// function; malformed files are refused with their name and line.
#include "tests/truthtable/FunctionSupport.h"

#include "exchange/Exchange.h"
#include "exchange/Pla.h"
#include "truthtable/TruthTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using Exchange::Format;
using TruthTable::FunctionTable;

namespace {

// The cube tests list three formats of their own instead of using this array, since a CSV holds
// rows of a truth table and cannot take their 40 inputs.
const Format AllFormats[] = {Format::Csv, Format::Blif, Format::Verilog, Format::Pla};

/// The function's cubes as (inputs, output) pairs of its on- and don't-care sets.
std::set<std::pair<std::string, std::size_t>> Pairs(const std::vector<Minimal::Cube> &cubes)
{
    // A set drops the order of the cubes, their repeats and the way outputs share them: {"1-",
    // "11"} gives ("1-", 0) and ("1-", 1), just as the two cubes {"1-", "10"} and {"1-", "01"} do.
    // The input planes are compared as text, so the same function cut into other cubes counts as
    // different.
    std::set<std::pair<std::string, std::size_t>> pairs;
    for (const Minimal::Cube &c : cubes) {
        for (std::size_t k = 0; k < c.outputs.size(); ++k) {
            if (c.outputs[k] == '1')
                pairs.insert({c.inputs, k});
        }
    }
    return pairs;
}

// Copies the table cell by cell under new names. The loops run over the old table's rows and
// outputs, so the caller must pass as many input and output names as that table has.
FunctionTable Renamed(const FunctionTable &table, const std::vector<std::string> &inputs, const std::vector<std::string> &outputs)
{
    FunctionTable named(inputs, outputs);
    for (std::size_t r = 0; r < table.Rows(); ++r) {
        for (std::size_t k = 0; k < table.Outputs(); ++k)
            named.Set(r, k, table.Get(r, k));
    }
    return named;
}

} // namespace

TEST(Exchange, EveryFormatRoundTripsRandomFunctionsWithDontCares)
{
    // A fixed seed gives the same tables on every run, so a failure can be repeated. A new draw
    // added earlier in the loops changes all later tables.
    std::mt19937 random(5);
    for (Format format : AllFormats) {
        // With 0 inputs the function is a constant with a single row, the smallest case each
        // writer and reader must handle.
        for (std::size_t n : {0u, 1u, 2u, 5u, 8u}) {
            for (std::size_t outputs : {1u, 3u}) {
                const FunctionTable table = TestSupport::RandomTable(random, n, outputs, n % 2 ? 0.2 : 0.0, 0.4);
                const std::string text = Exchange::Write(format, table.ToFunction(), "m");
                const Minimal::Function read = Exchange::Read(format, text, "round.trip").function;
                // Truth tables are compared, not cubes, so a format is free to cut the function
                // into other products as long as each cell keeps its value.
                EXPECT_EQ(FunctionTable::FromFunction(read), table)
                    << Exchange::FormatName(format) << ", " << n << " inputs:\n" << text;
            }
        }
    }
}

TEST(Exchange, NamesThatAreNoIdentifiersSurviveEveryFormat)
{
    std::mt19937 random(9);
    // Each format has its own trouble with such names: to Verilog a[0] is a bit select, input a
    // keyword and f.x a path through a hierarchy. The writers have to quote or encode them so that
    // the readers get them back.
    const FunctionTable table = Renamed(TestSupport::RandomTable(random, 3, 2), {"a[0]", "input", "In$1"}, {"f.x", "Q"});
    for (Format format : AllFormats) {
        const std::string text = Exchange::Write(format, table.ToFunction(), "m");
        EXPECT_EQ(FunctionTable::FromFunction(Exchange::Read(format, text, "names").function), table)
            << Exchange::FormatName(format) << ":\n" << text;
    }
}

// With 40 inputs a table would need 2^40 rows, so this test stays with cubes from end to end and
// compares them through Pairs.
TEST(Exchange, CubeFormatsCarryFunctionsBeyondATruthTable)
{
    std::mt19937 random(2);
    Minimal::Function f;
    for (int i = 0; i < 40; ++i)
        f.inputNames.push_back("I" + std::to_string(i));
    f.outputNames = {"F", "G"};
    for (int c = 0; c < 30; ++c) {
        std::string cube;
        // The index picks one of six characters, four of them dashes, so about a third of the 40
        // inputs are fixed in a cube.
        for (int i = 0; i < 40; ++i)
            cube += "01----"[random() % 6];
        // In turn the cube belongs to both outputs, to F alone and to G alone. The shared cubes
        // matter because a BLIF .names block describes one output, so a cube of both may come back
        // as two.
        f.onSet.push_back({cube, c % 3 == 0 ? "11" : c % 3 == 1 ? "10" : "01"});
    }
    for (Format format : {Format::Blif, Format::Verilog, Format::Pla}) {
        const Minimal::Function read = Exchange::Read(format, Exchange::Write(format, f), "wide").function;
        EXPECT_EQ(read.inputNames, f.inputNames);
        // Besides the function this asks that each input plane comes back unchanged; a reader or
        // writer that merged or split products would fail here.
        EXPECT_EQ(Pairs(read.onSet), Pairs(f.onSet)) << Exchange::FormatName(format);
        EXPECT_TRUE(read.dcSet.empty());
    }
    // The write must throw, and the error must carry the path given as the last argument.
    // Returning normally is the failure, hence ADD_FAILURE after the call.
    try {
        Exchange::Write(Format::Csv, f, "m", "wide.csv");
        ADD_FAILURE() << "a CSV of 40 inputs was written";
    } catch (const Exchange::Error &e) {
        EXPECT_EQ(e.File(), "wide.csv");
    }
}

/* A function whose don't-care cubes hold on-set points (points the function
   keeps in its on-set) reads back the same from every cube format, in which
   such a point would be a don't-care (PLA, BLIF) or an on-set point (Verilog):
   the writers leave the on-set out of the don't-cares. Beyond a truth table
   and within one. */
TEST(Exchange, DontCaresOverTheOnSetKeepTheirMeaningThroughEveryFormat)
{
    std::mt19937 random(3);
    // 40 inputs rule out any way through a truth table, while 5 inputs would allow one; both sizes
    // must give the same meaning.
    for (int n : {40, 5}) {
        Minimal::Function f;
        for (int i = 0; i < n; ++i)
            f.inputNames.push_back("I" + std::to_string(i));
        f.outputNames = {"F", "G"};
        for (int c = 0; c < 20; ++c) {
            std::string cube;
            // The condition groups as (n > 20 || c % 2) ? 6 : 2. With 5 inputs an even c draws
            // only 0 and 1 and makes a single point for the on-set, and an odd c draws dashes too
            // and makes a wider don't-care. With 40 inputs both kinds have dashes.
            for (int i = 0; i < n; ++i)
                cube += "01----"[random() % (n > 20 || c % 2 ? 6 : 2)]; // small: on-set points, larger don't-cares
            (c % 2 ? f.dcSet : f.onSet).push_back({cube, c % 3 == 0 ? "11" : c % 3 == 1 ? "10" : "01"});
        }
        // Moves the don't-cares into the on-set and leaves the other sets empty, so that
        // VerifyCover can compare the union of both sets as a plain on-set.
        auto onAndDc = [](const Minimal::Function &g) {
            Minimal::Function both{g.inputNames, g.outputNames, g.onSet, {}, {}, false};
            both.onSet.insert(both.onSet.end(), g.dcSet.begin(), g.dcSet.end());
            return both;
        };
        const Minimal::Function on{f.inputNames, f.outputNames, f.onSet, {}, {}, false}, all = onAndDc(f);
        // Guards the premise: if the don't-cares added no point to the on-set, the two checks
        // below would ask the same thing and a lost don't-care would go unnoticed.
        ASSERT_FALSE(Minimal::VerifyCover(all, f.onSet).equal) << n; // the don't-cares hold more than the on-set
        for (Format format : {Format::Blif, Format::Verilog, Format::Pla}) {
            const std::string text = Exchange::Write(format, f);
            const Minimal::Function read = Exchange::Read(format, text, "overlap").function;
            // This check fixes the on-set by itself and the next one the on-set together with the
            // don't-cares. Both are needed: a reader that turned a don't-care into an on-set point
            // would pass the second alone, and one that dropped the don't-cares would pass the
            // first.
            EXPECT_TRUE(Minimal::VerifyCover(on, read.onSet).equal) << Exchange::FormatName(format) << "\n" << text;
            EXPECT_TRUE(Minimal::VerifyCover(all, onAndDc(read).onSet).equal) << Exchange::FormatName(format);
        }
    }
}

TEST(Exchange, ReadsWhatOtherToolsWrite)
{
    struct Case {
        Format format;
        const char *text;
        const char *column; // F over rows 00 01 10 11 of A B
    };
    // The columns follow from the texts. In the first BLIF case the .names lists B before A, so
    // the row 01 means B=0, A=1, which is row 10 and gives 0010. A BLIF row ending in 0 lists the
    // off-set, so 11 0 leaves 1110. In the .exdc case F is constant 1, but A=0 is free, so rows 00
    // and 01 become X: XX11. Rows a CSV leaves out read as 0.
    const Case cases[] = {
        {Format::Csv, "# comment\nA, B, F\n1,1,1\n0,1,X\n", "0X01"},
        {Format::Csv, "A,B,|,F\r\n0,0,|,1\r\n\r\n", "1000"},
        {Format::Blif, ".model m # comment\n.inputs A \\\n B\n.outputs F\n.names B A F\n01 1\n.end\n", "0010"},
        {Format::Blif, ".model m\n.inputs A B\n.outputs F\n.names A B F\n11 0\n", "1110"},
        {Format::Blif, ".model m\n.inputs A B\n.outputs F\n.names F\n1\n.exdc\n.names A F\n0 1\n.end\n", "XX11"},
        {Format::Verilog, "module m(A, B, F);\n input A, B;\n output F;\n assign F = ~(A & B);\nendmodule\n", "1110"},
        {Format::Verilog, "// c\nmodule m(A,B,F); input wire A; input B; output F;\n/* x\n y */ assign F = (A | B) & !A;\nendmodule",
         "0100"},
        {Format::Verilog, "module m(A,B,F); input A,B; output F; assign F = A ? 1'b1 : B ? 1'bx : 1'b0; endmodule",
         "0X11"},
        {Format::Verilog, "module m(A,B,F); input A,B; output F; assign F = 1'b1; endmodule", "1111"},
    };
    for (const Case &c : cases) {
        const FunctionTable table = FunctionTable::FromFunction(Exchange::Read(c.format, c.text, "other").function);
        // An assertion, since the loop below reads four rows and a table of fewer inputs would not
        // have them.
        ASSERT_EQ(table.Inputs(), 2u) << c.text;
        std::string column;
        // The first input is the high bit of the row number, so row 2 is A=1, B=0, in the order of
        // the expected column.
        for (std::size_t r = 0; r < 4; ++r)
            column += TruthTable::ValueChar(table.Get(r, 0));
        EXPECT_EQ(column, c.column) << c.text;
    }
}

TEST(Exchange, MalformedFilesAreRefusedWithTheirLine)
{
    struct Case {
        Format format;
        std::string text;
        // 0 stands for an error of the file as a whole, such as an output without a .names, for
        // which no single line can be named.
        std::size_t line;
        const char *message; // a part of the message
    };
    const std::string blifHead = ".model m\n.inputs a b\n.outputs f\n";
    const std::string verilogHead = "module m(a, b, f);\ninput a, b;\noutput f;\n";
    const Case cases[] = {
        {Format::Csv, "A,B,|,F\n0,1,|,1\n1,1,|\n", 3, "3 columns where the header has 4"},
        {Format::Csv, "A,B,|,F\n0,2,|,1\n", 2, "not 0 or 1"},
        {Format::Csv, "A,B,|,F\n0,1,|,Y\n", 2, "not 0, 1 or X"},
        {Format::Csv, "A,B,|,F\n0,1,|,1\n0,1,|,0\n", 3, "given twice"},
        {Format::Csv, "A,A,|,F\n", 1, "given twice"},
        {Format::Csv, "A,B*C,|,F\n", 1, "cannot stand in an expression"},
        {Format::Csv, "A,B,|\n", 1, "no output column"},
        {Format::Csv, "A,B,|,F\n0,1,|,1\n1,1\x01,|,1\n", 3, "binary byte 0x01"},
        {Format::Csv, std::string("A,B,|,F\n\0", 9), 2, "binary byte 0x00"},
        {Format::Blif, blifHead + ".names a c f\n11 1\n", 4, "unknown input name 'c'"},
        {Format::Blif, blifHead + ".names a b g\n11 1\n", 4, "'g' is not an output"},
        {Format::Blif, blifHead + ".names a b f\n1 1\n", 5, "1 input columns where the .names has 2"},
        {Format::Blif, blifHead + ".names a b f\n11\n", 5, "an input plane and one value"},
        {Format::Blif, blifHead + ".names a b f\n11 1\n00 0\n", 6, "on-set and the off-set"},
        {Format::Blif, blifHead + ".latch a f\n", 4, "unsupported directive .latch"},
        {Format::Blif, blifHead + ".names a b f\n11 1\n.names a b f\n", 6, "a second .names"},
        {Format::Blif, blifHead + ".end\n", 0, "'f' has no .names"},
        {Format::Blif, blifHead + "11 1\n", 4, "outside a .names"},
        {Format::Verilog, verilogHead + "assign f = a & c;\nendmodule\n", 4, "unknown name 'c'"},
        {Format::Verilog, verilogHead + "assign g = a;\nendmodule\n", 4, "'g' is not an output"},
        {Format::Verilog, verilogHead + "assign f = a & ;\nendmodule\n", 4, "expected a name"},
        {Format::Verilog, verilogHead + "assign f = a;\n", 5, "expected endmodule"},
        {Format::Verilog, verilogHead + "endmodule\n", 0, "never assigned"},
        {Format::Verilog, verilogHead + "assign f = a ^ b;\nendmodule\n", 4, "'^'"},
        {Format::Verilog, verilogHead + "assign f = 4'b1010;\nendmodule\n", 4, "only 1'b0, 1'b1"},
        {Format::Pla, ".i 2\n.o 1\n11 1\n1\x7f 1\n", 4, "binary byte 0x7f"},
    };
    for (const Case &c : cases) {
        try {
            Exchange::Read(c.format, c.text, "bad.file");
            ADD_FAILURE() << "read: " << c.text;
        } catch (const Exchange::Error &e) {
            EXPECT_EQ(e.File(), "bad.file");
            EXPECT_EQ(e.Line(), c.line) << e.what();
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
            // what() must begin with file and line, or with the file alone when the line is 0:
            // "bad.file:3: " against "bad.file: ". Calling rfind with position 0 tests for that
            // beginning without searching the rest.
            const std::string where = c.line ? "bad.file:" + std::to_string(c.line) + ": " : "bad.file: ";
            EXPECT_EQ(std::string(e.what()).rfind(where, 0), 0u) << e.what();
        }
    }
}

TEST(Pla, GoodFiles)
{
    struct Case {
        const char *text;
        // on, dc and off count cubes, not points, after the don't-cares are taken out of the
        // on-set. A row can count twice: 1-0 1- in the second case adds one cube to the on-set for
        // x and one to the don't-cares for y.
        std::size_t inputs, outputs, on, dc, off;
        // True for the types with an off-set, fr and fdr, even though the rows with a 0 are few;
        // in the other types a 0 in an output column says nothing.
        bool offGiven;
        std::vector<std::string> names;    // inputs then outputs; none: not checked
        // Warnings count places from 1 while the default names count from 0, so input 3 is named
        // X2 and output 2 is named Y1.
        std::vector<std::string> warnings; // the whole texts
    } cases[] = {
        {".i 2\n.o 1\n11 1\n.e\n", 2, 1, 1, 0, 0, false, {}, {}},
        {"# comment\n.i 3\n.o 2\n.ilb a b c\n.ob x y\n.p 2\n1-0 1-\n-11|~1\n.end\n", 3, 2, 2, 1, 0, false, {}, {}},
        {".i 2\n.o 1\n.type fr\n11 1\n00 0\n", 2, 1, 1, 0, 1, true, {}, {}},
        {".i 2\n.o 2\n.type fdr\n1- 1-\n00 0~\n", 2, 2, 1, 1, 1, true, {}, {}},
        {".i 2\n.o 1\n.type f\n11 -\n10 1\n", 2, 1, 1, 0, 0, false, {}, {}},
        {".i 2\r\n.o 1\r\n1 1 1\r\n", 2, 1, 1, 0, 0, false, {}, {}},
        {".i 3\n.o 2\n1-\n0 1\n0\n2-1 01\n", 3, 2, 2, 0, 0, false, {}, {}}, // a row over lines; '2' is '-'
        /* a point of both the on-set and the don't-cares is a don't-care:
           the on-set comes without it, output by output */
        {".i 2\n.o 1\n11 1\n1- -\n", 2, 1, 0, 1, 0, false, {}, {}},
        {".i 2\n.o 2\n1- 11\n11 -~\n", 2, 2, 2, 1, 0, false, {}, {}}, // 10 for both, 11 for the second
        {".i 2\n.o 1\n.type fdr\n-1 1\n1- -\n00 0\n", 2, 1, 1, 1, 1, true, {}, {}},
        {".i 2\n.o 1\n.type f\n11 1\n11 -\n", 2, 1, 1, 0, 0, false, {}, {}}, // '-' says nothing in type f
        {".i 2\n.o 2\n.type fr\n11 1~\n11 ~0\n", 2, 2, 1, 0, 1, true, {}, {}}, // on and off of other outputs
        /* read as the format's tools read them, with a warning */
        {"adder, 2 bits\n\n.i 2\n.o 1\n11 1\n", 2, 1, 1, 0, 0, false, {},
         {"good.pla:1: warning: ignored a line before .i"}},
        {".i 2\n.o 3\n.ob s\n11 111\n", 2, 3, 1, 0, 0, false, {"X0", "X1", "s", "Y1", "Y2"},
         {"good.pla:3: warning: .ob gives 1 name for 3 outputs: outputs 2 to 3 are named Y1 to Y2"}},
        {".i 3\n.o 1\n.ilb a b\n.ob\n111 1\n", 3, 1, 1, 0, 0, false, {"a", "b", "X2", "Y0"},
         {"good.pla:3: warning: .ilb gives 2 names for 3 inputs: input 3 is named X2",
          "good.pla:4: warning: .ob gives 0 names for 1 outputs: output 1 is named Y0"}},
    };
    for (const Case &c : cases) {
        const Exchange::Reading read = Exchange::Read(Format::Pla, c.text, "good.pla");
        const Minimal::Function &f = read.function;
        EXPECT_EQ(f.inputNames.size(), c.inputs) << c.text;
        EXPECT_EQ(f.outputNames.size(), c.outputs) << c.text;
        EXPECT_EQ(f.onSet.size(), c.on) << c.text;
        EXPECT_EQ(f.dcSet.size(), c.dc) << c.text;
        EXPECT_EQ(f.offSet.size(), c.off) << c.text;
        EXPECT_EQ(f.offSetGiven, c.offGiven) << c.text;
        if (!c.names.empty()) {
            std::vector<std::string> names = f.inputNames;
            names.insert(names.end(), f.outputNames.begin(), f.outputNames.end());
            EXPECT_EQ(names, c.names) << c.text;
        }
        // The whole list is compared, so the cases without expected warnings also check that the
        // reader gives none.
        EXPECT_EQ(read.warnings, c.warnings) << c.text;
    }
    /* names, and a round trip through the writer */
    const Minimal::Function f = Exchange::Read(Format::Pla, ".i 3\n.o 2\n.ilb a b c\n.ob x y\n1-0 10\n-11 11\n0-- -1\n", "n.pla").function;
    EXPECT_EQ(f.inputNames, (std::vector<std::string>{"a", "b", "c"}));
    // The cover may use the don't-cares, so the file written from it can have another on-set than
    // f. That is why the cubes read back are checked with VerifyCover against f and not compared
    // with f.onSet.
    const Minimal::Result r = Minimal::Minimize(f);
    const Minimal::Function back = Exchange::Read(Format::Pla, Exchange::PlaText(f, r.cover), "back.pla").function;
    EXPECT_EQ(back.inputNames, f.inputNames);
    EXPECT_EQ(back.outputNames, f.outputNames);
    Minimal::Function check = f;
    EXPECT_TRUE(Minimal::VerifyCover(check, back.onSet).equal);
}

TEST(Pla, BadFilesNameFileAndLine)
{
    struct Case {
        const char *text, *where;
    } cases[] = {
        {".i 2\n.o 1\n.phase 1\n", "bad.pla:3:"},
        {".i 2\n.o 1\n111 1\n", "bad.pla:3:"},
        {".i 2\n.o 1\n1x 1\n", "bad.pla:3:"},
        {".i 2\n.o 1\n11 x\n", "bad.pla:3:"},
        {".i 100000\n.o 1\n", "bad.pla:1:"},
        {".i -1\n", "bad.pla:1:"},
        {".o 1\n11 1\n", "bad.pla:2:"},
        {".i 2\n.o 1\n.type fx\n", "bad.pla:3:"},
        {".i 2\n.o 1\n.ilb a b c\n", "bad.pla:3: .ilb gives 3 names for 2 inputs"},
        {".i 2\n", "bad.pla:"},
        {".i 2\n.o 1\n11\n.e\n", "bad.pla:3:"},
        {".i 2\n.o 1\n1\n1 1 1\n", "bad.pla:3:"},
        /* no point in both the on-set and the off-set, nor (fdr) in both
           the don't-cares and the off-set: the first row named, then the other */
        {".i 2\n.o 1\n.type fr\n11 1\n1- 0\n",
         "bad.pla:4: the row's on-set and the off-set of line 5 share a point of output Y0: no point may be in both "
         "(.type fr)"},
        {".i 2\n.o 2\n.type fdr\n.ob f g\n0- 0-\n01 11\n",
         "bad.pla:6: the row's on-set and the off-set of line 5 share a point of output f"},
        {".i 2\n.o 1\n.type fdr\n1- -\n11 0\n", "bad.pla:4: the row's don't-care set and the off-set of line 5"},
        /* what is no title: a row before .i, names for places not declared */
        {"11 1\n.i 2\n.o 1\n", "bad.pla:1: a row before .i and .o"},
        {".i 2\ntitle\n.o 1\n", "bad.pla:2:"},
        {".i 2\n.o 1\n.ob f g\n", "bad.pla:3: .ob gives 2 names for 1 outputs"},
        {".i 2\n.o 2\n.ob Y1\n11 11\n", "bad.pla: the name 'Y1' is given twice"},
    };
    for (const Case &c : cases) {
        try {
            Exchange::Read(Format::Pla, c.text, "bad.pla");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Exchange::Error &e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
        }
    }
    // A file that cannot be opened gives the same exception type as a malformed one, so callers
    // need one handler for both.
    EXPECT_THROW(Exchange::ReadFile("/nonexistent/missing.pla", Format::Pla), Exchange::Error);
}

/* A point of both the on-set and the don't-cares is a don't-care (fd, fdr);
   of both the on-set and the off-set, or (fdr) the don't-cares and the
   off-set, an error: random files of every type against those rules, point
   by point. */
TEST(Pla, OverlappingSetsMeanWhatTheFormatSaysAgainstBruteForce)
{
    std::mt19937 random(22);
    const char *types[] = {"f", "fd", "fr", "fdr"};
    // Counts the files refused, so that the test cannot pass without having met a conflict.
    std::size_t refused = 0;
    for (int round = 0; round < 400; ++round) {
        // At most 4 inputs, 3 outputs and 6 rows keep the point by point check cheap and make
        // overlaps frequent; 0 rows gives a file with a header and no cubes.
        const std::size_t n = 1 + random() % 4, m = 1 + random() % 3, rows = random() % 7;
        const std::string type = types[random() % 4];
        // The type decides which output characters mean something: - only in fd and fdr, 0 only in
        // fr and fdr. A 1 counts in all four, and ~ in none.
        const bool dcRows = type == "fd" || type == "fdr", offRows = type == "fr" || type == "fdr";
        std::string text = ".i " + std::to_string(n) + "\n.o " + std::to_string(m) + "\n.type " + type + "\n";
        std::vector<std::string> inputs, outputs;
        for (std::size_t r = 0; r < rows; ++r) {
            std::string in, out;
            for (std::size_t k = 0; k < n; ++k)
                in += "01-"[random() % 3];
            for (std::size_t k = 0; k < m; ++k)
                out += "01-~"[random() % 4];
            inputs.push_back(in);
            outputs.push_back(out);
            text += in + " " + out + "\n";
        }
        /* each cell by the rules, or a conflict */
        bool conflict = false;
        // Holds the expected cells point by point with the outputs innermost, so output k of point
        // p is at p * m + k.
        std::vector<TruthTable::Value> want;
        for (std::size_t p = 0; p < (std::size_t(1) << n); ++p) {
            for (std::size_t k = 0; k < m; ++k) {
                bool on = false, dc = false, off = false;
                for (std::size_t r = 0; r < rows; ++r) {
                    bool covers = true;
                    for (std::size_t i = 0; i < n; ++i) {
                        // The first input is the highest bit of the point: with n = 2, point 2 is
                        // read as 1 and then 0. The table's rows must be numbered the same way for
                        // the comparison below.
                        const char bit = (p >> (n - 1 - i)) & 1 ? '1' : '0';
                        covers = covers && (inputs[r][i] == '-' || inputs[r][i] == bit);
                    }
                    on = on || (covers && outputs[r][k] == '1');
                    dc = dc || (covers && dcRows && outputs[r][k] == '-');
                    off = off || (covers && offRows && outputs[r][k] == '0');
                }
                // On-set and don't-care together are no conflict. In f and fd off stays false, so
                // no file of these types can be refused for an overlap.
                conflict = conflict || (off && (on || dc));
                // The order of the tests is the rule: dc comes before on, so a point of both is a
                // don't-care. A point that no row covers is 0 in f and fd, but a don't-care in fr
                // and fdr, where the off-set is listed.
                want.push_back(dc ? TruthTable::Value::DontCare
                               : on ? TruthTable::Value::One
                               : off || !offRows ? TruthTable::Value::Zero
                                                 : TruthTable::Value::DontCare);
            }
        }
        // Both ways out are checked against the flag: a file that reads must have no conflict, and
        // a file that is refused must have one, with the message for overlaps and not some other
        // error.
        try {
            const FunctionTable table = FunctionTable::FromFunction(Exchange::Read(Format::Pla, text, "r.pla").function);
            EXPECT_FALSE(conflict) << text;
            for (std::size_t p = 0; p < table.Rows(); ++p)
                for (std::size_t k = 0; k < m; ++k)
                    EXPECT_EQ(table.Get(p, k), want[p * m + k]) << text << "point " << p << ", output " << k;
        } catch (const Exchange::Error &e) {
            EXPECT_TRUE(conflict) << e.what() << "\n" << text;
            EXPECT_NE(e.Message().find("no point may be in both"), std::string::npos) << e.what();
            ++refused;
        }
    }
    EXPECT_GT(refused, 0u); // the conflicts were met
}

/* A file whose minimum falls when the point of both sets is a don't-care:
   a + b*c with 011 on, a alone with 011 free */
TEST(Pla, ADontCareOverTheOnSetLowersTheMinimum)
{
    // The reader takes 011 out of the on-set, which leaves 1-- alone, and the minimum is the
    // single product a.
    const Minimal::Function f = Exchange::Read(Format::Pla, ".i 3\n.o 1\n.ilb a b c\n1-- 1\n011 1\n011 -\n", "m.pla").function;
    const Minimal::Result r = Minimal::Minimize(f);
    EXPECT_TRUE(r.proven);
    EXPECT_EQ(Minimal::FormatCover(f, r.cover), "a");
    // The counterpart: the on-set is put back as the rows give it while 011 also stays a
    // don't-care. The minimizer then still has to cover 011, which a does not, so a second product
    // such as b*c is needed.
    Minimal::Function onSetWins = f;
    onSetWins.onSet = {{"1--", "1"}, {"011", "1"}};
    EXPECT_EQ(Minimal::Minimize(onSetWins).terms, 2u);
}

TEST(Exchange, AMillionRowsAreRefused)
{
    // every combination of three inputs, over and over: refused at the first repeat
    std::string csv = "A,B,C,|,F\n";
    for (int i = 0; i < 1000000; ++i)
        csv += std::string(i % 8 < 4 ? "0," : "1,") + (i % 4 < 2 ? "0," : "1,") + (i % 2 ? "1" : "0") + ",|,1\n";
    try {
        Exchange::Read(Format::Csv, csv, "big.csv");
        ADD_FAILURE();
    } catch (const Exchange::Error &e) {
        EXPECT_EQ(e.Line(), 10u) << e.what();
    }
    // more rows than any file may hold
    std::string blif = ".model m\n.inputs a b\n.outputs f\n.names a b f\n";
    // Writes MaxRows + 1 rows, one more than allowed. Four lines stand before them, so the row
    // over the limit is on line MaxRows + 5.
    for (std::size_t i = 0; i <= Exchange::MaxRows; ++i)
        blif += "11 1\n";
    try {
        Exchange::Read(Format::Blif, blif, "big.blif");
        ADD_FAILURE();
    } catch (const Exchange::Error &e) {
        EXPECT_EQ(e.Line(), Exchange::MaxRows + 5) << e.what();
        EXPECT_NE(e.Message().find("more than"), std::string::npos);
    }
}

TEST(Exchange, KeywordsAsNamesSurviveVerilog)
{
    std::mt19937 random(12);
    const FunctionTable table = Renamed(TestSupport::RandomTable(random, 4, 3, 0.2, 0.4), {"wire", "module", "endmodule", "x"},
                                {"assign", "output", "input"});
    const std::string text = Exchange::Write(Format::Verilog, table.ToFunction(), "wire");
    // An escaped Verilog identifier runs from the backslash to the next white space, so the space
    // before the semicolon is needed; without it the semicolon would belong to the name.
    EXPECT_NE(text.find("input \\wire ;"), std::string::npos) << text;
    EXPECT_EQ(FunctionTable::FromFunction(Exchange::Read(Format::Verilog, text, "keywords.v").function), table) << text;
    // a keyword written plain is no name
    EXPECT_THROW(Exchange::Read(Format::Verilog, "module m(wire, f);\ninput wire;\noutput f;\nassign f = 1;\nendmodule\n",
                                "plain.v"),
                 Exchange::Error);
}

TEST(Exchange, HostileFilesAreRefusedBeforeTheyExhaustStackOrMemory)
{
    const std::string head = "module m(a, f);\ninput a;\noutput f;\n";
    const std::string deep = head + "assign f = " + std::string(100000, '(') + "a" + std::string(100000, ')') + ";\nendmodule\n";
    /* eight outputs, each (x0 | x1) & (x2 | x3) & ... & (x38 | x39): 2^20 products each */
    std::string sum;
    for (int i = 0; i < 40; i += 2)
        sum += std::string(i ? " & " : "") + "(x" + std::to_string(i) + " | x" + std::to_string(i + 1) + ")";
    std::string body = "input x0";
    for (int i = 1; i < 40; ++i)
        body += ", x" + std::to_string(i);
    body += ";\noutput f0, f1, f2, f3, f4, f5, f6, f7;\n";
    for (int k = 0; k < 8; ++k)
        body += "assign f" + std::to_string(k) + " = " + sum + ";\n";
    const std::string wide = "module m;\n" + body + "endmodule\n";
    /* a header of 20 inputs and 12,000 outputs */
    std::string header;
    for (int i = 0; i < 20; ++i)
        header += "I" + std::to_string(i) + ",";
    header += "|";
    for (int k = 0; k < 12000; ++k)
        header += ",O" + std::to_string(k);
    /* many outputs, each a product: every product holds a character per output */
    std::string manyVerilog = "module m;\ninput a;\noutput o0";
    std::string manyBlif = ".model m\n.inputs a\n.outputs o0";
    std::string assigns, names;
    for (int k = 0; k < 20000; ++k) {
        if (k) {
            manyVerilog += ", o" + std::to_string(k);
            manyBlif += " o" + std::to_string(k);
        }
        assigns += "assign o" + std::to_string(k) + " = a;\n";
        names += ".names a o" + std::to_string(k) + "\n1 1\n";
    }
    manyVerilog += ";\n" + assigns + "endmodule\n";
    manyBlif += "\n" + names + ".end\n";
    /* one free product less 30 don't-cares, each fixing two other inputs:
       2^30 pieces if nothing stopped the cut */
    std::string cut = ".i 60\n.o 1\n" + std::string(60, '-') + " 1\n";
    // Each row has 2j dashes, two ones and 58 - 2j dashes, 60 in all, so no two don't-cares share
    // a fixed input. Taking one away leaves its pair as 0- or 10, two pieces, and 30 independent
    // pairs multiply to 2^30.
    for (int j = 0; j < 30; ++j)
        cut += std::string(2 * j, '-') + "11" + std::string(58 - 2 * j, '-') + " -\n";
    struct Case {
        Format format;
        std::string text;
        std::size_t line;
        const char *message; // a part of the message
    };
    const Case cases[] = {
        {Format::Verilog, deep, 4, "nested more than 256 deep"},
        {Format::Verilog, manyVerilog, 3 + 6711, "6711 products of 1 inputs and 20000 outputs: more than 134217728 cells"},
        {Format::Blif, manyBlif, 0, "20000 products of 1 inputs and 20000 outputs: more than 134217728 cells"},
        {Format::Verilog, wide, 5, "more than 1048576 products"},
        {Format::Csv, header + "\n", 1, "20 inputs and 12000 outputs: more than 67108864 cells"},
        {Format::Pla, cut, 0, "the on-set without its don't-cares takes more than 1048546 cubes"},
    };
    for (const Case &c : cases) {
        try {
            Exchange::Read(c.format, c.text, "hostile");
            // Some texts run to hundreds of thousands of characters, so a failure prints only
            // their start.
            ADD_FAILURE() << "read: " << c.text.substr(0, 200);
        } catch (const Exchange::Error &e) {
            EXPECT_EQ(e.Line(), c.line) << e.what();
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
        }
    }
    // a table too large to write as CSV is refused before it is built
    Minimal::Function huge;
    // The function has names but no cubes, so the refusal rests on the size alone: 2^20 rows of
    // 4096 outputs are 2^32 output cells.
    for (int i = 0; i < 20; ++i)
        huge.inputNames.push_back("I" + std::to_string(i));
    for (int k = 0; k < 4096; ++k)
        huge.outputNames.push_back("O" + std::to_string(k));
    try {
        Exchange::Write(Format::Csv, huge, "m", "huge.csv");
        ADD_FAILURE();
    } catch (const Exchange::Error &e) {
        EXPECT_NE(e.Message().find("4096 outputs: more than"), std::string::npos) << e.what();
    }
    // negations nest without limit: each one is only a flip
    const FunctionTable a = FunctionTable::FromFunction(Exchange::Read(
        Format::Verilog, head + "assign f = " + std::string(40000, '~') + "a;\nendmodule\n", "negations.v").function);
    // 40000 is even, so the negations cancel and f is a. An odd number would swap the two expected
    // values.
    EXPECT_EQ(a.Get(0, 0), TruthTable::Value::Zero);
    EXPECT_EQ(a.Get(1, 0), TruthTable::Value::One);
}

TEST(Exchange, FormatsByNameAndExtension)
{
    Format f;
    // The extension is compared without regard to case, and the dot in the directory name before
    // it does not count.
    EXPECT_TRUE(Exchange::FormatOfPath("dir.x/f.BLIF", f));
    EXPECT_EQ(f, Format::Blif);
    EXPECT_TRUE(Exchange::FormatOfPath("f.v", f));
    EXPECT_EQ(f, Format::Verilog);
    EXPECT_TRUE(Exchange::FormatOfName("pla", f));
    EXPECT_EQ(f, Format::Pla);
    // The dot belongs to the directory, and the file itself has no extension. The return value
    // tells of the failure, so f is not looked at after it.
    EXPECT_FALSE(Exchange::FormatOfPath("dir.csv/f", f));
    EXPECT_FALSE(Exchange::FormatOfPath("f.txt", f));
    // Directory and extension are dropped, the hyphen and the space become underscores, and m_
    // goes in front because an identifier cannot begin with a digit.
    EXPECT_EQ(Exchange::ModelName("/tmp/3-bit adder.blif"), "m_3_bit_adder");
}
