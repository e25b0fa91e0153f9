#include "components/PPaintBoxDiagram.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include <map>

#include <memory>

using namespace Circuit;
using Minimal::Cube;
using Minimal::Function;

namespace {

const QColor Black(0, 0, 0);
const QColor Gray(128, 128, 128);
const QColor White(255, 255, 255);
const QColor Navy(0, 0, 128);

/// F = A*B + !A*C and G = A*B + C, the term A*B shared.
Function WorkedCover()
{
    return Function{{"A", "B", "C"}, {"F", "G"}, {{"11-", "11"}, {"0-1", "10"}, {"--1", "01"}}};
}

/// \p count products of six inputs, each a different minterm, all of F.
Function ProductsCover(unsigned count)
{
    Function cover{{"A", "B", "C", "D", "E", "G"}, {"F"}, {}};
    for (unsigned p = 0; p < count; ++p) {
        std::string inputs;
        for (unsigned i = 0; i < 6; ++i)
            inputs += (p >> i) & 1 ? '1' : '0';
        cover.onSet.push_back({inputs, "1"});
    }
    return cover;
}

/// The longest vertical piece of a net.
Segment LongestVertical(const Net &net)
{
    Segment best{};
    int32_t length = -1;
    for (const Segment &s : net.segments)
        if (s.a.x == s.b.x && std::abs(s.a.y - s.b.y) > length) {
            best = s;
            length = std::abs(s.a.y - s.b.y);
        }
    return best;
}

} // namespace

class TestPPaintBoxDiagram : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void workedCircuitAtHome();
    void clicksToggleInputs();
    void zoomAndHomeKeepTheLayout();
    void ownViewLeavesTheSharedOneAlone();
    void renderFitsTheWholeCircuit();
    void svgAndPngLoadBack();
    void tallCircuitsLabelTheirRails();
    void homeOfATallCircuitFitsTheWidth_data();
    void homeOfATallCircuitFitsTheWidth();

private:
    static std::unique_ptr<TPPaintBoxDiagram> MakeDiagram(Form form = Form::AndOr);
    static QColor WireColour(const TPPaintBoxDiagram &d, const Segment &s, int32_t fromTop);
    static QColor OutputWireColour(const TPPaintBoxDiagram &d, std::size_t output);
};

void TestPPaintBoxDiagram::init()
{
    ViewState = TViewState{};
}

std::unique_ptr<TPPaintBoxDiagram> TestPPaintBoxDiagram::MakeDiagram(Form form)
{
    auto diagram = std::make_unique<TPPaintBoxDiagram>();
    diagram->resize(600, 400);
    diagram->show();
    if (!QTest::qWaitForWindowExposed(diagram.get()))
        qWarning("diagram not exposed");
    diagram->SetCircuit(WorkedCover(), form);
    return diagram;
}

/// The colour of a vertical wire \p fromTop world units below its top end.
QColor TestPPaintBoxDiagram::WireColour(const TPPaintBoxDiagram &d, const Segment &s, int32_t fromTop)
{
    const QPoint p = d.ToPixel({s.a.x, std::max(s.a.y, s.b.y) - fromTop});
    return d.Picture().pixelColor(p);
}

/// The colour of the wire from an output's gate (or term) to its terminal, next to the terminal.
QColor TestPPaintBoxDiagram::OutputWireColour(const TPPaintBoxDiagram &d, std::size_t output)
{
    const Terminal &t = d.CurrentLayout().outputs[output];
    const QPoint p = d.ToPixel({t.at.x - 25, t.at.y});
    return d.Picture().pixelColor(p);
}

void TestPPaintBoxDiagram::workedCircuitAtHome()
{
    const auto d = MakeDiagram();
    const CircuitLayout &layout = d->CurrentLayout();
    QVERIFY(d->HasCircuit());

    /* every gate is in the picture at home, filled */
    QCOMPARE(layout.gates.size(), std::size_t{1 + 2 + 2}); // the inverter of A, A*B and !A*C, two ORs
    /* no term takes !B or !C: no inverter, no rail */
    QCOMPARE(layout.railNets[1][0], -1);
    QCOMPARE(layout.railNets[2][0], -1);
    for (const Gate &gate : layout.gates) {
        const QPoint c = d->ToPixel({(gate.body.x1 + gate.body.x2) / 2, (gate.body.y1 + gate.body.y2) / 2});
        QVERIFY(d->rect().contains(c));
        if (gate.kind != GateKind::Not)
            QCOMPARE(d->Picture().pixelColor(c), Navy);
    }
    /* all inputs at 0: the true rails grey, the complemented ones white, both outputs 0 */
    for (std::size_t i = 0; i < 3; ++i)
        QCOMPARE(WireColour(*d, LongestVertical(layout.nets[static_cast<std::size_t>(layout.railNets[i][1])]), 60), Gray);
    QCOMPARE(WireColour(*d, LongestVertical(layout.nets[static_cast<std::size_t>(layout.railNets[0][0])]), 10), White);
    QCOMPARE(OutputWireColour(*d, 0), Gray);
    QCOMPARE(OutputWireColour(*d, 1), Gray);
    /* the corners stay background */
    QCOMPARE(d->Picture().pixelColor(1, 1), Black);
    QCOMPARE(d->Picture().pixelColor(598, 398), Black);
}

void TestPPaintBoxDiagram::clicksToggleInputs()
{
    const auto d = MakeDiagram();
    QSignalSpy toggled(d.get(), &TPPaintBoxDiagram::InputToggled);
    const auto click = [&](std::size_t input) {
        QTest::mouseClick(d.get(), Qt::LeftButton, {}, d->ToPixel(d->CurrentLayout().inputs[input].at));
    };
    // (A, B, C) after each click, then F and G by the functions' truth table
    struct Step {
        std::size_t input;
        std::vector<bool> inputs;
        bool f, g;
    };
    const Step steps[] = {
        {0, {true, false, false}, false, false},
        {2, {true, false, true}, false, true},
        {1, {true, true, true}, true, true},
        {0, {false, true, true}, true, true},
        {2, {false, true, false}, false, false},
    };
    for (const Step &step : steps) {
        click(step.input);
        QCOMPARE(d->InputLevels(), step.inputs);
        QCOMPARE(d->OutputLevels(), (std::vector<bool>{step.f, step.g}));
        QCOMPARE(OutputWireColour(*d, 0), step.f ? White : Gray);
        QCOMPARE(OutputWireColour(*d, 1), step.g ? White : Gray);
        const CircuitLayout &layout = d->CurrentLayout();
        QCOMPARE(WireColour(*d, LongestVertical(layout.nets[static_cast<std::size_t>(layout.railNets[step.input][1])]), 60),
                 step.inputs[step.input] ? White : Gray);
    }
    QCOMPARE(toggled.count(), 5);
    QCOMPARE(toggled.at(1).at(0).toInt(), 2);

    /* a click beside the terminals toggles nothing */
    QTest::mouseClick(d.get(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(toggled.count(), 5);
}

void TestPPaintBoxDiagram::zoomAndHomeKeepTheLayout()
{
    const auto d = MakeDiagram();
    const Gate *gates = d->CurrentLayout().gates.data();
    const double homeScale = d->View().ViewScale;
    QTest::mousePress(d.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(d.get(), QPoint(250, 220));
    QTest::mouseRelease(d.get(), Qt::LeftButton, {}, QPoint(250, 220));
    QVERIFY(d->View().ViewScale < homeScale);
    QCOMPARE(d->CurrentLayout().gates.data(), gates);
    QTest::mouseDClick(d.get(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(d->View().ViewScale, homeScale);
    QCOMPARE(d->CurrentLayout().gates.data(), gates);
}

void TestPPaintBoxDiagram::ownViewLeavesTheSharedOneAlone()
{
    ViewState.HomeRect = TWorldRect{-200, 0, 2200, 1700};
    const TViewState before = ViewState;
    const auto d = MakeDiagram();
    d->ZoomHome();
    QCOMPARE(ViewState.HomeRect.X2, before.HomeRect.X2);
    QCOMPARE(ViewState.ViewScale, before.ViewScale);
    QVERIFY(d->View().HomeRect.X2 >= d->CurrentLayout().bounds.x2);
}

void TestPPaintBoxDiagram::renderFitsTheWholeCircuit()
{
    const auto d = MakeDiagram(Form::Nand);
    const QColor Paper(Qt::white), Ink(0x20, 0x20, 0x20), High(0xb0, 0x00, 0x00);
    /* how many pixels of each colour a render shows */
    const auto render = [&](bool levels) {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        d->Render(painter, QRectF(0, 0, 300, 200), levels);
        painter.end();
        std::map<QRgb, int> count;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                ++count[image.pixel(x, y)];
        return count;
    };
    /* on white with dark lines, none of the live view's colours; the levels only when asked */
    std::map<QRgb, int> plain = render(false);
    QCOMPARE(plain[QColor(Qt::red).rgb()], 0); // the paper covers the target
    QVERIFY(plain[Paper.rgb()] > 300 * 200 / 2);
    QVERIFY(plain[Ink.rgb()] > 50);
    QCOMPARE(plain[High.rgb()], 0);
    for (const QColor &live : {Navy, Black}) // grey may come from smoothing ink on paper
        QCOMPARE(plain[live.rgb()], 0);
    std::map<QRgb, int> levels = render(true);
    QVERIFY(levels[High.rgb()] > 20); // the rails of the complemented inputs are at 1
}

void TestPPaintBoxDiagram::svgAndPngLoadBack()
{
    const auto d = MakeDiagram();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    d->SaveSvg(folder.filePath(QStringLiteral("circuit.svg")));
    d->SavePng(folder.filePath(QStringLiteral("circuit.png")));

    /* the drawing reads back and shows the gates' fill and the names */
    QSvgRenderer svg(folder.filePath(QStringLiteral("circuit.svg")));
    QVERIFY(svg.isValid());
    QCOMPARE(svg.viewBox().size(), d->ExportSize());
    QImage fromSvg(d->ExportSize(), QImage::Format_RGB32);
    fromSvg.fill(Qt::red);
    QPainter painter(&fromSvg);
    svg.render(&painter);
    painter.end();
    int ink = 0;
    for (int y = 0; y < fromSvg.height(); ++y)
        for (int x = 0; x < fromSvg.width(); ++x)
            ink += fromSvg.pixelColor(x, y) == QColor(0x20, 0x20, 0x20);
    QVERIFY(ink > 100);
    QFile file(folder.filePath(QStringLiteral("circuit.svg")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    /* the names without the live levels */
    QVERIFY(text.contains(">F<") || text.contains("> F<") || text.contains("F</text>"));
    QVERIFY(!text.contains("F (0)"));
    QVERIFY(!text.contains("A (0)"));

    const QImage png(folder.filePath(QStringLiteral("circuit.png")));
    QCOMPARE(png.size(), d->ExportSize());
    QCOMPARE(png.pixelColor(0, 0), QColor(Qt::white));

    /* an unwritable place is reported */
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, d->SaveSvg(folder.filePath(QStringLiteral("none/circuit.svg"))));
}

void TestPPaintBoxDiagram::tallCircuitsLabelTheirRails()
{
    /* forty products of A, B, C, D and E: the rails run far down the picture */
    Function cover{{"A", "B", "C", "D", "E", "G"}, {"F"}, {}};
    for (unsigned p = 0; p < 40; ++p) {
        std::string inputs;
        for (unsigned i = 0; i < 6; ++i)
            inputs += (p >> i) & 1 ? '1' : '0';
        cover.onSet.push_back({inputs, "1"});
    }
    TPPaintBoxDiagram d;
    d.resize(600, 400);
    d.SetCircuit(cover);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    d.SaveSvg(folder.filePath(QStringLiteral("tall.svg")));
    QFile file(folder.filePath(QStringLiteral("tall.svg")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    /* every literal's rail carries its name more than once along the way */
    for (const char *literal : {">!A<", ">A<", ">!E<", ">G<"})
        QVERIFY2(text.count(literal) >= 2, literal);
}

void TestPPaintBoxDiagram::homeOfATallCircuitFitsTheWidth_data()
{
    QTest::addColumn<unsigned>("terms");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("tall");
    QTest::newRow("35 terms: too small whole") << 35u << QSize(600, 500) << true;
    QTest::newRow("3 terms: readable whole") << 3u << QSize(600, 500) << false;
    /* wider than tall: small whole only because the panel is flat */
    QTest::newRow("3 terms in a flat panel: whole") << 3u << QSize(600, 140) << false;
    QTest::newRow("8 terms in a wide panel: too small whole") << 8u << QSize(600, 300) << true;
}

void TestPPaintBoxDiagram::homeOfATallCircuitFitsTheWidth()
{
    QFETCH(unsigned, terms);
    QFETCH(QSize, size);
    QFETCH(bool, tall);
    const Function cover = ProductsCover(terms);
    TPPaintBoxDiagram d;
    d.resize(size);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.SetCircuit(cover);
    const CircuitLayout &layout = d.CurrentLayout();
    const QImage home = d.Picture().copy();
    const QRect panel(QPoint(0, 0), size);

    /* the inputs are always in view at home */
    for (const Terminal &t : layout.inputs)
        QVERIFY(panel.contains(d.ToPixel(t.at)));
    const Rect &b = layout.bounds;
    const bool whole = panel.contains(d.ToPixel({b.x1, b.y1})) && panel.contains(d.ToPixel({b.x2, b.y2}));
    QCOMPARE(whole, !tall);
    if (!tall)
        return;

    /* the circuit spans most of the panel's width, all of it inside; the
       top rows drawn are the inputs' */
    const int left = d.ToPixel({b.x1, b.y2}).x(), right = d.ToPixel({b.x2, b.y2}).x();
    QVERIFY2(left >= 0 && right < size.width() && right - left > size.width() * 3 / 4,
             qPrintable(QStringLiteral("circuit from %1 to %2").arg(left).arg(right)));

    /* the names' levels, found by setting one input at a time, stand apart */
    const int pinsTop = d.ToPixel(layout.inputs.front().at).y() - 4;
    std::vector<QRect> digits;
    for (std::size_t i = 0; i < layout.inputs.size(); ++i) {
        std::vector<bool> levels(layout.inputs.size(), false);
        levels[i] = true;
        d.SetInputLevels(levels);
        QRect changed;
        for (int y = 0; y < pinsTop; ++y)
            for (int x = 0; x < size.width(); ++x)
                if (d.Picture().pixel(x, y) != home.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        QVERIFY2(!changed.isEmpty(), qPrintable(QStringLiteral("input %1").arg(i)));
        for (const QRect &other : digits)
            QVERIFY2(!other.intersects(changed), qPrintable(QStringLiteral("input %1").arg(i)));
        digits.push_back(changed);
    }
    d.SetInputLevels(std::vector<bool>(layout.inputs.size(), false));

    /* the literal rails carry their names (the names' colour well below the inputs) */
    int named = 0;
    for (int y = pinsTop + 60; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QColor c = d.Picture().pixelColor(x, y);
            named += c.green() > 150 && c.red() < 100 && c.blue() < 100;
        }
    QVERIFY(named > 10);

    /* a wheel zoom and a double click come back to the same home */
    d.ZoomAt(QPointF(panel.center()), 0.5);
    QTest::mouseDClick(&d, Qt::LeftButton, {}, panel.center());
    QVERIFY(d.Picture() == home);

    /* an export still draws the whole circuit: ink near its bottom edge */
    QImage image(d.ExportSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    d.Render(painter, QRectF(image.rect()));
    painter.end();
    bool bottomInk = false;
    for (int y = image.height() * 19 / 20; y < image.height() && !bottomInk; ++y)
        for (int x = 0; x < image.width() && !bottomInk; ++x)
            bottomInk = image.pixel(x, y) != QColor(Qt::white).rgb();
    QVERIFY(bottomInk);
}

QTEST_MAIN(TestPPaintBoxDiagram)
#include "tst_ppaintboxdiagram.moc"
