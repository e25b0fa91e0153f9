// The logic diagram of a multi-output sum of products on a world-coordinate
// paint box with a view of its own: the circuit laid out by Circuit::LayOut,
// drawn with the distinctive gate shapes, every wire and terminal at level 1
// in white and at level 0 in grey. Exports and prints draw on white with dark
// lines, the levels only when asked. A click on an input's terminal toggles
// that input and evaluates the circuit again.
//
// The circuit is laid out once, when it is set; zooming, returning home and
// resizing only draw the same layout again. Besides the rectangle zoom and
// the double click home of every paint box, the wheel zooms about the
// pointer and a drag with the middle button pans; resizing fits the home
// view again until the user zooms or pans. Home is the whole circuit, or,
// when that would draw a circuit taller than it is wide too small to read
// as a narrow column, its width with its top (the inputs and their names)
// in view.
#pragma once

#include "diagram/Circuit.h"
#include "components/PBBase.h"

#include <QRectF>

#include <vector>

class QPainter;

class TPPaintBoxDiagram : public TPBBase
{
    Q_OBJECT

public:
    explicit TPPaintBoxDiagram(QWidget *parent = nullptr);

    /// \brief Lays out \p cover, sets every input to 0 and shows the whole circuit.
    void SetCircuit(const Minimal::Function &cover, Circuit::Form form = Circuit::Form::AndOr);
    /// \brief Shows \p layout, a drawing of \p cover in any gate style, as SetCircuit does.
    void SetLayout(const Minimal::Function &cover, Circuit::CircuitLayout layout);
    /// \brief Shows nothing.
    void Clear();
    bool HasCircuit() const;

    const Minimal::Function &CurrentFunction() const;
    const Circuit::CircuitLayout &CurrentLayout() const;

    /// \brief Sets the input levels (one per input), evaluates and draws again.
    void SetInputLevels(const std::vector<bool> &levels);
    const std::vector<bool> &InputLevels() const;
    std::vector<bool> OutputLevels() const;
    /// \brief The level of every net.
    const std::vector<bool> &NetLevels() const;

    /// \brief The input whose terminal (or name) is at \p pixel, or -1.
    int InputAt(QPoint pixel) const;
    /// \brief The pixel of a world point in the current view.
    QPoint ToPixel(Circuit::Point point) const;

    /// \brief Draws the whole circuit fitted into \p target, for export and
    /// print: on white with dark lines, the live levels only when \p levels
    /// (wires at 1 in dark red, the names with their levels).
    void Render(QPainter &painter, const QRectF &target, bool levels = false) const;
    /// \brief The size, in pixels, of a picture of the whole circuit at a readable scale.
    QSize ExportSize() const;
    /// \brief Saves the whole circuit as an SVG drawing; throws std::runtime_error on failure.
    void SaveSvg(const QString &path, bool levels = false) const;
    /// \brief Saves the whole circuit as a PNG picture; throws std::runtime_error on failure.
    void SavePng(const QString &path, bool levels = false) const;

    /// \brief Zooms by \p factor (above 1: closer) keeping the world point under \p pixel there.
    void ZoomAt(QPointF pixel, double factor);
    /// \brief Moves the picture by \p pixels (right and down positive).
    void PanBy(QPoint pixels);
    /// \brief Whether the user zoomed or panned since the circuit was shown whole.
    bool UserMovedView() const;

signals:
    /// A click on the terminal of input \p index toggled it.
    void InputToggled(int index);

protected:
    /// \brief The background, then the circuit.
    void Paint() override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Evaluate();
    /// Sets the home view, the whole circuit with room for its names at
    /// the control's size (or the top of a tall one across the control's
    /// width), and shows it.
    void FitHome();
    /// A middle-button press starts a pan; true when it did.
    bool StartPan(QMouseEvent *event);
    /// The middle button's release ends a pan; true when it did.
    bool EndPan(QMouseEvent *event);

    Minimal::Function FCover;
    Circuit::CircuitLayout FLayout;
    bool FHasCircuit = false;
    std::vector<bool> FInputLevels;
    std::vector<bool> FNetLevels;
    int FPressedInput = -1;
    bool FUserMoved = false; ///< zoomed or panned: resizing keeps the view
    bool FPanning = false;
    QPoint FPanLast;
    double FHomeScale = 1.0; ///< the scale that shows the whole circuit
};
