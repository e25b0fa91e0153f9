// karnova minimize --write-verilog and karnova convert --gates: the netlist
// of every style, simulated by Icarus Verilog against the function's truth
// table; usage errors; nothing written where the file cannot be.
#include "tests/support/Icarus.h"
#include "RunKarnova.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes Verilog netlists in every gate style through minimize and convert, and checks them by
// behaviour and not by text: the inherited Simulate runs the module, and its output lines are
// compared point by point with Expected. Only a few textual traits are checked besides, such as
// the operator of two-input styles or the factored form at the head of a file. The files live in
// the folder FFolder inherited from the base, and a test reuses one file name for each style in
// turn, so a run's status must be checked before its file is read.
struct StyleRow {
    std::vector<std::string> options;
    const char *only; ///< the one operator every gate may hold, or nullptr
};

class NetlistOptions : public Icarus::Simulation {
protected:
    std::string Path(const std::string &name) const { return FFolder + "/" + name; }
    // Gives an empty string when the file cannot be opened, so a missing netlist shows up in the
    // comparison that follows.
    static std::string Contents(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

/// F = A*B + !A*C + B*!D over A, B, C, D (input A is bit 0 of the point).
std::string Expected(unsigned p)
{
    // Each mask leaves zero or a power of two, which becomes false or true. Point 5 sets A and C
    // only: no product holds, so "0"; point 2 sets B only, and B*!D gives "1".
    const bool a = p & 1, b = p & 2, c = p & 4, d = p & 8;
    // The conditional binds more loosely than ||, so it chooses on the whole sum.
    return (a && b) || (!a && c) || (b && !d) ? "1" : "0";
}

TEST_F(NetlistOptions, EveryStyleOfMinimizeSimulatesToTheQuestion)
{
    // Each row with options must begin with --gates and a style, because the label below is taken
    // from the second entry.
    const StyleRow rows[] = {
        {{}, nullptr},
        {{"--gates", "and-or", "--fan-in", "2"}, nullptr},
        {{"--gates", "nand"}, nullptr},
        {{"--gates", "nor", "--fan-in", "3"}, nullptr},
        {{"--gates", "nand2"}, "~("},
        {{"--gates", "nor2", "--tied-inverters"}, "~("},
        {{"--gates", "factored"}, nullptr},
        {{"--gates", "factored", "--fan-in", "2"}, nullptr},
    };
    for (const StyleRow &row : rows) {
        std::vector<std::string> args = {"minimize", "--write-verilog", Path("f.v")};
        args.insert(args.end(), row.options.begin(), row.options.end());
        // A*B*C lies inside A*B, so the question has a redundant product and still equals the
        // function of Expected.
        args.push_back("A*B+!A*C+B*!D+A*B*C");
        const Outcome r = Karnova(args);
        const std::string label = row.options.empty() ? "default" : row.options[1];
        // Stops here on failure, since f.v could still hold the netlist of the style before.
        ASSERT_EQ(r.code, 0) << label << ": " << r.err;
        EXPECT_NE(r.err.find(" gates, "), std::string::npos) << r.err;
        const std::string text = Contents(Path("f.v"));
        const std::vector<std::string> lines = Simulate(text, 4, 1, "f");
        // Four inputs give 16 points, one line each; the check must be fatal because the loop
        // below indexes lines up to 15.
        ASSERT_EQ(lines.size(), 16u) << label << "\n" << text;
        for (unsigned p = 0; p < 16; ++p)
            EXPECT_EQ(lines[p], Expected(p)) << label << " point " << p << "\n" << text;
        // NAND and NOR gates both start with an inversion of a bracket, so one pattern serves both
        // styles. Only lines that assign to a name starting with g are looked at.
        if (row.only) {
            std::istringstream stream(text);
            for (std::string line; std::getline(stream, line);)
                if (line.find("assign g") != std::string::npos) {
                    EXPECT_NE(line.find(row.only), std::string::npos) << label << ": " << line;
                }
        }
    }
}

TEST_F(NetlistOptions, FactoredFileOpensWithItsForm)
{
    const Outcome r = Karnova({"minimize", "--write-verilog", Path("f.v"), "--gates", "factored", "A*B+A*C+!D*E"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Sharing A turns A*B+A*C into A*(B+C), three literals in place of four. The module takes the
    // file's name, f, while the output in the comment is F.
    EXPECT_EQ(Contents(Path("f.v")).rfind("// F = A*(B+C) + !D*E\nmodule f(", 0), 0u) << Contents(Path("f.v"));
    EXPECT_NE(r.err.find("Factored: "), std::string::npos) << r.err;
}

TEST_F(NetlistOptions, ConvertWritesTheNetlistOfAFunctionFile)
{
    {
        std::ofstream csv(Path("in.csv"));
        csv << "A,B,C,D,|,F\n";
        // Bit 0 goes in the first column, so A changes fastest from row to row. The order matches
        // the points of Expected, and the reader must go by the cells' values, not by the row's
        // position.
        for (unsigned p = 0; p < 16; ++p)
            csv << (p & 1) << ',' << ((p >> 1) & 1) << ',' << ((p >> 2) & 1) << ',' << ((p >> 3) & 1) << ",|," << Expected(p) << '\n';
    }
    for (const char *style : {"nand2", "nor", "factored"}) {
        const Outcome r = Karnova({"convert", "--gates", style, Path("in.csv"), Path("out.v")});
        ASSERT_EQ(r.code, 0) << style << ": " << r.err;
        // The module to simulate is now out, after the file convert wrote.
        const std::vector<std::string> lines = Simulate(Contents(Path("out.v")), 4, 1, "out");
        ASSERT_EQ(lines.size(), 16u) << style;
        for (unsigned p = 0; p < 16; ++p)
            EXPECT_EQ(lines[p], Expected(p)) << style << " point " << p;
    }
    // With standard output there is no file name to go by. The single product A*B must appear as a
    // NAND of A and B.
    const Outcome piped = Karnova({"convert", "--from", "pla", "--to", "verilog", "--gates", "nand", "-", "-"},
                                  ".i 2\n.o 1\n.ilb A B\n.ob F\n11 1\n.e\n");
    EXPECT_EQ(piped.code, 0) << piped.err;
    EXPECT_NE(piped.out.find("~(A & B)"), std::string::npos) << piped.out;
}

TEST_F(NetlistOptions, UsageErrorsAndUnwritableFiles)
{
    // Status 2 in turn for an unknown style, a fan-in of 5, --gates with no Verilog to write, a
    // question left to standard input, a missing value, and --gates for a target that is not
    // Verilog.
    EXPECT_EQ(Karnova({"minimize", "--write-verilog", Path("f.v"), "--gates", "xor", "A"}).code, 2);
    EXPECT_EQ(Karnova({"minimize", "--write-verilog", Path("f.v"), "--fan-in", "5", "A"}).code, 2);
    EXPECT_EQ(Karnova({"minimize", "--gates", "nand", "A"}).code, 2);
    EXPECT_EQ(Karnova({"minimize", "--write-verilog", Path("f.v")}, "A\n").code, 2);
    EXPECT_EQ(Karnova({"minimize", "--write-verilog"}).code, 2);
    EXPECT_EQ(Karnova({"convert", "--gates", "nand", Path("in.pla"), Path("out.pla")}).code, 2);
    EXPECT_EQ(Karnova({"convert", "--gates"}).code, 2);
    EXPECT_NE(Karnova({"minimize", "--help"}).out.find("--gates STYLE"), std::string::npos);
    EXPECT_NE(Karnova({"convert", "--help"}).out.find("--fan-in K"), std::string::npos);

    // The command line is right but the folder "missing" is never created, so the failure comes
    // from opening the file and gives status 1.
    const Outcome r = Karnova({"minimize", "--write-verilog", Path("missing/f.v"), "A*B"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("missing/f.v"), std::string::npos) << r.err;
    EXPECT_FALSE(std::ifstream(Path("missing/f.v")).good());
}

} // namespace
