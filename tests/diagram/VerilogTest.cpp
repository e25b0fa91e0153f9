// The Verilog module of a cover, compiled and simulated by Icarus Verilog
// over every input point, computes the cover's functions.
#include "tests/support/Icarus.h"
#include "diagram/Verilog.h"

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
using Minimal::Cube;
using Minimal::Function;

namespace {

/// The module of a cover simulated over every input point.
class VerilogSimulation : public Icarus::Simulation {
protected:
    // Hides the base method of the same name, so the call below must be qualified. The line at
    // index p belongs to point p.
    std::vector<std::string> Simulate(const Function &cover)
    {
        return Icarus::Simulation::Simulate(WriteVerilog(cover, "circuit"), cover.inputNames.size(),
                                            cover.outputNames.size());
    }
};

/// The expected simulator line for a point: output m-1 first, as %b prints.
std::string Expected(const Function &cover, unsigned point)
{
    std::vector<bool> in(cover.inputNames.size());
    // Bit i of the point is input i, so point 1 sets only the first input.
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = (point >> i) & 1u;
    const std::vector<bool> out = EvaluateCover(cover, in);
    std::string line;
    // Counts down without letting the unsigned index wrap. Outputs 1, 0, 0 become "001".
    for (std::size_t j = out.size(); j-- > 0;)
        line += out[j] ? '1' : '0';
    return line;
}

} // namespace

TEST_F(VerilogSimulation, RandomCoversSimulateToTheirTruthTables)
{
    std::mt19937 random(1216);
    for (int round = 0; round < 6; ++round) {
        Function cover;
        const std::size_t n = 1 + random() % 6, m = 1 + random() % 4;
        for (std::size_t i = 0; i < n; ++i)
            cover.inputNames.push_back("In" + std::to_string(i));
        for (std::size_t j = 0; j < m; ++j)
            cover.outputNames.push_back("Out" + std::to_string(j));
        // Up to eight terms. With none the on-set is empty and the outputs must simulate as
        // constant 0.
        for (std::size_t k = 0, terms = random() % 9; k < terms; ++k) {
            Cube term{std::string(n, '-'), std::string(m, '0')};
            for (char &c : term.inputs)
                c = "01--"[random() % 4];
            // A term drives at least one output; the second draw may hit the same one again.
            term.outputs[random() % m] = '1';
            if (random() % 3 == 0)
                term.outputs[random() % m] = '1';
            cover.onSet.push_back(term);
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
    const Function cover{{"and", "1X", "A.B", "\xE5\x9C\xB0"}, {"module", "ONE", "ZERO", "F"},
                      {{"11--", "1000"}, {"----", "0100"}, {"0-01", "0001"}, {"--1-", "0001"}}};
    // ONE has a term of dashes alone and is constant 1; no term drives ZERO, so it stays 0. Point
    // 3 sets the first two inputs, which makes module and ONE high, and the line reads "0011", F
    // first.
    const std::vector<std::string> lines = Simulate(cover);
    ASSERT_EQ(lines.size(), 16u);
    for (unsigned p = 0; p < 16; ++p)
        EXPECT_EQ(lines[p], Expected(cover, p)) << p;
}

TEST(Verilog, ModuleTextAndRefusals)
{
    // The cubes are written as given: the sum could shrink to A | B, but the text keeps both
    // terms.
    const Function cover{{"A", "B"}, {"F"}, {{"10", "1"}, {"-1", "1"}}};
    EXPECT_EQ(WriteVerilog(cover, "top"),
              "module top(\n    input A,\n    input B,\n    output F\n);\n    assign F = (A & ~B) | (B);\nendmodule\n");
    // A backslash starts an escaped Verilog identifier and white space ends it, so the trailing
    // blank is needed.
    EXPECT_EQ(VerilogIdentifier("wire"), "\\wire ");
    EXPECT_EQ(VerilogIdentifier("X1"), "X1");
    // Inputs and outputs are ports of one module, so A cannot name both.
    EXPECT_THROW(WriteVerilog(Function{{"A"}, {"A"}, {}}, "top"), std::invalid_argument);
}
