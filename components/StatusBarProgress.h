// A status bar with a progress gauge at its right end. The gauge carries a
// percentage label on its left side; position 0 hides the gauge. The user
// widens or narrows the gauge by dragging on it with the left button: each
// mouse-move event left of the press point adds one pixel, each one right of
// it takes one away. The next layout (a resize of the bar, or writing either
// property) restores the stored width.
#pragma once

#include <QStatusBar>

#include <cstdint>
#include <vector>

class QLabel;
class QMouseEvent;
class QProgressBar;

/// The horizontal pointer position, in gauge coordinates, of the last press
/// on any gauge; shared by every status bar, 3 at start-up.
extern int32_t DragStartX;

class TStatusBarProgress : public QStatusBar
{
    Q_OBJECT

public:
    /// The gauge's step; a written position is stored modulo (step + 1).
    static constexpr int ProgressStep = 100;

    explicit TStatusBarProgress(QWidget *parent = nullptr);

    /// \brief The gauge position in percent, 0 to 100; 0 hides the gauge.
    uint8_t ProgressPosition() const;
    /// \brief Stores \p value modulo (ProgressStep + 1) and lays the bar out.
    void SetProgressPosition(uint8_t value);

    /// \brief The width the gauge takes whenever the position is not 0.
    int32_t ProgressBarWidth() const;
    /// \brief Stores \p value (100 when negative) and lays the bar out.
    void SetProgressBarWidth(int32_t value);

    /// \brief Replaces the text panels by \p count panels, each \p width pixels wide.
    void SetPanels(int count, int width);
    int PanelCount() const;
    /// \brief The text of panel \p index; throws std::out_of_range for a bad index.
    QString PanelText(int index) const;
    /// \brief Sets the text of panel \p index; throws std::out_of_range for a bad index.
    void SetPanelText(int index, const QString &text);

    QProgressBar *ProgressBar() const;
    QLabel *StaticText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ProgressBarMouseDown(QMouseEvent *event);
    void ProgressBarMouseMove(QMouseEvent *event);

    /// Lays out the gauge and its label from the stored position and width.
    void LayoutProgress();
    /// Gives the gauge \p width pixels, keeping its right edge at the bar's right edge.
    void SetGaugeWidth(int width);
    void SetGaugeColor(const QColor &color);
    QLabel *Panel(int index) const;

    QProgressBar *FProgressBar = nullptr;
    QLabel *FStaticText = nullptr;
    uint8_t FPosition = 10;
    int32_t FProgressBarWidth = 150;
    std::vector<QLabel *> FPanels;
};
