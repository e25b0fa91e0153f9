// The Verilog module of a cover, compiled and simulated by Icarus Verilog
// over every input point, computes the cover's functions.
#include "Verilog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Circuit;

namespace {

std::string RunCommand(const std::string &command, int &status)
{
    std::string output;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    status = pclose(pipe);
    return output;
}

class VerilogSimulation : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/karnova-verilog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        FFolder = pattern;
        int status = 0;
        RunCommand("iverilog -V", status);
        ASSERT_EQ(status, 0) << "iverilog is missing: scripts/setup.sh --tests installs it";
    }

    void TearDown() override
    {
        if (!FFolder.empty())
            std::system(("rm -rf '" + FFolder + "'").c_str());
    }

    /// Simulates the module of \p cover on every input point; one line of
    /// output levels (output 0 first) per point, point 0 first.
    std::vector<std::string> Simulate(const Cover &cover)
    {
        const std::size_t n = cover.inputNames.size(), m = cover.outputNames.size();
        std::ofstream(FFolder + "/design.v") << WriteVerilog(cover, "circuit");
        std::ostringstream bench;
        bench << "module bench;\n  reg [" << n - 1 << ":0] x;\n  wire [" << m - 1 << ":0] y;\n  circuit dut(";
        for (std::size_t i = 0; i < n; ++i)
            bench << "x[" << i << "], ";
        for (std::size_t j = 0; j < m; ++j)
            bench << "y[" << j << "]" << (j + 1 < m ? ", " : "");
        bench << ");\n  integer i;\n  initial begin\n    for (i = 0; i < " << (1u << n)
              << "; i = i + 1) begin\n      x = i;\n      #1 $display(\"%b\", y);\n    end\n    $finish;\n  end\nendmodule\n";
        std::ofstream(FFolder + "/bench.v") << bench.str();
        int status = 0;
        const std::string compiled = RunCommand("iverilog -o '" + FFolder + "/sim' '" + FFolder + "/design.v' '" + FFolder + "/bench.v'", status);
        EXPECT_EQ(status, 0) << compiled << WriteVerilog(cover, "circuit");
        const std::string out = RunCommand("vvp -n '" + FFolder + "/sim'", status);
        EXPECT_EQ(status, 0) << out;
        std::vector<std::string> lines;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);)
            if (line.size() == m && line.find_first_not_of("01") == std::string::npos)
                lines.push_back(line);
        return lines;
    }

    std::string FFolder;
};

/// The expected simulator line for a point: output m-1 first, as %b prints.
std::string Expected(const Cover &cover, unsigned point)
{
    std::vector<bool> in(cover.inputNames.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = (point >> i) & 1u;
    const std::vector<bool> out = EvaluateCover(cover, in);
    std::string line;
    for (std::size_t j = out.size(); j-- > 0;)
        line += out[j] ? '1' : '0';
    return line;
}

} // namespace

TEST_F(VerilogSimulation, RandomCoversSimulateToTheirTruthTables)
{
    std::mt19937 random(1216);
    for (int round = 0; round < 6; ++round) {
        Cover cover;
        const std::size_t n = 1 + random() % 6, m = 1 + random() % 4;
        for (std::size_t i = 0; i < n; ++i)
            cover.inputNames.push_back("In" + std::to_string(i));
        for (std::size_t j = 0; j < m; ++j)
            cover.outputNames.push_back("Out" + std::to_string(j));
        for (std::size_t k = 0, terms = random() % 9; k < terms; ++k) {
            Term term{std::string(n, '-'), std::string(m, '0')};
            for (char &c : term.inputs)
                c = "01--"[random() % 4];
            term.outputs[random() % m] = '1';
            if (random() % 3 == 0)
                term.outputs[random() % m] = '1';
            cover.terms.push_back(term);
        }
        const std::vector<std::string> lines = Simulate(cover);
        ASSERT_EQ(lines.size(), std::size_t{1} << n) << "round " << round;
        for (unsigned p = 0; p < lines.size(); ++p)
            EXPECT_EQ(lines[p], Expected(cover, p)) << "round " << round << " point " << p;
    }
}

TEST_F(VerilogSimulation, KeywordsOddNamesAndConstants)
{
    // names that are keywords, start with a digit or hold operator bytes
    const Cover cover{{"and", "1X", "A.B", "\xE5\x9C\xB0"}, {"module", "ONE", "ZERO", "F"},
                      {{"11--", "1000"}, {"----", "0100"}, {"0-01", "0001"}, {"--1-", "0001"}}};
    const std::vector<std::string> lines = Simulate(cover);
    ASSERT_EQ(lines.size(), 16u);
    for (unsigned p = 0; p < 16; ++p)
        EXPECT_EQ(lines[p], Expected(cover, p)) << p;
}

TEST(Verilog, ModuleTextAndRefusals)
{
    const Cover cover{{"A", "B"}, {"F"}, {{"10", "1"}, {"-1", "1"}}};
    EXPECT_EQ(WriteVerilog(cover, "top"),
              "module top(\n    input A,\n    input B,\n    output F\n);\n    assign F = (A & ~B) | (B);\nendmodule\n");
    EXPECT_EQ(VerilogIdentifier("wire"), "\\wire ");
    EXPECT_EQ(VerilogIdentifier("X1"), "X1");
    EXPECT_THROW(WriteVerilog(Cover{{"A"}, {"A"}, {}}, "top"), std::invalid_argument);
}
