/*
 * Paints one output of a truth table as one or more Karnaugh maps with coloured loops, and turns a
 * click on a cell into the number of its table row. SetFunction comes first, since it builds the
 * layout that the other methods measure by; SetLoops then gives the terms, and SetAdded and
 * SetHighlight mark some of them. The setters only store state and ask for a repaint. Painting and
 * clicking both derive their positions from Cell and MapRect, so a click lands on the cell that is
 * seen there. Without a usable table the widget stays white and ignores clicks.
 */
#include "app/pages/KarnaughMap.h"

#include "app/window/Looks.h"

#include "truthtable/TruthTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace {

const std::array<QColor, 12> LoopColors = {
    QColor(220, 20, 60),  QColor(30, 144, 255), QColor(34, 139, 34),  QColor(255, 140, 0),
    QColor(148, 0, 211),  QColor(0, 160, 160),  QColor(199, 21, 133), QColor(128, 128, 0),
    QColor(70, 70, 200),  QColor(160, 82, 45),  QColor(0, 128, 255),  QColor(100, 100, 100),
};

} // namespace

TKarnaughMap::TKarnaughMap(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(false);
    setFont(Looks::SansFont(12));
}

void TKarnaughMap::SetFunction(const TruthTable::FunctionTable *table, std::size_t output)
{
    // Only the pointer is kept, and each repaint reads the table through it, so the table must
    // live until another call replaces it.
    FTable = table;
    FOutput = output;
    FLayout = Karnaugh::MapLayout();
    // A table for which no layout can be made is treated as no table, which the other methods test
    // through FTable.
    if (!table || !Karnaugh::MakeMapLayout(table->Inputs(), FLayout))
        FTable = nullptr;
    // The old terms belong to the former inputs, so they go together with their marks and the
    // highlight.
    FTerms.clear();
    FAdded.clear();
    FHighlight = -1;
    updateGeometry();
    update();
}

void TKarnaughMap::SetAdded(const std::vector<char> &added)
{
    // Call this after SetLoops, which clears these marks.
    FAdded = added;
    update();
}

void TKarnaughMap::SetLoops(const std::vector<std::string> &terms)
{
    FTerms.clear();
    FAdded.clear();
    for (const std::string &t : terms) {
        // A term needs one character per input: on a map of 4 inputs, a term of 3 characters is
        // left out.
        if (FTable && t.size() == FLayout.inputs)
            FTerms.push_back(t);
    }
    FHighlight = -1;
    update();
}

void TKarnaughMap::SetHighlight(int term)
{
    // Setting the same term again costs no repaint; -1 means none.
    if (term == FHighlight)
        return;
    FHighlight = term;
    update();
}

QColor TKarnaughMap::LoopColor(int term)
{
    // The colours repeat after the twelfth: term 12 has the colour of term 0.
    return LoopColors[std::size_t(term) % LoopColors.size()];
}

int TKarnaughMap::Cell() const
{
    if (!FTable)
        return CellSize;
    /* the largest square cells that fit, never below CellSize nor above MaxCellSize */
    const int maps = int(FLayout.maps);
    // Margins and gaps come off before the division, so what is shared out is cell space only: two
    // maps of 4 columns divide the remaining width by 8. The max keeps the divisor from being
    // zero.
    const int across = (width() - Left - Margin - (maps - 1) * MapGap) / std::max(1, maps * int(FLayout.cols));
    const int down = (height() - Top - Margin) / std::max(1, int(FLayout.rows));
    // In a widget too small for CellSize the maps run past its edge instead of shrinking further.
    return std::clamp(std::min(across, down), CellSize, MaxCellSize);
}

QRect TKarnaughMap::MapRect(std::size_t map) const
{
    const int cell = Cell();
    const int width = int(FLayout.cols) * cell;
    // The maps stand side by side, so only the left edge depends on the map's number.
    return QRect(Left + int(map) * (width + MapGap), Top, width, int(FLayout.rows) * cell);
}

QRect TKarnaughMap::CellRect(const Karnaugh::Cell &cell) const
{
    const QRect map = MapRect(cell.map);
    const int size = Cell();
    return QRect(map.left() + int(cell.col) * size, map.top() + int(cell.row) * size, size, size);
}

QSize TKarnaughMap::sizeHint() const
{
    if (!FTable)
        return QSize(200, 40);
    // Uses CellSize, not Cell(), which depends on the widget's present size. At exactly this size
    // Cell() comes to CellSize again.
    const int width = int(FLayout.cols) * CellSize;
    const int maps = int(FLayout.maps);
    return QSize(Left + maps * width + (maps - 1) * MapGap + Margin, Top + int(FLayout.rows) * CellSize + Margin);
}

QString TKarnaughMap::Names(std::size_t first, std::size_t count) const
{
    QString names;
    // With inputs A, B, C and D, first 1 and count 2 give "BC". The range must lie within the
    // inputs.
    for (std::size_t i = first; i < first + count; ++i)
        names += QString::fromStdString(FTable->InputNames()[i]);
    return names;
}

void TKarnaughMap::PaintLoop(QPainter &painter, int term, const Karnaugh::LoopRect &loop) const
{
    /* nested loops step inwards by term, so overlapping loops stay apart */
    const int inset = 3 + 2 * (term % 3);
    const QRect first = CellRect({loop.map, loop.row, loop.col});
    // The last cell is inclusive: a loop from row 1 with 2 rows ends in row 2.
    const QRect last = CellRect({loop.map, loop.row + loop.rows - 1, loop.col + loop.cols - 1});
    QRect r = QRect(first.topLeft(), last.bottomRight()).adjusted(inset, inset, -inset, -inset);
    /* an open side runs past the map's edge, where the clip cuts it off */
    const int past = Cell() / 2;
    if (loop.openTop)
        r.setTop(r.top() - past);
    if (loop.openBottom)
        r.setBottom(r.bottom() + past);
    if (loop.openLeft)
        r.setLeft(r.left() - past);
    if (loop.openRight)
        r.setRight(r.right() + past);
    const bool lit = term == FHighlight;
    QColor fill = LoopColor(term);
    fill.setAlpha(lit ? 110 : 35);
    // Saved and restored around each loop, so that its clip, brush and pen do not reach what is
    // painted next.
    painter.save();
    painter.setClipRect(MapRect(loop.map).adjusted(1, 1, 0, 0));
    painter.setBrush(fill);
    if (Added(term)) { // added for adjacent pairs: hatched, behind a dashed line
        // The pale fill goes down first without an outline; the call after the branch then draws
        // the hatching and the dashed line over it.
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(r, 9, 9);
        QColor hatch = LoopColor(term);
        hatch.setAlpha(lit ? 200 : 120);
        painter.setBrush(QBrush(hatch, Qt::BDiagPattern));
        painter.setPen(QPen(LoopColor(term), lit ? 4 : 2.5, Qt::DashLine));
    } else {
        painter.setPen(QPen(LoopColor(term), lit ? 4 : 2));
    }
    painter.drawRoundedRect(r, 9, 9);
    painter.restore();
}

void TKarnaughMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!FTable)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const int size = Cell();
    // The inputs are split in order into map, row and column inputs: with 1 map input and 2 row
    // inputs, the column names start at index 3.
    const std::size_t rowFirst = FLayout.mapInputs;
    const std::size_t colFirst = FLayout.mapInputs + FLayout.rowInputs;

    /* the output's name */
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QRect(4, 2, width() - 8, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(FTable->OutputNames()[FOutput]));
    painter.setFont(font());

    for (std::size_t m = 0; m < FLayout.maps; ++m) {
        const QRect map = MapRect(m);
        /* the map's inputs (5 and 6 inputs), the corner names and the Gray axes */
        if (FLayout.mapInputs) {
            painter.setPen(Looks::clNavy);
            painter.drawText(QRect(map.left(), 2, map.width(), 18), Qt::AlignCenter,
                             Names(0, FLayout.mapInputs) + "=" +
                                 QString::fromStdString(Karnaugh::AxisLabel(FLayout.mapInputs, m)));
        }
        painter.setPen(Looks::clMaroon);
        painter.drawText(QRect(map.left() - Left, map.top() - 32, Left - 2, 16), Qt::AlignRight | Qt::AlignVCenter,
                         Names(rowFirst, FLayout.rowInputs) + "\\" + Names(colFirst, FLayout.colInputs));
        painter.setPen(Qt::black);
        for (std::size_t c = 0; c < FLayout.cols; ++c) {
            const QRect cell = CellRect({m, 0, c});
            painter.drawText(QRect(cell.left(), map.top() - 18, size, 16), Qt::AlignCenter,
                             QString::fromStdString(Karnaugh::AxisLabel(FLayout.colInputs, c)));
        }
        // Without row inputs there is nothing to label, so the loop does not run.
        for (std::size_t r = 0; r < FLayout.rows && FLayout.rowInputs; ++r) {
            const QRect cell = CellRect({m, r, 0});
            painter.drawText(QRect(map.left() - 30, cell.top(), 26, size), Qt::AlignRight | Qt::AlignVCenter,
                             QString::fromStdString(Karnaugh::AxisLabel(FLayout.rowInputs, r)));
        }
        /* cells, their values growing with them */
        QFont values = font();
        // Two fifths of the cell, but never smaller than the widget's font: a cell of 50 pixels
        // gives 20.
        values.setPixelSize(std::max(QFontInfo(font()).pixelSize(), size * 2 / 5));
        painter.setFont(values);
        for (std::size_t r = 0; r < FLayout.rows; ++r) {
            for (std::size_t c = 0; c < FLayout.cols; ++c) {
                const QRect cell = CellRect({m, r, c});
                // The axes are in Gray order, so a cell's place is not its table row; RowOfCell
                // translates it.
                const TruthTable::Value v = FTable->Get(Karnaugh::RowOfCell(FLayout, {m, r, c}), FOutput);
                painter.setPen(QColor(150, 150, 150));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(cell);
                painter.setPen(v == TruthTable::Value::One        ? Looks::clBlack
                               : v == TruthTable::Value::DontCare ? QColor(200, 100, 0)
                                                                  : QColor(170, 170, 170));
                painter.drawText(cell, Qt::AlignCenter, QString(QChar(TruthTable::ValueChar(v))));
            }
        }
        // Put back for the labels of the next map.
        painter.setFont(font());
        painter.setPen(QPen(Qt::black, 2));
        // Drawn after the cells so that the frame covers their grey edges. The empty brush set for
        // the cells still holds, which keeps their values visible.
        painter.drawRect(map);
    }
    /* loops, the highlighted one last */
    for (int t = 0; t < int(FTerms.size()); ++t) {
        if (t == FHighlight)
            continue;
        // One term may consist of several rectangles; all share its colour and inset.
        for (const Karnaugh::LoopRect &loop : Karnaugh::Loop(FLayout, FTerms[std::size_t(t)]))
            PaintLoop(painter, t, loop);
    }
    // SetHighlight accepts any number, so the range is checked here before it is used as an index.
    if (FHighlight >= 0 && FHighlight < int(FTerms.size())) {
        for (const Karnaugh::LoopRect &loop : Karnaugh::Loop(FLayout, FTerms[std::size_t(FHighlight)]))
            PaintLoop(painter, FHighlight, loop);
    }
}

void TKarnaughMap::mousePressEvent(QMouseEvent *event)
{
    if (!FTable || event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    for (std::size_t m = 0; m < FLayout.maps; ++m) {
        const QRect map = MapRect(m);
        // Clicks on labels, margins or the gap between maps fall in no map and emit nothing.
        if (!map.contains(p))
            continue;
        // With cells of 40 pixels, a click 95 pixels from the map's left edge is in column 2.
        const std::size_t col = std::size_t((p.x() - map.left()) / Cell());
        const std::size_t row = std::size_t((p.y() - map.top()) / Cell());
        if (row < FLayout.rows && col < FLayout.cols)
            emit CellClicked(Karnaugh::RowOfCell(FLayout, {m, row, col}));
        return;
    }
}
