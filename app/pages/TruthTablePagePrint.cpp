// The Truth Table page on paper: where the function comes from, its four
// forms and their counts, the truth table's rows (as many as fit beside the
// maps) and the Karnaugh maps with their loops, drawn on white at the
// device's resolution.
#include "app/pages/TruthTablePage.h"

#include "app/pages/KarnaughMap.h"
#include "app/pages/TruthTableModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <stdexcept>

namespace {

/// The page's text height, in points.
constexpr double TextPoints = 9.0;

} // namespace

void TTruthTablePage::PrintTo(QPaintDevice &device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("The printer cannot start printing.");
    painter.fillRect(QRect(0, 0, device.width(), device.height()), Qt::white);
    const QRect page(0, 0, device.width(), device.height());
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(TextPoints);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int line = painter.fontMetrics().lineSpacing();
    int y = 0;

    /* the source, the forms and the counts, each on its own lines */
    const auto text = [&](const QString &words) {
        const QRect room(0, y, page.width(), page.height() - y);
        const QRect used = painter.boundingRect(room, Qt::TextWrapAnywhere, words);
        painter.drawText(room, Qt::TextWrapAnywhere, words);
        y += used.height();
    };
    text(lbSource->text());
    const std::pair<const char *, const QLineEdit *> forms[] = {
        {"SOP", edSop}, {"POS", edPos}, {"NAND", edNand}, {"NOR", edNor}};
    for (const auto &[name, edit] : forms)
        text(QString::fromLatin1(name) + QStringLiteral("  ") + edit->text());
    text(lbStatus->text());
    y += line;
    if (!FHasTable) {
        text(lbMessage->text());
        return;
    }

    /* the table at the left: a column per input and output, as many rows as fit */
    const int column = painter.fontMetrics().horizontalAdvance(QStringLiteral("MMMM"));
    int tableWidth = 0;
    std::vector<int> widths;
    for (int c = 0; c < FModel->columnCount(); ++c) {
        const QString name = FModel->headerData(c, Qt::Horizontal).toString();
        widths.push_back(std::max(column, painter.fontMetrics().horizontalAdvance(name) + column / 2));
        tableWidth += widths.back();
    }
    tableWidth = std::min(tableWidth, page.width() / 2);
    const int rowsRoom = std::max(0, (page.height() - y) / line - 2);
    const int rows = std::min(FModel->rowCount(), rowsRoom);
    int x = 0;
    for (int c = 0; c < FModel->columnCount() && x < tableWidth; ++c) {
        painter.drawText(QRect(x, y, widths[std::size_t(c)], line), Qt::AlignCenter,
                         FModel->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < rows; ++r)
            painter.drawText(QRect(x, y + (r + 1) * line, widths[std::size_t(c)], line), Qt::AlignCenter,
                             FModel->data(FModel->index(r, c), Qt::DisplayRole).toString());
        x += widths[std::size_t(c)];
    }
    painter.drawLine(0, y + line, x, y + line);
    if (rows < FModel->rowCount())
        painter.drawText(QRect(0, y + (rows + 1) * line, tableWidth, line), Qt::AlignLeft,
                         QStringLiteral("(rows 1 to %1 of %2)").arg(rows).arg(FModel->rowCount()));

    /* the maps at the right, one under the other, each scaled to the room left */
    const QRect mapsRoom(x + column, y, page.width() - x - column, page.height() - y);
    if (FMaps.empty() || mapsRoom.width() <= 0)
        return;
    const int share = mapsRoom.height() / int(FMaps.size());
    int top = mapsRoom.top();
    for (TKarnaughMap *map : FMaps) {
        const QPixmap picture = map->grab();
        if (picture.isNull())
            continue;
        const QSize fitted = picture.size().scaled(mapsRoom.width(), share, Qt::KeepAspectRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(QPoint(mapsRoom.left(), top), fitted), picture);
        top += fitted.height();
    }
}
