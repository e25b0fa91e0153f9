// The main window's notes and the desktop's habits: the note panel of the
// status bar (a paste cut to one line, how a name of another notation was
// read, where a question was refused), the mark on the result's diagram of a
// refused question, the Edit menu, the File items' usual keys and the Help
// page on the expression syntax.

// The engine comes before any Qt header: its parameters named "signals"
// would otherwise meet Qt's keyword macro.
#include "engine/BoolOperate.h"

#include "app/window/Unit1.h"

#include "app/window/Dialogs.h"
#include "app/window/NotationHint.h"
#include "app/window/RefusalNote.h"
#include "app/widgets/SingleLinePaste.h"
#include "app/window/SyntaxHelp.h"
#include "app/pages/TruthTablePage.h"

#include "components/PPaintBoxDiagram.h"
#include "components/StatusBarProgress.h"
#include "components/TopLevel.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>

namespace {

enum EditCommands { EditUndo, EditRedo, EditCut, EditCopy, EditPaste, EditSelectAll };

/// The grey the result's diagram is drawn in while it answers the previous question.
const QColor PreviousGrey(150, 150, 150);
/// The characters of the previous question the mark shows at most.
constexpr std::size_t MarkedCharacters = 300;

/// Keeps an overlay as wide as the widget it lies on.
class TWidthFollower : public QObject {
public:
    explicit TWidthFollower(QWidget *overlay) : QObject(overlay), FOverlay(overlay)
    {
        overlay->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == FOverlay->parentWidget())
            FOverlay->resize(FOverlay->parentWidget()->width(), FOverlay->height());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *FOverlay;
};

void SetShortcuts(QObject *window, const char *name, const QList<QKeySequence> &keys)
{
    if (auto *action = window->findChild<QAction *>(QString::fromLatin1(name)))
        action->setShortcuts(keys);
}

} // namespace

void TForm1::CreateNotes()
{
    /* the note panel, after the status bar's three panels */
    FNotePanel = new QLabel(StatusBarProgress1);
    FNotePanel->setObjectName(QStringLiteral("NotePanel"));
    FNotePanel->setTextFormat(Qt::PlainText);
    FNotePanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FNotePanel->setMinimumWidth(0);
    StatusBarProgress1->addWidget(FNotePanel, 1);
    StatusBarProgress1->ProgressBar()->raise();

    /* the fields that take one line */
    FPaste = new TSingleLinePaste([this](const QString &note) { ShowNote(note); }, this);
    for (QLineEdit *edit : {edBoolSource, edNew, edBoolEq})
        FPaste->Watch(edit);

    /* the mark of a refused question over the result's diagram */
    FPreviousQuestion = new QLabel(PPaintBoxDiagram1->parentWidget());
    FPreviousQuestion->setObjectName(QStringLiteral("PreviousQuestion"));
    FPreviousQuestion->setTextFormat(Qt::PlainText);
    FPreviousQuestion->setAutoFillBackground(true);
    FPreviousQuestion->setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; color: #000000; padding: 3px; }"));
    FPreviousQuestion->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    FPreviousQuestion->hide();
    new TWidthFollower(FPreviousQuestion);
    connect(edBoolTarget, &QLineEdit::textChanged, this, [this] {
        if (FPreviousQuestion->isVisible())
            ShowRefusal(std::string());
    });

    /* tool tips of the rewrites */
    sbORs->setToolTip(QString::fromLatin1(SyntaxTips::Ors));
    sbNand->setToolTip(QString::fromLatin1(SyntaxTips::Nand));

    /* the Edit menu */
    if (auto *Edit1 = menuBar()->findChild<QMenu *>(QStringLiteral("Edit1"))) {
        const struct {
            const char *Caption;
            const char *Name;
            QList<QKeySequence> Keys;
            EditCommands Command;
        } items[] = {
            {"&Undo", "Undo1", {QKeySequence::Undo}, EditUndo},
            {"&Redo", "Redo1", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}, EditRedo},
            {"Cu&t", "Cut1", {QKeySequence::Cut}, EditCut},
            {"&Copy", "Copy1", {QKeySequence::Copy}, EditCopy},
            {"&Paste", "Paste1", {QKeySequence::Paste}, EditPaste},
            {"Select &All", "SelectAll1", {QKeySequence::SelectAll}, EditSelectAll},
        };
        for (const auto &item : items) {
            if (item.Command == EditCut || item.Command == EditSelectAll)
                Edit1->addSeparator();
            QAction *action = Edit1->addAction(QString::fromLatin1(item.Caption));
            action->setObjectName(QString::fromLatin1(item.Name));
            action->setShortcuts(item.Keys);
            connect(action, &QAction::triggered, this, [this, command = item.Command] { EditCommand(command); });
        }
    }

    /* the File items' usual keys */
    SetShortcuts(this, "OpenBoolExpressionfileble1", {QKeySequence::Open});
    SetShortcuts(this, "Expressionsble1", {QKeySequence::Save});
    SetShortcuts(this, "Print1", {QKeySequence::Print});
    SetShortcuts(this, "Exit1", {QKeySequence(Qt::CTRL | Qt::Key_Q)});

    /* Help, Expression Syntax */
    if (auto *Help1 = menuBar()->findChild<QMenu *>(QStringLiteral("Help1"))) {
        QAction *syntax = Help1->addAction(QStringLiteral("&Expression Syntax"));
        syntax->setObjectName(QStringLiteral("ExpressionSyntax1"));
        syntax->setShortcut(QKeySequence::HelpContents);
        connect(syntax, &QAction::triggered, this, &TForm1::ExpressionSyntax1Click);
    }
}

QString TForm1::Note() const
{
    return FNotePanel->text();
}

void TForm1::ShowNote(const QString &text)
{
    FNotePanel->setText(text);
    FNotePanel->setToolTip(text);
}

void TForm1::ShowNotationHint()
{
    ShowNote(QString());
    // A question of megabytes takes a good part of a second to scan.
    FHints.Submit([this, question = FQuestion](TJobRunner::TJob &job) {
        const std::string hint = NotationHint::HintFor(question);
        job.Deliver([this, hint] { ShowNote(QString::fromStdString(hint)); });
    });
}

void TForm1::ShowRefusal(const std::string &report)
{
    auto *diagram = PPaintBoxDiagram1;
    if (report.empty()) {
        FPreviousQuestion->hide();
        diagram->setGraphicsEffect(nullptr);
        return;
    }
    ShowNote(QString::fromStdString(RefusalNote::LineFor(report)));
    if (edBoolTarget->text().isEmpty())
        return;
    // A question may be megabytes long: only its start is laid out.
    const std::size_t bytes = std::min(FQuestion.size(), MarkedCharacters * 4); // a character takes 4 at most
    QString previous = QString::fromUtf8(FQuestion.data(), qsizetype(bytes));
    if (previous.size() > qsizetype(MarkedCharacters) || bytes < FQuestion.size())
        previous = previous.left(qsizetype(MarkedCharacters)) + QChar(0x2026);
    const QString mark =
        QStringLiteral("Previous question: %1").arg(previous.isEmpty() ? QStringLiteral("(none)") : previous);
    QWidget *holder = FPreviousQuestion->parentWidget();
    FPreviousQuestion->setText(FPreviousQuestion->fontMetrics().elidedText(mark, Qt::ElideRight, holder->width() - 8));
    FPreviousQuestion->setToolTip(mark);
    FPreviousQuestion->setGeometry(0, 0, holder->width(), FPreviousQuestion->sizeHint().height());
    FPreviousQuestion->show();
    FPreviousQuestion->raise();
    auto *grey = new QGraphicsColorizeEffect(diagram);
    grey->setColor(PreviousGrey);
    grey->setStrength(1.0);
    diagram->setGraphicsEffect(grey);
}

void TForm1::EditCommand(int command)
{
    TopLevel::Guard([&] {
        // A read-only field has no edits of its own to undo: the cells' are meant.
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (edit && edit->isReadOnly() && (command == EditUndo || command == EditRedo))
            edit = nullptr;
        if (edit) {
            switch (command) {
            case EditUndo:
                edit->undo();
                break;
            case EditRedo:
                edit->redo();
                break;
            case EditCut:
                edit->cut();
                break;
            case EditCopy:
                edit->copy();
                break;
            case EditPaste:
                FPaste->Paste(edit);
                break;
            case EditSelectAll:
                edit->selectAll();
                break;
            default:
                break;
            }
            return;
        }
        // On the Truth Table page Undo and Redo walk the edits of the table and the maps.
        if (PageControl1->currentWidget() != TabSheet3)
            return;
        QUndoStack *edits = TruthTablePage1->CellEdits();
        if (command == EditUndo)
            edits->undo();
        else if (command == EditRedo)
            edits->redo();
    });
}

void TForm1::ExpressionSyntax1Click()
{
    TopLevel::Guard([&] {
        TSyntaxHelp page(this);
        FDialogs.Execute(page);
    });
}
