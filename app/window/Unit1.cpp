// The handlers of the main window; its construction is in Unit1Build.cpp.

// The engine comes before any Qt header: its parameters named "signals"
// would otherwise meet Qt's keyword macro.
#include "engine/BoolOperate.h"

#include "app/window/Unit1.h"

#include "app/window/AppInfo.h"
#include "app/widgets/BoolListBox.h"
#include "app/window/Dialogs.h"
#include "app/jobs/Commands.h"
#include "app/window/Examples.h"
#include "app/window/ExpressionFile.h"
#include "app/window/Looks.h"
#include "app/window/about.h"

#include "components/PBBase.h"
#include "components/PPaintBoxChip.h"
#include "components/StatusBarProgress.h"
#include "components/TopLevel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QShowEvent>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

using namespace Looks;

namespace {

/// The source path the window's failure reports name: part of their fixed text.
constexpr char SourcePath[] = "app/Unit1.cpp";
/// Fixed lines of the window's failure reports.
constexpr int AddReportLine = 204;
constexpr int EmptyAddReportLine = 203;
constexpr int CheckReportLine = 205;

constexpr char ExitQuestion[] = "Are you sure to exit this program?";
constexpr char DeleteQuestion[] = "Are you sure to delete selected ones?";
constexpr char OverwriteQuestion[] = "File exists. Do you want to override it?";
constexpr char AlreadyExists[] = "Already Exists!";
// Stands in the result field when NAND or ORs gives an empty text; an empty text from Simplify or
// Minimal is shown as it is.
constexpr char AllPass[] = "All pass.";
constexpr char OpenFilter[] = "Bool Expression files (*.ble)|*.ble|All files (*.*)|*.*";
constexpr char SaveFilter[] = "Bool Expression files (*.ble)|*.ble| All files (*.*)|*.*";
constexpr char TemplateFileName[] = "Template.ble";

/// Each field ends this many pixels short of its holding panel's width.
constexpr int FieldMargin = 20;
constexpr int ListExtent = 2000;

const QColor SelectionColor(64, 64, 64);

const std::array<QColor, 7> ItemColors = {
    QColor(0, 0, 255),   // blue
    QColor(0, 255, 0),   // lime
    QColor(255, 0, 0),   // red
    QColor(255, 125, 0), // orange
    QColor(125, 0, 255), // violet
    QColor(125, 255, 0), // yellow-green
    QColor(255, 0, 125), // rose
};

// Each byte becomes one character, so this suits plain ASCII constants; UTF-8 text beyond ASCII
// would come out garbled and needs fromUtf8.
QString Text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

QString FeedbackMessage()
{
    return QStringLiteral("Any suggestion will be much appreciated.\n"
                          "\n"
                          "Your feedback will boost this application.\n"
                          "\n"
                          "Please email me at :   %1\n"
                          "\n"
                          "with your valuable suggestion.\n"
                          "\n"
                          "              Best Regards, %2")
        .arg(QString::fromUtf8(AppInfo::ContactEmail), QString::fromUtf8(AppInfo::SignerName));
}

} // namespace

std::vector<QByteArray> TForm1::ListItems() const
{
    std::vector<QByteArray> items;
    items.reserve(static_cast<size_t>(lbxBool->count()));
    for (int i = 0; i < lbxBool->count(); ++i)
        items.push_back(ListItem(i));
    return items;
}

// Gives the stored bytes and not the shown text: bytes that are not valid UTF-8 are replaced in
// the text, and saving that would change the user's file. The index must be that of an existing
// row, since item() returns null for others.
QByteArray TForm1::ListItem(int index) const
{
    return lbxBool->item(index)->data(Qt::UserRole).toByteArray();
}

// Keeps an item in two forms, the text for drawing and the exact bytes for splitting, comparing
// and saving. The list box owns the item once it is added.
void TForm1::AppendListItem(const QByteArray &bytes)
{
    auto *item = new QListWidgetItem(QString::fromUtf8(bytes));
    item->setData(Qt::UserRole, bytes);
    lbxBool->addItem(item);
}

void TForm1::SetListItems(const std::vector<QByteArray> &items)
{
    // Deletes the old items at once, so the new ones must have been read completely before this
    // call.
    lbxBool->clear();
    for (const QByteArray &bytes : items)
        AppendListItem(bytes);
    // As in a fresh list box, the focus mark starts on the first item, unselected.
    if (lbxBool->count() > 0)
        lbxBool->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

QByteArray TForm1::StripBlanks(const QByteArray &text)
{
    // The leading "::" picks the free function; without it this method would call itself without
    // end.
    return ::StripBlanks(text);
}

// A missing file leaves the list alone, while an existing file without items empties it. A read
// error is thrown before SetListItems is reached, so the old list survives it.
void TForm1::LoadExpressionFile(const QString &path)
{
    const std::optional<std::vector<QByteArray>> items = ReadExpressionFile(path);
    if (items)
        SetListItems(*items);
}

// Each entry has the form of a list item: the question up to the first "=", the answer after it.
// An answer may hold commas, blanks and alternatives, because it is text to compare by eye. The
// vector is built at the first call and lives until the program ends, so the reference stays
// valid.
const std::vector<QByteArray> &TForm1::BuiltInExamples()
{
    static const std::vector<QByteArray> examples = {
        "A*B+!(A*B*!C*D)=All_True, A*B+!A+!B+C+!D->!A+B+!B+C+!D",
        "!A+!B+!C=!A+!B+!C , !(A*B*C)",
        "!A+!B+!C+!A*D+B*E*F=!A+!B+!C+E*F, !A+!B+!C+B*E*F , !(A*B*C)+B*E*F",
        "A=A",
        "A*A=A",
        "A*!A=All_False",
        "A+A=A",
        "A+!A=All_True",
        "A+A*B=A",
        "A+!A*B=A+B",
        "!A*B+A+C*D+!C=B+A+D+!C",
        "A*!B+A*B=A",
        "In1*!In2+In1*In2=In1",
        "A*B*!C+!A*B*!C=B*!C",
        "A+!B=A+!B",
        "!A*B+A*!B+A*B=A+B",
        "!A*!B*!C+A*!B*!C+!A*B*!C+A*B*!C=!C",
        "abc+!x+x=All_True",
        "!A*!B*C+!A*B*C+A*!B*!C+A*!B*C=!A*C+!B*C+A*!B",
        "!A*B*!C*D+!A*B*C*D+A*B*!C*D+A*B*C*D=B*D",
        "X1*X2*X3+!X1*X2*X3+X1*!X2*!X3=X2*X3+X1*!X2*!X3",
        "A*!B*C+!A*!B*C+B*C=C",
        "!A*B+A*C+B*C=!A*B+A*C+B*C",
        "!A*!B*!C+!A*!B*C+A*!B*!C+A*!B*C=!B",
        "!A*!B*!C*!D+!A*!B*!C*D+!A*!B*C*!D+A*!B*!C*!D+!A*!B*C*D+!A*B*!C*D+A*!B*C*!D+A*B*!C*!D+!A*B*C*D+A*B*!C*D+"
        "A*B*C*D=!A*!B+!B*!D+!A*D+B*D+A*!C*!D+A*B*!C  ,  !B*!D+B*D+!A*!B+A*!C*!D",
        "!A*!B*!C*!D+!A*!B*C*!D+!A*B*!C*!D+A*!B*!C*!D+!A*B*!C*D+A*!B*!C*D+A*B*!C*!D=!A*!B*!D+!A*B*!C+A*!B*!C+!C*!D",
        "!A*!B*!C*!D+!A*!B*!C*D+!A*B*!C*!D+!A*B*!C*D+A*!B*C*!D+A*B*!C*!D+A*B*C*!D=!A*!C+B*!C*!D+A*C*!D , "
        "!A*!C+A*C*!D+A*B*!D ??",
        "A*!B*C*!D+!A*!B*C*D+!A*!B*C*!D+!A*B*!C*!D+A*B*!C*!D+A*!B*C+A*C*D+B*C*D=!B*C+B*!C*!D+C*D ??",
    };
    return examples;
}

QColor TForm1::ItemColor(int index)
{
    // The colours repeat every seven rows: row 9 gives 9 % 7 = 2, red. The unsigned cast keeps the
    // remainder from being negative.
    return ItemColors[static_cast<size_t>(index) % ItemColors.size()];
}

// ---------------------------------------------------------------------------
// Window

TForm1::~TForm1() = default; // each runner cancels its job and waits for it

void TForm1::FormCreate()
{
    TopLevel::Guard([&] {
        lbxBool->SetHorizontalExtent(ListExtent);
        LoadExpressionFile(QDir(FTemplateFolder).filePath(Text(TemplateFileName)));
        setWindowTitle(Text(AppInfo::Title));
    });
}

void TForm1::FormShow()
{
    TopLevel::Guard([&] { PPaintBoxChip1->ZoomHome(); });
}

void TForm1::FormCloseQuery(bool &CanClose)
{
    TopLevel::Guard([&] { CanClose = FDialogs.Confirm(this, Text(ExitQuestion)); });
}

void TForm1::Exit1Click()
{
    TopLevel::Guard([&] { close(); });
}

// Like the four handlers after it, changes only the width of its field and keeps the height;
// eventFilter calls them when a panel is resized.
void TForm1::Panel5Resize()
{
    TopLevel::Guard([&] { edBoolSource->resize(Panel5->width() - FieldMargin, edBoolSource->height()); });
}

void TForm1::Panel3Resize()
{
    TopLevel::Guard([&] { edBoolTarget->resize(Panel6->width() - FieldMargin, edBoolTarget->height()); });
}

void TForm1::Panel15Resize()
{
    TopLevel::Guard([&] { edAnswer->resize(Panel16->width() - FieldMargin, edAnswer->height()); });
}

void TForm1::Panel8Resize()
{
    TopLevel::Guard([&] { edNew->resize(Panel8->width() - FieldMargin, edNew->height()); });
}

void TForm1::Panel9Resize()
{
    TopLevel::Guard([&] { edBoolEq->resize(Panel9->width() - FieldMargin, edBoolEq->height()); });
}

// Does two jobs: fits the fields to their panels, and ends the wait begun in showEvent at the
// user's first click, key or wheel turn. It consumes nothing itself; every event goes on to the
// base class.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == Panel5) {
            Panel5Resize();
        } else if (watched == Panel3) {
            Panel3Resize();
        } else if (watched == Panel16) {
            Panel15Resize();
        } else if (watched == Panel8) {
            // "Del" keeps its distance to the bar's right edge.
            Button3->move(Panel8->width() - 8 - Button3->width(), Button3->y());
            Panel8Resize();
        } else if (watched == Panel9) {
            Panel9Resize();
        } else if (watched == PPaintBoxChip1 && FHomeWait) {
            // Layout may resize the drawing several times after the window is shown. Each time it
            // is zoomed home again, until the user acts and the zoom is theirs.
            FormShow();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // As a filter of the application this also sees events of dialogs and of objects that are
        // no widgets. The type test must come first, as it makes the cast valid; the window test
        // then leaves out input to other windows.
        if (FHomeWait && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this)
            EndHomeWait();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and must not reset the user's zoom.
    if (!event->spontaneous()) {
        FormShow();
        if (!FHomeWait) {
            FHomeWait = true;
            qApp->installEventFilter(this);
        }
    }
}

// The flag and the application's filter are changed together here and in showEvent. Qt allows the
// removal from inside the running filter, which is where the call comes from.
void TForm1::EndHomeWait()
{
    FHomeWait = false;
    qApp->removeEventFilter(this);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Becomes true only after the query has returned with a yes, so an exception that leaves the
    // query keeps the window open.
    bool canClose = false;
    TopLevel::Guard([&] {
        bool answer = true;
        FormCloseQuery(answer);
        canClose = answer;
    });
    if (canClose)
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------------------
// Expression list and commands

void TForm1::lbxBoolDrawItem(QPainter &Canvas, int Index, const QRect &Rect, QStyle::State State)
{
    TopLevel::Guard([&] {
        const bool selected = State.testFlag(QStyle::State_Selected);
        Canvas.fillRect(Rect, selected ? SelectionColor : lbxBool->palette().color(QPalette::Base));
        // The clip, font and pen are still set on return; a caller that goes on drawing with this
        // painter must save and restore it.
        Canvas.setClipRect(Rect);
        Canvas.setFont(lbxBool->font());
        Canvas.setPen(ItemColor(Index));
        // No character is narrower than a pixel: what lies beyond the item's
        // width is cut off before it is laid out, which a long question needs.
        const QString text = lbxBool->item(Index)->text();
        // A row 300 pixels wide lays out 301 characters at most.
        Canvas.drawText(Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text.left(Rect.width() + 1));
        if (State.testFlag(QStyle::State_HasFocus)) {
            Canvas.setPen(QPen(clSilver, 1, Qt::DotLine));
            Canvas.setBrush(Qt::NoBrush);
            // A one-pixel pen draws the right and bottom edges just outside the given rectangle,
            // so it is made one pixel smaller to stay inside the clip.
            Canvas.drawRect(Rect.adjusted(0, 0, -1, -1));
        }
    });
}

// Uses the list's current row, so the list box must have handled the press already. The item
// "A*A=A" puts "A*A" into the question field and "A" into the answer field.
void TForm1::lbxBoolMouseDown(QMouseEvent *event)
{
    TopLevel::Guard([&] {
        if (FBusy)
            return; // the fields wait for the running command
        const int index = lbxBool->currentRow();
        if (index < 0)
            return;
        const Example example = SplitExample(ListItem(index));
        edBoolSource->setText(QString::fromUtf8(example.Question));
        edAnswer->setText(QString::fromUtf8(example.Answer));
        // The old result would otherwise stand beside a question it does not answer.
        edBoolTarget->clear();
        // Must come last: Button1Click takes its question from the field filled above.
        if (event->modifiers().testFlag(Qt::AltModifier))
            Button1Click();
    });
}

void TForm1::lbxBoolDblClick(QMouseEvent *event)
{
    // The press before it has filled the fields; Alt has simplified already.
    TopLevel::Guard([&] {
        if (!FBusy && !event->modifiers().testFlag(Qt::AltModifier) && lbxBool->currentRow() >= 0)
            Button1Click();
    });
}

void TForm1::lbxBoolMouseMove(QMouseEvent *)
{
    TopLevel::Guard([] {});
}

// Keeps the text as typed for a later cancel and returns it with a to z in capitals: "in1*!x" is
// kept, "IN1*!X" is shown and returned. Other letters stay as they are.
QString TForm1::TakeQuestion()
{
    FQuestionBefore = edBoolSource->text();
    const auto lower = [](QChar c) { return c >= u'a' && c <= u'z'; };
    // A long question takes long to lay out again: only a changed text is written back.
    if (std::none_of(FQuestionBefore.cbegin(), FQuestionBefore.cend(), lower))
        return FQuestionBefore;
    QString text = FQuestionBefore;
    for (QChar &c : text) {
        if (lower(c))
            c = QChar(c.unicode() - u'a' + u'A');
    }
    edBoolSource->setText(text);
    return text;
}

void TForm1::Button1Click()
{
    TopLevel::Guard([&] {
        // Tested before TakeQuestion, which would overwrite the text kept for cancelling the
        // running command.
        if (FBusy)
            return;
        // The question is shared, not copied: the engine thread converts it.
        StartCommand(TCommand::Simplify, [question = TakeQuestion()](TJobControl &control) {
            return Commands::Simplify(question.toStdString(), control);
        });
    });
}

void TForm1::Button4Click()
{
    TopLevel::Guard([&] {
        if (FBusy)
            return;
        // Read here because the job runs on the engine thread, where widgets must not be touched.
        const double seconds = seMinimalTime->value();
        StartCommand(TCommand::Minimal, [question = TakeQuestion(), seconds](TJobControl &control) {
            return Commands::Minimal(question.toStdString(), seconds, control);
        });
    });
}

void TForm1::sbORsClick()
{
    TopLevel::Guard([&] { StartRewrite(TCommand::Ors, &Commands::Ors); });
}

void TForm1::sbNandClick()
{
    TopLevel::Guard([&] { StartRewrite(TCommand::Nand, &Commands::Nand); });
}

// Works on FQuestion, the question of the last result, and not on what the field holds now. After
// a refusal FQuestion is empty, and the rewrite gets the empty text.
void TForm1::StartRewrite(TCommand command, Commands::Outcome (*rewrite)(const std::string &))
{
    if (FBusy)
        return;
    FQuestionBefore = edBoolSource->text();
    // The job gets its own copy, since the member belongs to the window's thread and CommandDone
    // changes it.
    const std::string question = FQuestion;
    StartCommand(command, [question, rewrite](TJobControl &) { return rewrite(question); });
}

void TForm1::Button5Click()
{
    TopLevel::Guard([&] {
        if (!FBusy)
            return;
        FEngine.Cancel();
        if (FCommand == TCommand::Simplify) {
            // The engine cannot stop a simplification: it runs to its end
            // and its result is dropped; the fields are as they were.
            FEngine.Drop();
            // TakeQuestion may have put capitals into the field; this brings back what the user
            // typed.
            if (edBoolSource->text() != FQuestionBefore)
                edBoolSource->setText(FQuestionBefore);
            StatusBarProgress1->SetPanelText(1, QStringLiteral("Simplify cancelled"));
            // With the result dropped, CommandDone will not come to end the busy state, so it ends
            // here. For the other commands it ends in CommandDone or CheckDone.
            SetBusy(false);
        }
        // Minimal stops soon and hands over its best cover; NAND and ORs
        // end soon by themselves.
    });
}

bool TForm1::CommandRunning() const
{
    return FBusy;
}

int TForm1::MinimalTimeLimit() const
{
    return seMinimalTime->value();
}

// The common path of all four commands; the callers have tested FBusy. The job runs on the engine
// thread and its outcome goes to CommandDone; if a check follows, Verify runs next on the same
// thread and its finding goes to CheckDone.
void TForm1::StartCommand(TCommand command, TJob job)
{
    // Set before anything starts, because ShowProgress, Button5Click and CommandDone choose their
    // behaviour by it.
    FCommand = command;
    FHints.Drop(); // the hint of the result before no longer applies
    SetBusy(true);
    /* the panels speak of the command now running, not of the last result */
    static const char *const Names[] = {"Simplify", "Minimal", "NAND", "ORs"};
    // The enum's value is the index, so Names must keep the order of TCommand's members.
    StatusBarProgress1->SetPanelText(1, QStringLiteral("%1 running...").arg(QString::fromLatin1(Names[int(command)])));
    StatusBarProgress1->SetPanelText(2, QString());

    FEngine.Submit([this, job = std::move(job)](TJobRunner::TJob &running) {
        const Commands::Outcome outcome = job(running.Control());
        // A copy made here, on the engine thread, and moved on the other.
        running.Deliver([this, copy = outcome]() mutable { CommandDone(std::move(copy)); });
        // CommandDone puts the same question to the same outcome. The two must agree: if only
        // CommandDone expected a check, the window would stay busy for good.
        if (!Commands::CheckFollows(outcome))
            return;
        // The check runs on the engine thread too, after the result is shown.
        const Minimal::Verification verification = Commands::Verify(outcome);
        running.Deliver([this, verification] { CheckDone(verification); });
    });
}

void TForm1::CommandDone(Commands::Outcome outcome)
{
    // When a check follows, the window stays busy with the result already shown, and CheckDone
    // releases it.
    if (!Commands::CheckFollows(outcome))
        SetBusy(false);

    StatusBarProgress1->SetPanelText(1, QString());
    StatusBarProgress1->SetPanelText(2, QString());
    if (outcome.Failure) {
        // A refused question: the engine's report, as it always was; the
        // engine's result no longer answers any question.
        TopLevel::Guard([&] {
            // An exception_ptr can only be looked into by throwing it again. This first throw
            // yields the message for the refusal line; the one further down hands the same
            // exception to the guard.
            try {
                std::rethrow_exception(outcome.Failure);
            } catch (const std::exception &failure) {
                ShowRefusal(failure.what());
            } catch (...) {
                ShowRefusal("?");
            }
        });
        // Cleared before the report, so that NAND or ORs cannot rewrite a result that belongs to
        // an earlier question.
        FQuestion.clear();
        TopLevel::Guard([&] { std::rethrow_exception(outcome.Failure); });
        return;
    }
    // Nothing came of the command, so the shown result and FQuestion stay. A cancelled Minimal
    // that has a cover goes on and shows it.
    if (outcome.Cancelled && !outcome.IsMinimal)
        return;

    FQuestion = std::move(outcome.Question);
    // NAND and ORs rewrite a question that was answered before, so the notation hint is sought
    // only for Simplify and Minimal.
    const bool rewrite = FCommand == TCommand::Nand || FCommand == TCommand::Ors;
    ShowRefusal(std::string());
    if (!rewrite)
        ShowNotationHint();
    edBoolTarget->setText(rewrite && outcome.Text.empty() ? Text(AllPass) : QString::fromStdString(outcome.Text));
    // setText leaves the cursor at the end, which would scroll a long result to its tail.
    edBoolTarget->setCursorPosition(0);

    StatusBarProgress1->SetPanelText(
        1, QStringLiteral("%1 terms, %2 literals").arg(outcome.Terms).arg(outcome.Literals));
    // With 6 terms found and a lower bound of 5, the panels read "6 terms, ..." and "at least 5
    // terms": a cover of 5 is neither found nor ruled out.
    if (outcome.IsMinimal) {
        StatusBarProgress1->SetPanelText(2, outcome.Proven ? QStringLiteral("proven minimum")
                                                           : QStringLiteral("at least %1 terms").arg(outcome.LowerBound));
    }
}

void TForm1::CheckDone(const Minimal::Verification &verification)
{
    SetBusy(false);
    // Holds what CommandDone wrote, so this must run after it. "proven minimum" becomes "proven
    // minimum, verified"; an empty panel gets "verified" alone.
    const QString shown = StatusBarProgress1->PanelText(2);
    const QString joined = shown.isEmpty() ? QString() : shown + QStringLiteral(", ");
    if (verification.equal) {
        StatusBarProgress1->SetPanelText(2, joined + QStringLiteral("verified"));
        return;
    }
    StatusBarProgress1->SetPanelText(2, joined + QStringLiteral("NOT verified"));
    // The result stays in its field; the report adds the counterexample and the error text, each
    // only when there is one.
    TopLevel::Guard([&] {
        std::string report = "Check failed: the result differs from the question";
        if (!verification.counterexample.empty())
            report += " at " + verification.counterexample;
        if (!verification.error.empty())
            report += " (" + verification.error + ")";
        BoolOperate::RaiseAssertion(report + ".\n\r\n\r", SourcePath, CheckReportLine);
    });
}

// Switches the window between waiting for a command and running one. While busy, the command
// buttons and Add are disabled, Button5 takes the place of Button1 and Button4, and the cancel key
// works.
void TForm1::SetBusy(bool busy)
{
    FBusy = busy;
    // The buttons are of different classes; the casts give the list the single element type that
    // the loop needs.
    for (QWidget *command : {static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button4),
                             static_cast<QWidget *>(sbORs), static_cast<QWidget *>(sbNand),
                             static_cast<QWidget *>(Button2)})
        command->setEnabled(!busy);
    Button1->setVisible(!busy);
    Button4->setVisible(!busy);
    Button5->setVisible(busy);
    CancelKey->setEnabled(busy);
    if (busy) {
        FCommandClock.start();
        StatusBarProgress1->SetProgressPosition(1);
        FProgressTimer.start();
    } else {
        FProgressTimer.stop();
        StatusBarProgress1->SetProgressPosition(0);
    }
}

void TForm1::ShowProgress()
{
    // A tick that arrives after the command has ended must not move the gauge off zero again.
    if (!FBusy)
        return;
    int position = FEngine.Progress();
    if (FCommand != TCommand::Minimal) {
        // The engine tells nothing of its progress: the gauge creeps
        // towards its end, quickly at first.
        const double seconds = FCommandClock.elapsed() / 1000.0;
        // Starts at 1, reaches 60 after 2 seconds (94 * 0.632 = 59.4, cut to 59, plus 1) and 94
        // after 10. It cannot pass 95, so the gauge does not look finished while the command runs.
        position = 1 + static_cast<int>(94.0 * (1.0 - std::exp(-seconds / 2.0)));
    }
    // Clamped before the cast, since a value above 255 would wrap round in uint8_t; a position of
    // 0 is shown as 1.
    StatusBarProgress1->SetProgressPosition(static_cast<uint8_t>(std::clamp(position, 1, 100)));
}

void TForm1::Button2Click()
{
    TopLevel::Guard([&] {
        const QByteArray text = StripBlanks(edNew->text().toUtf8());
        // The field shows the text without blanks, which is exactly what is checked and added.
        edNew->setText(QString::fromUtf8(text));
        const AddCheck check = CheckNewExample(text, ListItems());
        switch (check.Verdict) {
        case AddCheck::Empty:
            // This case and the next have no break: they rely on RaiseAssertion throwing.
            BoolOperate::RaiseAssertion(check.Report, SourcePath, EmptyAddReportLine);
        case AddCheck::Refused:
            BoolOperate::RaiseAssertion(check.Report, SourcePath, AddReportLine);
        case AddCheck::Duplicate:
            FDialogs.Message(this, Text(AlreadyExists));
            return;
        case AddCheck::Accepted:
            AppendListItem(text);
            return;
        }
    });
}

void TForm1::Button3Click()
{
    TopLevel::Guard([&] {
        if (lbxBool->currentRow() < 0)
            return;
        if (!FDialogs.Confirm(this, Text(DeleteQuestion)))
            return;
        // Runs from the end because taking a row moves the later ones up: with rows 1 and 2
        // selected, a forward loop would take 1 and then miss the old 2, now at 1. takeItem gives
        // up ownership, so the item is deleted here.
        for (int i = lbxBool->count() - 1; i >= 0; --i) {
            if (lbxBool->item(i)->isSelected())
                delete lbxBool->takeItem(i);
        }
    });
}

// ---------------------------------------------------------------------------
// Files and help

void TForm1::OpenBoolExpressionfileble1Click()
{
    TopLevel::Guard([&] {
        const QString fileName = FDialogs.OpenFileName(this, Text(OpenFilter));
        if (fileName.isEmpty())
            return;
        // If the read fails, the exception skips the page switch and the list is unchanged.
        LoadExpressionFile(fileName);
        PageControl1->setCurrentWidget(TabSheet1);
    });
}

void TForm1::Expressionsble1Click()
{
    TopLevel::Guard([&] {
        // A "no" to overwriting goes round again, and the dialog then starts from the name just
        // refused. Every other way through the body leaves the loop.
        for (;;) {
            if (lbxBool->count() == 0)
                return;
            const QString chosen = FDialogs.SaveFileName(this, Text(SaveFilter), FSaveFileName);
            if (chosen.isEmpty())
                return;
            // The ending is set before the test below, so the question concerns the file that will
            // be written: "list" asks about an existing "list.ble".
            FSaveFileName = BleFileName(chosen);
            const QFileInfo target(FSaveFileName);
            // A folder of that name brings no question; the case is left to WriteExpressionFile.
            if (target.exists() && !target.isDir() && !FDialogs.Confirm(this, Text(OverwriteQuestion)))
                continue;
            WriteExpressionFile(FSaveFileName, ListItems());
            return;
        }
    });
}

void TForm1::aboutDlgClick()
{
    TopLevel::Guard([&] {
        FDialogs.Message(this, FeedbackMessage());
        // Lives on the stack, so Execute must not return before the box is closed.
        TAboutBox box(this);
        FDialogs.Execute(box);
    });
}

// ---------------------------------------------------------------------------
// Logic Design page

void TForm1::PPaintBoxChip1MouseMove(QMouseEvent *event)
{
    TopLevel::Guard([&] {
        const QPoint pixel = event->position().toPoint();
        // The conversion needs the widget's present size as well as the pixel, so it is done anew
        // at each move.
        const QPoint world = PixelToWorld(pixel.x(), pixel.y(), PPaintBoxChip1->width(), PPaintBoxChip1->height());
        // The pointer's position has panel 0 to itself; the command handlers write to panels 1 and
        // 2, so moving the mouse does not wipe a result's counts.
        StatusBarProgress1->SetPanelText(0, QString::asprintf("(%d, %d)", world.x(), world.y()));
    });
}
