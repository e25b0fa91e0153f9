// A line edit that stays quick with a text of millions of characters.
//
// QLineEdit measures its whole text on every paint, so with a question of a
// few megabytes each blink of the cursor holds the event loop for most of a
// second. For a long text of printable ASCII characters that all have the
// same advance in the field's font, this class draws the visible part
// itself: the frame through the style, then the characters in view, the
// selection and the cursor, placed as QLineEdit places them. It also maps
// mouse positions to characters, which QLineEdit would do through the
// scroll offset of its own drawing, and it selects for the mouse and the
// selecting keys itself, since QLineEdit lays the whole text out again at
// each step of a selection. Editing, the other keys, the clipboard and undo
// stay QLineEdit's. Any other text is drawn by QLineEdit.
//
// Character i of a long text starts at i * advance pixels from the start of
// the line; the line is scrolled left by Scroll pixels, by the rules
// QLineEdit follows: the cursor is kept in view, and the end of the text
// stays at the right edge while the text is wider than the field.
#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QLineEdit>

#include <utility>

class TLongLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TLongLineEdit(const QString &text, QWidget *parent = nullptr);

    /// \brief Texts of at least this many characters are drawn by this class.
    void SetLongText(qsizetype characters);
    /// \brief Whether this class, not QLineEdit, draws the current text.
    bool DrawsItself() const;
    /// \brief The characters [first, last) that the last paint of a long text drew.
    std::pair<qsizetype, qsizetype> PaintedRange() const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    /// What the paint needs to know of the whole text, found once per text.
    struct TTextMetrics {
        bool Valid = false;
        bool Uniform = false; // printable ASCII only, every character as wide
        qreal Advance = 0;
        int Height = 0; // the height QLineEdit gives the text's line
    };

    const TTextMetrics &Metrics() const;
    void ForgetMetrics();
    /// The style's contents rectangle less the text margins.
    QRect ContentsRect() const;
    /// The rectangle the text's line fills, in widget coordinates.
    QRect LineRect() const;
    /// Scrolls as QLineEdit does, for a line of the given width.
    void UpdateScroll(int lineWidth);
    int PositionAt(int x) const;
    /// The end of the selection that the cursor is not at, or the cursor.
    int Anchor() const;
    void MoveCursorTo(int position, bool mark);
    /// Handles a key that selects; false for any other key.
    bool SelectByKey(QKeyEvent *event);
    void SelectWordAt(int position);
    void RestartBlink();
    bool CursorShown() const;
    void PaintLongText();

    qsizetype FLongText = 10000;
    mutable TTextMetrics FMetrics;
    qint64 FScroll = 0;
    std::pair<qsizetype, qsizetype> FPainted{0, 0};
    QBasicTimer FBlink;
    bool FBlinkOn = true;
    QElapsedTimer FTripleClick;
    QPoint FTripleClickAt;
};
