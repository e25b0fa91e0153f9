/*
 * Checks a status bar that carries a right-aligned progress gauge with a percent caption and a row
 * of text panels. Tests other than startUpState take a shown window from MakeBar, change the bar
 * through its setters or through simulated mouse events on the gauge, and compare geometry,
 * colours and text with exact values. A drag changes the gauge's live width but not the stored
 * one, so the two are read separately. The drag's start point, DragStartX, is a global that
 * outlives the bars; startUpState expects its initial value and therefore has to run before a test
 * presses the mouse.
 */
#include "components/StatusBarProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {
const QColor Aqua(0, 255, 255);
const QColor Navy(0, 0, 128);
const QColor White(255, 255, 255);
} // namespace

class TestStatusBarProgress : public QObject
{
    Q_OBJECT

private slots:
    void startUpState();
    void writePosition_data();
    void writePosition();
    void writeWidth_data();
    void writeWidth();
    void layoutFollowsResize();
    void dragResizesGauge_data();
    void dragResizesGauge();
    void layoutRestoresDraggedWidth();
    void hoverShowsSizingCursorOnly();
    void dragStartIsSharedByAllBars();
    void panels();

private:
    /// A shown window holding a bar of 600 by 24 pixels that shows its gauge at 45 %.
    struct Window
    {
        // Must stay declared before Bar, whose initializer passes its address as the parent. As
        // the parent, Host also deletes the bar, so Bar is a plain pointer that nobody else may
        // delete.
        QWidget Host;
        TStatusBarProgress *Bar = new TStatusBarProgress(&Host);
    };
    static std::unique_ptr<Window> MakeBar();
    static void Press(TStatusBarProgress &bar, int x, Qt::MouseButton button = Qt::LeftButton);
    static void Release(TStatusBarProgress &bar, int x, Qt::MouseButton button = Qt::LeftButton);
    static void Move(TStatusBarProgress &bar, int x);
};

std::unique_ptr<TestStatusBarProgress::Window> TestStatusBarProgress::MakeBar()
{
    // Lives on the heap because a QWidget can be neither copied nor moved, and the bar keeps
    // pointing at Host as its parent.
    auto window = std::make_unique<Window>();
    window->Host.resize(700, 100);
    window->Bar->setGeometry(0, 76, 600, 24);
    window->Bar->SetProgressPosition(45);
    window->Host.show();
    // A window that is not exposed in time only logs a warning; the test goes on and its own
    // comparisons decide.
    if (!QTest::qWaitForWindowExposed(&window->Host))
        qWarning("window not exposed");
    return window;
}

void TestStatusBarProgress::Press(TStatusBarProgress &bar, int x, Qt::MouseButton button)
{
    // The point is in the gauge's own coordinates, so x counts from the gauge's left edge and not
    // from the bar's.
    QTest::mousePress(bar.ProgressBar(), button, {}, QPoint(x, 5));
}

void TestStatusBarProgress::Release(TStatusBarProgress &bar, int x, Qt::MouseButton button)
{
    QTest::mouseRelease(bar.ProgressBar(), button, {}, QPoint(x, 5));
}

void TestStatusBarProgress::Move(TStatusBarProgress &bar, int x)
{
    QTest::mouseMove(bar.ProgressBar(), QPoint(x, 5));
}

void TestStatusBarProgress::startUpState()
{
    // Holds only until the first simulated press. Qt Test runs the slots in declaration order, so
    // this one has to stay first.
    QCOMPARE(DragStartX, 3);

    TStatusBarProgress bar;
    QCOMPARE(bar.ProgressPosition(), uint8_t{10});
    QCOMPARE(bar.ProgressBarWidth(), 150);
    QProgressBar *gauge = bar.ProgressBar();
    QCOMPARE(gauge->parentWidget(), &bar);
    QCOMPARE(gauge->minimum(), 0);
    QCOMPARE(gauge->maximum(), 100);
    QCOMPARE(gauge->value(), 10);
    QCOMPARE(gauge->toolTip(), QStringLiteral("Drag to Resize ProgressBar."));
    QCOMPARE(gauge->palette().color(QPalette::Base), Aqua);
    QCOMPARE(gauge->width(), 150);

    QLabel *label = bar.StaticText();
    QCOMPARE(label->parentWidget(), gauge);
    // The start-up caption has no spaces around it, unlike the " 45% " that a later write of the
    // position produces.
    QCOMPARE(label->text(), QStringLiteral("10%"));
    QCOMPARE(label->width(), 35);
    QCOMPARE(label->palette().color(QPalette::WindowText), White);
    QCOMPARE(label->palette().color(QPalette::Window), Navy);
    QVERIFY(label->alignment() & Qt::AlignHCenter);
}

void TestStatusBarProgress::writePosition_data()
{
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("caption");

    QTest::newRow("0 hides the gauge") << 0 << 0 << QString();
    QTest::newRow("45") << 45 << 45 << QStringLiteral(" 45% ");
    QTest::newRow("100") << 100 << 100 << QStringLiteral(" 100% ");
    // Values above 100 are taken modulo 101: 150 - 101 = 49, and 255 - 2 * 101 = 53. 255 is also
    // the largest value the uint8_t parameter can carry.
    QTest::newRow("101 wraps to 0") << 101 << 0 << QString();
    QTest::newRow("150 wraps to 49") << 150 << 49 << QStringLiteral(" 49% ");
    QTest::newRow("255 wraps to 53") << 255 << 53 << QStringLiteral(" 53% ");
}

void TestStatusBarProgress::writePosition()
{
    QFETCH(int, written);
    QFETCH(int, stored);
    QFETCH(QString, caption);

    auto barWindow = MakeBar();
    TStatusBarProgress *bar = barWindow->Bar;
    bar->SetProgressPosition(static_cast<uint8_t>(written));

    QProgressBar *gauge = bar->ProgressBar();
    QCOMPARE(int(bar->ProgressPosition()), stored);
    QCOMPARE(gauge->value(), stored);
    QCOMPARE(bar->StaticText()->text(), caption);
    // Position 0 hides the gauge by giving it no width and the bar's button colour, not by calling
    // hide(). A later nonzero position has to bring back both the width and the aqua base.
    if (stored == 0) {
        QCOMPARE(gauge->width(), 0);
        QCOMPARE(gauge->palette().color(QPalette::Base), bar->palette().color(QPalette::Button));
    } else {
        QCOMPARE(gauge->width(), 150);
        QCOMPARE(gauge->palette().color(QPalette::Base), Aqua);
    }
    // QRect::right() is x + width - 1, so adding 1 gives the edge just past the gauge. This also
    // works at width 0, where the gauge sits at x = 600.
    QCOMPARE(gauge->geometry().right() + 1, bar->width());
}

void TestStatusBarProgress::writeWidth_data()
{
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("stored");

    // Negative widths are replaced by 100, while 0 is a valid width and is stored as it is.
    QTest::newRow("-5 gives 100") << -5 << 100;
    QTest::newRow("-1 gives 100") << -1 << 100;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("220") << 220 << 220;
}

void TestStatusBarProgress::writeWidth()
{
    QFETCH(int, written);
    QFETCH(int, stored);

    auto barWindow = MakeBar();
    TStatusBarProgress *bar = barWindow->Bar;
    bar->SetProgressBarWidth(written);
    QCOMPARE(bar->ProgressBarWidth(), stored);
    QCOMPARE(bar->ProgressBar()->width(), stored);
    QCOMPARE(bar->ProgressBar()->geometry().right() + 1, bar->width());

    // A hidden gauge keeps its width of 0 whatever width is stored.
    bar->SetProgressPosition(0);
    bar->SetProgressBarWidth(written);
    QCOMPARE(bar->ProgressBar()->width(), 0);
}

void TestStatusBarProgress::layoutFollowsResize()
{
    auto barWindow = MakeBar();
    TStatusBarProgress *bar = barWindow->Bar;
    // The gauge starts at 600 - 150 = 450 and is 4 pixels lower than the bar, 24 - 4 = 20. The
    // caption lies inside the gauge, again 4 less in height: 16.
    QCOMPARE(bar->ProgressBar()->geometry(), QRect(450, 3, 150, 20));
    QCOMPARE(bar->StaticText()->geometry(), QRect(2, 2, 35, 16));
    QCOMPARE(bar->StaticText()->text(), QStringLiteral(" 45% "));

    bar->resize(800, 30);
    QCOMPARE(bar->ProgressBar()->geometry(), QRect(650, 3, 150, 26));
    QCOMPARE(bar->StaticText()->geometry(), QRect(2, 2, 35, 22));
}

void TestStatusBarProgress::dragResizesGauge_data()
{
    QTest::addColumn<int>("storedWidth");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("pressX");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("expectedWidth");

    // The bar is 600 pixels wide: the gauge grows to at most 300 and
    // shrinks to no less than half the stored width.
    QTest::newRow("left: one pixel per event, however far")
            << 150 << Qt::LeftButton << 60 << QList<int>{59, 40, -200, 10, 0} << 155;
    QTest::newRow("right: one pixel per event, however far")
            << 150 << Qt::LeftButton << 60 << QList<int>{61, 100, 140} << 147;
    // Each move is compared with the press point at 60, not with the previous move: 50 and 50 add
    // one pixel each and 70 takes one off, so 150 becomes 151.
    QTest::newRow("back and forth") << 150 << Qt::LeftButton << 60 << QList<int>{50, 50, 70}
                                    << 151;
    QTest::newRow("at the press point nothing changes")
            << 150 << Qt::LeftButton << 60 << QList<int>{60, 60, 60} << 150;
    // The width goes 299, 300 and then stays, since half of the 600 pixel bar is the ceiling.
    QTest::newRow("grows to half the bar at most")
            << 298 << Qt::LeftButton << 60 << QList<int>{50, 50, 50, 50} << 300;
    // The ceiling is applied even when the gauge starts above it, so a single move to the left
    // takes 400 down to 300.
    QTest::newRow("wider than half the bar snaps to half")
            << 400 << Qt::LeftButton << 60 << QList<int>{50} << 300;
    // The parentheses matter: this is a list of 80 moves to x = 100, where braces would make two
    // moves. 80 steps from 150 would reach 70, so the floor of 75 is what stops it.
    QTest::newRow("shrinks to half the stored width at least")
            << 150 << Qt::LeftButton << 60 << QList<int>(80, 100) << 75;
    QTest::newRow("odd stored width halves downwards")
            << 151 << Qt::LeftButton << 60 << QList<int>(80, 100) << 75;
    QTest::newRow("right button drags nothing")
            << 150 << Qt::RightButton << 60 << QList<int>{50, 50} << 150;
}

void TestStatusBarProgress::dragResizesGauge()
{
    QFETCH(int, storedWidth);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, pressX);
    QFETCH(QList<int>, moves);
    QFETCH(int, expectedWidth);

    auto barWindow = MakeBar();
    TStatusBarProgress *bar = barWindow->Bar;
    bar->SetProgressBarWidth(storedWidth);
    Press(*bar, pressX, button);
    QCOMPARE(DragStartX, pressX);
    for (int x : moves)
        Move(*bar, x);
    Release(*bar, moves.constLast(), button);

    QProgressBar *gauge = bar->ProgressBar();
    QCOMPARE(gauge->width(), expectedWidth);
    QCOMPARE(gauge->geometry().right() + 1, bar->width()); // aligned to the right
    QCOMPARE(gauge->cursor().shape(), Qt::SizeHorCursor);
    // Dragging must leave the stored width alone; the lower limit and the next layout are both
    // derived from it.
    QCOMPARE(bar->ProgressBarWidth(), storedWidth);
}

void TestStatusBarProgress::layoutRestoresDraggedWidth()
{
    auto barWindow = MakeBar();
    TStatusBarProgress *bar = barWindow->Bar;
    Press(*bar, 60);
    for (int i = 0; i < 10; ++i)
        Move(*bar, 20);
    Release(*bar, 20);
    QCOMPARE(bar->ProgressBar()->width(), 160);

    // A resize lays the bar out again from the stored width, dropping the 10 dragged pixels: x =
    // 620 - 150 = 470.
    bar->resize(620, 24);
    QCOMPARE(bar->ProgressBar()->geometry(), QRect(470, 3, 150, 20));

    Press(*bar, 60);
    Move(*bar, 20);
    Release(*bar, 20);
    QCOMPARE(bar->ProgressBar()->width(), 151);
    // Writing a position also triggers the layout, so the extra pixel is lost here without a
    // resize.
    bar->SetProgressPosition(46);
    QCOMPARE(bar->ProgressBar()->width(), 150);
}

void TestStatusBarProgress::hoverShowsSizingCursorOnly()
{
    auto barWindow = MakeBar();
    TStatusBarProgress *bar = barWindow->Bar;
    QProgressBar *gauge = bar->ProgressBar();
    // Sets DragStartX to 60, so that the hover at x = 10 below would widen the gauge if it were
    // taken for a drag.
    Press(*bar, 60);
    Release(*bar, 60);
    // The press and release may already have set the sizing cursor; clearing it makes sure that
    // the hover itself sets it.
    gauge->unsetCursor();
    QCOMPARE(gauge->cursor().shape(), Qt::ArrowCursor);

    // Built by hand to have no button held, which is what separates a hover from a drag.
    QMouseEvent hover(QEvent::MouseMove, QPointF(10, 5), gauge->mapToGlobal(QPointF(10, 5)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(gauge, &hover);
    QCOMPARE(gauge->cursor().shape(), Qt::SizeHorCursor);
    QCOMPARE(gauge->width(), 150);
    QCOMPARE(DragStartX, 60);
}

void TestStatusBarProgress::dragStartIsSharedByAllBars()
{
    auto firstWindow = MakeBar();
    TStatusBarProgress *first = firstWindow->Bar;
    auto secondWindow = MakeBar();
    TStatusBarProgress *second = secondWindow->Bar;

    // A press on the first gauge sets the point the second one measures from.
    Press(*first, 100);
    // The second gauge was never pressed. Both moves lie left of the shared 100, so it grows to
    // 152 while the first stays at 150.
    Move(*second, 90);
    Move(*second, 90);
    Release(*second, 90);
    QCOMPARE(second->ProgressBar()->width(), 152);
    QCOMPARE(first->ProgressBar()->width(), 150);

    Press(*second, 20);
    QCOMPARE(DragStartX, 20);
    // 90 lies right of the new shared start of 20, so the first gauge shrinks to 149. Measured
    // from its own press at 100 it would have grown.
    Move(*first, 90);
    Release(*first, 90);
    QCOMPARE(first->ProgressBar()->width(), 149);
}

void TestStatusBarProgress::panels()
{
    auto barWindow = MakeBar();
    TStatusBarProgress *bar = barWindow->Bar;
    bar->SetPanels(3, 120);
    QCOMPARE(bar->PanelCount(), 3);
    bar->SetPanelText(0, QStringLiteral("(1000, 850)"));
    QCOMPARE(bar->PanelText(0), QStringLiteral("(1000, 850)"));
    QCOMPARE(bar->PanelText(2), QString());

    QCoreApplication::sendPostedEvents();
    // The caption label is a child of the gauge, so looking at direct children alone leaves just
    // the panels.
    const QList<QLabel *> labels = bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(labels.size(), 3);
    for (QLabel *panel : labels) {
        QCOMPARE(panel->width(), 120);
        QCOMPARE(panel->frameShadow(), QFrame::Sunken);
        // Three panels of 120 pixels need at least 360, which fits before the gauge at x = 450.
        QVERIFY(panel->geometry().right() < bar->ProgressBar()->x());
    }

    // Valid indices run from 0 to 2; the count itself and negative numbers must throw.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, bar->PanelText(3));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, bar->SetPanelText(-1, QString()));

    bar->SetPanels(2, 80);
    QCOMPARE(bar->PanelCount(), 2);
    // No events are processed before this count, so the replaced labels must be gone from the bar
    // by the time SetPanels returns; labels merely waiting for deleteLater would still be found.
    QCOMPARE(bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
}

QTEST_MAIN(TestStatusBarProgress)
#include "tst_statusbarprogress.moc"
