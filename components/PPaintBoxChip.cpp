#include "components/PPaintBoxChip.h"

#include "components/Palette.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace PPaintBoxChip {

// Paint loops over the two vectors and not over the counts, so once the vectors are cleared just
// the body is drawn.
ICRec Chip;
const std::array<std::string, 2> LevelText = {"0", "1"};

} // namespace PPaintBoxChip

using namespace PPaintBoxChip;
using namespace Palette;

namespace {


constexpr int DefaultInputs = 16;
constexpr int DefaultOutputs = 12;
constexpr int32_t PinPitch = 100;     // world units between neighbouring pins
constexpr int BodyBorderWidth = 2;    // pixels, whatever the zoom

// The world extent of a pin's circle radius and of a pin line's width.
constexpr double CircleRadius = 100.0 / 3.0;
constexpr double PinLineWidth = 25.0;

/// Formats one label; the arguments are plain texts.
std::string FormatLabel(const char *format, const std::string &first, const std::string &second)
{
    // The first pass has no buffer and just measures; the length leaves out the terminating zero,
    // hence the extra character that is cut off again below. "%4s %-3s" with "A0" and "(1)" gives
    // "  A0 (1)", 8 characters in a buffer of 9.
    const int length = std::snprintf(nullptr, 0, format, first.c_str(), second.c_str());
    if (length < 0)
        throw std::runtime_error("Cannot format a pin label.");
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, first.c_str(), second.c_str());
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string LevelLabel(const SignalRec &pin)
{
    return "(" + LevelText[pin.Level ? 1 : 0] + ")";
}

/// Draws \p text in \p colour with its top left corner at (\p x, \p y).
void DrawLabel(QPainter &painter, int64_t x, int64_t y, const QColor &colour,
               const std::string &text)
{
    const int left = CheckedInt32(x);
    const int top = CheckedInt32(y);
    painter.setPen(colour);
    // drawText places the baseline at the given point, so the font's ascent is added to make y the
    // top of the text.
    painter.drawText(QPoint(left, CheckedInt32(int64_t{top} + painter.fontMetrics().ascent())),
                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

/// Draws a pin's circle of radius \p radius around \p centre.
void DrawPinEnd(QPainter &painter, QPoint centre, int radius)
{
    // The sums are formed in 64 bits, so they cannot wrap before CheckedInt32 sees them; the
    // results themselves are not used.
    CheckedInt32(int64_t{centre.x()} - radius);
    CheckedInt32(int64_t{centre.x()} + radius);
    CheckedInt32(int64_t{centre.y()} - radius);
    CheckedInt32(int64_t{centre.y()} + radius);
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

TPPaintBoxChip::TPPaintBoxChip(QWidget *parent)
    : TPBBase(parent)
{
    InitChip(DefaultInputs, DefaultOutputs);
}

TPPaintBoxChip::~TPPaintBoxChip()
{
    Chip.InputPins.clear();
    Chip.OutputPins.clear();
}

void TPPaintBoxChip::InitChip(int32_t InputCount, int32_t OutputCount)
{
    if (InputCount < 0 || OutputCount < 0)
        throw std::range_error("Range check error: a chip cannot have a negative pin count.");

    /* pins, index 0 the lowest */
    Chip.InputCount = InputCount;
    Chip.OutputCount = OutputCount;
    Chip.InputPins.assign(static_cast<size_t>(InputCount), SignalRec{});
    Chip.OutputPins.assign(static_cast<size_t>(OutputCount), SignalRec{});
    /* each side's pins: named \p prefix and their index, at \p x, one pitch apart */
    const auto placePins = [](std::vector<SignalRec> &pins, const char *prefix, int32_t x) {
        for (size_t i = 0; i < pins.size(); ++i) {
            SignalRec &pin = pins[i];
            pin.Level = true;
            pin.Name = prefix + std::to_string(i);
            pin.Highlighted = false;
            pin.X = x;
            pin.Y = CheckedInt32((static_cast<int64_t>(i) + 1) * PinPitch);
        }
    };
    placePins(Chip.InputPins, "A", 0);
    placePins(Chip.OutputPins, "B", 2000);

    /* body */
    Chip.BodyLeft = 500;
    Chip.BodyRight = 1500;
    Chip.BodyBottom = 0;
    Chip.BodyTop = CheckedInt32((int64_t{std::max(InputCount, OutputCount)} + 1) * PinPitch);

    /* view: the whole chip with room beyond the pin ends */
    ViewState.HomeRect = TWorldRect{-200, 0, 2200, Chip.BodyTop};
    ViewState.ViewRect = TWorldRect{0, 0, 2200, Chip.BodyTop};
    ViewState.ViewCenterX = 1100;
    ViewState.ViewCenterY = Chip.BodyTop / 2;
    ViewState.ViewScale = 1.0;
    ViewState.ZoomMargin = 1.2;
    FitView();
}

void TPPaintBoxChip::Paint()
{
    TPBBase::Paint();
    QImage &canvas = Canvas();
    if (canvas.isNull())
        return;

    const int w = width();
    const int h = height();
    const auto P = [w, h](int32_t x, int32_t y) { return WorldToPixel(x, y, w, h); };
    const double scale = ViewState.ViewScale;
    const int radius = CheckedInt32(int64_t{RoundToInt32(CircleRadius / scale)} + 1);

    QPainter painter(&canvas);
    painter.setFont(font());
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBrush(BackgroundColor());
    QPen pinPen;
    pinPen.setCapStyle(Qt::RoundCap);
    pinPen.setJoinStyle(Qt::RoundJoin);
    pinPen.setWidth(RoundToInt32(PinLineWidth / scale));

    /* a pin: its line from \p from to \p to, the circle at its outer end,
       the label \p dx right of that end */
    const auto drawPin = [&](const SignalRec &pin, QPoint from, QPoint to, QPoint outer, int64_t dx,
                             const QColor &colour, const std::string &label) {
        pinPen.setColor(pin.Highlighted ? clWhite : clGray);
        painter.setPen(pinPen);
        painter.drawLine(from, to);
        DrawPinEnd(painter, outer, radius);
        DrawLabel(painter, int64_t{outer.x()} + dx, int64_t{outer.y()} - 10, colour, label);
    };
    /* input pins: outer end, line to the body, label left of the end */
    for (const SignalRec &pin : Chip.InputPins) {
        const QPoint outer = P(pin.X, pin.Y);
        drawPin(pin, outer, P(Chip.BodyLeft, pin.Y), outer, -60, clLime,
                FormatLabel("%4s %-3s", pin.Name, LevelLabel(pin)));
    }
    /* output pins: from the body to the outer end, label right of it */
    for (const SignalRec &pin : Chip.OutputPins) {
        const QPoint outer = P(pin.X, pin.Y);
        drawPin(pin, P(Chip.BodyRight, pin.Y), outer, outer, 5, clAqua,
                FormatLabel("%-3s %-4s", LevelLabel(pin), pin.Name));
    }

    /* body, over the inner ends of the pins */
    const QPoint c1 = P(Chip.BodyLeft, Chip.BodyTop);
    const QPoint c2 = P(Chip.BodyRight, Chip.BodyBottom);
    QPen bodyPen(clGray);
    bodyPen.setWidth(BodyBorderWidth);
    painter.setPen(bodyPen);
    painter.setBrush(clBlue);
    painter.drawRect(QRect(c1.x(), c1.y(), CheckedInt32(int64_t{c2.x()} - c1.x()),
                           CheckedInt32(int64_t{c2.y()} - c1.y())));
    DrawLabel(painter, int64_t{c1.x()} + 5, int64_t{c1.y()} + 5, clYellow, "Input");
    DrawLabel(painter, int64_t{c2.x()} - 35, int64_t{c2.y()} - 20, clYellow, "Output");
    DrawLabel(painter, (int64_t{c1.x()} + c2.x()) / 2 - 15, (int64_t{c1.y()} + c2.y()) / 2,
              clYellow, "IC");
}
