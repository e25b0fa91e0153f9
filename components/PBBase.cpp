/*
 * Keeps a picture in a backing image and turns mouse drags into zooms of a world view. A press
 * stores the anchor, each move with the left button held erases and redraws an XOR outline, and
 * the release converts the two corners to a world rectangle that goes through FitView and then
 * Paint. The drag state is kept per program, not per control, and so is the view unless a control
 * brings its own. FitView changes the numbers alone, so a Paint has to follow before the change
 * shows. The Qt event handlers run their work inside TopLevel::Guard.
 */
#include "components/PBBase.h"

#include "components/Palette.h"
#include "components/TopLevel.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <stdexcept>

TViewState ViewState;

namespace {

/* pointer state of the zoom drag */
QPoint PressPoint;   // world point of the last left press
QPoint ReleasePoint; // world point of the last left release
QPoint DragAnchor;   // pixel of the last left press
QPoint DragLast;     // pixel of the rubber band's moving corner as last drawn

const QColor &BackgroundColour = Palette::clBlack;

// The default size of a new paint box, in pixels.
constexpr int DefaultSize = 105;

// The smallest zoom rectangle, in world units and in pixels, in each direction.
constexpr int32_t MinZoomExtent = 20;

} // namespace

int32_t RoundToInt32(double value)
{
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The range is tested after
    // rounding, so 2147483647.4 still fits, and the negated condition also catches NaN, for which
    // each comparison is false. Casting an unfit double would be undefined.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= static_cast<double>(std::numeric_limits<int32_t>::min())
          && rounded <= static_cast<double>(std::numeric_limits<int32_t>::max()))) {
        std::ostringstream text;
        text << "Range check error: " << value << " does not fit a 32-bit integer.";
        throw std::range_error(text.str());
    }
    return static_cast<int32_t>(rounded);
}

int32_t CheckedInt32(int64_t value)
{
    // Callers must widen to 64 bits before they add or subtract; a sum already wrapped in 32 bits
    // would pass this test.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("Integer overflow: " + std::to_string(value)
                                  + " does not fit a 32-bit integer.");
    return static_cast<int32_t>(value);
}

QPoint PixelToWorld(int pixelX, int pixelY, int width, int height)
{
    return PixelToWorld(ViewState, pixelX, pixelY, width, height);
}

QPoint PixelToWorld(const TViewState &view, int pixelX, int pixelY, int width, int height)
{
    // Halves are taken in double, so a control 105 pixels wide has its centre at 52.5. With width
    // 100, scale 2 and centre 10, pixel 75 gives (75 - 50) * 2 + 10 = 60.
    const double halfW = width / 2.0;
    const double halfH = height / 2.0;
    return QPoint(RoundToInt32((pixelX - halfW) * view.ViewScale + view.ViewCenterX),
                  RoundToInt32((halfH - pixelY) * view.ViewScale + view.ViewCenterY));
}

QPoint WorldToPixel(int32_t worldX, int32_t worldY, int width, int height)
{
    return WorldToPixel(ViewState, worldX, worldY, width, height);
}

QPoint WorldToPixel(const TViewState &view, int32_t worldX, int32_t worldY, int width, int height)
{
    // The inverse of PixelToWorld up to rounding: below one world unit per pixel, several pixels
    // share a world point and do not all map back to themselves. ViewScale must not be zero, which
    // FitView ensures.
    const double halfW = width / 2.0;
    const double halfH = height / 2.0;
    return QPoint(RoundToInt32((static_cast<double>(worldX) - view.ViewCenterX) / view.ViewScale + halfW),
                  RoundToInt32(halfH - (static_cast<double>(worldY) - view.ViewCenterY) / view.ViewScale));
}

TPBBase::TPBBase(QWidget *parent)
    : TPBBase(parent, nullptr)
{
}

// FView's initialiser reads FOwnView, so FOwnView must stay declared before FView in the class:
// members are initialised in declaration order.
TPBBase::TPBBase(QWidget *parent, std::unique_ptr<TViewState> ownView)
    : QWidget(parent)
    , FOwnView(std::move(ownView))
    , FView(FOwnView ? FOwnView.get() : &ViewState)
{
    TViewState &view = *FView;
    resize(DefaultSize, DefaultSize);
    // Without tracking, Qt sends moves only while a button is held, and OnMouseMove would stay
    // silent for a plain hover.
    setMouseTracking(true);
    // Qt then skips erasing the background, so paintEvent has to cover the whole control.
    setAttribute(Qt::WA_OpaquePaintEvent);

    view.HomeRect = TWorldRect{0, 0, width(), height()};
    view.ViewRect = view.HomeRect;
    view.ViewCenterX = width() / 2;
    view.ViewCenterY = height() / 2;
    view.ViewScale = 1.0;
    // Must be set before FitView, which multiplies the scale by it.
    view.ZoomMargin = 1.2;
    FitView();
}

TViewState &TPBBase::View() const
{
    return *FView;
}

void TPBBase::FitView()
{
    TViewState &state = *FView;
    TWorldRect &view = state.ViewRect;
    // The differences are taken in 64 bits and made positive, so the corners may come in either
    // order; a span beyond 32 bits throws before the view is touched.
    const int32_t dy = CheckedInt32(std::abs(int64_t{view.Y2} - view.Y1));
    const int32_t dx = CheckedInt32(std::abs(int64_t{view.X2} - view.X1));

    // Both sides are divisors below, so neither may be zero.
    if (height() == 0)
        resize(width(), 1);
    if (width() == 0)
        resize(1, height());
    // A 200 by 100 control showing a 100 by 100 rectangle has w / h = 2 above dx / dy = 1, so the
    // height decides: scale 100 / 100 = 1. A flat rectangle (dy zero) is fitted by its width.
    const double w = width();
    const double h = height();

    /* the larger of dx/W and dy/H, so the rectangle fits both ways */
    if (dy != 0 && w / h > static_cast<double>(dx) / dy)
        state.ViewScale = dy / h;
    else
        state.ViewScale = dx / w;
    // Happens when the rectangle is a single point; a zero scale would later be divided by in
    // WorldToPixel.
    if (state.ViewScale == 0.0)
        state.ViewScale = 1.0;

    state.ViewCenterX = RoundToInt32(CheckedInt32(int64_t{view.X1} + view.X2) / 2.0);
    state.ViewCenterY = RoundToInt32(CheckedInt32(int64_t{view.Y1} + view.Y2) / 2.0);

    /* the rectangle the control covers at this scale, before the margin */
    const double scale = state.ViewScale;
    // ViewRect grows to the control's proportions: in the 200 by 100 example, 0..100 across
    // becomes -50..150, while 0..100 upwards stays.
    view.X2 = RoundToInt32(w / 2 * scale + state.ViewCenterX);
    view.X1 = RoundToInt32(-w / 2 * scale + state.ViewCenterX);
    view.Y2 = RoundToInt32(h / 2 * scale + state.ViewCenterY);
    view.Y1 = RoundToInt32(-h / 2 * scale + state.ViewCenterY);

    // Applied last, so ViewRect never includes the margin and repeated calls do not pile it up.
    state.ViewScale = state.ViewScale * state.ZoomMargin;
}

void TPBBase::ZoomHome()
{
    TViewState &state = *FView;
    // FitView rewrites ViewRect, so HomeRect is copied and itself stays unchanged for the next
    // return.
    state.ViewRect = state.HomeRect;
    FitView();
    Paint();
}

void TPBBase::Redraw()
{
    Paint();
}

const QImage &TPBBase::Picture() const
{
    return FPicture;
}

QPoint TPBBase::EventPixel(const QMouseEvent *event)
{
    // Rounds down rather than towards zero: a drag can leave the control, and -0.5 must become
    // pixel -1, not 0.
    const QPointF position = event->position();
    return QPoint(static_cast<int>(std::floor(position.x())),
                  static_cast<int>(std::floor(position.y())));
}

void TPBBase::Paint()
{
    if (FPicture.size() != size())
        FPicture = QImage(size(), QImage::Format_RGB32);
    // A control with no area has a null image, on which a painter cannot start.
    if (!FPicture.isNull()) {
        QPainter painter(&FPicture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(FPicture.rect(), BackgroundColour);
    }
    update();
}

QImage &TPBBase::Canvas()
{
    return FPicture;
}

QColor TPBBase::BackgroundColor()
{
    return BackgroundColour;
}

void TPBBase::paintEvent(QPaintEvent *)
{
    // The picture is rendered ahead; this only copies it to the screen.
    TopLevel::Guard([&] {
        // Catches a picture that was never rendered or has an outdated size.
        if (FPicture.size() != size())
            Paint();
    });
    TopLevel::Guard([&] {
        QPainter painter(this);
        painter.drawImage(0, 0, FPicture);
    });
}

void TPBBase::resizeEvent(QResizeEvent *event)
{
    // The view keeps its centre and scale; the picture is rendered at the new size.
    TopLevel::Guard([&] {
        QWidget::resizeEvent(event);
        Paint();
    });
}

void TPBBase::mousePressEvent(QMouseEvent *event)
{
    TopLevel::Guard([&] {
        // Listeners run before the control's own handling.
        emit OnMouseDown(event);
        MouseDown(event);
    });
}

void TPBBase::mouseMoveEvent(QMouseEvent *event)
{
    TopLevel::Guard([&] {
        emit OnMouseMove(event);
        MouseMove(event);
    });
}

void TPBBase::mouseReleaseEvent(QMouseEvent *event)
{
    TopLevel::Guard([&] { MouseUp(event); });
}

void TPBBase::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click: the double click itself, then the
    // press as any other.
    TopLevel::Guard([&] {
        // Going home comes before the press, so that MouseDown converts the press point in the
        // view that the release will also use.
        if (event->button() == Qt::LeftButton) {
            emit OnDblClick(event);
            DblClick(event);
        }
        emit OnMouseDown(event);
        MouseDown(event);
    });
}

void TPBBase::MouseDown(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pixel = EventPixel(event);
    DragAnchor = pixel;
    // Anchor and last corner coincide, so the first erase of a drag draws nothing.
    DragLast = pixel;
    PressPoint = ToWorld(pixel);
}

void TPBBase::MouseMove(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pixel = EventPixel(event);
    // Erases the old outline; this works only if DragLast is exactly the corner drawn last.
    DrawRubberBand(DragLast);
    DrawRubberBand(pixel);
    DragLast = pixel;
}

void TPBBase::MouseUp(QMouseEvent *event)
{
    // On a release, buttons() no longer contains the released button, so button() is asked
    // instead.
    if (event->button() != Qt::LeftButton)
        return;
    // Has to precede the early returns, or a refused zoom would leave its outline in the picture.
    DrawRubberBand(DragLast);
    ReleasePoint = ToWorld(EventPixel(event));

    // Sorting the corners allows a drag in any direction.
    const int32_t xmin = std::min(PressPoint.x(), ReleasePoint.x());
    const int32_t xmax = std::max(PressPoint.x(), ReleasePoint.x());
    const int32_t ymin = std::min(PressPoint.y(), ReleasePoint.y());
    const int32_t ymax = std::max(PressPoint.y(), ReleasePoint.y());

    /* refuse rectangles too small in world units, then in pixels */
    if (CheckedInt32(int64_t{ymax} - ymin) < MinZoomExtent
        || CheckedInt32(int64_t{xmax} - xmin) < MinZoomExtent)
        return;
    // Needed beside the world limit: at 10 units per pixel, a slip of 5 pixels spans 50 units and
    // passes the first test.
    if (CheckedInt32(std::abs(int64_t{DragAnchor.x()} - DragLast.x())) < MinZoomExtent
        || CheckedInt32(std::abs(int64_t{DragAnchor.y()} - DragLast.y())) < MinZoomExtent)
        return;

    // Only this control is rendered here; others on the same view take it up at their next Paint.
    FView->ViewRect = TWorldRect{xmin, ymin, xmax, ymax};
    FitView();
    Paint();
}

void TPBBase::DblClick(QMouseEvent *)
{
    ZoomHome();
}

void TPBBase::DrawRubberBand(QPoint corner)
{
    if (FPicture.isNull())
        return;
    QPainter painter(&FPicture);
    // XOR with white inverts the colour bits, so a second pass restores them whatever was drawn
    // below.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);

    // Each side runs from its start up to, not including, its end, so every
    // pixel of the outline is inverted exactly once.
    const auto side = [&painter](QPoint from, QPoint to) {
        if (from == to)
            return;
        // A side from x = 10 to 15 covers 10..14, and from 15 to 10 covers 15..11; the pixel left
        // out belongs to the next side.
        QPoint last = to;
        if (from.y() == to.y())
            last.rx() += from.x() < to.x() ? -1 : 1;
        else
            last.ry() += from.y() < to.y() ? -1 : 1;
        // QRect built from two points includes both, and needs the smaller one first.
        painter.fillRect(QRect(QPoint(std::min(from.x(), last.x()), std::min(from.y(), last.y())),
                               QPoint(std::max(from.x(), last.x()), std::max(from.y(), last.y()))),
                         Qt::white);
    };
    const QPoint anchor = DragAnchor;
    // The sides must run round in one direction, each starting where the one before ended, or
    // corners would be inverted twice or not at all.
    side(anchor, QPoint(anchor.x(), corner.y()));
    side(QPoint(anchor.x(), corner.y()), corner);
    side(corner, QPoint(corner.x(), anchor.y()));
    side(QPoint(corner.x(), anchor.y()), anchor);
    painter.end();
    // Only schedules a repaint, so the erase and redraw of one move reach the screen together.
    update();
}

QPoint TPBBase::ToWorld(QPoint pixel) const
{
    return PixelToWorld(*FView, pixel.x(), pixel.y(), width(), height());
}
