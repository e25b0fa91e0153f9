// The Karnaugh map of one output: 1 to 6 inputs as one or more maps of at
// most four inputs side by side, Gray-code axes labelled with the variable
// names, the cells' values (0, 1, X), and the product terms of the minimal
// cover drawn as loops, one colour per term, open where a loop continues
// across the map's edge; a term added to a hazard-free sum only for its
// adjacent pairs is drawn dashed and hatched. A click on a cell asks for
// its value to change.
//
// Pixels: x grows to the right, y downwards; map m starts at
// Left + m * (cols * cell + MapGap), its first row at Top. The cells are
// squares of `cell` pixels: the largest that fit the control, from
// CellSize (its size hint) up to MaxCellSize, so the maps grow with the
// room they are given.
#pragma once

#include "truthtable/Karnaugh.h"

#include <QWidget>

#include <string>
#include <vector>

namespace TruthTable {
class FunctionTable;
}

class TKarnaughMap : public QWidget {
    Q_OBJECT

public:
    explicit TKarnaughMap(QWidget *parent = nullptr);

    /// \brief Shows output \p output of \p table (not owned; 1 to 6 inputs).
    void SetFunction(const TruthTable::FunctionTable *table, std::size_t output);
    /// \brief The loops to draw: the input planes of the cover's terms, in colour order.
    void SetLoops(const std::vector<std::string> &terms);
    /// \brief Per loop, whether it is drawn as added for adjacent pairs
    /// (dashed and hatched); loops beyond \p added are drawn plain.
    void SetAdded(const std::vector<char> &added);
    bool Added(int term) const { return term >= 0 && std::size_t(term) < FAdded.size() && FAdded[std::size_t(term)]; }
    /// \brief Draws term \p term (an index into the loops) highlighted; -1 for none.
    void SetHighlight(int term);
    int Highlight() const { return FHighlight; }

    /// \brief The pixel rectangle of \p cell.
    QRect CellRect(const Karnaugh::Cell &cell) const;
    /// \brief The colour of the loop of term \p term.
    static QColor LoopColor(int term);

    QSize sizeHint() const override;

    static constexpr int CellSize = 38;
    static constexpr int MaxCellSize = 110;
    static constexpr int Margin = 16;
    static constexpr int MapGap = 26;
    static constexpr int Left = 58;
    static constexpr int Top = 52;

signals:
    void CellClicked(std::size_t row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    /// The side of a cell at the control's present size.
    int Cell() const;
    QRect MapRect(std::size_t map) const;
    QString Names(std::size_t first, std::size_t count) const;
    void PaintLoop(QPainter &painter, int term, const Karnaugh::LoopRect &loop) const;

    const TruthTable::FunctionTable *FTable = nullptr;
    std::size_t FOutput = 0;
    Karnaugh::MapLayout FLayout;
    std::vector<std::string> FTerms;
    std::vector<char> FAdded;
    int FHighlight = -1;
};
