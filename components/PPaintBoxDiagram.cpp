#include "components/PPaintBoxDiagram.h"

#include "components/Palette.h"
#include "components/TopLevel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Circuit;
using namespace Palette;

namespace {

/// Pixel sizes at a given scale (world units per pixel), kept between bounds.
double Clamp(double worldSize, double scale, double low, double high)
{
    // With a world size of 8 and bounds 3 to 8, scale 2 gives 4 pixels, scale 10 gives 3 instead
    // of 0.8, and scale 0.5 gives 8 instead of 16.
    return std::clamp(worldSize / scale, low, high);
}

/// World to pixel: the paint box's own conversion, or an unrounded one for export.
struct Mapping {
    // The world point (centreX, centreY) lands on pixel (left + halfW, top + halfH); left and top
    // move the picture to a target that does not start at 0.
    double centreX = 0, centreY = 0, scale = 1, halfW = 0, halfH = 0, left = 0, top = 0;
    bool round = true;

    QPointF operator()(Point p) const
    {
        // World y grows upwards and pixel y downwards, hence the opposite signs. With centre (100,
        // 100), scale 2 and halves 200 and 150, the point (140, 120) lands on (220, 140).
        const double x = (p.x - centreX) / scale + halfW;
        const double y = halfH - (p.y - centreY) / scale;
        if (round)
            return QPointF(left + RoundToInt32(x), top + RoundToInt32(y));
        return QPointF(left + x, top + y);
    }

    QRectF operator()(const Rect &r) const
    {
        // The upper left pixel corner comes from the smaller x and the larger y; taking y1 first
        // would give a rectangle of negative height.
        return QRectF((*this)(Point{r.x1, r.y2}), (*this)(Point{r.x2, r.y1}));
    }
};

QString Name(const std::string &name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString Label(const std::string &name, bool level)
{
    // arg applies to the literal alone, before the strings are joined, so a percent sign in a name
    // is not taken for a placeholder.
    return Name(name) + QStringLiteral(" (%1)").arg(level ? 1 : 0);
}

QPainterPath AndShape(const QRectF &r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.center().x(), r.top());
    // The arc belongs to an ellipse filling the whole rectangle: it starts at the top centre (90
    // degrees) and runs clockwise through the right edge to the bottom centre, which is why the
    // straight top edge stops halfway.
    path.arcTo(QRectF(r.left(), r.top(), r.width(), r.height()), 90, -180);
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    return path;
}

QPainterPath OrShape(const QRectF &r)
{
    const double w = r.width();
    const double mid = r.center().y();
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.quadTo(r.left() + w * 0.6, r.top(), r.right(), mid);
    path.quadTo(r.left() + w * 0.6, r.bottom(), r.left(), r.bottom());
    // The back's control point lies a quarter of the width inside, so the curve itself reaches an
    // eighth at mid height. OrBackX repeats this curve as a formula; change both together.
    path.quadTo(r.left() + w * 0.25, mid, r.left(), r.top());
    return path;
}

/// The x of an OR gate's curved back at pixel height \p y.
double OrBackX(const QRectF &r, double y)
{
    // The back's y runs evenly along the curve, so the relative height serves as the curve
    // parameter. For a width of 40 the back is 5 pixels in at half height and 0 at both ends. A
    // flat rectangle gives 0 instead of a division by zero.
    const double t = r.height() > 0 ? (y - r.top()) / r.height() : 0;
    return r.left() + 0.5 * r.width() * t * (1 - t);
}

QPainterPath TriangleShape(const QRectF &r, char facing)
{
    QPainterPath path;
    // 'd' points the triangle down; any other value points it right.
    if (facing == 'd') {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.center().x(), r.bottom());
    } else {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.left(), r.bottom());
        path.lineTo(r.right(), r.center().y());
    }
    path.closeSubpath();
    return path;
}

/// The mapping of a paint box's view, as WorldToPixel converts.
Mapping ViewMapping(const TViewState &view, int width, int height)
{
    Mapping map;
    map.centreX = view.ViewCenterX;
    map.centreY = view.ViewCenterY;
    map.scale = view.ViewScale;
    map.halfW = width / 2.0;
    map.halfH = height / 2.0;
    return map;
}

/// On how many lines the names of a row of terminals stand so that
/// neighbours never overlap: name i on line i modulo that number.
int LabelLines(const std::vector<Terminal> &terminals, const QFontMetrics &metrics, const Mapping &map)
{
    if (terminals.size() < 2)
        return 1;
    // The distance between the first two terminals stands for the whole row, so the result holds
    // for evenly spaced terminals.
    const double pitch = std::abs(map(terminals[1].at).x() - map(terminals[0].at).x());
    int widest = 0;
    for (const Terminal &t : terminals)
        widest = std::max(widest, metrics.horizontalAdvance(Label(t.name, true)));
    // A widest name of 50 pixels at a pitch of 20 needs ceil(54 / 20) = 3 lines: names 0 and 3
    // share a line and are 60 pixels apart. A pitch of 0 gives one line, and there are never more
    // lines than names.
    const int lines = pitch > 0 ? static_cast<int>(std::ceil((widest + 4) / pitch)) : 1;
    return std::clamp(lines, 1, static_cast<int>(terminals.size()));
}

/// The colours of a drawing: the live view's, or the paper's of exports and prints.
struct Colours {
    QColor high, low;      ///< wires at 1 and at 0
    QColor fill, outline;  ///< gate bodies
    QColor input, output;  ///< terminal names
    QColor pinFill;
};

const Colours LiveColours{clWhite, clGray, clNavy, clYellow, clLime, clAqua, Qt::black};
// Has to stand above the paper colours: constants in one source file are initialised from top to
// bottom, and those copy this one.
const QColor Ink(0x20, 0x20, 0x20);
const Colours PaperColours{Ink, Ink, Qt::white, Ink, Ink, Ink, Qt::white};
/// Paper with the levels: wires at 1 in a dark red.
const Colours PaperLevelColours{QColor(0xb0, 0x00, 0x00), Ink, Qt::white, Ink, Ink, Ink, Qt::white};

/// The longest vertical piece of a net (a rail's run down the picture).
Segment LongestVertical(const Net &net)
{
    // Needs a net with at least one segment, so callers test for an empty list first. Without a
    // vertical piece the first segment is returned.
    Segment longest = net.segments.front();
    for (const Segment &s : net.segments)
        if (s.a.x == s.b.x && std::abs(s.a.y - s.b.y) > std::abs(longest.a.y - longest.b.y))
            longest = s;
    return longest;
}

/// Above this scale (world units per pixel: a track every ten pixels) a
/// circuit drawn whole is too small to read.
constexpr double ReadableScale = 2.0;
/// Home fits a tall circuit's width when that draws it at least this much closer.
constexpr double WideHomeGain = 1.5;
/// The pixels left free at the sides and the top of a home that fits the width.
constexpr double WideHomePad = 8;

/// The smallest pixel size a rail's name is written at.
constexpr int MinRailText = 7;

/// Makes \p font fit a line of text between rails \p gap pixels apart:
/// unchanged when it does, else a smaller pixel size down to MinRailText;
/// false when even that does not fit.
bool FitRailFont(QFont &font, double gap)
{
    if (QFontMetrics(font).height() + 2 <= gap)
        return true;
    // Starts at the largest whole size within the gap, at most 100, and takes the first that
    // leaves two pixels free. A gap below MinRailText skips the loop. After a failure the font may
    // already have been changed, so use it only when true is returned.
    for (int size = static_cast<int>(std::min(gap, 100.0)); size >= MinRailText; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() + 2 <= gap)
            return true;
    }
    return false;
}

/// Draws the circuit with the given mapping; \p scale is world units per pixel.
void DrawCircuit(QPainter &painter, const CircuitLayout &layout, const std::vector<bool> &netLevels,
                 const std::vector<bool> &inputLevels, const Mapping &map, const QRectF &visible,
                 const Colours &colours = LiveColours, bool showLevels = true)
{
    const double scale = map.scale;
    const double wireWidth = Clamp(3, scale, 1, 3);
    const double dotRadius = Clamp(4, scale, 1.5, 4);
    const double pinRadius = Clamp(8, scale, 3, 8);
    const auto level = [&netLevels](int net) { return net >= 0 && netLevels[static_cast<std::size_t>(net)]; };
    const auto colour = [&](int net) { return level(net) ? colours.high : colours.low; };

    /* wires, the nets at 0 first so the ones at 1 stay visible where they cross */
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t n = 0; n < layout.nets.size(); ++n) {
            if (level(static_cast<int>(n)) != (pass == 1))
                continue;
            const Net &net = layout.nets[n];
            QPen pen(colour(static_cast<int>(n)));
            pen.setWidthF(wireWidth);
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            for (const Segment &s : net.segments) {
                const QLineF line(map(s.a), map(s.b));
                if (!visible.intersects(QRectF(line.p1(), line.p2()).normalized().adjusted(-2, -2, 2, 2)))
                    continue;
                painter.drawLine(line);
            }
            painter.setBrush(colour(static_cast<int>(n)));
            painter.setPen(Qt::NoPen);
            for (const Point &p : net.dots) {
                const QPointF c = map(p);
                if (visible.contains(c))
                    painter.drawEllipse(c, dotRadius, dotRadius);
            }
            painter.setBrush(Qt::NoBrush);
        }
    }

    /* gates */
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen outline(colours.outline);
    outline.setWidthF(Clamp(2, scale, 1, 2));
    for (const Gate &gate : layout.gates) {
        if (gate.kind == GateKind::WiredAnd || gate.kind == GateKind::WiredOr)
            continue;
        const QRectF r = map(gate.body);
        if (!visible.intersects(r.adjusted(-4, -4, 4, 4)))
            continue;
        const bool bubble = gate.kind == GateKind::Nand || gate.kind == GateKind::Nor || gate.kind == GateKind::Not;
        const double b = bubble ? std::min(r.width(), r.height()) / 6 : 0;
        QRectF shape = r;
        if (gate.facing == 'd')
            shape.setBottom(r.bottom() - 2 * b);
        else
            shape.setRight(r.right() - 2 * b);
        painter.setPen(outline);
        painter.setBrush(colours.fill);
        switch (gate.kind) {
        case GateKind::And:
        case GateKind::Nand:
            painter.drawPath(AndShape(shape));
            break;
        case GateKind::Or:
        case GateKind::Nor: {
            painter.drawPath(OrShape(shape));
            /* the inputs run on to the curved back */
            for (std::size_t p = 0; p < gate.inputPins.size(); ++p) {
                const QPointF pin = map(gate.inputPins[p]);
                QPen pen(colour(gate.inputNets[p]));
                pen.setWidthF(wireWidth);
                painter.setPen(pen);
                painter.drawLine(pin, QPointF(OrBackX(shape, pin.y()) + 1, pin.y()));
            }
            break;
        }
        case GateKind::Not:
            painter.drawPath(TriangleShape(shape, gate.facing));
            break;
        case GateKind::TieHigh:
        case GateKind::TieLow:
            painter.drawRect(r);
            painter.setPen(colours.outline);
            painter.drawText(r, Qt::AlignCenter, gate.kind == GateKind::TieHigh ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case GateKind::WiredAnd:
        case GateKind::WiredOr:
            break;
        }
        if (bubble) {
            painter.setPen(outline);
            const QPointF c = gate.facing == 'd' ? QPointF(r.center().x(), r.bottom() - b)
                                                 : QPointF(r.right() - b, r.center().y());
            painter.drawEllipse(c, b, b);
        }
    }

    /* the literals of long rails, written along each every few hundred pixels
       where neighbouring rails leave room for a line of text */
    {
        std::vector<std::pair<double, int>> rails; // x in pixels, net, of every rail
        for (std::size_t i = 0; i < layout.railNets.size(); ++i)
            for (int plain = 1; plain >= 0; --plain) {
                const int net = layout.railNets[i][static_cast<std::size_t>(plain)];
                if (net >= 0 && !layout.nets[static_cast<std::size_t>(net)].segments.empty())
                    rails.emplace_back(map(LongestVertical(layout.nets[static_cast<std::size_t>(net)]).a).x(), net);
            }
        std::vector<double> xs;
        for (const auto &rail : rails)
            xs.push_back(rail.first);
        std::sort(xs.begin(), xs.end());
        double gap = std::numeric_limits<double>::max();
        for (std::size_t k = 1; k < xs.size(); ++k)
            gap = std::min(gap, xs[k] - xs[k - 1]);
        QFont railFont = painter.font();
        if (FitRailFont(railFont, gap)) {
            painter.save();
            painter.setFont(railFont);
            const QFontMetrics railMetrics(railFont);
            painter.setPen(colours.input);
            std::size_t r = 0;
            for (std::size_t i = 0; i < layout.railNets.size(); ++i)
                for (int plain = 1; plain >= 0; --plain) {
                    const int net = layout.railNets[i][static_cast<std::size_t>(plain)];
                    if (net < 0 || layout.nets[static_cast<std::size_t>(net)].segments.empty())
                        continue;
                    ++r;
                    const Segment rail = LongestVertical(layout.nets[static_cast<std::size_t>(net)]);
                    const QPointF top = map(rail.a.y > rail.b.y ? rail.a : rail.b);
                    const QPointF bottom = map(rail.a.y > rail.b.y ? rail.b : rail.a);
                    const QString text = (plain ? QString() : QStringLiteral("!")) + Name(layout.inputs[i].name);
                    if (bottom.y() - top.y() < 480)
                        continue; // a short rail is followed by eye
                    for (double y = top.y() + 240; y + railMetrics.horizontalAdvance(text) < bottom.y(); y += 320) {
                        if (!visible.contains(QPointF(top.x(), y)))
                            continue;
                        /* turned a quarter clockwise the letters' tops face right:
                           the baseline goes a descent right of the rail */
                        painter.save();
                        painter.translate(top.x() + 2 + railMetrics.descent(), y);
                        painter.rotate(90);
                        painter.drawText(QPointF(0, 0), text);
                        painter.restore();
                    }
                }
            painter.restore();
        }
    }

    /* terminals and their names */
    const QFontMetrics metrics(painter.font());
    painter.setBrush(colours.pinFill);
    /* a terminal's pin in the colour of its net; returns its centre */
    auto drawPin = [&](const Terminal &t) {
        const QPointF c = map(t.at);
        QPen pen(colour(t.net));
        pen.setWidthF(wireWidth);
        painter.setPen(pen);
        painter.drawEllipse(c, pinRadius, pinRadius);
        return c;
    };
    const int inputLines = LabelLines(layout.inputs, metrics, map);
    for (std::size_t i = 0; i < layout.inputs.size(); ++i) {
        const Terminal &t = layout.inputs[i];
        const QPointF c = drawPin(t);
        const QString text = showLevels ? Label(t.name, i < inputLevels.size() && inputLevels[i]) : Name(t.name);
        painter.setPen(colours.input);
        const double raise = static_cast<double>(static_cast<int>(i) % inputLines) * metrics.height();
        painter.drawText(QPointF(c.x() - metrics.horizontalAdvance(text) / 2.0,
                                 c.y() - pinRadius - metrics.descent() - 2 - raise),
                         text);
    }
    const int outputLines = layout.matrix ? LabelLines(layout.outputs, metrics, map) : 1;
    for (std::size_t j = 0; j < layout.outputs.size(); ++j) {
        const Terminal &t = layout.outputs[j];
        const QPointF c = drawPin(t);
        const QString text = showLevels ? Label(t.name, level(t.net)) : Name(t.name);
        painter.setPen(colours.output);
        const double lower = static_cast<double>(static_cast<int>(j) % outputLines) * metrics.height();
        if (layout.matrix)
            painter.drawText(QPointF(c.x() - metrics.horizontalAdvance(text) / 2.0,
                                     c.y() + pinRadius + metrics.ascent() + 2 + lower),
                             text);
        else
            painter.drawText(QPointF(c.x() + pinRadius + 4, c.y() + metrics.ascent() / 2.0 - 1), text);
    }
}

} // namespace

TPPaintBoxDiagram::TPPaintBoxDiagram(QWidget *parent)
    : TPBBase(parent, std::make_unique<TViewState>())
{
}

void TPPaintBoxDiagram::SetCircuit(const Minimal::Function &cover, Form form)
{
    SetLayout(cover, LayOut(cover, form));
}

void TPPaintBoxDiagram::SetLayout(const Minimal::Function &cover, CircuitLayout layout)
{
    FCover = cover;
    FLayout = std::move(layout);
    FHasCircuit = true;
    FInputLevels.assign(FCover.inputNames.size(), false);
    Evaluate();

    FitHome();
    FUserMoved = false;
}

void TPPaintBoxDiagram::FitHome()
{
    /* home: the circuit, then room for the names, which keep their size in pixels */
    TViewState &view = View();
    const Rect &b = FLayout.bounds;
    view.HomeRect = TWorldRect{b.x1, b.y1, b.x2, b.y2};
    view.ViewRect = view.HomeRect;
    FitView();
    const double scale = view.ViewScale / view.ZoomMargin;
    const QFontMetrics metrics(font());
    int inputWidth = 0, outputWidth = 0;
    for (const Terminal &t : FLayout.inputs)
        inputWidth = std::max(inputWidth, metrics.horizontalAdvance(Label(t.name, true)));
    for (const Terminal &t : FLayout.outputs)
        outputWidth = std::max(outputWidth, metrics.horizontalAdvance(Label(t.name, true)));
    const auto world = [scale](double pixels) { return RoundToInt32(pixels * scale); };
    Mapping home;
    home.scale = view.ViewScale;
    const int inputLines = LabelLines(FLayout.inputs, metrics, home);
    const int outputLines = FLayout.matrix ? LabelLines(FLayout.outputs, metrics, home) : 1;
    const int32_t top = world(inputLines * metrics.height() + 12);
    const int32_t side = world(inputWidth / 2.0 + 4);
    const int32_t right = FLayout.matrix ? world(outputWidth / 2.0 + 4) : world(outputWidth + 16);
    const int32_t bottom = FLayout.matrix ? world(outputLines * metrics.height() + 12) : 0;
    view.HomeRect = TWorldRect{b.x1 - side, b.y1 - bottom, b.x2 + right, b.y2 + top};
    ZoomHome();
    FHomeScale = view.ViewScale;

    /* a circuit much taller than the control, drawn whole, would be a narrow
       column too small to read: home then fits its width and shows its top,
       the inputs and their names, the rest a pan or a zoom away. A circuit
       no taller than it is wide is never such a column: drawn whole, it is
       small only because the control is flat, and fitting the width would
       cut off its gates and outputs */
    const double sidePixels = inputWidth / 2.0 + 4;
    const double rightPixels = FLayout.matrix ? outputWidth / 2.0 + 4 : outputWidth + 16;
    const double room = width() - 2 * WideHomePad - sidePixels - rightPixels;
    if (FHomeScale <= ReadableScale || room < width() / 2.0 || b.y2 - b.y1 <= b.x2 - b.x1)
        return;
    const double wide = (b.x2 - b.x1) / room;
    if (wide * WideHomeGain > FHomeScale)
        return;
    Mapping wideMap;
    wideMap.scale = wide;
    const int wideLines = LabelLines(FLayout.inputs, metrics, wideMap);
    const double topPixels = WideHomePad + wideLines * metrics.height() + 12;
    view.ViewScale = wide;
    view.ViewCenterX = RoundToInt32(b.x1 + (width() / 2.0 - WideHomePad - sidePixels) * wide);
    view.ViewCenterY = RoundToInt32(b.y2 - (height() / 2.0 - topPixels) * wide);
    view.ViewRect = TWorldRect{RoundToInt32(view.ViewCenterX - width() / 2.0 * wide),
                               RoundToInt32(view.ViewCenterY - height() / 2.0 * wide),
                               RoundToInt32(view.ViewCenterX + width() / 2.0 * wide),
                               RoundToInt32(view.ViewCenterY + height() / 2.0 * wide)};
    Paint();
}

void TPPaintBoxDiagram::Clear()
{
    FCover = Minimal::Function{};
    FLayout = CircuitLayout{};
    FHasCircuit = false;
    FInputLevels.clear();
    FNetLevels.clear();
    Paint();
}

bool TPPaintBoxDiagram::HasCircuit() const
{
    return FHasCircuit;
}

const Minimal::Function &TPPaintBoxDiagram::CurrentFunction() const
{
    return FCover;
}

const CircuitLayout &TPPaintBoxDiagram::CurrentLayout() const
{
    return FLayout;
}

void TPPaintBoxDiagram::SetInputLevels(const std::vector<bool> &levels)
{
    // Checked before anything is stored, so a list of the wrong length leaves the diagram as it
    // was.
    if (levels.size() != FInputLevels.size())
        throw std::invalid_argument("The diagram has " + std::to_string(FInputLevels.size()) + " inputs.");
    FInputLevels = levels;
    Evaluate();
    Paint();
}

const std::vector<bool> &TPPaintBoxDiagram::InputLevels() const
{
    return FInputLevels;
}

std::vector<bool> TPPaintBoxDiagram::OutputLevels() const
{
    // The namespace is spelled out because the member of the same name would hide the function;
    // the same goes for Evaluate.
    return FHasCircuit ? Circuit::OutputLevels(FLayout, FNetLevels) : std::vector<bool>{};
}

const std::vector<bool> &TPPaintBoxDiagram::NetLevels() const
{
    return FNetLevels;
}

QPoint TPPaintBoxDiagram::ToPixel(Point point) const
{
    return WorldToPixel(View(), point.x, point.y, width(), height());
}

int TPPaintBoxDiagram::InputAt(QPoint pixel) const
{
    if (!FHasCircuit)
        return -1;
    const Mapping map = ViewMapping(View(), width(), height());
    // The same numbers as the pin radius in DrawCircuit, and the same font as in Paint; if they
    // drift apart, clicks miss what is drawn.
    const double pinRadius = Clamp(8, map.scale, 3, 8);
    const QFontMetrics metrics(font());
    const int lines = LabelLines(FLayout.inputs, metrics, map);
    for (std::size_t i = 0; i < FLayout.inputs.size(); ++i) {
        const QPoint c = ToPixel(FLayout.inputs[i].at);
        /* the terminal's circle, or its name above it */
        const int reach = static_cast<int>(pinRadius) + 3;
        if (std::abs(pixel.x() - c.x()) <= reach && std::abs(pixel.y() - c.y()) <= reach)
            return static_cast<int>(i);
        const int half = metrics.horizontalAdvance(Label(FLayout.inputs[i].name, true)) / 2;
        const int line = static_cast<int>(i) % lines;
        // The name's box sits above the circle, raised by its line. Inputs are tried in order and
        // the first match wins.
        const int bottom = c.y() - reach - line * metrics.height();
        if (std::abs(pixel.x() - c.x()) <= half && pixel.y() < bottom && pixel.y() >= bottom - metrics.height() - 2)
            return static_cast<int>(i);
    }
    return -1;
}

void TPPaintBoxDiagram::Evaluate()
{
    FNetLevels = FHasCircuit ? Circuit::Evaluate(FLayout, FInputLevels) : std::vector<bool>{};
}

void TPPaintBoxDiagram::Paint()
{
    TPBBase::Paint();
    QImage &canvas = Canvas();
    if (canvas.isNull() || !FHasCircuit)
        return;
    const Mapping map = ViewMapping(View(), width(), height());
    QPainter painter(&canvas);
    painter.setFont(font());
    DrawCircuit(painter, FLayout, FNetLevels, FInputLevels, map, QRectF(canvas.rect()));
}

void TPPaintBoxDiagram::Render(QPainter &painter, const QRectF &target, bool levels) const
{
    painter.fillRect(target, Qt::white);
    // The paper is filled white even without a circuit. An empty target has to leave here, because
    // its width and height are divisors below.
    if (!FHasCircuit || target.isEmpty())
        return;
    const Rect &b = FLayout.bounds;
    Mapping map;
    map.round = false;
    // The larger ratio makes both directions fit: 1000 by 400 units in 500 by 400 pixels get scale
    // 2 and fill 500 by 200, centred.
    map.scale = std::max((b.x2 - b.x1) / target.width(), (b.y2 - b.y1) / target.height());
    // Bounds without any extent would give scale 0 and a division by zero in the mapping.
    if (map.scale <= 0)
        map.scale = 1;
    map.centreX = (b.x1 + static_cast<double>(b.x2)) / 2;
    map.centreY = (b.y1 + static_cast<double>(b.y2)) / 2;
    map.halfW = target.width() / 2;
    map.halfH = target.height() / 2;
    map.left = target.left();
    map.top = target.top();
    painter.save();
    painter.setFont(font());
    DrawCircuit(painter, FLayout, FNetLevels, FInputLevels, map, target, levels ? PaperLevelColours : PaperColours,
                levels);
    painter.restore();
}

QSize TPPaintBoxDiagram::ExportSize() const
{
    if (!FHasCircuit)
        return QSize(width(), height());
    /* a pixel for a world unit, a grid step of twenty pixels, up to 4000 pixels a side */
    const Rect &b = FLayout.bounds;
    const double w = b.x2 - b.x1, h = b.y2 - b.y1;
    // A circuit of 10000 by 3000 units gets scale 2.5 and a size of 4000 by 1200; smaller ones are
    // not enlarged. The lower limit of 1 keeps a flat circuit from giving an empty image.
    const double scale = std::max(1.0, std::max(w, h) / 4000.0);
    return QSize(std::max(1, static_cast<int>(std::ceil(w / scale))), std::max(1, static_cast<int>(std::ceil(h / scale))));
}

namespace {

/// Opens \p file for writing or throws.
void OpenForWriting(QSaveFile &file)
{
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("Cannot write " + file.fileName().toStdString() + ": "
                                 + file.errorString().toStdString());
}

void Commit(QSaveFile &file)
{
    if (!file.commit())
        throw std::runtime_error("Cannot write " + file.fileName().toStdString() + ": "
                                 + file.errorString().toStdString());
}

} // namespace

void TPPaintBoxDiagram::SaveSvg(const QString &path, bool levels) const
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so an exception before
    // that leaves an existing file unchanged.
    QSaveFile file(path);
    OpenForWriting(file);
    const QSize size = ExportSize();
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(size);
    // The view box equals the size, so one drawing unit is one pixel and Render can work as it
    // does for an image.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Logic diagram"));
    QPainter painter;
    if (!painter.begin(&svg))
        throw std::runtime_error("Cannot draw into " + path.toStdString());
    Render(painter, QRectF(QPointF(0, 0), size), levels);
    // The generator writes the drawing to its device when painting ends, so this has to come
    // before the commit.
    painter.end();
    Commit(file);
}

void TPPaintBoxDiagram::SavePng(const QString &path, bool levels) const
{
    QImage image(ExportSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    Render(painter, QRectF(image.rect()), levels);
    // Ends the painting before the image is encoded, and the file is opened only after the drawing
    // is complete.
    painter.end();
    QSaveFile file(path);
    OpenForWriting(file);
    if (!image.save(&file, "PNG"))
        throw std::runtime_error("Cannot write " + path.toStdString());
    Commit(file);
}

void TPPaintBoxDiagram::mousePressEvent(QMouseEvent *event)
{
    if (StartPan(event))
        return;
    // Remembers which input was pressed, for the release to compare. Another button or a place
    // without an input stores -1, which replaces an older press.
    FPressedInput = event->button() == Qt::LeftButton ? InputAt(EventPixel(event)) : -1;
    TPBBase::mousePressEvent(event);
}

void TPPaintBoxDiagram::mouseReleaseEvent(QMouseEvent *event)
{
    if (EndPan(event))
        return;
    // Read before the base handles the release, since that may change the scale; an unequal value
    // afterwards is how a zoom is noticed.
    const double scaleBefore = View().ViewScale;
    TPBBase::mouseReleaseEvent(event);
    FUserMoved = FUserMoved || View().ViewScale != scaleBefore; // a rectangle was zoomed into
    TopLevel::Guard([&] {
        const int pressed = FPressedInput;
        // Cleared before the tests, so a press counts for one release at most, even when the
        // function returns early.
        FPressedInput = -1;
        // The release must hit the input that was pressed, so dragging off it cancels the toggle.
        if (event->button() != Qt::LeftButton || pressed < 0 || InputAt(EventPixel(event)) != pressed)
            return;
        // Works on a copy, because SetInputLevels takes the whole list and then evaluates and
        // repaints. The signal comes last, so a receiver already reads the new levels.
        std::vector<bool> levels = FInputLevels;
        levels[static_cast<std::size_t>(pressed)] = !levels[static_cast<std::size_t>(pressed)];
        SetInputLevels(levels);
        emit InputToggled(pressed);
    });
}
