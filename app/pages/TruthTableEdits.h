// The Truth Table page's edits of its cells as undoable steps: each click on
// an output cell of the table or of a map is one step of the page's undo
// stack, which Edit, Undo and Redo walk. The page says, beside its source,
// that the function shown was edited from it.
#pragma once

#include "truthtable/TruthTable.h"

#include <cstddef>

class TTruthTablePage;

/// \brief Sets the cell (\p row, \p output) of \p page from \p before to \p after
/// as one step of the page's undo stack.
void PushCellEdit(TTruthTablePage &page, std::size_t row, std::size_t output, TruthTable::Value before,
                  TruthTable::Value after);
