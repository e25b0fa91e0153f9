// The logic diagram's view under the user's hands: the wheel zooms about
// the pointer, the middle button pans, and resizing fits the whole circuit
// until the user has moved the view; the picture follows (pixel checks).
#include "components/PPaintBoxDiagram.h"

#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace Circuit;
using Minimal::Cube;
using Minimal::Function;

namespace {

/// F = A*B + !A*C and G = A*B + C.
Function WorkedCover()
{
    return Function{{"A", "B", "C"}, {"F", "G"}, {{"11-", "11"}, {"0-1", "10"}, {"--1", "01"}}};
}

/// One wheel notch (or \p notches) at \p pixel.
void Wheel(QWidget *widget, QPointF pixel, int notches)
{
    QWheelEvent event(pixel, widget->mapToGlobal(pixel), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

/// The world point drawn at \p pixel.
QPointF WorldAt(const TPPaintBoxDiagram &d, QPointF pixel)
{
    const TViewState &v = d.View();
    return QPointF((pixel.x() - d.width() / 2.0) * v.ViewScale + v.ViewCenterX,
                   (d.height() / 2.0 - pixel.y()) * v.ViewScale + v.ViewCenterY);
}

} // namespace

class TestDiagramView : public QObject {
    Q_OBJECT

private slots:
    void wheelZoomsAtThePointer_data();
    void wheelZoomsAtThePointer();
    void middleDragPans();
    void resizeRefitsUntilTheUserZooms();
    void leftDragStillZoomsARectangle();

private:
    static std::unique_ptr<TPPaintBoxDiagram> MakeDiagram(QSize size = QSize(600, 400));
};

std::unique_ptr<TPPaintBoxDiagram> TestDiagramView::MakeDiagram(QSize size)
{
    auto diagram = std::make_unique<TPPaintBoxDiagram>();
    diagram->resize(size);
    diagram->show();
    if (!QTest::qWaitForWindowExposed(diagram.get()))
        qWarning("diagram not exposed");
    diagram->SetCircuit(WorkedCover());
    return diagram;
}

void TestDiagramView::wheelZoomsAtThePointer_data()
{
    QTest::addColumn<QPointF>("pixel");
    QTest::addColumn<int>("notches");
    QTest::newRow("in at the centre") << QPointF(300, 200) << 1;
    QTest::newRow("in near a corner") << QPointF(40, 350) << 2;
    QTest::newRow("out off centre") << QPointF(500, 90) << -1;
}

void TestDiagramView::wheelZoomsAtThePointer()
{
    QFETCH(QPointF, pixel);
    QFETCH(int, notches);
    auto d = MakeDiagram();
    const double scale = d->View().ViewScale;
    const QPointF under = WorldAt(*d, pixel);
    const QImage before = d->Picture().copy();
    Wheel(d.get(), pixel, notches);
    /* closer for a notch away from the user, the world point kept under the pointer */
    if (notches > 0)
        QVERIFY(d->View().ViewScale < scale);
    else
        QVERIFY(d->View().ViewScale > scale);
    const QPointF after = WorldAt(*d, pixel);
    QVERIFY2(std::abs(after.x() - under.x()) <= 1 && std::abs(after.y() - under.y()) <= 1,
             qPrintable(QStringLiteral("%1,%2 became %3,%4").arg(under.x()).arg(under.y()).arg(after.x()).arg(after.y())));
    QVERIFY(d->UserMovedView());
    QVERIFY(d->Picture() != before); // drawn again at the new scale
}

void TestDiagramView::middleDragPans()
{
    auto d = MakeDiagram();
    const QPoint from(200, 150), to(260, 120);
    const QPointF grabbed = WorldAt(*d, from);
    const QImage before = d->Picture().copy();
    QTest::mousePress(d.get(), Qt::MiddleButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), d->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::MiddleButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(d.get(), &move);
    QTest::mouseRelease(d.get(), Qt::MiddleButton, {}, to);
    const QPointF now = WorldAt(*d, to);
    QVERIFY(std::abs(now.x() - grabbed.x()) <= 1 && std::abs(now.y() - grabbed.y()) <= 1);
    /* the picture moved with the pointer: a pixel now shows what the one 60 left and 30 below showed */
    int same = 0, compared = 0;
    for (int y = 150; y < 350; y += 7) {
        for (int x = 80; x < 500; x += 7) {
            ++compared;
            same += d->Picture().pixel(x, y) == before.pixel(x - 60, y + 30);
        }
    }
    QVERIFY2(same > compared * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(same).arg(compared)));
    QVERIFY(d->UserMovedView());
}

void TestDiagramView::resizeRefitsUntilTheUserZooms()
{
    auto d = MakeDiagram(QSize(400, 300));
    /* the scale that shows the circuit whole at 800 x 600 comes from a diagram made at that size */
    const auto wide = MakeDiagram(QSize(800, 600));
    const double fitted = wide->View().ViewScale;
    d->resize(800, 600);
    QCOMPARE(d->View().ViewScale, fitted);
    QCOMPARE(d->View().ViewCenterX, wide->View().ViewCenterX);
    QVERIFY(d->Picture() == wide->Picture());

    /* after a zoom the view stays as the user left it */
    Wheel(d.get(), QPointF(100, 100), 1);
    const TViewState zoomed = d->View();
    d->resize(500, 500);
    QCOMPARE(d->View().ViewScale, zoomed.ViewScale);
    QCOMPARE(d->View().ViewCenterX, zoomed.ViewCenterX);

    /* a double click shows the whole circuit and resizing fits it again */
    QTest::mouseDClick(d.get(), Qt::LeftButton, {}, QPoint(250, 250));
    QVERIFY(!d->UserMovedView());
    d->resize(800, 600);
    QCOMPARE(d->View().ViewScale, fitted);
}

void TestDiagramView::leftDragStillZoomsARectangle()
{
    auto d = MakeDiagram();
    const double scale = d->View().ViewScale;
    QTest::mousePress(d.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(250, 220), d->mapToGlobal(QPointF(250, 220)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(d.get(), &move);
    QTest::mouseRelease(d.get(), Qt::LeftButton, {}, QPoint(250, 220));
    QVERIFY(d->View().ViewScale < scale);
    QVERIFY(d->UserMovedView()); // a resize now keeps this view
    const double zoomed = d->View().ViewScale;
    d->resize(700, 500);
    QCOMPARE(d->View().ViewScale, zoomed);
}

QTEST_MAIN(TestDiagramView)
#include "tst_diagramview.moc"
