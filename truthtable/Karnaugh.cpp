/*
 * Cuts a truth-table row number into bit fields for map, row and column, highest bits first, and
 * turns each field between Gray code and axis position. The other functions that take a MapLayout
 * rely on MakeMapLayout having filled it successfully. Loop cuts a product term the same way: each
 * axis is matched on its own, matching positions are joined into runs, and the runs are crossed
 * into rectangles.
 */
#include "truthtable/Karnaugh.h"

#include <cassert>

namespace Karnaugh {

bool MakeMapLayout(std::size_t inputs, MapLayout &layout)
{
    if (inputs < MinInputs || inputs > MaxInputs)
        return false;
    layout.inputs = inputs;
    // Three inputs give 1 row input and 2 column inputs, so 2 rows by 4 columns, as an odd input
    // goes to the columns. Five inputs give 2 maps of 4 by 4.
    layout.mapInputs = inputs > 4 ? inputs - 4 : 0;
    const std::size_t rest = inputs - layout.mapInputs;
    layout.rowInputs = rest / 2;
    layout.colInputs = rest - layout.rowInputs;
    layout.maps = std::size_t(1) << layout.mapInputs;
    layout.rows = std::size_t(1) << layout.rowInputs;
    layout.cols = std::size_t(1) << layout.colInputs;
    return true;
}

namespace {

/// The position of Gray code \p code on an axis (the inverse of Gray).
std::size_t GrayIndex(std::size_t code)
{
    // Each index bit is the XOR of the code bits at and above it: code 10 gives 10 ^ 01 = 11,
    // position 3.
    std::size_t index = 0;
    for (; code; code >>= 1)
        index ^= code;
    return index;
}

} // namespace

Cell CellOfRow(const MapLayout &layout, std::size_t row)
{
    const std::size_t colCode = row & (layout.cols - 1);
    const std::size_t rowCode = (row >> layout.colInputs) & (layout.rows - 1);
    // The map code is not masked, so the row must be below 2^inputs. With 4 inputs, row 11 (1011)
    // has row code 10 and column code 11, hence cell row 3, column 2.
    const std::size_t mapCode = row >> (layout.colInputs + layout.rowInputs);
    return {GrayIndex(mapCode), GrayIndex(rowCode), GrayIndex(colCode)};
}

std::size_t RowOfCell(const MapLayout &layout, const Cell &cell)
{
    // The fields are joined without masks, so each position must lie within its axis or it spills
    // into the next field.
    return (std::size_t(Gray(unsigned(cell.map))) << (layout.colInputs + layout.rowInputs)) |
           (std::size_t(Gray(unsigned(cell.row))) << layout.colInputs) | Gray(unsigned(cell.col));
}

std::string AxisLabel(std::size_t bits, std::size_t index)
{
    const unsigned code = Gray(unsigned(index));
    std::string label;
    for (std::size_t i = bits; i-- > 0;)
        label += ((code >> i) & 1u) ? '1' : '0';
    return label;
}

bool LoopRect::operator==(const LoopRect &that) const
{
    return map == that.map && row == that.row && col == that.col && rows == that.rows && cols == that.cols &&
           openTop == that.openTop && openBottom == that.openBottom && openLeft == that.openLeft &&
           openRight == that.openRight;
}

namespace {

/// The positions of an axis of \p size whose Gray code the literals
/// \p literals (one per axis input, most significant first) allow.
std::vector<bool> AxisCovered(const std::string &literals, std::size_t size)
{
    // An axis without inputs has size 1 and no literals, so its single position counts as covered
    // and Loop still visits it.
    std::vector<bool> covered(size);
    const std::size_t bits = literals.size();
    for (std::size_t p = 0; p < size; ++p) {
        const unsigned code = Gray(unsigned(p));
        bool in = true;
        for (std::size_t i = 0; i < bits && in; ++i) {
            const bool bit = (code >> (bits - 1 - i)) & 1u;
            in = literals[i] == '-' || (literals[i] == '1') == bit;
        }
        covered[p] = in;
    }
    return covered;
}

struct Run {
    std::size_t first, count;
    bool openLow, openHigh;
};

/// The covered positions as runs; a run touching one end of the axis while
/// another touches the other end continues around the edge.
std::vector<Run> Runs(const std::vector<bool> &covered)
{
    std::vector<Run> runs;
    const std::size_t size = covered.size();
    for (std::size_t p = 0; p < size;) {
        if (!covered[p]) {
            ++p;
            continue;
        }
        std::size_t end = p;
        while (end < size && covered[end])
            ++end;
        runs.push_back({p, end - p, false, false});
        p = end;
    }
    // Literals "-0" allow codes 00 and 10, positions 0 and 3: two runs that meet around the edge.
    // A run filling the whole axis is a single one and stays closed.
    if (runs.size() > 1 && runs.front().first == 0 && runs.back().first + runs.back().count == size) {
        runs.front().openLow = true;
        runs.back().openHigh = true;
    }
    return runs;
}

} // namespace

std::vector<LoopRect> Loop(const MapLayout &layout, const std::string &cubeInputs)
{
    assert(cubeInputs.size() == layout.inputs);
    const std::string mapLiterals = cubeInputs.substr(0, layout.mapInputs);
    const std::string rowLiterals = cubeInputs.substr(layout.mapInputs, layout.rowInputs);
    const std::string colLiterals = cubeInputs.substr(layout.mapInputs + layout.rowInputs);
    const std::vector<bool> maps = AxisCovered(mapLiterals, layout.maps);
    const std::vector<Run> rows = Runs(AxisCovered(rowLiterals, layout.rows));
    const std::vector<Run> cols = Runs(AxisCovered(colLiterals, layout.cols));
    std::vector<LoopRect> rects;
    for (std::size_t m = 0; m < layout.maps; ++m) {
        if (!maps[m])
            continue;
        // With 4 inputs, "-0-0" has two row runs and two column runs, giving the four corner cells
        // as separate rectangles, each open on two sides.
        for (const Run &r : rows) {
            for (const Run &c : cols)
                rects.push_back({m, r.first, c.first, r.count, c.count, r.openLow, r.openHigh, c.openLow, c.openHigh});
        }
    }
    return rects;
}

} // namespace Karnaugh
