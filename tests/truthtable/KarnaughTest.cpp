// Karnaugh maps: Gray-code placement of rows and the loops of product terms.
#include "truthtable/Karnaugh.h"
#include "truthtable/TruthTable.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

using Karnaugh::Cell;
using Karnaugh::MapLayout;
using Karnaugh::LoopRect;

namespace {

// A refused count is recorded as a failure but does not stop the test, because EXPECT_TRUE lets it
// run on. Pass 1 to 6 only, as the callers go on to use the layout.
MapLayout LayoutOf(std::size_t inputs)
{
    MapLayout layout;
    EXPECT_TRUE(Karnaugh::MakeMapLayout(inputs, layout));
    return layout;
}

} // namespace

TEST(Karnaugh, LayoutsOfOneToSixInputs)
{
    struct Case {
        std::size_t inputs, maps, rows, cols;
    };
    // In each case maps * rows * cols is 2 to the power of inputs, so every truth-table row has
    // room for one cell: five inputs give 2 * 4 * 4 = 32. Beyond four inputs the single map stays
    // 4 by 4 and the number of maps grows.
    for (const Case c : {Case{1, 1, 1, 2}, Case{2, 1, 2, 2}, Case{3, 1, 2, 4}, Case{4, 1, 4, 4}, Case{5, 2, 4, 4},
                         Case{6, 4, 4, 4}}) {
        const MapLayout l = LayoutOf(c.inputs);
        EXPECT_EQ(std::tie(l.maps, l.rows, l.cols), std::tie(c.maps, c.rows, c.cols)) << c.inputs;
    }
    MapLayout l;
    // The counts just outside the accepted range must be refused through the return value.
    EXPECT_FALSE(Karnaugh::MakeMapLayout(0, l));
    EXPECT_FALSE(Karnaugh::MakeMapLayout(7, l));
}

TEST(Karnaugh, RowsStandInGrayOrder)
{
    struct Case {
        std::size_t inputs, row;
        Cell cell;
    };
    // The bits of a row split from the top into map, map row and column, and each group is placed
    // by Gray code: 00, 01, 11, 10 stand at positions 0, 1, 2, 3. For six inputs, 110110 splits
    // into 11, 01 and 10, which gives map 2, row 1, column 3.
    const Case cases[] = {
        {2, 0b10, {0, 1, 0}},       // A=1 row 1, B=0 column 0
        {3, 0b110, {0, 1, 3}},      // A=1, BC=10 is the fourth column
        {3, 0b011, {0, 0, 2}},      // BC=11 is the third column
        {4, 0b0000, {0, 0, 0}},
        {4, 0b0010, {0, 0, 3}},     // CD=10
        {4, 0b0101, {0, 1, 1}},     // AB=01, CD=01
        {4, 0b1100, {0, 2, 0}},     // AB=11 is the third row
        {4, 0b1111, {0, 2, 2}},
        {4, 0b1010, {0, 3, 3}},     // AB=10, CD=10
        {5, 0b10011, {1, 0, 2}},    // A=1: the second map; BC=00, DE=11
        {6, 0b100000, {3, 0, 0}},   // AB=10: the fourth map
        {6, 0b110110, {2, 1, 3}},   // AB=11: the third map; CD=01, EF=10
    };
    for (const Case &c : cases) {
        const MapLayout l = LayoutOf(c.inputs);
        const Cell cell = Karnaugh::CellOfRow(l, c.row);
        EXPECT_EQ(std::tie(cell.map, cell.row, cell.col), std::tie(c.cell.map, c.cell.row, c.cell.col))
            << c.inputs << " inputs, row " << c.row;
        // The way back starts from the expected cell, not from the computed one, so an error in
        // CellOfRow cannot hide or cause one here.
        EXPECT_EQ(Karnaugh::RowOfCell(l, c.cell), c.row);
    }
    // The arguments are the number of bits and the position on the axis. Position 2 reads "11" and
    // position 3 "10", the same Gray order that places the cells.
    EXPECT_EQ(Karnaugh::AxisLabel(2, 2), "11");
    EXPECT_EQ(Karnaugh::AxisLabel(2, 3), "10");
    EXPECT_EQ(Karnaugh::AxisLabel(1, 1), "1");
}

TEST(Karnaugh, NeighbouringCellsAndMapsDifferInOneInputAroundEveryEdge)
{
    for (std::size_t n = 1; n <= 6; ++n) {
        const MapLayout l = LayoutOf(n);
        std::set<std::size_t> rows;
        for (std::size_t m = 0; m < l.maps; ++m) {
            for (std::size_t r = 0; r < l.rows; ++r) {
                for (std::size_t c = 0; c < l.cols; ++c) {
                    const std::size_t here = Karnaugh::RowOfCell(l, {m, r, c});
                    rows.insert(here);
                    // The modulo wraps each axis, so the last position is also compared with the
                    // first. With four inputs, column 3 of the top row is 0010 and its right
                    // neighbour, column 0, is 0000: one bit apart.
                    const std::size_t next[] = {Karnaugh::RowOfCell(l, {m, (r + 1) % l.rows, c}),
                                                Karnaugh::RowOfCell(l, {m, r, (c + 1) % l.cols}),
                                                Karnaugh::RowOfCell(l, {(m + 1) % l.maps, r, c})};
                    for (std::size_t other : next) {
                        // An axis with a single position wraps onto the same cell, such as the map
                        // axis up to four inputs, and then there is no neighbour to compare.
                        if (other != here) {
                            EXPECT_EQ(__builtin_popcountll(other ^ here), 1) << n << ": " << here << " " << other;
                        }
                    }
                }
            }
        }
        // The loops visit as many cells as there are rows, and a set drops duplicates, so a full
        // count proves that no two cells share a row.
        EXPECT_EQ(rows.size(), std::size_t(1) << n) << "every row has its own cell";
    }
}

TEST(Karnaugh, LoopsSplitWhereTheyWrap)
{
    struct Case {
        std::size_t inputs;
        const char *cube;
        std::vector<LoopRect> rects; // map, row, col, rows, cols, open top, bottom, left, right
    };
    // An open flag marks a side where the loop runs on around the edge of the map. "---0" needs
    // columns 00 and 10, which are positions 0 and 3, so it splits into one rectangle open to the
    // left and one open to the right. A loop as wide as the map has no open sides, and neither has
    // one that merely continues on another map. The rectangles are compared as a list, so their
    // order counts too: by map, then row, then column.
    const Case cases[] = {
        {4, "--00", {{0, 0, 0, 4, 1, false, false, false, false}}},
        {4, "01--", {{0, 1, 0, 1, 4, false, false, false, false}}},
        {4, "--1-", {{0, 0, 2, 4, 2, false, false, false, false}}},
        {4, "1-1-", {{0, 2, 2, 2, 2, false, false, false, false}}},
        {4, "---0", {{0, 0, 0, 4, 1, false, false, true, false}, {0, 0, 3, 4, 1, false, false, false, true}}},
        {4, "-0-0", // the four corners
         {{0, 0, 0, 1, 1, true, false, true, false},
          {0, 0, 3, 1, 1, true, false, false, true},
          {0, 3, 0, 1, 1, false, true, true, false},
          {0, 3, 3, 1, 1, false, true, false, true}}},
        {4, "----", {{0, 0, 0, 4, 4, false, false, false, false}}},
        {3, "--0", {{0, 0, 0, 2, 1, false, false, true, false}, {0, 0, 3, 2, 1, false, false, false, true}}},
        {2, "1-", {{0, 1, 0, 1, 2, false, false, false, false}}},
        {5, "-0000", {{0, 0, 0, 1, 1, false, false, false, false}, {1, 0, 0, 1, 1, false, false, false, false}}},
        {6, "0-11-1", // maps AB=00 and 01; CD=11 the third row; EF=-1 the middle columns
         {{0, 2, 1, 1, 2, false, false, false, false}, {1, 2, 1, 1, 2, false, false, false, false}}},
        {6, "-0----", // AB=00 and 10: the first and the last map
         {{0, 0, 0, 4, 4, false, false, false, false}, {3, 0, 0, 4, 4, false, false, false, false}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Karnaugh::Loop(LayoutOf(c.inputs), c.cube), c.rects) << c.inputs << " inputs, " << c.cube;
}

TEST(Karnaugh, LoopsCoverExactlyTheCellsOfTheirTerm)
{
    // The fixed seed repeats the same cubes on every run, so a failure can be reproduced.
    std::mt19937 random(3);
    for (std::size_t n = 1; n <= 6; ++n) {
        const MapLayout l = LayoutOf(n);
        for (int round = 0; round < 200; ++round) {
            std::string cube;
            for (std::size_t i = 0; i < n; ++i)
                cube += "01-"[random() % 3];
            // A multiset keeps duplicates, so a cell covered by two rectangles of the same loop
            // fails the comparison just as a missing one does.
            std::multiset<std::size_t> covered;
            for (const LoopRect &rect : Karnaugh::Loop(l, cube)) {
                for (std::size_t r = rect.row; r < rect.row + rect.rows; ++r) {
                    for (std::size_t c = rect.col; c < rect.col + rect.cols; ++c)
                        covered.insert(Karnaugh::RowOfCell(l, {rect.map, r, c}));
                }
            }
            std::multiset<std::size_t> want;
            // The expected rows come from the cube and the row number alone, without the layout,
            // so Gray-code placement plays no part in this side of the comparison.
            for (std::size_t row = 0; row < (std::size_t(1) << n); ++row) {
                if (TruthTable::CubeContains(cube, row))
                    want.insert(row);
            }
            EXPECT_EQ(covered, want) << cube;
        }
    }
}
