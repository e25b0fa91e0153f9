// Karnaugh: where the rows of a truth table stand on a Karnaugh map, and the
// rectangles a product term covers there.
//
// A map of n inputs (1 to 6) is one or more maps of at most four inputs side
// by side, left to right. The first inputs choose the map (none for up to 4
// inputs, the first for 5, the first two for 6), the next ones the row and
// the last ones the column, as the names are ordered. Maps, rows and columns
// follow the reflected Gray code (00, 01, 11, 10), so neighbouring cells, the
// first and last row, the first and last column, and neighbouring maps (the
// first and last map too) differ in one input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Karnaugh {

constexpr std::size_t MinInputs = 1;
constexpr std::size_t MaxInputs = 6;

/// \brief The reflected Gray code of \p index.
inline unsigned Gray(unsigned index) { return index ^ (index >> 1); }

struct MapLayout {
    std::size_t inputs = 0;
    std::size_t mapInputs = 0; ///< the first inputs, choosing the map
    std::size_t rowInputs = 0; ///< then these, choosing the row
    std::size_t colInputs = 0; ///< then the last ones, choosing the column
    std::size_t maps = 1;
    std::size_t rows = 1; ///< per map
    std::size_t cols = 1; ///< per map
};

/// \brief The layout of a map of \p inputs inputs; false outside 1 to 6.
bool MakeMapLayout(std::size_t inputs, MapLayout &layout);

struct Cell {
    std::size_t map = 0, row = 0, col = 0;
    bool operator==(const Cell &that) const { return map == that.map && row == that.row && col == that.col; }
};

/// \brief The cell of truth-table row \p row (first input most significant).
Cell CellOfRow(const MapLayout &layout, std::size_t row);
/// \brief The truth-table row of \p cell.
std::size_t RowOfCell(const MapLayout &layout, const Cell &cell);

/// \brief The label of position \p index on an axis of \p bits inputs: its
/// Gray code as that many '0' and '1' characters ("" for no input).
std::string AxisLabel(std::size_t bits, std::size_t index);

/// \brief One rectangle of a loop in one map, in cells. A loop that wraps
/// around an edge of the map is split there; the `open` sides are the map
/// edges the loop continues across.
struct LoopRect {
    std::size_t map = 0, row = 0, col = 0, rows = 0, cols = 0;
    bool openTop = false, openBottom = false, openLeft = false, openRight = false;
    bool operator==(const LoopRect &that) const;
};

/// \brief The rectangles of the cells that the product term \p cubeInputs
/// ('0', '1', '-' per input) covers, map by map, top to bottom, left to right.
std::vector<LoopRect> Loop(const MapLayout &layout, const std::string &cubeInputs);

} // namespace Karnaugh
