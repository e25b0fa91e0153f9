// The four minimal forms: worked examples of their syntax, and every form
// equal to its function (outside the don't-cares) on random functions.
#include "FunctionSupport.h"

#include <Forms.h>

#include <gtest/gtest.h>

using TruthTable::Table;

namespace {

const std::vector<std::string> ABCD = {"A", "B", "C", "D"};

std::vector<Minimal::Cube> Cover(std::initializer_list<const char *> cubes)
{
    std::vector<Minimal::Cube> cover;
    for (const char *c : cubes)
        cover.push_back({c, "1"});
    return cover;
}

} // namespace

TEST(Forms, WorkedExamples)
{
    struct Case {
        std::vector<Minimal::Cube> cover;
        const char *nand; // the cover as a sum
        const char *pos;  // the cover as the complement's product of sums
        const char *nor;
    };
    const Case cases[] = {
        {Cover({"11--", "--1-", "---0"}), "A*B+!(!C*D)", "(!A+!B)*(!C)*(D)", "(!A+!B)*!(C+!D)"},
        {Cover({"1---", "-0--", "--1-"}), "!(!A*B*!C)", "(!A)*(B)*(!C)", "!(A+!B+C)"},
        {Cover({"11--", "--1-"}), "A*B+C", "(!A+!B)*(!C)", "(!A+!B)*(!C)"},
        {Cover({"0-0-", "1--1"}), "!A*!C+A*D", "(A+C)*(!A+!D)", "(A+C)*(!A+!D)"},
        {Cover({"---1"}), "D", "(!D)", "(!D)"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TruthTable::NandText(ABCD, c.cover, 0), c.nand);
        EXPECT_EQ(TruthTable::PosText(ABCD, c.cover, 0), c.pos);
        EXPECT_EQ(TruthTable::NorText(ABCD, c.cover, 0), c.nor);
    }
}

TEST(Forms, OnlyTheTermsOfTheOutputCount)
{
    const std::vector<Minimal::Cube> cover = {{"1---", "10"}, {"-1--", "11"}, {"--1-", "01"}};
    EXPECT_EQ(TruthTable::NandText(ABCD, cover, 1), "!(!B*!C)");
    EXPECT_EQ(TruthTable::PosText(ABCD, cover, 0), "(!A)*(!B)");
}

TEST(Forms, EveryFormEqualsItsFunctionOutsideTheDontCares)
{
    std::mt19937 random(11);
    /* the forms are checked, not the minimum: a short search is enough */
    Minimal::Options options;
    options.timeLimitSeconds = 0.5;
    for (std::size_t n = 1; n <= 8; ++n) {
        for (int round = 0; round < 6; ++round) {
            const Table table = TestSupport::RandomTable(random, n, 2, 0.1 * (round % 4), 0.15 * (round + 1));
            const TruthTable::Solution solution = TruthTable::Solve(table, options);
            for (std::size_t k = 0; k < table.Outputs(); ++k) {
                const TruthTable::Forms forms = TruthTable::FormsOf(solution, k);
                for (const std::string *text : {&forms.sop, &forms.pos, &forms.nand, &forms.nor}) {
                    std::size_t where = 0;
                    EXPECT_TRUE(TestSupport::TextMatches(*text, table, k, where))
                        << *text << " differs at row " << where << " (" << n << " inputs, round " << round << ")";
                }
            }
        }
    }
}

TEST(Forms, ConstantOutputsReadAlike)
{
    Table table({"A", "B"}, {"Zero", "One", "Care"});
    for (std::size_t r = 0; r < 4; ++r)
        table.Set(r, 1, TruthTable::Value::One);
    table.Set(0, 2, TruthTable::Value::One);
    for (std::size_t r = 1; r < 4; ++r)
        table.Set(r, 2, TruthTable::Value::DontCare); // one on the care set
    const TruthTable::Solution solution = TruthTable::Solve(table);
    for (std::size_t k = 0; k < 3; ++k) {
        const TruthTable::Forms forms = TruthTable::FormsOf(solution, k);
        EXPECT_EQ(forms.pos, forms.sop);
        EXPECT_EQ(forms.nand, forms.sop);
        EXPECT_EQ(forms.nor, forms.sop);
        std::size_t where = 0;
        EXPECT_TRUE(TestSupport::TextMatches(forms.sop, table, k, where)) << forms.sop;
    }
}
