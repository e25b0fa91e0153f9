/*
 * Draws a label's text cut to the room it has. The two size hints keep a long text from widening
 * the layout, paintEvent shortens the text anew on each paint, and event supplies the tool tip by
 * asking Elided at that moment, so nothing needs updating after a resize.
 */
#include "app/widgets/ElidedLabel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

/// Width asked for at least: a few characters and the ellipsis.
constexpr int MinimumCharacters = 8;

} // namespace

TElidedLabel::TElidedLabel(QWidget *parent) : QLabel(parent)
{
    // Ignored lets a layout give the label any width, whatever the hint says.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setWordWrap(false);
}

bool TElidedLabel::Elided() const
{
    const QRect room = contentsRect();
    return fontMetrics().horizontalAdvance(text()) > room.width();
}

QSize TElidedLabel::minimumSizeHint() const
{
    const QSize full = QLabel::minimumSizeHint();
    // With an average character width of 7 the cap is 56 pixels: a text needing 300 asks for 56,
    // one needing 30 asks for 30.
    return QSize(std::min(full.width(), fontMetrics().averageCharWidth() * MinimumCharacters), full.height());
}

QSize TElidedLabel::sizeHint() const
{
    return QSize(minimumSizeHint().width(), QLabel::sizeHint().height());
}

void TElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

bool TElidedLabel::event(QEvent *event)
{
    // A tool tip set on the label takes precedence and is left to QLabel.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (Elided())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}
