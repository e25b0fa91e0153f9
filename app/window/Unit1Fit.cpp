// The window on a small screen: the least height of the grids and of the
// Truth Table page's table and maps, so that they keep rows to read and the
// splitters take the room from the pictures instead. The signal grids keep
// the line of text they show at the window's restored size (the chip keeps
// its height there); below that size the chip gives way.

// The engine comes before any Qt header: its parameters named "signals"
// would otherwise meet Qt's keyword macro.
#include "engine/BoolOperate.h"

#include "app/window/Unit1.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QScrollArea>
#include <QTableView>

namespace {

/// Rows the truth table keeps in view.
constexpr int TableRows = 8;
/// Least height of the Karnaugh maps' area: one 4 x 4 map.
constexpr int MapsHeight = 170;

/// Makes \p view at least tall enough for its header and \p rows rows, or
/// with \p rows 0 for the text of one row.
void KeepRows(QTableView *view, int rows)
{
    if (!view)
        return;
    const int frame = 2 * view->frameWidth();
    const int header = view->horizontalHeader()->isHidden() ? 0 : view->horizontalHeader()->sizeHint().height();
    const int content = rows > 0 ? rows * view->verticalHeader()->defaultSectionSize() : view->fontMetrics().height() + 2;
    view->setMinimumHeight(frame + header + content);
}

} // namespace

void TForm1::FitSmallScreens()
{
    for (const char *name : {"StringGrid1", "StringGrid2"})
        KeepRows(findChild<QTableView *>(QString::fromLatin1(name)), 0);
    KeepRows(findChild<QTableView *>(QStringLiteral("tvTable")), TableRows);
    if (auto *maps = findChild<QScrollArea *>(QStringLiteral("saMaps")))
        maps->setMinimumHeight(MapsHeight);
}
