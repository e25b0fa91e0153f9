// The Verilog module of every gate style, compiled and simulated by Icarus
// Verilog over every input point, computes the cover's functions.
#include "tests/support/Icarus.h"
#include "RandomCovers.h"

#include "netlist/Complement.h"
#include "netlist/NetlistVerilog.h"
#include "netlist/Styles.h"

#include <gtest/gtest.h>


using namespace Netlist;
using namespace NetlistTesting;

namespace {

using NetlistSimulation = Icarus::Simulation;

TEST_F(NetlistSimulation, EveryStyleSimulatesToItsTruthTable)
{
    // One generator runs through all styles and rounds, so reordering or extending the table below
    // changes the covers that later styles get.
    std::mt19937 random(99);
    const StyleOptions styles[] = {{Family::AndOr, 0, false},   {Family::NandNand, 3, false}, {Family::NorNor, 2, false},
                                   {Family::NandOnly, 2, true}, {Family::NorOnly, 2, false},  {Family::Factored, 0, false}};
    for (const StyleOptions &style : styles) {
        for (int round = 0; round < 2; ++round) {
            Source source;
            source.sop = RandomCover(random, 6, 10);
            // Filled for every style, so this loop need not ask which families read the
            // complement.
            source.complement = ComplementCover(source.sop);
            const Netlist::Netlist net = Build(source, style);
            const std::vector<std::string> lines = Simulate(WriteVerilog(net, "circuit"), net.inputNames.size(), net.outputNames.size());
            const std::size_t n = source.sop.inputNames.size();
            // Checked before the loop because lines.size() bounds it: with too few lines, the
            // missing points would go uncompared.
            ASSERT_EQ(lines.size(), std::size_t{1} << n) << FamilyName(style.family);
            for (unsigned p = 0; p < lines.size(); ++p) {
                const std::vector<bool> out = CoverAt(source.sop, p);
                std::string expected;
                // Counts down so that the last output is the leftmost character: F0=1, F1=0, F2=0
                // gives "001".
                for (std::size_t j = out.size(); j-- > 0;)
                    expected += out[j] ? '1' : '0';
                EXPECT_EQ(lines[p], expected) << FamilyName(style.family) << " point " << p;
            }
        }
    }
}

TEST(NetlistVerilog, WiresAvoidTheSignalNames)
{
    Netlist::Netlist net;
    net.inputNames = {"g1", "B"};
    net.outputNames = {"F"};
    // Signals are numbered inputs first, then gates: 0 is g1, 1 is B, and 2, used as the output
    // below, is this gate.
    net.gates = {{Kind::Nand, {0, 1}}};
    net.outputs = {2};
    const std::string text = WriteVerilog(net, "m");
    // The input already holds the name g1, so the first gate's wire has to appear as g_1.
    EXPECT_NE(text.find("assign g_1 = ~(g1 & B);"), std::string::npos) << text;
    EXPECT_NE(text.find("assign F = g_1;"), std::string::npos) << text;
}

} // namespace
