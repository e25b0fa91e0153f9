/*
 * Checks the zoomable paint box and its coordinate conversions against hand-worked numbers. The
 * view lives in one global, ViewState, which the box and the free functions PixelToWorld and
 * WorldToPixel share, so a test can set a field directly and see its effect in both. Tests that
 * need a window get one from MakeBox, drive it with synthetic mouse events and then compare three
 * things: the view, the number of renderings and the pixels of the box's picture. Since the view
 * is global, it is reset before each test, and a box that is constructed later overwrites it.
 */
#include "components/PBBase.h"
#include "components/TopLevel.h"

#include <QPainter>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Test tables store their cells through Qt's metatype system, so this lets addColumn and QFETCH
// handle a TWorldRect. It has to come before the first such use.
Q_DECLARE_METATYPE(TWorldRect)

inline bool operator==(const TWorldRect &a, const TWorldRect &b)
{
    // Corners are compared as stored. Two rectangles that cover the same area with their corners
    // swapped count as different, so a test that expects ordered corners really checks the order.
    return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2;
}

// QCOMPARE calls this to print both rectangles when they differ. It stands outside the unnamed
// namespace, as operator== does, so that the QtTest templates find it by argument-dependent
// lookup.
inline char *toString(const TWorldRect &r)
{
    // QtTest frees the returned text with delete[], so it must be a heap copy as qstrdup makes it.
    // The temporary byte array behind constData() dies at the end of this statement.
    return qstrdup(QStringLiteral("(%1, %2, %3, %4)")
                           .arg(r.X1)
                           .arg(r.Y1)
                           .arg(r.X2)
                           .arg(r.Y2)
                           .toUtf8()
                           .constData());
}

namespace {

// The doubles are compared exactly, without a tolerance. That suits the callers: they expect a
// view that was left alone or worked out again from the same input, and both give the same bits.
bool SameView(const TViewState &a, const TViewState &b)
{
    return a.HomeRect == b.HomeRect && a.ViewRect == b.ViewRect
            && a.ViewCenterX == b.ViewCenterX && a.ViewCenterY == b.ViewCenterY
            && a.ViewScale == b.ViewScale && a.ZoomMargin == b.ZoomMargin;
}

/// A paint box that counts its renderings and paints its left half grey, so
/// that XOR drawing shows on two different colours.
class TestBox : public TPBBase
{
public:
    using TPBBase::TPBBase;
    // MakeBox sets this back to 0 as its last step, so a test counts just the renderings that its
    // own actions cause.
    int Paints = 0;

protected:
    // The half is painted after the base class has rendered, so it stays on top. In a box 550
    // pixels wide it covers columns 0 to 274, so a band from x = 200 to x = 400 crosses both
    // colours.
    void Paint() override
    {
        ++Paints;
        TPBBase::Paint();
        QPainter painter(&Canvas());
        painter.fillRect(0, 0, width() / 2, height(), QColor(40, 80, 120));
    }
};

// A world area of 2400 by 1700 units. The expected numbers in many tests below are worked out from
// it, so changing it means working them out again.
const TWorldRect WorkedHome{-200, 0, 2200, 1700};
// In a 550 by 336 box the width needs 2400 / 550 = 4.36 units per pixel and the height 1700 / 336
// = 5.06. The larger one wins so that both fit, and the margin 1.2 makes it 6.0714.
const double WorkedScale = 1700.0 / 336.0 * 1.2;

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without the ending, which then runs once per row; init is no test but runs
// before each run.
class TestPBBase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void constructionFitsTheControl();
    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void outOfRangeRaises_data();
    void outOfRangeRaises();
    void fitView_data();
    void fitView();
    void fitViewGivesEmptyControlOnePixel();
    void pixelToWorld_data();
    void pixelToWorld();
    void rangeErrorInHandlerIsReported();
    void dragZoom_data();
    void dragZoom();
    void acceptedZoomFitsDraggedRectangle();
    void rubberBandIsOneXorOutline();
    void dragNeverRendersAndErasesItsBand();
    void rightButtonDrawsAndZoomsNothing();
    void hoverRaisesOnMouseMoveOnly();
    void doubleClickGoesHome();
    void resizeKeepsViewAndRenders();

private:
    /// A shown 550 by 336 box at home on the worked example's rectangle.
    static std::unique_ptr<TestBox> MakeBox();
};

void TestPBBase::init()
{
    // Without this reset a scale of 1e12 or NaN left by one test would reach the next one, since
    // ViewState outlives the boxes.
    ViewState = TViewState{};
}

// The caller owns the box. The order of the steps matters: the constructor sets HomeRect to the
// control's own size, so the worked rectangle must be stored after it, and ZoomHome fits to the
// current size, so the resize must come before it.
std::unique_ptr<TestBox> TestPBBase::MakeBox()
{
    auto box = std::make_unique<TestBox>();
    box->resize(550, 336);
    box->show();
    // A window that is not exposed in time gives a warning and no failure. The tests send events
    // straight to the widget and read its picture, not the screen.
    if (!QTest::qWaitForWindowExposed(box.get()))
        qWarning("paint box not exposed");
    ViewState.HomeRect = WorkedHome;
    box->ZoomHome();
    box->Paints = 0;
    return box;
}

void TestPBBase::constructionFitsTheControl()
{
    TPBBase box;
    QCOMPARE(box.size(), QSize(105, 105));
    // The extra parentheses are needed because the commas inside the braces would otherwise split
    // the macro's arguments.
    QCOMPARE(ViewState.HomeRect, (TWorldRect{0, 0, 105, 105}));
    // 105 / 105 = 1 is not above 105 / 105, so the scale comes from the
    // width; the edges N(52.5 + 52) and N(-52.5 + 52) are ties.
    QCOMPARE(ViewState.ViewRect, (TWorldRect{0, 0, 104, 104}));
    QCOMPARE(ViewState.ViewCenterX, 52); // N(52.5), tie to even
    QCOMPARE(ViewState.ViewCenterY, 52);
    QCOMPARE(ViewState.ViewScale, 1.2);
    QCOMPARE(ViewState.ZoomMargin, 1.2);
}

void TestPBBase::roundsHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("2.5000001") << 2.5000001 << 3;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("-62.5") << -62.5 << -62;
    QTest::newRow("largest") << 2147483647.0 << std::numeric_limits<int>::max();
    QTest::newRow("largest + 0.4") << 2147483647.4 << std::numeric_limits<int>::max();
    // The limits apply to the rounded value. 2147483647.4 is above the largest int but rounds down
    // to it, and -2147483648.5 lies halfway and goes to the even -2147483648, so both are
    // accepted.
    QTest::newRow("smallest - 0.5 ties to it") << -2147483648.5 << std::numeric_limits<int>::min();
}

void TestPBBase::roundsHalfToEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(RoundToInt32(value), expected);
}

void TestPBBase::outOfRangeRaises_data()
{
    QTest::addColumn<double>("value");

    // The neighbours of this value are 2147483647 and 2147483648. The tie goes to the even one,
    // which no longer fits, although 2147483647.4 still did.
    QTest::newRow("largest + 0.5 ties upwards") << 2147483647.5;
    QTest::newRow("2^31") << 2147483648.0;
    QTest::newRow("-2^31 - 1") << -2147483649.0;
    QTest::newRow("1e300") << 1e300;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity();
    // NaN compares false with every number, so a check written as "too small or too large" would
    // let it through. This row guards against that.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
}

void TestPBBase::outOfRangeRaises()
{
    QFETCH(double, value);
    QVERIFY_THROWS_EXCEPTION(std::range_error, RoundToInt32(value));

    // Through the conversions: a scale so large the pixel's world point overflows.
    ViewState.ViewScale = std::isnan(value) ? value : 1e12;
    // Pixel 0 lies 275 pixels left of the centre, which at this scale is about -2.75e14 world
    // units, far outside an int. In the NaN row the scale itself is NaN, and so is each product
    // with it.
    QVERIFY_THROWS_EXCEPTION(std::range_error, PixelToWorld(0, 0, 550, 336));
    ViewState.ViewScale = std::isnan(value) ? value : 1e-12;
    QVERIFY_THROWS_EXCEPTION(std::range_error, WorldToPixel(1000, 1000, 550, 336));
}

void TestPBBase::fitView_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<TWorldRect>("view");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<TWorldRect>("fitted");

    // The fitted rectangle is measured without the margin: half the width is 275 * 5.0595 =
    // 1391.4, which gives 1000 - 1391.4 = -391 and 2391. Only the stored scale contains the factor
    // 1.2.
    QTest::newRow("worked example: height limits")
            << QSize(550, 336) << WorkedHome << WorkedScale << QPoint(1000, 850)
            << TWorldRect{-391, 0, 2391, 1700};
    QTest::newRow("corners given the other way round")
            << QSize(550, 336) << TWorldRect{2200, 1700, -200, 0} << WorkedScale
            << QPoint(1000, 850) << TWorldRect{-391, 0, 2391, 1700};
    // 1000 / 200 = 5 beats 100 / 100 = 1. The height then shows 100 * 5 = 500 units, so the view
    // grows to 50 - 250 = -200 and 50 + 250 = 300.
    QTest::newRow("width limits") << QSize(200, 100) << TWorldRect{0, 0, 1000, 100} << 6.0
                                  << QPoint(500, 50) << TWorldRect{0, -200, 1000, 300};
    // The centre (1.5, 2.5) rounds to (2, 2). The edges start from that rounded centre: 2 - 2.5 =
    // -0.5 becomes 0 and 2 + 2.5 = 4.5 becomes 4.
    QTest::newRow("ties go to even") << QSize(10, 10) << TWorldRect{0, 0, 3, 5} << 0.6
                                     << QPoint(2, 2) << TWorldRect{0, 0, 4, 4};
    // A height of 0 is no obstacle as long as the width gives a scale: 400 / 100 = 4, so 50 pixels
    // show 200 units around y = 7.
    QTest::newRow("flat line") << QSize(100, 50) << TWorldRect{0, 7, 400, 7} << 4.8
                               << QPoint(200, 7) << TWorldRect{0, -93, 400, 107};
    // Both extents are 0 here, and a scale of 0 would make the conversion to pixels divide by
    // zero.
    QTest::newRow("single point: scale 1 before the margin")
            << QSize(100, 100) << TWorldRect{5, 5, 5, 5} << 1.2 << QPoint(5, 5)
            << TWorldRect{-45, -45, 55, 55};
}

void TestPBBase::fitView()
{
    QFETCH(QSize, size);
    QFETCH(TWorldRect, view);
    QFETCH(double, scale);
    QFETCH(QPoint, centre);
    QFETCH(TWorldRect, fitted);

    TPBBase box;
    box.resize(size);
    // FitView reads ViewRect as its request and replaces it with the fitted result. The row's view
    // must therefore be stored after the constructor, which fits a view of its own.
    ViewState.ViewRect = view;
    box.FitView();
    QCOMPARE(ViewState.ViewScale, scale);
    QCOMPARE(QPoint(ViewState.ViewCenterX, ViewState.ViewCenterY), centre);
    QCOMPARE(ViewState.ViewRect, fitted);
}

// With a height of 0 the scale would need a division by zero. FitView makes the control itself one
// pixel high, which the size check shows, and then works with that size.
void TestPBBase::fitViewGivesEmptyControlOnePixel()
{
    TPBBase box;
    box.resize(200, 0);
    ViewState.ViewRect = TWorldRect{0, 0, 100, 100};
    box.FitView();
    QCOMPARE(box.size(), QSize(200, 1));
    QCOMPARE(ViewState.ViewScale, 100.0 * 1.2); // dy / H with H = 1

    box.resize(0, 0);
    box.FitView();
    QCOMPARE(box.size(), QSize(1, 1));
}

void TestPBBase::pixelToWorld_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QPoint>("world");

    // World y grows upwards while pixel y grows downwards, so the top row has the largest y: 850 +
    // 168 * 6.0714 = 1870. For x it is 1000 - 275 * 6.0714 = -669.6, rounded to -670.
    QTest::newRow("top left") << QPoint(0, 0) << QPoint(-670, 1870);
    QTest::newRow("centre") << QPoint(275, 168) << QPoint(1000, 850);
    QTest::newRow("bottom right") << QPoint(549, 335) << QPoint(2664, -164);
    // 1000 - 175 * 6.0714 is exactly -62.5, which goes to the even -62. Rounding halves away from
    // zero would give -63.
    QTest::newRow("x ties to even") << QPoint(100, 100) << QPoint(-62, 1263);
}

void TestPBBase::pixelToWorld()
{
    QFETCH(QPoint, pixel);
    QFETCH(QPoint, world);

    TPBBase box;
    box.resize(550, 336);
    ViewState.ViewRect = WorkedHome;
    box.FitView();
    QCOMPARE(PixelToWorld(pixel.x(), pixel.y(), 550, 336), world);
    // The way back returns the same pixel because a world coordinate is off by at most half a
    // unit, which is less than a tenth of a pixel at this scale.
    QCOMPARE(WorldToPixel(world.x(), world.y(), 550, 336), pixel);
}

// The conversion inside a mouse handler throws here. The exception must be caught and passed to
// the installed handler before it reaches Qt's event dispatch, and the text must name the range
// error.
void TestPBBase::rangeErrorInHandlerIsReported()
{
    std::vector<std::string> reports;
    const TopLevel::Handler previous =
            TopLevel::SetHandler([&reports](const std::string &text) { reports.push_back(text); });

    auto box = MakeBox();
    ViewState.ViewScale = 1e12;
    QTest::mousePress(box.get(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(box.get(), Qt::LeftButton, {}, QPoint(10, 10));
    // Restored before the checks, because a failing QVERIFY returns at once. The handler refers to
    // the local vector and must not stay installed after this function ends.
    TopLevel::SetHandler(previous);

    QVERIFY(!reports.empty());
    QVERIFY2(QString::fromStdString(reports.front()).contains(QStringLiteral("Range check error")),
             reports.front().c_str());
}

void TestPBBase::dragZoom_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("zooms");

    // At scale 6.07 a pixel is 6 world units: the pixel rule decides.
    const double home = WorkedScale;
    // The columns separate two rules. The band's size in pixels is judged at the last move, the
    // dragged rectangle in world units at the release point, and a zoom needs both to be large
    // enough.
    QTest::newRow("accepted") << home << QPoint(100, 100)
                              << QList<QPoint>{{150, 150}, {300, 250}} << QPoint(300, 250) << true;
    QTest::newRow("20 pixels each way is enough")
            << home << QPoint(100, 100) << QList<QPoint>{{120, 120}} << QPoint(120, 120) << true;
    QTest::newRow("19 pixels wide") << home << QPoint(100, 100) << QList<QPoint>{{119, 200}}
                                    << QPoint(119, 200) << false;
    QTest::newRow("19 pixels high") << home << QPoint(100, 100) << QList<QPoint>{{200, 81}}
                                    << QPoint(200, 81) << false;
    QTest::newRow("released far, but the last move was close")
            << home << QPoint(100, 100) << QList<QPoint>{{300, 250}, {110, 110}}
            << QPoint(300, 250) << false;
    // The band was 200 by 150 pixels at the last move, so the pixel rule passes. From (100, 100)
    // to (102, 102) the world rectangle is only 12 by 12 units, -62 to -50 and 1251 to 1263.
    QTest::newRow("released close after a wide move: world rule")
            << home << QPoint(100, 100) << QList<QPoint>{{300, 250}} << QPoint(102, 102)
            << false;
    QTest::newRow("no move") << home << QPoint(100, 100) << QList<QPoint>{} << QPoint(100, 100)
                             << false;

    // At scale 0.5 a pixel is half a world unit: the world rule decides.
    QTest::newRow("30 pixels are 15 world units")
            << 0.5 << QPoint(100, 100) << QList<QPoint>{{130, 200}} << QPoint(130, 200) << false;
    QTest::newRow("36 pixels are 18 world units")
            << 0.5 << QPoint(100, 100) << QList<QPoint>{{200, 136}} << QPoint(200, 136) << false;
    // Each corner is rounded before the width is taken: x = 912.5 becomes 912 and 931.5 becomes
    // 932, which makes 20 units although 38 * 0.5 is 19. The 18 units of the row above are
    // refused.
    QTest::newRow("38 pixels are 20 world units")
            << 0.5 << QPoint(100, 100) << QList<QPoint>{{138, 60}} << QPoint(138, 60) << true;
}

void TestPBBase::dragZoom()
{
    QFETCH(double, scale);
    QFETCH(QPoint, press);
    QFETCH(QList<QPoint>, moves);
    QFETCH(QPoint, release);
    QFETCH(bool, zooms);

    auto box = MakeBox();
    // Only the scale changes; nothing is rendered and ViewRect stays at home. The saved view must
    // be taken after this line, or a refused drag would seem to have changed the scale.
    ViewState.ViewScale = scale;
    // copy() makes a deep copy, so the band drawn later cannot show up in it.
    const QImage before = box->Picture().copy();
    const TViewState viewBefore = ViewState;

    QTest::mousePress(box.get(), Qt::LeftButton, {}, press);
    for (const QPoint &p : moves)
        QTest::mouseMove(box.get(), p);
    QTest::mouseRelease(box.get(), Qt::LeftButton, {}, release);

    if (zooms) {
        QCOMPARE(box->Paints, 1);
        QVERIFY(!(ViewState.ViewRect == viewBefore.ViewRect));
        QVERIFY(ViewState.ViewScale != viewBefore.ViewScale);
    } else {
        QCOMPARE(box->Paints, 0);
        QVERIFY(SameView(ViewState, viewBefore));
        QCOMPARE(box->Picture(), before); // the band is gone
    }
}

// The width needs 1214 / 550 = 2.21 units per pixel, less than the height's 2.71. The centre y is
// 807.5, rounded to 808, and the edges are measured from there: 808 - 455.5 = 352.5 goes to 352
// and 1263.5 to 1264.
void TestPBBase::acceptedZoomFitsDraggedRectangle()
{
    auto box = MakeBox();
    QTest::mousePress(box.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(box.get(), QPoint(300, 250));
    QTest::mouseRelease(box.get(), Qt::LeftButton, {}, QPoint(300, 250));

    // (100, 100) is world (-62, 1263), (300, 250) world (1152, 352): the
    // height limits, 911 / 336 world units per pixel, and the centre and the
    // edges fall on ties.
    QCOMPARE(ViewState.ViewCenterX, 545);
    QCOMPARE(ViewState.ViewCenterY, 808);
    QCOMPARE(ViewState.ViewRect, (TWorldRect{-201, 352, 1291, 1264}));
    QCOMPARE(ViewState.ViewScale, 911.0 / 336.0 * 1.2);
    QCOMPARE(ViewState.HomeRect, WorkedHome);
}

// The drag is checked while the button is still down, since the release takes the band away and
// zooms. Inverting a pixel twice restores it, so a corner drawn by two sides would show up here as
// unchanged.
void TestPBBase::rubberBandIsOneXorOutline()
{
    auto box = MakeBox();
    const QImage before = box->Picture().copy();
    QTest::mousePress(box.get(), Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseMove(box.get(), QPoint(400, 250));

    // Every pixel of the outline of (200, 100) - (400, 250) is inverted once,
    // over both colours of the picture, and nothing else changes.
    const QImage &after = box->Picture();
    const QRect outline(QPoint(200, 100), QPoint(400, 250));
    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const bool onOutline = outline.contains(x, y)
                    && (x == outline.left() || x == outline.right() || y == outline.top()
                        || y == outline.bottom());
            const QRgb expected = onOutline ? (before.pixel(x, y) ^ 0x00FFFFFFu) : before.pixel(x, y);
            if (after.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            changed += onOutline;
        }
    }
    // Both corner points belong to the outline, so it is 201 by 151 pixels: two rows of 201 and
    // two columns of 149 between them make 700.
    QCOMPARE(changed, 2 * (200 + 150));
    QTest::mouseRelease(box.get(), Qt::LeftButton, {}, QPoint(400, 250));
}

void TestPBBase::dragNeverRendersAndErasesItsBand()
{
    auto box = MakeBox();
    const QImage before = box->Picture().copy();

    // OnMouseMove is raised before the band moves.
    QImage atSignal;
    // The slot copies the picture as it is at the moment of the signal. Comparing that copy with
    // the state before the move proves the order of signal and band.
    connect(box.get(), &TPBBase::OnMouseMove, this,
            [&](QMouseEvent *) { atSignal = box->Picture().copy(); });

    QTest::mousePress(box.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(box.get(), QPoint(200, 200));
    QCOMPARE(atSignal, before);
    QVERIFY(box->Picture() != before);
    const QImage firstBand = box->Picture().copy();

    QTest::mouseMove(box.get(), QPoint(300, 150));
    QCOMPARE(atSignal, firstBand);
    // (200, 180) lies on the right side of the first band, x = 200 from y = 100 to 200, and
    // outside the second one, which ends at y = 150.
    QCOMPARE(box->Picture().pixel(200, 180), before.pixel(200, 180)); // old side erased
    QVERIFY(box->Picture().pixel(300, 120) != before.pixel(300, 120)); // new side drawn

    // Brings the band back to 10 by 10 pixels, so the release is refused and the picture must
    // match the one before the drag without any rendering.
    QTest::mouseMove(box.get(), QPoint(110, 110));
    QCOMPARE(box->Paints, 0);
    QTest::mouseRelease(box.get(), Qt::LeftButton, {}, QPoint(110, 110));
    QCOMPARE(box->Paints, 0);
    QCOMPARE(box->Picture(), before);
}

void TestPBBase::rightButtonDrawsAndZoomsNothing()
{
    auto box = MakeBox();
    const QImage before = box->Picture().copy();
    const TViewState viewBefore = ViewState;

    QTest::mousePress(box.get(), Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseMove(box.get(), QPoint(300, 250));
    QCOMPARE(box->Picture(), before);
    QTest::mouseRelease(box.get(), Qt::RightButton, {}, QPoint(300, 250));

    QCOMPARE(box->Paints, 0);
    QCOMPARE(box->Picture(), before);
    QVERIFY(SameView(ViewState, viewBefore));
}

void TestPBBase::hoverRaisesOnMouseMoveOnly()
{
    auto box = MakeBox();
    const QImage before = box->Picture().copy();
    QList<QPoint> seen;
    connect(box.get(), &TPBBase::OnMouseMove, this,
            [&](QMouseEvent *event) { seen.append(TPBBase::EventPixel(event)); });

    // The events are built by hand to carry no button and fractional positions. (0.75, 0.25) must
    // give pixel (0, 0): fractions are cut off, where rounding would give (1, 0).
    for (const QPointF &p : {QPointF(275, 168), QPointF(0.75, 0.25)}) {
        QMouseEvent hover(QEvent::MouseMove, p, box->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(box.get(), &hover);
    }
    QCOMPARE(seen, (QList<QPoint>{{275, 168}, {0, 0}}));
    QCOMPARE(box->Picture(), before);
    QCOMPARE(box->Paints, 0);
}

void TestPBBase::doubleClickGoesHome()
{
    auto box = MakeBox();
    const TViewState home = ViewState;
    QTest::mousePress(box.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(box.get(), QPoint(300, 250));
    QTest::mouseRelease(box.get(), Qt::LeftButton, {}, QPoint(300, 250));
    // A second zoom takes the scale from 3.25 to about 0.58. With two steps behind it, going back
    // by a single step would not pass for going home.
    QTest::mousePress(box.get(), Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseMove(box.get(), QPoint(260, 200));
    QTest::mouseRelease(box.get(), Qt::LeftButton, {}, QPoint(260, 200));
    QVERIFY(ViewState.ViewScale < home.ViewScale / 4);

    // OnDblClick is raised before the view goes home.
    double scaleAtSignal = 0.0;
    int doubleClicks = 0;
    connect(box.get(), &TPBBase::OnDblClick, this, [&](QMouseEvent *) {
        ++doubleClicks;
        scaleAtSignal = ViewState.ViewScale;
    });
    const double zoomedScale = ViewState.ViewScale;
    box->Paints = 0;

    // A real double click reaches a widget as press, release, double click and release, and these
    // three calls send that sequence. The single rendering counted below also shows that the plain
    // click renders nothing.
    QTest::mouseClick(box.get(), Qt::LeftButton, {}, QPoint(50, 60));
    QTest::mouseDClick(box.get(), Qt::LeftButton, {}, QPoint(50, 60));
    QTest::mouseRelease(box.get(), Qt::LeftButton, {}, QPoint(50, 60));

    QCOMPARE(doubleClicks, 1);
    QCOMPARE(scaleAtSignal, zoomedScale);
    QVERIFY(SameView(ViewState, home));
    QCOMPARE(box->Paints, 1);

    // A right double click is no double click.
    QTest::mouseDClick(box.get(), Qt::RightButton, {}, QPoint(50, 60));
    QTest::mouseRelease(box.get(), Qt::RightButton, {}, QPoint(50, 60));
    QCOMPARE(doubleClicks, 1);
}

// Resizing keeps the scale and the centre, so a larger control shows more of the world instead of
// a larger picture. The picture is made anew in the new size with exactly one rendering.
void TestPBBase::resizeKeepsViewAndRenders()
{
    auto box = MakeBox();
    const TViewState viewBefore = ViewState;
    box->resize(650, 436);
    QVERIFY(SameView(ViewState, viewBefore));
    QCOMPARE(box->Paints, 1);
    QCOMPARE(box->Picture().size(), QSize(650, 436));
    // The world centre stays at the control's centre.
    QCOMPARE(PixelToWorld(325, 218, 650, 436), QPoint(1000, 850));
}

// Supplies main() with an application object, which widgets need. The moc file is included after
// it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestPBBase)
#include "tst_pbbase.moc"
