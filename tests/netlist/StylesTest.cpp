// Every gate style of random covers computes the cover's truth table, in the
// netlist and in its drawn layout; gates keep within the fan-in; the NAND-only
// and NOR-only styles hold no other gates.
#include "RandomCovers.h"

#include "netlist/Complement.h"
#include "netlist/NetlistLayout.h"
#include "netlist/Styles.h"

#include <gtest/gtest.h>

using namespace Netlist;
using namespace NetlistTesting;

namespace {

// One parameter set of the suite. A fanIn of 0 means no limit; tied asks for inverters without
// one-input gates.
struct StyleCase {
    Family family;
    int fanIn;
    bool tied;
};

// Labels failure messages and, once its punctuation is replaced, also forms the test name, so two
// cases must not yield the same text.
std::string Name(const StyleCase &c)
{
    return std::string(FamilyName(c.family)) + " k=" + std::to_string(c.fanIn) + (c.tied ? " tied" : "");
}

// GoogleTest finds this by argument-dependent lookup and prints the label for a parameter instead
// of its raw bytes.
void PrintTo(const StyleCase &c, std::ostream *out)
{
    *out << Name(c);
}

class EveryStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(EveryStyle, RandomCoversKeepTheirTruthTables)
{
    const StyleCase style = GetParam();
    // The seed leaves out tied, so the tied and untied variants of a family see the same 40
    // covers. A failing round can be repeated, since mt19937's sequence is fixed by the standard.
    std::mt19937 random(2024 + static_cast<unsigned>(style.fanIn) * 7 + static_cast<unsigned>(style.family));
    for (int round = 0; round < 40; ++round) {
        Source source;
        source.sop = RandomCover(random);
        // The complement stays empty for the other families, so a style that reads it while
        // NeedsComplement says no would work from a cover without terms.
        if (NeedsComplement(style.family))
            source.complement = ComplementCover(source.sop);
        const Netlist::Netlist net = Build(source, {style.family, style.fanIn, style.tied});
        const Circuit::CircuitLayout layout = LayOut(net);
        const std::size_t n = source.sop.inputNames.size();
        // Exhaustive: RandomCover defaults to at most 8 inputs, hence at most 256 points a round.
        for (unsigned p = 0; p < (1u << n); ++p) {
            const std::vector<bool> expected = CoverAt(source.sop, p);
            ASSERT_EQ(EvaluateOutputs(net, Point(n, p)), expected) << Name(style) << " round " << round << " point " << p;
            // The layout is evaluated on its own, so an error in drawing shows up here even when
            // the netlist above is right.
            ASSERT_EQ(Circuit::OutputLevels(layout, Circuit::Evaluate(layout, Point(n, p))), expected)
                    << Name(style) << " layout, round " << round << " point " << p;
        }
        const int limit = style.family == Family::NandOnly || style.family == Family::NorOnly ? 2 : style.fanIn;
        for (const Gate &gate : net.gates) {
            if (limit > 0) {
                EXPECT_LE(gate.inputs.size(), static_cast<std::size_t>(limit)) << Name(style);
            }
            // Constants are exempt from the one-kind rule because a random cover may have no terms
            // at all, which makes every output 0.
            const bool constant = gate.kind == Kind::Zero || gate.kind == Kind::One;
            if (style.family == Family::NandOnly && !constant) {
                EXPECT_EQ(gate.kind, Kind::Nand) << Name(style);
            }
            if (style.family == Family::NorOnly && !constant) {
                EXPECT_EQ(gate.kind, Kind::Nor) << Name(style);
            }
            // With tied inverters even a NOT takes a gate with more than one input, so no gate may
            // have exactly one.
            if (style.tied && gate.inputs.size() == 1) {
                ADD_FAILURE() << Name(style) << ": a one-input gate where inverters are tied";
            }
        }
        // Measure must agree with the gate-by-gate check above; 1000 merely stands in for "no
        // limit".
        EXPECT_LE(Measure(net).maxFanIn, limit > 0 ? static_cast<std::size_t>(limit) : 1000u);
    }
}

// Yields 20 cases: four families at four fan-ins, plus the two single-gate families at fan-in 2,
// tied and untied.
std::vector<StyleCase> Cases()
{
    std::vector<StyleCase> cases;
    for (Family f : {Family::AndOr, Family::NandNand, Family::NorNor, Family::Factored})
        for (int k : {0, 2, 3, 4})
            cases.push_back({f, k, false});
    for (Family f : {Family::NandOnly, Family::NorOnly})
        for (bool tied : {false, true})
            cases.push_back({f, 2, tied});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Netlist, EveryStyle, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<StyleCase> &info) {
                             std::string name = Name(info.param);
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so " k=2" becomes "_k_2". The cast matters because isalnum
                             // is undefined for negative char values.
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

/// F = A*B + !C*D, G = A*B: the gates each two-level style draws, counted by hand.
TEST(Styles, WorkedExampleCounts)
{
    Source source;
    source.sop = {{"A", "B", "C", "D"}, {"F", "G"}, {{"11--", "11"}, {"--01", "10"}}};
    source.complement = ComplementCover(source.sop);
    struct Row {
        Family family;
        int fanIn;
        std::size_t gates, gateInputs, levels;
    };
    // Gate inputs add up per row. AndOr: G is the shared AND(A,B) itself and adds no gate.
    // NandNand: 1+2+2+2+1 = 8. NorNor: three NOTs give 3, four two-input NORs 8, the four-input
    // NOR 4 and G's NOR 2, so 9 gates with 17 inputs.
    const Row rows[] = {
        // NOT C, AND(A,B), AND(!C,D), OR: 4 gates, 1+2+2+2 inputs, NOT-AND-OR
        {Family::AndOr, 0, 4, 7, 3},
        // NOT C, NAND(A,B), NAND(!C,D), NAND(F), NOT for G (one-input NAND-form inverter)
        {Family::NandNand, 0, 5, 8, 3},
        // F = (A+!C)(A+D)(B+!C)(B+D): NOT A, NOT B, NOT C, four NORs of two, one of four;
        // G = (A)(B) = NOR(!A, !B)
        {Family::NorNor, 0, 9, 17, 3},
    };
    for (const Row &row : rows) {
        const Stats s = Measure(Build(source, {row.family, row.fanIn, false}));
        EXPECT_EQ(s.gates, row.gates) << FamilyName(row.family);
        EXPECT_EQ(s.gateInputs, row.gateInputs) << FamilyName(row.family);
        EXPECT_EQ(s.levels, row.levels) << FamilyName(row.family);
    }
}

// A chain of two-input gates would also need 7 gates for eight literals but 7 levels, so it is the
// level count that proves the balance.
TEST(Styles, FanInTreesAreBalanced)
{
    // one product of eight literals: k=2 needs 7 gates in 3 levels, k=3 4 gates in 2, k=4 3 gates in 2
    Source source;
    source.sop = {{"A", "B", "C", "D", "E", "G", "H", "I"}, {"F"}, {{"11111111", "1"}}};
    // Indexed by k - 2. For k=2 the layers hold 4, 2 and 1 gates; for k=3 the literals split 3+3+2
    // under one three-input gate; for k=4 they split 4+4 under one two-input gate.
    const std::size_t gates[] = {7, 4, 3}, levels[] = {3, 2, 2};
    for (int k = 2; k <= 4; ++k) {
        const Stats s = Measure(Build(source, {Family::AndOr, k, false}));
        EXPECT_EQ(s.gates, gates[k - 2]) << k;
        EXPECT_EQ(s.levels, levels[k - 2]) << k;
    }
}

TEST(Styles, NamesReadBack)
{
    for (Family f : {Family::AndOr, Family::NandNand, Family::NorNor, Family::NandOnly, Family::NorOnly,
                     Family::Factored}) {
        Family back = Family::AndOr;
        ASSERT_TRUE(FamilyOfName(FamilyName(f), back));
        EXPECT_EQ(back, f);
    }
    Family none;
    EXPECT_FALSE(FamilyOfName("xor", none));
    // Fan-in 5 lies outside the values 0, 2, 3 and 4 used in Cases; Build must refuse it with an
    // exception rather than adjust it.
    EXPECT_THROW(Build({}, {Family::AndOr, 5, false}), std::invalid_argument);
}

// Compares output by output, so ComplementCover has to keep the number and order of outputs. An
// output without terms is 0 everywhere, and its complement must then be 1 at every point.
TEST(Complement, EveryPointInExactlyOneOfCoverAndComplement)
{
    std::mt19937 random(77);
    for (int round = 0; round < 30; ++round) {
        const Minimal::Function cover = RandomCover(random);
        const Minimal::Function complement = ComplementCover(cover);
        const std::size_t n = cover.inputNames.size();
        for (unsigned p = 0; p < (1u << n); ++p) {
            const std::vector<bool> on = CoverAt(cover, p), off = CoverAt(complement, p);
            for (std::size_t j = 0; j < on.size(); ++j)
                ASSERT_NE(on[j], off[j]) << "round " << round << " point " << p << " output " << j;
        }
    }
}

} // namespace
