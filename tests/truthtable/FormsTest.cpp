// The four minimal forms: worked examples of their syntax, and every form
// equal to its function (outside the don't-cares) on random functions.
#include "FunctionSupport.h"

#include "truthtable/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

using TruthTable::FunctionTable;

namespace {

// The name at index i belongs to character i of a cube's input string.
const std::vector<std::string> ABCD = {"A", "B", "C", "D"};

std::vector<Minimal::Cube> Cover(std::initializer_list<const char *> cubes)
{
    // Every cube gets the output part "1", so the whole list is the cover of a single output,
    // number 0.
    std::vector<Minimal::Cube> cover;
    for (const char *c : cubes)
        cover.push_back({c, "1"});
    return cover;
}

} // namespace

// One cover is read in two ways. NandText takes it as the function's own sum; PosText and NorText
// take it as the sum of the complement, so by De Morgan each product turns into a sum with its
// literals inverted: A*B gives !A+!B.
TEST(Forms, WorkedExamples)
{
    struct Case {
        std::vector<Minimal::Cube> cover;
        const char *nand; // the cover as a sum, in NAND gates
        const char *pos;  // the cover as the complement's product of sums
        const char *nor;  // that product in NOR gates
    };
    // Single literals keep their own gate and parentheses. The cube "---0" is !D, which gives
    // !(!D) in the NAND form, the sum (D) in the POS and !(D) in the NOR form.
    const Case cases[] = {
        {Cover({"11--", "1-1-", "-11-"}), "!(!(A*B)*!(A*C)*!(B*C))", "(!A+!B)*(!A+!C)*(!B+!C)",
         "!(!(!A+!B)+!(!A+!C)+!(!B+!C))"},
        {Cover({"11--", "--1-", "---0"}), "!(!(A*B)*!(C)*!(!D))", "(!A+!B)*(!C)*(D)", "!(!(!A+!B)+!(!C)+!(D))"},
        {Cover({"1---", "-0--", "--1-"}), "!(!(A)*!(!B)*!(C))", "(!A)*(B)*(!C)", "!(!(!A)+!(B)+!(!C))"},
        {Cover({"0-0-", "1--1"}), "!(!(!A*!C)*!(A*D))", "(A+C)*(!A+!D)", "!(!(A+C)+!(!A+!D))"},
        {Cover({"---1"}), "!(!(D))", "(!D)", "!(!(!D))"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TruthTable::NandText(ABCD, c.cover, 0), c.nand);
        EXPECT_EQ(TruthTable::PosText(ABCD, c.cover, 0), c.pos);
        EXPECT_EQ(TruthTable::NorText(ABCD, c.cover, 0), c.nor);
    }
}

TEST(Forms, OnlyTheTermsOfTheOutputCount)
{
    // The second string has one character per output. Output 1 takes the last two cubes, B and C;
    // output 0 takes the first two, A and B, and as a complement's cover they give (!A)*(!B).
    const std::vector<Minimal::Cube> cover = {{"1---", "10"}, {"-1--", "11"}, {"--1-", "01"}};
    EXPECT_EQ(TruthTable::NandText(ABCD, cover, 1), "!(!(B)*!(C))");
    EXPECT_EQ(TruthTable::PosText(ABCD, cover, 0), "(!A)*(!B)");
}

TEST(Forms, EveryFormEqualsItsFunctionOutsideTheDontCares)
{
    // A fixed seed repeats the same generator sequence on every run, so a failure can be
    // reproduced.
    std::mt19937 random(11);
    /* the forms are checked, not the minimum: a short search is enough */
    Minimal::Options options;
    options.timeLimitSeconds = 0.5;
    for (std::size_t n = 1; n <= 8; ++n) {
        for (int round = 0; round < 6; ++round) {
            // Six rounds for each of eight input counts make 48 tables. The fourth argument cycles
            // through 0, 0.1, 0.2 and 0.3, while the fifth climbs from 0.15 to 0.90.
            const FunctionTable table = TestSupport::RandomTable(random, n, 2, 0.1 * (round % 4), 0.15 * (round + 1));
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
    // Output 0 is left unset and relies on a new table reading 0. Output 2 is 1 at row 0 and free
    // elsewhere, so constant one fits it.
    FunctionTable table({"A", "B"}, {"Zero", "One", "Care"});
    for (std::size_t r = 0; r < 4; ++r)
        table.Set(r, 1, TruthTable::Value::One);
    table.Set(0, 2, TruthTable::Value::One);
    for (std::size_t r = 1; r < 4; ++r)
        table.Set(r, 2, TruthTable::Value::DontCare); // one on the care set
    const TruthTable::Solution solution = TruthTable::Solve(table);
    for (std::size_t k = 0; k < 3; ++k) {
        const TruthTable::Forms forms = TruthTable::FormsOf(solution, k);
        // A constant has no products or sums to rewrite, so all four forms must be the same text,
        // and checking one against the table is enough.
        EXPECT_EQ(forms.pos, forms.sop);
        EXPECT_EQ(forms.nand, forms.sop);
        EXPECT_EQ(forms.nor, forms.sop);
        std::size_t where = 0;
        EXPECT_TRUE(TestSupport::TextMatches(forms.sop, table, k, where)) << forms.sop;
    }
}

namespace {

/// The fewest products, then the fewest literals, of a sum of products
/// equal to output \p output of \p table outside its don't-cares, found by
/// trying every set of implicants, smallest sets first.
std::pair<std::size_t, std::size_t> BruteForceMinimum(const FunctionTable &table, std::size_t output)
{
    const std::size_t n = table.Inputs();
    // Tells whether a row lies in a cube: "-" accepts either value, while "0" and "1" must equal
    // the input bit.
    auto holds = [&](const std::string &cube, std::size_t row) {
        for (std::size_t i = 0; i < n; ++i) {
            if (cube[i] != '-' && (cube[i] == '1') != table.InputBit(row, i))
                return false;
        }
        return true;
    };
    /* the implicants: cubes meeting no 0 row */
    std::vector<std::string> implicants;
    std::size_t all = 1;
    for (std::size_t i = 0; i < n; ++i)
        all *= 3;
    // The base-3 digits of code spell a cube, input 0 from the lowest digit. With n = 2, code 7
    // has the digits 1 and then 2, which gives "1-".
    for (std::size_t code = 0; code < all; ++code) {
        std::string cube;
        for (std::size_t i = 0, c = code; i < n; ++i, c /= 3)
            cube += "01-"[c % 3];
        bool implicant = true;
        // Don't-care rows may be covered freely; only a 0 row rules a cube out.
        for (std::size_t r = 0; r < table.Rows() && implicant; ++r)
            implicant = !(holds(cube, r) && table.Get(r, output) == TruthTable::Value::Zero);
        if (implicant)
            implicants.push_back(cube);
    }
    std::vector<std::size_t> ones;
    for (std::size_t r = 0; r < table.Rows(); ++r) {
        if (table.Get(r, output) == TruthTable::Value::One)
            ones.push_back(r);
    }
    // Without a 1 row no product is needed. The search below starts at one product, and for an
    // all-zero output, which has no implicants, it would never end.
    if (ones.empty())
        return {0, 0};
    // Needs no upper bound: the full product of each 1 row is an implicant, so a cover with at
    // most one product per 1 row exists.
    for (std::size_t size = 1;; ++size) {
        // Stays at SIZE_MAX until some set of this size covers all 1 rows.
        std::size_t best = SIZE_MAX;
        std::vector<std::size_t> pick(size);
        /* every set of `size` implicants, in increasing index order */
        std::function<void(std::size_t, std::size_t)> choose = [&](std::size_t at, std::size_t from) {
            // The set is complete: it counts only if every 1 row lies in one of its cubes, and the
            // first uncovered row rejects it.
            if (at == size) {
                for (std::size_t r : ones) {
                    bool held = false;
                    for (std::size_t p : pick)
                        held = held || holds(implicants[p], r);
                    if (!held)
                        return;
                }
                std::size_t literals = 0;
                // Each position other than "-" is one literal, so "1-0" counts 3 - 1 = 2.
                for (std::size_t p : pick)
                    literals += n - std::size_t(std::count(implicants[p].begin(), implicants[p].end(), '-'));
                best = std::min(best, literals);
                return;
            }
            // Starting after the last chosen index tries each set once, not in every order.
            for (std::size_t i = from; i < implicants.size(); ++i) {
                pick[at] = i;
                choose(at + 1, i + 1);
            }
        };
        choose(0, 0);
        // Literals are compared between sets of equal size only, so fewer products win even if
        // they hold more literals.
        if (best != SIZE_MAX)
            return {size, best};
    }
}

std::size_t Count(const std::string &text, char c)
{
    return std::size_t(std::count(text.begin(), text.end(), c));
}

} // namespace

TEST(Forms, EachOutputIsItsOwnMinimum)
{
    /* F = A*B + !C, G = A*!B: shared with F, G's POS would keep a sum (A+!C) it does not need */
    FunctionTable design({"A", "B", "C"}, {"F", "G"});
    for (std::size_t r = 0; r < design.Rows(); ++r) {
        const bool a = design.InputBit(r, 0), b = design.InputBit(r, 1), c = design.InputBit(r, 2);
        design.Set(r, 0, (a && b) || !c ? TruthTable::Value::One : TruthTable::Value::Zero);
        design.Set(r, 1, a && !b ? TruthTable::Value::One : TruthTable::Value::Zero);
    }
    const TruthTable::Solution solved = TruthTable::Solve(design);
    // The complement of G is !A+B, two products of one literal each, and each turns into a sum of
    // one inverted literal.
    EXPECT_EQ(TruthTable::FormsOf(solved, 1).pos, "(A)*(!B)");
    EXPECT_EQ(TruthTable::FormsOf(solved, 1).sop, "A*!B");
    // F alone needs A*B and !C: two products, three literals.
    EXPECT_EQ(std::make_pair(solved.sopOf[0].terms, solved.sopOf[0].literals), std::make_pair(std::size_t(2), std::size_t(3)));

    /* random small tables: the SOP and the POS of each output against a search of every cover */
    std::mt19937 random(23);
    // Stops at three inputs because the search tries sets drawn from up to 27 cubes, and their
    // number grows steeply with the size of the set.
    for (std::size_t n = 1; n <= 3; ++n) {
        for (int round = 0; round < 8; ++round) {
            const FunctionTable table = TestSupport::RandomTable(random, n, 3, 0.1 * (round % 3), 0.2 + 0.1 * (round % 4));
            const FunctionTable complement = table.Complement();
            const TruthTable::Solution solution = TruthTable::Solve(table);
            for (std::size_t k = 0; k < table.Outputs(); ++k) {
                const auto sop = BruteForceMinimum(table, k);
                // A product of sums is the complement's sum of products inverted, so the same
                // search on the complement table gives the fewest sums.
                const auto pos = BruteForceMinimum(complement, k);
                const Minimal::Result &ownSop = solution.sopOf[k];
                const Minimal::Result &ownPos = solution.complementOf[k];
                // The solver must also report its covers as proven, not just happen to reach the
                // minimum.
                EXPECT_TRUE(ownSop.proven && ownPos.proven);
                EXPECT_EQ(std::make_pair(ownSop.terms, ownSop.literals), sop) << n << " inputs, round " << round;
                EXPECT_EQ(std::make_pair(ownPos.terms, ownPos.literals), pos) << n << " inputs, round " << round;
                /* the texts shown are those covers: a POS of neither constant has one "(" per sum */
                const TruthTable::Forms forms = TruthTable::FormsOf(solution, k);
                // A count of 0 on either side means no 1 rows or no 0 rows, so the output can be a
                // constant, whose text has no sums or products to count.
                if (sop.first > 0 && pos.first > 0) {
                    EXPECT_EQ(Count(forms.pos, '('), pos.first) << forms.pos;
                    // Products are joined by "+", so there is one more product than there are
                    // signs.
                    EXPECT_EQ(Count(forms.sop, '+') + 1, sop.first) << forms.sop;
                }
            }
        }
    }
}

TEST(Forms, ConstantOutputsCountAsTheCommandLineDoes)
{
    FunctionTable table({"A", "B"}, {"Zero", "One"});
    for (std::size_t r = 0; r < 4; ++r)
        table.Set(r, 1, TruthTable::Value::One);
    const TruthTable::Solution solution = TruthTable::Solve(table);
    // Constant zero is an empty cover, costing 0 and 0. Constant one is a single product without
    // literals, costing 1 and 0; BruteForceMinimum counts both in the same way.
    EXPECT_EQ(std::make_pair(solution.sopOf[0].terms, solution.sopOf[0].literals), std::make_pair(std::size_t(0), std::size_t(0)));
    EXPECT_EQ(std::make_pair(solution.sopOf[1].terms, solution.sopOf[1].literals), std::make_pair(std::size_t(1), std::size_t(0)));
}
