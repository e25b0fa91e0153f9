/*
 * Cuts text on its way into a QLineEdit down to one line without tabs. An installed filter sees
 * events before the field does: the paste key, the middle button and the menu's action lead to
 * Paste, which inserts the text itself, while Drop sends the field a second drop event that
 * carries the cut text. Both routes ask NeedsCutting first, leave the cut to SingleLine and call
 * FNote when other non-blank lines were lost. Returning true from the filter keeps the field from
 * handling the same event again.
 */
#include "app/widgets/SingleLinePaste.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include <memory>

namespace {

bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
           c == u'\v' || c == u'\f';
}

bool IsBlankLine(const QString &line)
{
    return line.trimmed().isEmpty();
}

/// Whether \p text would need cutting: it holds a line break or a tab.
bool NeedsCutting(const QString &text)
{
    for (const QChar c : text) {
        if (c == u'\t' || IsLineBreak(c))
            return true;
    }
    return false;
}

} // namespace

// Collects characters into a line and closes it at each break. The first line that is not blank is
// kept with its own outer blanks; later ones are only counted. For example "\n a\tb\r\nc\n" gives
// the line " a b" and LeftOut 1: the empty piece between \r and \n is blank, so a Windows line end
// counts as one break.
PastedLine SingleLine(const QString &text)
{
    PastedLine pasted;
    bool taken = false;
    QString line;
    const auto endLine = [&] {
        if (!IsBlankLine(line)) {
            if (taken) {
                ++pasted.LeftOut;
            } else {
                pasted.Line = line;
                taken = true;
            }
        }
        line.clear();
    };
    for (const QChar c : text) {
        if (IsLineBreak(c))
            endLine();
        else
            line += c == u'\t' ? QChar(u' ') : c;
    }
    // The last line has no break behind it, so it is closed here; without this call "a\tb" would
    // give an empty result.
    endLine();
    return pasted;
}

TSingleLinePaste::TSingleLinePaste(std::function<void(const QString &)> note, QObject *parent)
    : QObject(parent), FNote(std::move(note))
{
}

void TSingleLinePaste::Watch(QLineEdit *edit)
{
    // The field does not own the filter. Watching the same field twice does no harm, because Qt
    // keeps an object only once in a field's filter list.
    edit->installEventFilter(this);
}

QString TSingleLinePaste::Note(int leftOut)
{
    return leftOut == 1 ? QStringLiteral("Pasted the first line; the other line was left out.")
                        : QStringLiteral("Pasted the first line; the other %1 lines were left out.").arg(leftOut);
}

void TSingleLinePaste::Paste(QLineEdit *edit, QClipboard::Mode mode)
{
    // QLineEdit::insert changes a read-only field too, so the check has to be made here.
    if (edit->isReadOnly())
        return;
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (!NeedsCutting(text)) {
        // Inserting an empty text still deletes the selection; with neither text nor selection
        // there is nothing to do.
        if (!text.isEmpty() || edit->hasSelectedText())
            edit->insert(text);
        return;
    }
    const PastedLine pasted = SingleLine(text);
    edit->insert(pasted.Line);
    // FNote may be an empty function, and calling one would throw.
    if (pasted.LeftOut > 0 && FNote)
        FNote(Note(pasted.LeftOut));
}

bool TSingleLinePaste::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
            Paste(edit);
            event->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
            !edit->isReadOnly()) {
            // Inserting replaces selected text, so the selection is given up and the cursor moved
            // under the mouse first; the text then lands where the button was released.
            edit->deselect();
            edit->setCursorPosition(edit->cursorPositionAt(mouse->position().toPoint()));
            Paste(edit, QClipboard::Selection);
            return true;
        }
        break;
    }
    case QEvent::Drop:
        return Drop(edit, event);
    case QEvent::ContextMenu:
        ContextMenu(edit, event);
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool TSingleLinePaste::Drop(QLineEdit *edit, QEvent *event)
{
    auto *drop = static_cast<QDropEvent *>(event);
    const QMimeData *data = drop->mimeData();
    // False passes the event on to the field. This also ends the recursion: the copy sent below
    // comes through this filter again, but its text has no break or tab left.
    if (!data || !data->hasText() || !NeedsCutting(data->text()))
        return false;
    // The field drops the text itself, the text cut to one line.
    const PastedLine pasted = SingleLine(data->text());
    QMimeData cut;
    cut.setText(pasted.Line);
    // The copy and its data live on the stack, which works because sendEvent returns only after
    // the field has handled the event; a posted event would outlive them.
    QDropEvent copy(drop->position(), drop->possibleActions(), &cut, drop->buttons(), drop->modifiers());
    QCoreApplication::sendEvent(edit, &copy);
    // The drag's source reads the outcome from the original event, so the field's answer is
    // carried back to it.
    drop->setDropAction(copy.dropAction());
    drop->setAccepted(copy.isAccepted());
    if (pasted.LeftOut > 0 && FNote)
        FNote(Note(pasted.LeftOut));
    return true;
}

void TSingleLinePaste::ContextMenu(QLineEdit *edit, QEvent *event)
{
    const QPoint at = static_cast<QContextMenuEvent *>(event)->globalPos();
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    // The menu's Paste, named in newer Qt versions, known by its caption in older ones.
    const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
    QAction *paste = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste") || action->text().startsWith(caption))
            paste = action;
    }
    if (paste) {
        // Cuts the action's link to the field's own paste, which would otherwise insert the uncut
        // text as well.
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        // Becomes null if the field is destroyed while the menu is open.
        QPointer<QLineEdit> target(edit);
        connect(paste, &QAction::triggered, this, [this, target] {
            if (target)
                Paste(target);
        });
    }
    menu->exec(at);
}
