/*
 * Draws a progress gauge over the right end of a status bar, beside a row of text panels. The
 * gauge is a plain child placed by hand, not by the bar's own layout, so resizes and property
 * writes end in LayoutProgress(), which derives its geometry, colour and label from the stored
 * position and width. Mouse events on the gauge arrive through an event filter: a press stores
 * DragStartX, and later moves compare against it. Dragging changes the gauge on screen but not the
 * stored width.
 */
#include "components/StatusBarProgress.h"

#include "components/Palette.h"
#include "components/TopLevel.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

// Written by a press and only read by the moves, so it stays the fixed reference for a whole drag.
int32_t DragStartX = 3;

using namespace Palette;

namespace {

constexpr int GaugeTop = 3;
constexpr int GaugeBorderWidth = 2;
constexpr int LabelWidth = 35;

int EventX(const QMouseEvent *event)
{
    return static_cast<int>(std::floor(event->position().x()));
}
} // namespace

TStatusBarProgress::TStatusBarProgress(QWidget *parent)
    : QStatusBar(parent)
{
    FProgressBar = new QProgressBar(this);
    FProgressBar->setObjectName(QStringLiteral("FProgressBar"));
    FProgressBar->setRange(0, 100);
    FProgressBar->setValue(FPosition);
    FProgressBar->setTextVisible(false);
    // Without tracking, moves would arrive only while a button is held, and the resize cursor
    // could not appear on hovering.
    FProgressBar->setMouseTracking(true);
    FProgressBar->installEventFilter(this);
    FProgressBar->setAutoFillBackground(true);
    SetGaugeColor(clAqua);
    FProgressBar->setToolTip(QStringLiteral("Drag to Resize ProgressBar."));
    FProgressBar->setGeometry(width() - FProgressBarWidth, GaugeTop, FProgressBarWidth,
                              std::max(0, height() - 4));

    // A child of the gauge, not of the bar, so it moves with the gauge and is clipped away when
    // the gauge has no width.
    FStaticText = new QLabel(FProgressBar);
    FStaticText->setObjectName(QStringLiteral("FStaticText"));
    FStaticText->setText(QString::number(FPosition) + QLatin1Char('%'));
    FStaticText->setFrameStyle(QFrame::NoFrame);
    FStaticText->setAlignment(Qt::AlignCenter);
    FStaticText->setAutoFillBackground(true);
    QPalette labelPalette = FStaticText->palette();
    labelPalette.setColor(QPalette::WindowText, clWhite);
    labelPalette.setColor(QPalette::Window, clNavy);
    FStaticText->setPalette(labelPalette);
    FStaticText->setGeometry(GaugeBorderWidth, GaugeBorderWidth, LabelWidth,
                             std::max(0, FProgressBar->height() - 2 * GaugeBorderWidth));
}

uint8_t TStatusBarProgress::ProgressPosition() const
{
    return FPosition;
}

void TStatusBarProgress::SetProgressPosition(uint8_t value)
{
    // 100 stays 100, 101 wraps to 0 and so hides the gauge, and 255 becomes 53.
    FPosition = static_cast<uint8_t>(value % (ProgressStep + 1));
    LayoutProgress();
}

int32_t TStatusBarProgress::ProgressBarWidth() const
{
    return FProgressBarWidth;
}

void TStatusBarProgress::SetProgressBarWidth(int32_t value)
{
    FProgressBarWidth = value < 0 ? 100 : value;
    LayoutProgress();
}

void TStatusBarProgress::SetPanels(int count, int width)
{
    // removeWidget() takes a label out of the bar but does not destroy it, hence the delete that
    // follows.
    for (QLabel *panel : FPanels) {
        removeWidget(panel);
        delete panel;
    }
    FPanels.clear();
    for (int i = 0; i < count; ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setFixedWidth(width);
        addWidget(panel);
        FPanels.push_back(panel);
    }
    // New children are stacked on top of older ones, so the gauge has to be lifted above the
    // panels again.
    FProgressBar->raise();
}

int TStatusBarProgress::PanelCount() const
{
    return static_cast<int>(FPanels.size());
}

QString TStatusBarProgress::PanelText(int index) const
{
    return Panel(index)->text();
}

void TStatusBarProgress::SetPanelText(int index, const QString &text)
{
    Panel(index)->setText(text);
}

QProgressBar *TStatusBarProgress::ProgressBar() const
{
    return FProgressBar;
}

QLabel *TStatusBarProgress::StaticText() const
{
    return FStaticText;
}

void TStatusBarProgress::resizeEvent(QResizeEvent *event)
{
    TopLevel::Guard([&] {
        QStatusBar::resizeEvent(event);
        LayoutProgress();
    });
}

// The drag handlers only watch: the event still goes on to the base class, and a failure in them
// is reported without stopping it.
bool TStatusBarProgress::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FProgressBar) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt sends the second press of a quick pair as a double click; without this case a drag
        // begun by it would compare with the first press.
        case QEvent::MouseButtonDblClick:
            TopLevel::Guard([&] { ProgressBarMouseDown(static_cast<QMouseEvent *>(event)); });
            break;
        case QEvent::MouseMove:
            TopLevel::Guard([&] { ProgressBarMouseMove(static_cast<QMouseEvent *>(event)); });
            break;
        default:
            break;
        }
    }
    return QStatusBar::eventFilter(watched, event);
}

void TStatusBarProgress::ProgressBarMouseDown(QMouseEvent *event)
{
    DragStartX = EventX(event);
}

void TStatusBarProgress::ProgressBarMouseMove(QMouseEvent *event)
{
    FProgressBar->setCursor(Qt::SizeHorCursor);
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int x = EventX(event);
    int gaugeWidth = FProgressBar->width();
    // Moving left widens, because the right edge is fixed. The limits are half the bar and half
    // the stored width: with a bar of 600 and a stored width of 150, dragging stays between 75 and
    // 300. The stored width is untouched, so repeated drags do not shift the lower limit.
    if (x < DragStartX) {
        ++gaugeWidth;
        if (gaugeWidth > width() / 2)
            gaugeWidth = width() / 2;
    } else if (x > DragStartX) {
        --gaugeWidth;
        if (gaugeWidth < FProgressBarWidth / 2)
            gaugeWidth = FProgressBarWidth / 2;
    } else {
        return;
    }
    SetGaugeWidth(gaugeWidth);
    FProgressBar->update();
}

void TStatusBarProgress::LayoutProgress()
{
    /* the gauge spans the bar's height, less a small margin */
    FProgressBar->setGeometry(FProgressBar->x(), GaugeTop, FProgressBar->width(),
                              std::max(0, height() - 4));
    FProgressBar->setValue(FPosition);
    // At 0 the gauge gets no width and the bar's button colour; the stored width is kept for the
    // next position above 0.
    if (FPosition == 0) {
        FStaticText->setText(QString());
        SetGaugeColor(palette().color(QPalette::Button));
        SetGaugeWidth(0);
    } else {
        FStaticText->setText(QLatin1Char(' ') + QString::number(FPosition) + QStringLiteral("% "));
        SetGaugeColor(clAqua);
        SetGaugeWidth(FProgressBarWidth);
    }
    FProgressBar->raise();
    FProgressBar->update();

    /* the label sits at the left of the gauge, inside its border */
    FStaticText->setGeometry(GaugeBorderWidth, GaugeBorderWidth, LabelWidth,
                             std::max(0, FProgressBar->height() - 2 * GaugeBorderWidth));
}

// Relies on the gauge's current y and height, so LayoutProgress() sets those first. A bar of 600
// and a width of 150 put the left edge at 450.
void TStatusBarProgress::SetGaugeWidth(int gaugeWidth)
{
    gaugeWidth = std::clamp(gaugeWidth, 0, QWIDGETSIZE_MAX);
    FProgressBar->setGeometry(width() - gaugeWidth, FProgressBar->y(), gaugeWidth,
                              FProgressBar->height());
}

void TStatusBarProgress::SetGaugeColor(const QColor &color)
{
    QPalette gaugePalette = FProgressBar->palette();
    gaugePalette.setColor(QPalette::Window, color);
    gaugePalette.setColor(QPalette::Base, color);
    FProgressBar->setPalette(gaugePalette);
}

QLabel *TStatusBarProgress::Panel(int index) const
{
    // Checked while still signed: a negative index cast to size_t would turn into a huge one.
    if (index < 0 || index >= PanelCount())
        throw std::out_of_range("Status bar panel index out of bounds (" + std::to_string(index)
                                + ").");
    return FPanels[static_cast<size_t>(index)];
}
