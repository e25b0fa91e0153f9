/*
 * Checks the chip diagram by its world coordinates and by the pixels it draws. The pins and the
 * body live in the global Chip and the view in the global ViewState, so tests change those, ask
 * for a rendering and read the picture back. Both globals are shared by all diagrams: constructing
 * a second one replaces the pins and the view, and destroying one empties the pins. Most tests
 * start from MakeChip, whose size, font and view fix the pixel positions they name.
 */
#include "components/PPaintBoxChip.h"

#include <QPainter>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

using PPaintBoxChip::Chip;

namespace {

// Lines and areas must match these colours exactly. Only captions are looked up with a tolerance,
// through Contains.
const QColor Black(0, 0, 0);
const QColor Gray(128, 128, 128);
const QColor Lime(0, 255, 0);
const QColor Aqua(0, 255, 255);
const QColor Blue(0, 0, 255);
const QColor Yellow(255, 255, 0);
const QColor White(255, 255, 255);

/// A chip diagram whose rendering the tests can ask for.
class TestChip : public TPPaintBoxChip
{
public:
    using TPPaintBoxChip::Paint;
    using TPPaintBoxChip::TPPaintBoxChip;
};

// The size is given in pixels, not points, so labels come out the same at any screen resolution.
// The style hint asks for another fixed-width font where the named one is not installed; the
// padded labels depend on equal character widths.
QFont LabelFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(11);
    return font;
}

QColor At(const TPBBase &box, int x, int y)
{
    // Reads the diagram's own picture and not the screen, so other windows or a scaled display do
    // not matter.
    return box.Picture().pixelColor(x, y);
}

/// Whether a pixel of the region shows the colour; text is antialiased, so a
/// pixel close to it counts.
bool Contains(const QImage &image, const QRect &region, const QColor &colour)
{
    // bottom() and right() are the last row and column inside a QRect, hence the <= in both loops.
    // The region must lie within the image.
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may differ by up to 64. For lime that accepts (60, 200, 60) but neither
            // black nor the grey of the lines.
            if (std::abs(c.red() - colour.red()) <= 64 && std::abs(c.green() - colour.green()) <= 64
                && std::abs(c.blue() - colour.blue()) <= 64)
                return true;
        }
    }
    return false;
}

/// Pixels in a column that share the colour at (x, y), counting up and down from it.
int RunLength(const QImage &image, int x, int y)
{
    // The start pixel sets the colour and counts itself, so the result is at least 1. It has to
    // lie inside the image; the run stops at the image's edges.
    const QRgb colour = image.pixel(x, y);
    int top = y;
    while (top > 0 && image.pixel(x, top - 1) == colour)
        --top;
    int bottom = y;
    while (bottom + 1 < image.height() && image.pixel(x, bottom + 1) == colour)
        ++bottom;
    return bottom - top + 1;
}

} // namespace

class TestPPaintBoxChip : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void initChip_data();
    void initChip();
    void negativePinCountRaises();
    void homeGeometry_data();
    void homeGeometry();
    void homePicture();
    void labels_data();
    void labels();
    void highlightedPinIsWhite();
    void widthsFollowZoom_data();
    void widthsFollowZoom();
    void dragAndDoubleClickOverThePicture();
    void destructorEmptiesThePins();

private:
    /// A shown 550 by 336 diagram at home, with the window's label font.
    static std::unique_ptr<TestChip> MakeChip();
};

// Only the view is reset here. Chip needs no reset, as each diagram fills it again when it is
// constructed.
void TestPPaintBoxChip::init()
{
    ViewState = TViewState{};
}

// The caller owns the diagram. ZoomHome comes last because it fits the home rectangle set by
// InitChip to the final size and renders with the label font; done earlier, it would fit the wrong
// size.
std::unique_ptr<TestChip> TestPPaintBoxChip::MakeChip()
{
    auto chip = std::make_unique<TestChip>();
    chip->InitChip(16, 12);
    chip->setFont(LabelFont());
    chip->resize(550, 336);
    chip->show();
    if (!QTest::qWaitForWindowExposed(chip.get()))
        qWarning("chip diagram not exposed");
    chip->ZoomHome();
    return chip;
}

void TestPPaintBoxChip::initChip_data()
{
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<int>("bodyTop");

    // The body is one pin distance higher than the longer row of pins needs: (16 + 1) * 100 =
    // 1700, (5 + 1) * 100 = 600, and still 100 without pins.
    QTest::newRow("16 and 12, as constructed") << 16 << 12 << 1700;
    QTest::newRow("more outputs") << 12 << 16 << 1700;
    QTest::newRow("3 and 5") << 3 << 5 << 600;
    QTest::newRow("no pins") << 0 << 0 << 100;
}

void TestPPaintBoxChip::initChip()
{
    QFETCH(int, inputs);
    QFETCH(int, outputs);
    QFETCH(int, bodyTop);

    TPPaintBoxChip chip;
    // The first row skips the call, so it tests what the constructor sets up by itself.
    if (inputs != 16 || outputs != 12)
        chip.InitChip(inputs, outputs);

    QCOMPARE(Chip.InputCount, inputs);
    QCOMPARE(Chip.OutputCount, outputs);
    QCOMPARE(int(Chip.InputPins.size()), inputs);
    QCOMPARE(int(Chip.OutputPins.size()), outputs);
    for (int i = 0; i < inputs; ++i) {
        const PPaintBoxChip::SignalRec &pin = Chip.InputPins[size_t(i)];
        QCOMPARE(pin.Name, "A" + std::to_string(i));
        QVERIFY(pin.Level);
        QVERIFY(!pin.Highlighted);
        QCOMPARE(pin.X, 0);
        // Pins start at 100 and not at 0, which keeps the first one clear of the body's lower
        // edge.
        QCOMPARE(pin.Y, (i + 1) * 100);
    }
    for (int j = 0; j < outputs; ++j) {
        const PPaintBoxChip::SignalRec &pin = Chip.OutputPins[size_t(j)];
        QCOMPARE(pin.Name, "B" + std::to_string(j));
        QVERIFY(pin.Level);
        QVERIFY(!pin.Highlighted);
        QCOMPARE(pin.X, 2000);
        QCOMPARE(pin.Y, (j + 1) * 100);
    }
    QCOMPARE(Chip.BodyLeft, 500);
    QCOMPARE(Chip.BodyRight, 1500);
    QCOMPARE(Chip.BodyBottom, 0);
    QCOMPARE(Chip.BodyTop, bodyTop);

    QCOMPARE(ViewState.HomeRect.X1, -200);
    QCOMPARE(ViewState.HomeRect.Y1, 0);
    QCOMPARE(ViewState.HomeRect.X2, 2200);
    QCOMPARE(ViewState.HomeRect.Y2, bodyTop);
    // The view (0, 0, 2200, BodyTop) is fitted at once.
    QCOMPARE(ViewState.ViewCenterX, 1100);
    QCOMPARE(ViewState.ViewCenterY, bodyTop / 2);
    // The control still has its initial 105 by 105 pixels. The width of 2200 exceeds each BodyTop
    // in the table, so it sets the scale in all rows.
    QCOMPARE(ViewState.ViewScale, 2200.0 / 105 * 1.2);
    QCOMPARE(PPaintBoxChip::LevelText[0], std::string("0"));
    QCOMPARE(PPaintBoxChip::LevelText[1], std::string("1"));
}

void TestPPaintBoxChip::negativePinCountRaises()
{
    TPPaintBoxChip chip;
    QVERIFY_THROWS_EXCEPTION(std::range_error, chip.InitChip(-1, 12));
    QVERIFY_THROWS_EXCEPTION(std::range_error, chip.InitChip(16, -3));
    // Gives the shared Chip a valid set of pins again after the two refused calls, and shows that
    // the control can still be used.
    chip.InitChip(16, 12);
}

void TestPPaintBoxChip::homeGeometry_data()
{
    QTest::addColumn<QPoint>("world");
    QTest::addColumn<QPoint>("pixel");

    // x = 275 + (0 - 1000) / 6.0714 = 110.3 and y = 168 + (850 - 100) / 6.0714 = 291.5, which
    // round to (110, 292). Many pixel tests below use this point.
    QTest::newRow("A0 outer end") << QPoint(0, 100) << QPoint(110, 292);
    QTest::newRow("A0 at the body") << QPoint(500, 100) << QPoint(193, 292);
    QTest::newRow("A15 outer end") << QPoint(0, 1600) << QPoint(110, 44);
    QTest::newRow("B0 at the body") << QPoint(1500, 100) << QPoint(357, 292);
    QTest::newRow("B0 outer end") << QPoint(2000, 100) << QPoint(440, 292);
    QTest::newRow("B11 outer end") << QPoint(2000, 1200) << QPoint(440, 110);
    QTest::newRow("body top left") << QPoint(500, 1700) << QPoint(193, 28);
    QTest::newRow("body bottom right") << QPoint(1500, 0) << QPoint(357, 308);
}

void TestPPaintBoxChip::homeGeometry()
{
    QFETCH(QPoint, world);
    QFETCH(QPoint, pixel);

    auto chip = MakeChip();
    QCOMPARE(ViewState.ViewCenterX, 1000);
    QCOMPARE(ViewState.ViewCenterY, 850);
    QCOMPARE(ViewState.ViewScale, 1700.0 / 336 * 1.2);
    // Only the conversion is checked here, not the drawing. If this test fails, the failures of
    // the pixel tests probably follow from it.
    QCOMPARE(WorldToPixel(world.x(), world.y(), 550, 336), pixel);
}

void TestPPaintBoxChip::homePicture()
{
    auto chip = MakeChip();
    const QImage &picture = chip->Picture();
    QCOMPARE(picture.size(), QSize(550, 336));

    /* background */
    for (const QPoint &p : {QPoint(5, 5), QPoint(545, 5), QPoint(5, 330), QPoint(545, 330),
                            QPoint(480, 40), QPoint(275, 325)})
        QCOMPARE(At(*chip, p.x(), p.y()), Black);

    /* body: blue inside a grey border, drawn over the pins' inner ends */
    QCOMPARE(At(*chip, 275, 250), Blue);
    QCOMPARE(At(*chip, 250, 100), Blue);
    // The lines of A0 and B0 end at x = 193 and x = 357 in this row. Two pixels further in the
    // fill must already show, which holds only if the body is drawn after the pins.
    QCOMPARE(At(*chip, 195, 292), Blue);
    QCOMPARE(At(*chip, 355, 292), Blue);
    QCOMPARE(At(*chip, 193, 200), Gray);
    QCOMPARE(At(*chip, 357, 200), Gray);
    QCOMPARE(At(*chip, 275, 28), Gray);
    QCOMPARE(At(*chip, 275, 308), Gray);

    /* pins: grey lines 4 pixels wide, circles filled black */
    for (const QPoint &p : {QPoint(150, 292), QPoint(150, 44), QPoint(400, 292), QPoint(400, 110)}) {
        QCOMPARE(At(*chip, p.x(), p.y()), Gray);
        // A line is 25 world units wide: 25 / 6.0714 = 4.1, rounded to 4 pixels.
        QCOMPARE(RunLength(picture, p.x(), p.y()), 4);
    }
    QCOMPARE(At(*chip, 110, 292), Black);
    QCOMPARE(At(*chip, 110, 292 - 6), Gray);
    QCOMPARE(At(*chip, 440, 292), Black);
    QCOMPARE(At(*chip, 440, 292 + 6), Gray);
    QCOMPARE(At(*chip, 400, 130), Black); // no output pin above B11

    /* captions */
    QVERIFY(Contains(picture, QRect(50, 282, 50, 14), Lime));
    QVERIFY(Contains(picture, QRect(449, 282, 50, 14), Aqua));
    QVERIFY(Contains(picture, QRect(198, 33, 35, 14), Yellow));   // "Input"
    QVERIFY(Contains(picture, QRect(322, 288, 40, 14), Yellow));  // "Output"
    QVERIFY(Contains(picture, QRect(260, 168, 14, 14), Yellow));  // "IC"
}

void TestPPaintBoxChip::labels_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("level");
    QTest::addColumn<QString>("text");

    // Names are padded to a fixed width so that each label has 8 characters. An input's name is
    // pushed towards its pin, and an output's padding comes at the end, so the levels stand in one
    // column.
    QTest::newRow("A0") << false << 0 << true << QStringLiteral("  A0 (1)");
    QTest::newRow("A3 low") << false << 3 << false << QStringLiteral("  A3 (0)");
    QTest::newRow("A15") << false << 15 << true << QStringLiteral(" A15 (1)");
    QTest::newRow("B0") << true << 0 << true << QStringLiteral("(1) B0  ");
    QTest::newRow("B11 low") << true << 11 << false << QStringLiteral("(0) B11 ");
}

void TestPPaintBoxChip::labels()
{
    QFETCH(bool, output);
    QFETCH(int, index);
    QFETCH(bool, level);
    QFETCH(QString, text);

    auto chip = MakeChip();
    // A reference into the shared pins. It stays valid as long as InitChip is not called and no
    // diagram is destroyed, since both change the lists.
    PPaintBoxChip::SignalRec &pin = output ? Chip.OutputPins[size_t(index)]
                                           : Chip.InputPins[size_t(index)];
    pin.Level = level;
    chip->Paint();
    // Set back at once: the picture keeps the label as drawn, and the checks below can leave the
    // function early.
    pin.Level = true;

    // The label as the text alone would look, its top left corner 60 pixels
    // left of and 10 above an input's outer end, or 5 right of and 10 above
    // an output's.
    const QPoint end = WorldToPixel(pin.X, pin.Y, 550, 336);
    const QPoint corner = output ? end + QPoint(5, -10) : end + QPoint(-60, -10);
    QImage expected(550, 336, QImage::Format_RGB32);
    expected.fill(Black);
    {
        QPainter painter(&expected);
        painter.setFont(LabelFont());
        painter.setPen(output ? Aqua : Lime);
        // drawText takes the start of the baseline, not the top left corner, so the font's ascent
        // is added to y.
        painter.drawText(corner + QPoint(0, painter.fontMetrics().ascent()), text);
    }

    // Compare the label's area, clear of the pin's circle.
    const QRect area = output ? QRect(end.x() + 9, corner.y(), 60, 14)
                              : QRect(corner.x() - 5, corner.y(), 56, 14);
    const QImage &picture = chip->Picture();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
}

void TestPPaintBoxChip::highlightedPinIsWhite()
{
    auto chip = MakeChip();
    Chip.InputPins[0].Highlighted = true;
    Chip.OutputPins[11].Highlighted = true;
    chip->Paint();
    // The flags are cleared before the checks because the pins are shared; the picture keeps the
    // highlighted state until the next rendering.
    Chip.InputPins[0].Highlighted = false;
    Chip.OutputPins[11].Highlighted = false;

    QCOMPARE(At(*chip, 150, 292), White);
    QCOMPARE(At(*chip, 110, 286), White);
    QCOMPARE(At(*chip, 400, 110), White);
    // The neighbours of the highlighted pins are not the point here, but two plain pins are: they
    // show that the white pen does not carry over to pins drawn after or before.
    QCOMPARE(At(*chip, 150, 275), Gray); // A1
    QCOMPARE(At(*chip, 400, 292), Gray); // B0
}

void TestPPaintBoxChip::widthsFollowZoom_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<int>("radius");

    // The line width is 25 / scale, rounded: 25 / 6.07 gives 4, 25 / 0.5 gives 50 and 25 / 20 =
    // 1.25 gives 1.
    QTest::newRow("home") << 1700.0 / 336 * 1.2 << 4 << 6;
    QTest::newRow("one unit a pixel") << 1.0 << 25 << 34;
    QTest::newRow("zoomed in") << 0.5 << 50 << 68;
    QTest::newRow("scale 20") << 20.0 << 1 << 3;
    // 25 / 60 rounds to 0, and a Qt pen of width 0 still draws a line one pixel wide, so pins
    // never vanish when zoomed out.
    QTest::newRow("scale 60: width 0 draws one pixel") << 60.0 << 1 << 2;
}

void TestPPaintBoxChip::widthsFollowZoom()
{
    QFETCH(double, scale);
    QFETCH(int, lineWidth);
    QFETCH(int, radius);

    // World (250, 100), the middle of pin A0, at the centre pixel (275, 168).
    auto chip = MakeChip();
    // Centre and scale are set directly and then rendered. FitView must not run in between, as it
    // would work out both again from ViewRect.
    ViewState.ViewCenterX = 250;
    ViewState.ViewCenterY = 100;
    ViewState.ViewScale = scale;
    chip->Paint();

    const QImage &picture = chip->Picture();
    QCOMPARE(At(*chip, 275, 168), Gray);
    QCOMPARE(RunLength(picture, 275, 168), lineWidth);

    // The circle around A0's outer end: its lower edge at the radius (the
    // upper one lies under A1's circle when the pins crowd together).
    ViewState.ViewCenterX = 0;
    chip->Paint();
    QCOMPARE(At(*chip, 275, 168 + radius), Gray);
    // One line width beyond the circle's lower edge the background must show again, which limits
    // the thickness of the outline.
    QCOMPARE(At(*chip, 275, 168 + radius + lineWidth), Black);
    // At scale 60 the pins are only 1.7 pixels apart, so the circle of A1 reaches the centre of
    // A0's circle and its inside cannot be checked.
    if (scale <= 20.0)
        QCOMPARE(At(*chip, 275, 168), Black); // filled black
}

void TestPPaintBoxChip::dragAndDoubleClickOverThePicture()
{
    auto chip = MakeChip();
    const QImage home = chip->Picture().copy();

    // A refused drag leaves the picture as it was.
    QTest::mousePress(chip.get(), Qt::LeftButton, {}, QPoint(90, 100));
    QTest::mouseMove(chip.get(), QPoint(300, 200));
    QTest::mouseMove(chip.get(), QPoint(420, 280));
    QVERIFY(chip->Picture() != home);
    // The last move leaves the band only 10 pixels wide, though 200 high. One side that is too
    // small is enough to refuse the zoom.
    QTest::mouseMove(chip.get(), QPoint(100, 300));
    QTest::mouseRelease(chip.get(), Qt::LeftButton, {}, QPoint(100, 300));
    QCOMPARE(chip->Picture(), home);

    // An accepted one shows the dragged rectangle, larger.
    QTest::mousePress(chip.get(), Qt::LeftButton, {}, QPoint(90, 200));
    QTest::mouseMove(chip.get(), QPoint(250, 300));
    QTest::mouseRelease(chip.get(), Qt::LeftButton, {}, QPoint(250, 300));
    // The rectangle is 971 by 607 world units. 607 / 336 = 1.81 is more than 971 / 550 = 1.77, so
    // the height decides and the scale becomes 1.81 * 1.2 = 2.17.
    QVERIFY(ViewState.ViewScale < 3.0);
    QVERIFY(chip->Picture() != home);
    // Measures the line of A0 at its middle, wherever the new view puts it: 25 / 2.17 = 11.5,
    // which makes 12 pixels.
    QCOMPARE(RunLength(chip->Picture(), WorldToPixel(250, 100, 550, 336).x(),
                       WorldToPixel(250, 100, 550, 336).y()),
             RoundToInt32(25 / ViewState.ViewScale));

    // A double click brings the whole chip back.
    QTest::mouseClick(chip.get(), Qt::LeftButton, {}, QPoint(300, 100));
    QTest::mouseDClick(chip.get(), Qt::LeftButton, {}, QPoint(300, 100));
    QTest::mouseRelease(chip.get(), Qt::LeftButton, {}, QPoint(300, 100));
    // The whole picture must be equal pixel by pixel, so neither a rest of the band nor a rounding
    // difference in the view may remain.
    QCOMPARE(chip->Picture(), home);
}

void TestPPaintBoxChip::destructorEmptiesThePins()
{
    auto chip = MakeChip();
    {
        // Lives only for this block. Its constructor fills the shared pins again and fits its own
        // view, and its destructor then empties the pins while the first diagram is still there.
        TPPaintBoxChip other;
    }
    QVERIFY(Chip.InputPins.empty());
    QVERIFY(Chip.OutputPins.empty());

    // The remaining diagram draws the body alone (the new control took the
    // shared view over: go home again).
    chip->ZoomHome();
    // With pins, the line of A0 would be grey at this point. The body is still drawn because its
    // edges are kept apart from the pin lists.
    QCOMPARE(At(*chip, 150, 292), Black);
    QCOMPARE(At(*chip, 275, 250), Blue);
    // Fills the shared pins again, so the remaining diagram is complete when it is destroyed.
    chip->InitChip(16, 12);
}

// Supplies main() with the application object that the widgets and fonts need.
QTEST_MAIN(TestPPaintBoxChip)
#include "tst_ppaintboxchip.moc"
