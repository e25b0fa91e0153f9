/*
 * Draws and selects in long uniform texts by arithmetic on a fixed character width, while
 * QLineEdit keeps the text, cursor and selection. DrawsItself is the gate: the paint, mouse, key
 * and input method handlers ask it first and otherwise hand over to the base class. It rests on
 * Metrics, which scans the text once and caches the result until the text or font changes.
 * Painting settles the scroll offset, and mouse positions are then mapped with the offset of the
 * last paint, so they match what is on screen.
 */
#include "app/widgets/LongLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

// QLineEdit keeps its line this far inside the contents rectangle.
constexpr int VerticalMargin = 1;
constexpr int HorizontalMargin = 2;

constexpr char16_t FirstPrintable = 0x20;
constexpr char16_t LastPrintable = 0x7e;

} // namespace

TLongLineEdit::TLongLineEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
    // The cached metrics describe the old text and must go before the next paint. Restarting the
    // blink shows the cursor at once after an edit or a move, instead of leaving it in a dark
    // phase.
    connect(this, &QLineEdit::textChanged, this, [this] {
        ForgetMetrics();
        RestartBlink();
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, &TLongLineEdit::RestartBlink);
    connect(this, &QLineEdit::selectionChanged, this, &TLongLineEdit::RestartBlink);
}

void TLongLineEdit::SetLongText(qsizetype characters)
{
    FLongText = characters;
    update();
}

bool TLongLineEdit::DrawsItself() const
{
    // The length is tested first, so a short text is never scanned. The other tests guard the rule
    // that character i sits at i * advance from a left edge: a password echo or an input mask
    // shows something other than text(), and right or centred alignment or right-to-left layout
    // moves the start.
    return text().size() >= FLongText && Metrics().Uniform && echoMode() == QLineEdit::Normal &&
           inputMask().isEmpty() && layoutDirection() == Qt::LeftToRight &&
           !(QStyle::visualAlignment(layoutDirection(), alignment()) & (Qt::AlignRight | Qt::AlignHCenter));
}

std::pair<qsizetype, qsizetype> TLongLineEdit::PaintedRange() const
{
    return FPainted;
}

const TLongLineEdit::TTextMetrics &TLongLineEdit::Metrics() const
{
    if (FMetrics.Valid)
        return FMetrics;
    FMetrics = TTextMetrics{};
    // Set before the scan, so that a text that fails it is also remembered, with Uniform false and
    // a height of 0, and is not scanned again on each call.
    FMetrics.Valid = true;

    /* the distinct characters of the text */
    bool seen[LastPrintable + 1] = {};
    const QString all = text();
    for (const QChar c : all) {
        // The first character outside the range settles the matter, and the rest of the text is
        // not read.
        if (c.unicode() < FirstPrintable || c.unicode() > LastPrintable)
            return FMetrics;
        seen[c.unicode()] = true;
    }
    QString distinct;
    for (char16_t c = FirstPrintable; c <= LastPrintable; ++c) {
        if (seen[c])
            distinct += QChar(c);
    }
    if (distinct.isEmpty())
        return FMetrics;

    /* one advance for every character, alone and side by side */
    const QFontMetricsF metrics(font());
    const qreal advance = metrics.horizontalAdvance(distinct.front());
    for (const QChar c : distinct) {
        if (metrics.horizontalAdvance(c) != advance)
            return FMetrics;
    }
    // Measuring the distinct characters as one string catches fonts that kern or join neighbours.
    // With an advance of 8, 20 distinct characters must measure exactly 160.
    if (advance <= 0 || metrics.horizontalAdvance(distinct) != advance * distinct.size())
        return FMetrics;

    // QLineEdit gives the line the height of the text's bounding box, the
    // union of its characters' boxes, and at least the font's height.
    const QFontMetrics whole(font());
    FMetrics.Uniform = true;
    FMetrics.Advance = advance;
    FMetrics.Height = std::max(whole.boundingRect(distinct).height(), whole.height());
    return FMetrics;
}

void TLongLineEdit::ForgetMetrics()
{
    FMetrics.Valid = false;
}

QRect TLongLineEdit::ContentsRect() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
}

QRect TLongLineEdit::LineRect() const
{
    const QRect contents = ContentsRect();
    const int height = Metrics().Height;
    int top = contents.y() + (contents.height() - height + 1) / 2;
    switch (QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom:
        top = contents.y() + contents.height() - height - VerticalMargin;
        break;
    case Qt::AlignTop:
        top = contents.y() + VerticalMargin;
        break;
    default:
        break;
    }
    return QRect(contents.x() + HorizontalMargin, top, contents.width() - 2 * HorizontalMargin, height);
}

void TLongLineEdit::UpdateScroll(int lineWidth)
{
    const qreal advance = Metrics().Advance;
    const qint64 cursorX = qRound64(cursorPosition() * advance);
    const qint64 widthUsed = qRound64(text().size() * advance) + 1;
    if (widthUsed <= lineWidth)
        FScroll = 0;
    else if (cursorX - FScroll >= lineWidth) // cursor right of the view
        FScroll = cursorX - lineWidth + 1;
    else if (cursorX - FScroll < 0 && FScroll < widthUsed) // cursor left of the view
        FScroll = cursorX;
    else if (widthUsed - FScroll < lineWidth) // the end of the text left of the right edge
        FScroll = widthUsed - lineWidth + 1;
    else
        FScroll = std::max<qint64>(0, FScroll);
}

int TLongLineEdit::PositionAt(int x) const
{
    // The nearest boundary between characters.
    const qreal inLine = x - LineRect().x() + FScroll;
    // Adding 0.5 before the floor picks the nearer boundary: with an advance of 8, x = 19 gives 2
    // and x = 20 gives 3. The callers have checked DrawsItself, so the advance is above zero.
    // Points beyond either end of the text are clamped to it.
    const qint64 position = static_cast<qint64>(std::floor(inLine / Metrics().Advance + 0.5));
    return static_cast<int>(std::clamp<qint64>(position, 0, text().size()));
}

int TLongLineEdit::Anchor() const
{
    if (!hasSelectedText())
        return cursorPosition();
    // The cursor sits at one end of the selection, so the anchor is the other: for characters 3 to
    // 8 with the cursor at 3, it is 8.
    return cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
}

void TLongLineEdit::MoveCursorTo(int position, bool mark)
{
    if (!mark) {
        setCursorPosition(position);
        if (hasSelectedText())
            deselect();
        return;
    }
    // setSelection keeps the anchor where it was and puts the cursor at position.
    const int anchor = Anchor();
    // The length is negative when the position lies before the anchor: anchor 8 and position 3
    // select five characters backwards and leave the cursor at 3.
    setSelection(anchor, position - anchor);
}

bool TLongLineEdit::SelectByKey(QKeyEvent *event)
{
    const int length = static_cast<int>(text().size());
    const int cursor = cursorPosition();
    // Read before any movement, because the word moves below drop the selection and the anchor
    // would be lost with it.
    const int anchor = Anchor();
    int position = cursor;
    if (event->matches(QKeySequence::SelectAll)) {
        setSelection(0, length);
        return true;
    }
    if (event->matches(QKeySequence::SelectNextChar)) {
        position = std::min(cursor + 1, length);
    } else if (event->matches(QKeySequence::SelectPreviousChar)) {
        position = std::max(cursor - 1, 0);
    } else if (event->matches(QKeySequence::SelectStartOfLine) || event->matches(QKeySequence::SelectStartOfBlock) ||
               event->matches(QKeySequence::SelectStartOfDocument)) {
        position = 0;
    } else if (event->matches(QKeySequence::SelectEndOfLine) || event->matches(QKeySequence::SelectEndOfBlock) ||
               event->matches(QKeySequence::SelectEndOfDocument)) {
        position = length;
    } else if (event->matches(QKeySequence::SelectNextWord) || event->matches(QKeySequence::SelectPreviousWord)) {
        // Moved without selecting, which is quick, to find the word's end.
        if (event->matches(QKeySequence::SelectNextWord))
            cursorWordForward(false);
        else
            cursorWordBackward(false);
        position = cursorPosition();
    } else {
        // Nothing has been changed at this point, so keyPressEvent can pass the key on to
        // QLineEdit.
        return false;
    }
    setSelection(anchor, position - anchor);
    return true;
}

void TLongLineEdit::SelectWordAt(int position)
{
    /* the word at position, without the spaces after it */
    const QString all = text();
    // Stepping one character in first makes the backward move stop at the start of this word, even
    // when position is that start. In "foo  bar", position 5 puts the cursor at 6 and back to 5;
    // from 5 itself it would go to 0. Position 1 gives start 0 and end 5, and trimming the spaces
    // brings the end to 3.
    setCursorPosition(std::min<int>(position + 1, all.size()));
    cursorWordBackward(false);
    const int start = cursorPosition();
    cursorWordForward(false);
    int end = cursorPosition();
    while (end > start && all.at(end - 1).isSpace())
        --end;
    setSelection(start, end - start);
}

void TLongLineEdit::RestartBlink()
{
    FBlinkOn = true;
    // The flash time covers a full cycle of shown and hidden, so each phase lasts half: 1000 ms
    // gives 500. A time of zero means no blinking, and the cursor then stays on because FBlinkOn
    // was just set.
    const int period = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && period > 0)
        FBlink.start(period, this);
    else
        FBlink.stop();
}

bool TLongLineEdit::CursorShown() const
{
    if (!hasFocus() || isReadOnly() || !FBlinkOn)
        return false;
    if (!hasSelectedText())
        return true;
    // With a selection present, the style decides whether the cursor is drawn as well.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &panel, this);
}

void TLongLineEdit::paintEvent(QPaintEvent *event)
{
    if (!DrawsItself()) {
        QLineEdit::paintEvent(event);
        return;
    }
    PaintLongText();
}

void TLongLineEdit::PaintLongText()
{
    QPainter painter(this);
    const QPalette colours = palette();
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // The base paint is skipped for long texts, so the frame and background have to be drawn here.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = ContentsRect();
    painter.setClipRect(contents);

    const QRect line = LineRect();
    // Must come before origin is computed, which uses the new FScroll; the cursor may have moved
    // or the field been resized since the last paint.
    UpdateScroll(line.width());
    const TTextMetrics &metrics = Metrics();
    const qreal advance = metrics.Advance;
    const QFontMetricsF font(this->font());
    const qreal ascent = font.ascent();
    const qreal lineHeight = ascent + font.descent();
    const QString all = text();
    const qsizetype length = all.size();
    const qreal origin = line.x() - FScroll; // where character 0 starts

    /* the characters in view, and one more each side for glyphs that overhang their cell */
    const auto at = [&](qreal x) {
        // The index of the character whose cell holds x, clamped to the text so that points
        // outside it give 0 or length.
        return std::clamp<qint64>(static_cast<qint64>(std::floor((x - origin) / advance)), 0, length);
    };
    // With an advance of 8, an origin of -798 and contents from 0 to 99, the left edge falls in
    // character 99 and the right in 112, so first is 98 and last, which is exclusive, is 114. Only
    // these 16 characters are drawn, however long the text is.
    const qsizetype first = std::max<qint64>(at(contents.left()) - 1, 0);
    const qsizetype last = std::min<qint64>(at(contents.right() + 1) + 2, length);
    FPainted = {first, last};
    const QString slice = all.mid(first, last - first);
    // The slice starts at character first, so its baseline is shifted by that many advances to
    // keep each character in its own cell.
    const QPointF baseline(origin + first * advance, line.y() + ascent);
    const QRectF textRect(origin, line.y(), length * advance, lineHeight);
    painter.setPen(colours.text().color());

    /* selection: its background, its text, then the rest clipped around it */
    QPainterPath selected;
    if (hasSelectedText()) {
        const qsizetype start = selectionStart();
        const qsizetype end = selectionEnd();
        QRectF range(origin + start * advance, line.y(), (end - start) * advance, lineHeight);
        selected.setFillRule(Qt::WindingFill);
        // Widened to whole pixels, as QTextLayout does.
        selected.addRect(range.intersected(textRect).intersected(contents).toAlignedRect());
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.brush(QPalette::Highlight));
        painter.drawPath(selected);
        painter.restore();

        painter.save();
        // The same slice is drawn twice at the same baseline under complementary clips, so a glyph
        // that crosses the selection's edge changes colour exactly there.
        painter.setClipPath(selected, Qt::IntersectClip);
        painter.setPen(colours.brush(QPalette::HighlightedText).color());
        painter.drawText(baseline, slice);
        painter.restore();

        QPainterPath rest;
        QRectF around = textRect;
        // Extends the area past the last character, so that an overhanging final glyph is not cut.
        // The 1 is needed because QRect::right() is the last pixel inside, while a QRectF ends at
        // its edge.
        around.setRight(contents.right() + 1);
        rest.addRect(around.intersected(contents));
        painter.save();
        painter.setClipPath(rest - selected, Qt::IntersectClip);
        painter.drawText(baseline, slice);
        painter.restore();
    } else {
        painter.drawText(baseline, slice);
    }

    /* cursor */
    if (CursorShown()) {
        const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
        // Where the paint engine can, the cursor inverts the pixels below it and so shows on both
        // plain and highlighted background; otherwise it is filled in the text colour.
        if (painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
            painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(QRectF(origin + cursorPosition() * advance, line.y(), width, lineHeight),
                         painter.pen().brush());
    }
}

void TLongLineEdit::mousePressEvent(QMouseEvent *event)
{
    const bool button = event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton;
    if (!button || !DrawsItself()) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    // A press soon after a double click and close to it is the third click and selects everything.
    // The timer is invalid until a double click starts it, and is invalidated here so that a
    // fourth press just places the cursor.
    if (event->button() == Qt::LeftButton && FTripleClick.isValid() &&
        FTripleClick.elapsed() < QApplication::doubleClickInterval() &&
        (at - FTripleClickAt).manhattanLength() < QApplication::startDragDistance()) {
        FTripleClick.invalidate();
        setSelection(0, static_cast<int>(text().size()));
        return;
    }
    MoveCursorTo(PositionAt(at.x()), event->modifiers().testFlag(Qt::ShiftModifier));
}

void TLongLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!event->buttons().testFlag(Qt::LeftButton) || !DrawsItself()) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    // Passing true keeps the anchor from the press, so the selection grows or shrinks with the
    // pointer and can cross over to the other side.
    MoveCursorTo(PositionAt(event->position().toPoint().x()), true);
}

void TLongLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !DrawsItself()) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    SelectWordAt(PositionAt(event->position().toPoint().x()));
    // Starts the time window in which mousePressEvent takes the next left press as a triple click.
    FTripleClick.start();
    FTripleClickAt = event->position().toPoint();
}

void TLongLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (DrawsItself() && SelectByKey(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TLongLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    RestartBlink();
    update();
}

void TLongLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // No ticks are needed without focus, and the repaint removes a cursor that was showing.
    FBlink.stop();
    update();
}

void TLongLineEdit::changeEvent(QEvent *event)
{
    // The advance, the line height and even whether the characters are equally wide depend on the
    // font.
    if (event->type() == QEvent::FontChange)
        ForgetMetrics();
    QLineEdit::changeEvent(event);
}

void TLongLineEdit::timerEvent(QTimerEvent *event)
{
    // QLineEdit runs timers of its own, which must still reach it.
    if (event->timerId() != FBlink.timerId()) {
        QLineEdit::timerEvent(event);
        return;
    }
    FBlinkOn = !FBlinkOn;
    // The phase flips in either case, but a text drawn by QLineEdit needs no repaint from here.
    if (DrawsItself())
        update();
}

QVariant TLongLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query != Qt::ImCursorRectangle || !DrawsItself())
        return QLineEdit::inputMethodQuery(query);
    const QRect line = LineRect();
    // The base class would answer from its own scroll offset, which does not follow FScroll, and
    // input method windows would open away from the drawn cursor.
    const int x = static_cast<int>(line.x() - FScroll + qRound64(cursorPosition() * Metrics().Advance));
    return QRect(x, line.y(), 1, line.height());
}
