// A paint box with a world coordinate system.
//
// Coordinate conventions: world coordinates are signed 32-bit integers with
// the Y axis pointing up, so a rectangle's (X1, Y1) is its lower left corner
// and (X2, Y2) its upper right one. Pixels count from the control's top left
// corner, Y pointing down. The control shows the world at ViewScale world
// units per pixel (the same in both directions) with the world point
// (ViewCenterX, ViewCenterY) at the control's centre (W/2, H/2). Conversions
// take the nearest integer, a tie going to the even one.
//
// The view state is one record shared by every control and read by the main
// window for its pointer readout; a derived control may bring a view of its
// own instead. The control keeps its picture in a backing
// image: Paint() renders into it and the paint event only copies it to the
// screen. The rubber band of a zoom drag is drawn and erased on that image in
// XOR, so a drag never renders the picture again; it is rendered when a zoom
// is accepted, on ZoomHome and when the control is resized (which keeps the
// centre and the scale).
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <memory>

struct TWorldRect
{
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct TViewState
{
    TWorldRect HomeRect;
    TWorldRect ViewRect;
    int32_t ViewCenterX = 0;
    int32_t ViewCenterY = 0;
    double ViewScale = 1.0;
    double ZoomMargin = 1.2;
};

/// The view of every world-coordinate paint box.
extern TViewState ViewState;

/// \brief The integer nearest to \p value, a tie going to the even one;
/// throws std::range_error when it does not fit 32 bits (NaN and infinities included).
int32_t RoundToInt32(double value);

/// \brief \p value as a 32-bit integer; throws std::overflow_error when it does not fit.
int32_t CheckedInt32(int64_t value);

/// \brief The world point shown at a pixel of a control of \p width by \p height pixels.
QPoint PixelToWorld(int pixelX, int pixelY, int width, int height);
/// \brief The same in the view \p view.
QPoint PixelToWorld(const TViewState &view, int pixelX, int pixelY, int width, int height);

/// \brief The pixel of a control of \p width by \p height pixels that shows a world point.
QPoint WorldToPixel(int32_t worldX, int32_t worldY, int width, int height);
/// \brief The same in the view \p view.
QPoint WorldToPixel(const TViewState &view, int32_t worldX, int32_t worldY, int width, int height);

class TPBBase : public QWidget
{
    Q_OBJECT

public:
    explicit TPBBase(QWidget *parent = nullptr);

    /// \brief The view this control shows: ViewState unless it has its own.
    TViewState &View() const;

    /// \brief Fits ViewRect into the control and sets the centre and the scale; draws nothing.
    void FitView();
    /// \brief Shows HomeRect: ViewRect = HomeRect, FitView, Paint.
    void ZoomHome();
    /// \brief Renders the picture again in the current view (after its contents changed).
    void Redraw();

    /// \brief The backing image the control shows.
    const QImage &Picture() const;

    /// \brief The pixel under the pointer of a mouse event.
    static QPoint EventPixel(const QMouseEvent *event);

signals:
    void OnMouseDown(QMouseEvent *event);
    void OnMouseMove(QMouseEvent *event);
    void OnDblClick(QMouseEvent *event);

protected:
    /// \brief A paint box with a view of its own, \p view.
    TPBBase(QWidget *parent, std::unique_ptr<TViewState> view);

    /// \brief Renders the picture into the backing image: fills it with the
    /// background colour. Derived controls call it first and draw on top.
    virtual void Paint();

    /// \brief The backing image, for a derived Paint to draw on.
    QImage &Canvas();
    static QColor BackgroundColor();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void MouseDown(QMouseEvent *event);
    void MouseMove(QMouseEvent *event);
    void MouseUp(QMouseEvent *event);
    void DblClick(QMouseEvent *event);

    /// Draws, in XOR, the outline of the rectangle between the drag anchor
    /// and \p corner; drawing the same outline again erases it.
    void DrawRubberBand(QPoint corner);
    QPoint ToWorld(QPoint pixel) const;

    std::unique_ptr<TViewState> FOwnView;
    TViewState *FView = &ViewState;
    QImage FPicture;
};
