// Pasting into the single-line fields (the question, the new expression, the
// design's functions): a pasted or dropped text never brings a line break or
// a tab into the field. A trailing line break is dropped; of several lines
// the first one that holds more than blanks is taken, and the filter reports
// how many others were left out, for the window's status bar. Tabs become
// blanks. The engine's own reading of blanks is not changed.
//
// The filter is installed on each field and takes over the clipboard key
// (Ctrl+V, Shift+Insert), the field's context menu's Paste, the middle
// button's paste of the selection and a drop of text.
#pragma once

#include <QClipboard>
#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;

/// A pasted text cut down to one line.
struct PastedLine {
    QString Line;
    int LeftOut = 0; ///< the other lines holding more than blanks
};

/// \brief The one line of \p text that a single-line field takes.
PastedLine SingleLine(const QString &text);

class TSingleLinePaste : public QObject {
    Q_OBJECT

public:
    /// \p note is told of every paste that left lines out, with the text to show.
    explicit TSingleLinePaste(std::function<void(const QString &)> note, QObject *parent = nullptr);

    /// \brief Watches the pastes and drops of \p edit.
    void Watch(QLineEdit *edit);
    /// \brief Pastes the clipboard's \p mode text into \p edit, cut to one line.
    void Paste(QLineEdit *edit, QClipboard::Mode mode = QClipboard::Clipboard);

    /// \brief The status bar's note for \p leftOut lines left out.
    static QString Note(int leftOut);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Drop(QLineEdit *edit, QEvent *event);
    void ContextMenu(QLineEdit *edit, QEvent *event);

    std::function<void(const QString &)> FNote;
};
