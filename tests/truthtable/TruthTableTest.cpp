// Truth tables: evaluation of cubes, the cubes given back, the complement.
#include "FunctionSupport.h"

#include "truthtable/TruthTable.h"

#include <gtest/gtest.h>

#include <random>

using TruthTable::FunctionTable;
using TruthTable::Value;

namespace {

// Builds a function from cube lists, passed on by position. With offGiven left false, rows that
// neither list covers count as 0; with true, the off-set is taken from the off cubes.
Minimal::Function Function(std::vector<std::string> inputs, std::vector<std::string> outputs,
                           std::vector<Minimal::Cube> on, std::vector<Minimal::Cube> dc = {},
                           std::vector<Minimal::Cube> off = {}, bool offGiven = false)
{
    return {std::move(inputs), std::move(outputs), std::move(on), std::move(dc), std::move(off), offGiven};
}

// Character r of the result is the value in row r, so an expected string reads from row 0 on the
// left to the last row on the right.
std::string Column(const FunctionTable &table, std::size_t output)
{
    std::string column;
    for (std::size_t r = 0; r < table.Rows(); ++r)
        column += TruthTable::ValueChar(table.Get(r, output));
    return column;
}

} // namespace

TEST(TruthTable, CubesFillTheirRowsFirstInputMostSignificant)
{
    // F = A*!B + C, don't-care where !A*B*!C; G = B shares nothing
    const FunctionTable table = FunctionTable::FromFunction(Function({"A", "B", "C"}, {"F", "G"},
                                                     {{"10-", "10"}, {"--1", "10"}, {"-1-", "01"}},
                                                     {{"010", "10"}, {"101", "01"}}));
    // rows 000 001 010 011 100 101 110 111
    EXPECT_EQ(Column(table, 0), "01X11101");
    // Row 101 is X here although F is 1 there: a '0' in a cube's output part leaves that output
    // alone, so the don't-care cube "101" touches G only.
    EXPECT_EQ(Column(table, 1), "00110X11");
}

// A point is the row number with its bits in reverse order within the given width, so applying the
// function twice gives the row back and each case is checked both ways. With three inputs, row 110
// is point 011.
TEST(TruthTable, RowsNumberTheFirstInputHighAndPointsLow)
{
    struct Case {
        std::size_t row, inputs, point;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {0b100, 3, 0b001}, {0b110, 3, 0b011}, {0b1011, 4, 0b1101},
                 {0x80001, 20, 0x80001}, {0x12345, 20, 0xA2C48}, {0xFFFFE, 20, 0x7FFFF}};
    for (const Case &c : cases) {
        EXPECT_EQ(TruthTable::PointOfRow(c.row, c.inputs), c.point) << c.row;
        EXPECT_EQ(TruthTable::PointOfRow(c.point, c.inputs), c.row) << c.row;
    }
    // the first input is the highest bit of a row and the lowest of a point
    const FunctionTable table = FunctionTable::FromFunction(Function({"A", "B", "C"}, {"F"}, {{"1-0", "1"}}));
    // "1-0" asks for A=1 and C=0. In a point A is bit 0 and C is bit 2, so points 1 and 3 are set;
    // as rows these are 100 and 110.
    for (std::size_t p = 0; p < 8; ++p)
        EXPECT_EQ(table.PointsOf(0).Get(p), (p & 1) && !(p & 4)) << p;
    for (std::size_t r = 0; r < 8; ++r)
        EXPECT_EQ(table.InputBit(r, 0), (r & 4) != 0) << r;
}

TEST(TruthTable, CubesPaintExactlyTheirPoints)
{
    std::mt19937 random(3);
    for (std::size_t n : {0u, 1u, 3u, 6u, 7u, 9u}) {
        for (int round = 0; round < 40; ++round) {
            std::string cube(n, '-');
            // Two dashes out of four leave each input free half the time, so the cubes vary from
            // single points to large blocks.
            for (char &c : cube)
                c = "01--"[random() % 4];
            Minimal::TruthTable table(n);
            table.Paint(cube);
            std::size_t held = 0;
            for (std::size_t p = 0; p < table.Points(); ++p) {
                bool in = true;
                // The expected value is worked out point by point, with input k read from bit k of
                // the point.
                for (std::size_t k = 0; k < n; ++k)
                    in = in && (cube[k] == '-' || (cube[k] == '1') == bool((p >> k) & 1));
                EXPECT_EQ(table.Get(p), in) << cube << " point " << p;
                held += in;
            }
            const Minimal::CubeWords words = Minimal::WordsOfCube(cube);
            // A cube always holds at least one point, even with no inputs, so the area just
            // painted is uniformly 1 and cannot also be uniformly 0.
            EXPECT_TRUE(table.Uniform(words, true)) << cube;
            EXPECT_FALSE(table.Uniform(words, false)) << cube;
            // Admitting both values of every input gives the whole space, which is uniformly 1
            // only if the cube was all dashes.
            const Minimal::CubeWords all = Minimal::WordsOfCube(n, [](std::size_t, int) { return true; });
            EXPECT_EQ(table.Uniform(all, true), held == table.Points()) << cube;
            if (n > 0) { // the halves of the whole space on the first input
                // The half chosen is the one opposite to the cube's first literal: for '1' it is
                // the half where the input is 0, which must be unpainted. For '-' the cube reaches
                // into both halves, so the check must fail.
                EXPECT_EQ(table.Uniform(all.Half(0, cube[0] == '0'), false), cube[0] != '-') << cube;
            }
            // Bits of a word that stand for no point must stay 0, which matters when the table has
            // fewer points than a word has bits.
            for (std::size_t w = 0; w < table.Words(); ++w)
                EXPECT_EQ(table.Bits()[w] & ~Minimal::ValidBits(n), 0u) << cube;
        }
    }
}

TEST(TruthTable, OnSetWinsOverDontCaresAndAGivenOffSetLeavesTheRestOpen)
{
    const FunctionTable table = FunctionTable::FromFunction(
        Function({"A", "B"}, {"F"}, {{"1-", "1"}}, {{"-1", "1"}}, {{"00", "1"}}, true));
    // Row 11 lies in both the on-set and the don't-care set and reads 1. Row 00 is 0 because the
    // off-set names it.
    EXPECT_EQ(Column(table, 0), "0X11");
}

TEST(TruthTable, WideTablesFillWholeWords)
{
    // 12 inputs: a cube with free low inputs and fixed high ones, and the reverse
    const FunctionTable table = FunctionTable::FromFunction(
        Function(std::vector<std::string>(12, "x"), {"F"}, {{"10----------", "1"}, {"-----------1", "1"}}));
    std::size_t ones = 0;
    for (std::size_t r = 0; r < table.Rows(); ++r) {
        // Row bits 11 and 10 are the first two inputs, so r >> 10 equals 2 exactly where they read
        // "10"; bit 0 is the last input.
        const bool want = (r >> 10) == 2 || (r & 1);
        EXPECT_EQ(table.Get(r, 0), want ? Value::One : Value::Zero) << r;
        ones += want;
    }
    // The first cube holds 1024 rows and the second 2048; the 512 rows in both are counted once,
    // which leaves 2560.
    EXPECT_EQ(ones, 1024u + 2048u - 512u);
}

TEST(TruthTable, CubesGivenBackHoldTheSameFunction)
{
    std::mt19937 random(7);
    for (std::size_t n : {0u, 1u, 3u, 6u, 7u, 10u}) {
        for (int round = 0; round < 5; ++round) {
            // The rounds move from no don't-cares and 30 % ones to 40 % don't-cares with every
            // other cell 1, since 0.4 + 0.7 exceeds the range of the random number.
            const FunctionTable table = TestSupport::RandomTable(random, n, 3, round * 0.1, 0.3 + round * 0.1);
            const Minimal::Function f = table.ToFunction();
            EXPECT_TRUE(f.offSet.empty());
            // Tables are compared, not cube lists, because ToFunction may choose any cubes that
            // describe the same function.
            EXPECT_EQ(FunctionTable::FromFunction(f), table) << n << " inputs, round " << round;
        }
    }
}

TEST(TruthTable, CubesGivenBackAreFewForStructuredFunctions)
{
    // F = first input: one cube, however many inputs
    FunctionTable table(std::vector<std::string>(16, "x"), {"F", "G"});
    // The first input is the highest row bit, so the upper half of the rows is where it is 1.
    for (std::size_t r = table.Rows() / 2; r < table.Rows(); ++r) {
        table.Set(r, 0, Value::One);
        table.Set(r, 1, Value::One);
    }
    const Minimal::Function f = table.ToFunction();
    // ASSERT ends the test here on a wrong count; the next lines index the first cube.
    ASSERT_EQ(f.onSet.size(), 1u);
    EXPECT_EQ(f.onSet[0].inputs, "1" + std::string(15, '-'));
    EXPECT_EQ(f.onSet[0].outputs, "11");
}

TEST(TruthTable, ComplementSwapsOnAndOffKeepingDontCares)
{
    FunctionTable table({"A", "B"}, {"F"});
    table.Set(1, 0, Value::One);
    table.Set(2, 0, Value::DontCare);
    // Rows 00 and 11 turn from 0 to 1, row 01 from 1 to 0, and row 10 stays X.
    EXPECT_EQ(Column(table.Complement(), 0), "10X1");
    EXPECT_EQ(table.Complement().Complement(), table);
}

TEST(TruthTable, ClickCyclesZeroOneDontCare)
{
    EXPECT_EQ(TruthTable::NextValue(Value::Zero), Value::One);
    EXPECT_EQ(TruthTable::NextValue(Value::One), Value::DontCare);
    EXPECT_EQ(TruthTable::NextValue(Value::DontCare), Value::Zero);
}

TEST(TruthTable, TwentyInputsAtMostAndMalformedCubesRefused)
{
    EXPECT_NO_THROW(FunctionTable(std::vector<std::string>(20, "x"), {"F"}));
    EXPECT_THROW(FunctionTable(std::vector<std::string>(21, "x"), {"F"}), TruthTable::TooManyInputs);
    // Refused in turn: an input part shorter than the list of inputs, an output part longer than
    // the list of outputs, and a character other than '0', '1' or '-'.
    EXPECT_THROW(FunctionTable::FromFunction(Function({"A", "B"}, {"F"}, {{"1", "1"}})), std::invalid_argument);
    EXPECT_THROW(FunctionTable::FromFunction(Function({"A", "B"}, {"F"}, {{"1-", "11"}})), std::invalid_argument);
    EXPECT_THROW(FunctionTable::FromFunction(Function({"A", "B"}, {"F"}, {{"1x", "1"}})), std::invalid_argument);
}
