// The logic diagram's view as the user moves it: the wheel zooms about the
// point under the pointer, a drag with the middle button pans, and resizing
// the control fits the home view again until the user has zoomed or panned
// (a double click, which returns home, or a new circuit lets resizing fit
// it again). World units as in PBBase: y points up.
#include "components/PPaintBoxDiagram.h"

#include "components/TopLevel.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

/// The zoom of one notch of the wheel (120 eighths of a degree).
constexpr double NotchZoom = 1.25;
/// The view's scale stays within these bounds, in world units per pixel,
/// relative to the scale that shows the whole circuit.
constexpr double CloseLimit = 1.0 / 64;
constexpr double FarLimit = 8.0;

} // namespace

void TPPaintBoxDiagram::ZoomAt(QPointF pixel, double factor)
{
    TViewState &view = View();
    const double halfW = width() / 2.0, halfH = height() / 2.0;
    /* the world point under the pointer, which stays there */
    const double wx = (pixel.x() - halfW) * view.ViewScale + view.ViewCenterX;
    const double wy = (halfH - pixel.y()) * view.ViewScale + view.ViewCenterY;
    const double home = std::max(FHomeScale, 1e-9);
    const double scale = std::clamp(view.ViewScale / factor, home * CloseLimit, home * FarLimit);
    view.ViewScale = scale;
    view.ViewCenterX = RoundToInt32(wx - (pixel.x() - halfW) * scale);
    view.ViewCenterY = RoundToInt32(wy - (halfH - pixel.y()) * scale);
    FUserMoved = true;
    Redraw();
}

void TPPaintBoxDiagram::PanBy(QPoint pixels)
{
    TViewState &view = View();
    view.ViewCenterX = RoundToInt32(view.ViewCenterX - pixels.x() * view.ViewScale);
    view.ViewCenterY = RoundToInt32(view.ViewCenterY + pixels.y() * view.ViewScale);
    FUserMoved = true;
    Redraw();
}

bool TPPaintBoxDiagram::UserMovedView() const
{
    return FUserMoved;
}

void TPPaintBoxDiagram::wheelEvent(QWheelEvent *event)
{
    TopLevel::Guard([&] {
        const int eighths = event->angleDelta().y();
        if (!FHasCircuit || eighths == 0) {
            event->ignore();
            return;
        }
        ZoomAt(event->position(), std::pow(NotchZoom, eighths / 120.0));
        event->accept();
    });
}

void TPPaintBoxDiagram::mouseMoveEvent(QMouseEvent *event)
{
    if (FPanning) {
        TopLevel::Guard([&] {
            const QPoint pixel = EventPixel(event);
            PanBy(pixel - FPanLast);
            FPanLast = pixel;
        });
        return;
    }
    TPBBase::mouseMoveEvent(event);
}

void TPPaintBoxDiagram::mouseDoubleClickEvent(QMouseEvent *event)
{
    TPBBase::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton || !FHasCircuit)
        return;
    /* home again, as at the start, fitted to the present size */
    TopLevel::Guard([&] { FitHome(); });
    FUserMoved = false;
}

void TPPaintBoxDiagram::resizeEvent(QResizeEvent *event)
{
    TopLevel::Guard([&] {
        QWidget::resizeEvent(event);
        if (FHasCircuit && !FUserMoved && width() > 0 && height() > 0)
            FitHome();
        else
            Paint();
    });
}

bool TPPaintBoxDiagram::StartPan(QMouseEvent *event)
{
    if (event->button() != Qt::MiddleButton || !FHasCircuit)
        return false;
    FPanning = true;
    FPanLast = EventPixel(event);
    return true;
}

bool TPPaintBoxDiagram::EndPan(QMouseEvent *event)
{
    if (event->button() != Qt::MiddleButton || !FPanning)
        return false;
    FPanning = false;
    return true;
}
