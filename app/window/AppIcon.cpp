/*
 * Draws the program's picture in memory and wraps it as an icon. The cells are painted first and
 * the two group outlines over them, so that the outlines stay visible.
 */
#include "app/window/AppIcon.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace {

constexpr int PictureSize = 32;
constexpr int CellSize = 7;
constexpr int GridOrigin = 2;

const QColor Navy(0, 0, 128);
const QColor White(255, 255, 255);
const QColor Silver(192, 192, 192);
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QColor Lime(0, 255, 0);

// 1 marks a cell that holds a one.
constexpr std::array<std::array<int, 4>, 4> Ones = {{
    {0, 0, 0, 1},
    {1, 1, 0, 1},
    {0, 0, 0, 1},
    {0, 0, 0, 1},
}};

// The extra pixel lets neighbours share a border line: column 0 covers pixels 2 to 9, column 1
// starts at 9, and column 3 ends at 30.
QRect CellRect(int column, int row, int columns = 1, int rows = 1)
{
    return QRect(GridOrigin + column * CellSize, GridOrigin + row * CellSize, columns * CellSize + 1,
                 rows * CellSize + 1);
}

} // namespace

QImage ProgramPicture()
{
    QImage picture(PictureSize, PictureSize, QImage::Format_RGB32);
    picture.fill(Navy);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);

    /* cells */
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            painter.setPen(Silver);
            painter.setBrush(Ones[row][column] ? Yellow : White);
            painter.drawRect(CellRect(column, row).adjusted(0, 0, -1, -1));
        }
    }

    /* groups */
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Red, 1));
    painter.drawRect(CellRect(0, 1, 2, 1).adjusted(1, 1, -2, -2));
    painter.setPen(QPen(Lime, 1));
    painter.drawRect(CellRect(3, 0, 1, 4).adjusted(1, 1, -2, -2));
    painter.end();
    return picture;
}

QIcon ProgramIcon()
{
    return QIcon(QPixmap::fromImage(ProgramPicture()));
}
