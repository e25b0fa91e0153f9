// The factored form: worked examples factored as by hand, and random covers
// whose factored form (as text figures, network and drawn layout) keeps the
// cover's truth table.
#include "RandomCovers.h"

#include "netlist/Factor.h"
#include "netlist/NetlistLayout.h"
#include "netlist/Styles.h"

#include <gtest/gtest.h>

using namespace Netlist;
using namespace NetlistTesting;

namespace {

struct Example {
    const char *name;
    Minimal::Function cover;
    const char *text;
    std::size_t literals;
};

void PrintTo(const Example &e, std::ostream *out)
{
    *out << e.name;
}

class FactorExamples : public ::testing::TestWithParam<Example> {};

TEST_P(FactorExamples, FactoredAsByHand)
{
    const Example &e = GetParam();
    const Factored f = Factor(e.cover);
    EXPECT_EQ(FactoredText(f), e.text);
    EXPECT_EQ(Literals(f), e.literals);
}

INSTANTIATE_TEST_SUITE_P(
        Netlist, FactorExamples,
        ::testing::Values(
                // A*B + A*C + !D*E = A*(B+C) + !D*E
                Example{"common_literal", {{"A", "B", "C", "D", "E"}, {"F"}, {{"11---", "1"}, {"1-1--", "1"}, {"---01", "1"}}},
                        "F = A*(B+C) + !D*E\n", 5},
                // A*C + B*C + D and A*E + B*E share A+B
                Example{"shared_kernel",
                        {{"A", "B", "C", "D", "E"}, {"F", "G"},
                         {{"1-1--", "10"}, {"-11--", "10"}, {"---1-", "10"}, {"1---1", "01"}, {"-1--1", "01"}}},
                        "_1 = A + B\nF = C*_1 + D\nG = E*_1\n", 7},
                // (A+B)(C+D) expanded: four products, eight literals, factored into four
                Example{"product_of_sums",
                        {{"A", "B", "C", "D"}, {"F"}, {{"1-1-", "1"}, {"1--1", "1"}, {"-11-", "1"}, {"-1-1", "1"}}},
                        "F = (A+B)*(C+D)\n", 4},
                // constants: no product is 0, the empty product is 1
                Example{"constants", {{"A"}, {"Z", "O"}, {{"-", "01"}}}, "Z = 0\nO = 1\n", 0}),
        [](const ::testing::TestParamInfo<Example> &info) { return std::string(info.param.name); });

TEST(Factor, NodeNamesAvoidTheSignals)
{
    const Minimal::Function cover{{"_1", "B", "C", "D", "E"}, {"F", "G"},
                               {{"1-1--", "10"}, {"-11--", "10"}, {"---1-", "10"}, {"1---1", "01"}, {"-1--1", "01"}}};
    EXPECT_EQ(FactoredText(Factor(cover)), "__1 = _1 + B\nF = C*__1 + D\nG = E*__1\n");
}

TEST(Factor, RandomCoversKeepTheirTruthTablesAndNeverGrow)
{
    std::mt19937 random(4711);
    for (int round = 0; round < 200; ++round) {
        const Minimal::Function cover = RandomCover(random, 8, 20);
        const Factored f = Factor(cover);
        const Netlist::Netlist network = FactoredNetwork(f);
        const Circuit::CircuitLayout layout = LayOut(Map(network, Target::AndOr, Inverters::Not, 0));
        const std::size_t n = cover.inputNames.size();
        for (unsigned p = 0; p < (1u << n); ++p) {
            ASSERT_EQ(EvaluateOutputs(network, Point(n, p)), CoverAt(cover, p)) << "round " << round << " point " << p;
            ASSERT_EQ(Circuit::OutputLevels(layout, Circuit::Evaluate(layout, Point(n, p))), CoverAt(cover, p));
        }
        /* never more literals than the flat sums (a shared product counted once per output) */
        std::size_t flat = 0;
        for (const Minimal::Cube &t : cover.onSet) {
            const std::size_t literals = t.inputs.size() - static_cast<std::size_t>(std::count(t.inputs.begin(), t.inputs.end(), '-'));
            flat += literals * static_cast<std::size_t>(std::count(t.outputs.begin(), t.outputs.end(), '1'));
        }
        EXPECT_LE(Literals(f), flat) << "round " << round;
    }
}

} // namespace
