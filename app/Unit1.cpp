// The handlers of the main window; its construction is in Unit1Build.cpp.

// The engine comes before any Qt header: its parameters named "signals"
// would otherwise meet Qt's keyword macro.
#include <BoolOperate.h>

#include "Unit1.h"

#include "AppInfo.h"
#include "BoolListBox.h"
#include "Dialogs.h"
#include "ExpressionFile.h"
#include "Looks.h"
#include "about.h"

#include <PBBase.h>
#include <PPaintBoxChip.h>
#include <StatusBarProgress.h>
#include <TopLevel.h>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include <array>

using namespace Looks;

namespace {

/// Path of this file as it appears in the window's failure reports.
constexpr char SourcePath[] = "app/Unit1.cpp";
/// Fixed lines of the window's failure reports.
constexpr int AddReportLine = 204;
// This number and the one above are fixed rather than taken from __LINE__, so the reports stay the
// same when code in this file moves.
constexpr int EmptyAddReportLine = 203;

constexpr char EmptyAddReport[] = "Nothing to add: the new expression is empty.\n\r\n\r";
constexpr char ExitQuestion[] = "Are you sure to exit this program?";
constexpr char DeleteQuestion[] = "Are you sure to delete selected ones?";
constexpr char OverwriteQuestion[] = "File exists. Do you want to override it?";
constexpr char AlreadyExists[] = "Already Exists!";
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

// Turns each byte into one character, which suits the ASCII constants above; expression text goes
// through fromUtf8 instead.
QString Text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

// Both values go into one arg call, which fills the markers in a single pass, so a percent sign
// inside the first value is not taken for a marker.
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

// Returns the bytes kept under Qt::UserRole rather than the row's shown text: decoding replaces
// invalid UTF-8, so the shown text could not always give the original bytes back. The index must
// be that of an existing row.
QByteArray TForm1::ListItem(int index) const
{
    return lbxBool->item(index)->data(Qt::UserRole).toByteArray();
}

// Stores each expression twice, decoded for display and as raw bytes. ListItem reads the bytes, so
// a row added without them would count as empty when compared, split or saved.
void TForm1::AppendListItem(const QByteArray &bytes)
{
    auto *item = new QListWidgetItem(QString::fromUtf8(bytes));
    item->setData(Qt::UserRole, bytes);
    lbxBool->addItem(item);
}

void TForm1::SetListItems(const std::vector<QByteArray> &items)
{
    lbxBool->clear();
    for (const QByteArray &bytes : items)
        AppendListItem(bytes);
    // As in a fresh list box, the focus mark starts on the first item, unselected.
    if (lbxBool->count() > 0)
        lbxBool->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

// The leading :: selects the free function; without it this member would call itself without end.
QByteArray TForm1::StripBlanks(const QByteArray &text)
{
    return ::StripBlanks(text);
}

void TForm1::LoadExpressionFile(const QString &path)
{
    const std::optional<std::vector<QByteArray>> items = ReadExpressionFile(path);
    // An empty optional leaves the present rows alone, while a file read with no expressions in it
    // clears the list.
    if (items)
        SetListItems(*items);
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Entries have the form that lbxBoolMouseDown splits, the question before the first
// equals sign and the expected answer after it.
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

// The colours repeat every seven rows: row 9 gives 9 % 7 = 2, which is red.
QColor TForm1::ItemColor(int index)
{
    return ItemColors[static_cast<size_t>(index) % ItemColors.size()];
}

// ---------------------------------------------------------------------------
// Window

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

// close() sends a close event, so this way out also passes through closeEvent and its question.
void TForm1::Exit1Click()
{
    TopLevel::Guard([&] { close(); });
}

void TForm1::Panel5Resize()
{
    TopLevel::Guard([&] { edBoolSource->resize(Panel5->width() - FieldMargin, edBoolSource->height()); });
}

// eventFilter calls this when Panel3 changes size, but the width comes from Panel6: at 300 pixels
// the field becomes 280 wide.
void TForm1::Panel3Resize()
{
    TopLevel::Guard([&] { edBoolTarget->resize(Panel6->width() - FieldMargin, edBoolTarget->height()); });
}

// Runs on a resize of Panel16, which is also the panel measured here.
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

// Fits the fields to their panels. A resize event arrives after the widget has taken its new size,
// so width() already gives the new value. The event is then handed to the base class and not
// consumed here, so the panel still handles its own resize.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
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
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps the user's zoom, which FormShow would reset.
    if (!event->spontaneous())
        FormShow();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Starts as false and is set only after FormCloseQuery has returned, so leaving the lambda
    // early keeps the window open.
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
        // Set before the text is drawn, so that an expression longer than the row does not paint
        // outside it.
        Canvas.setClipRect(Rect);
        Canvas.setFont(lbxBool->font());
        Canvas.setPen(ItemColor(Index));
        Canvas.drawText(Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, lbxBool->item(Index)->text());
        if (State.testFlag(QStyle::State_HasFocus)) {
            Canvas.setPen(QPen(clSilver, 1, Qt::DotLine));
            Canvas.setBrush(Qt::NoBrush);
            // A one-pixel outline reaches one pixel past the rectangle's width and height, so the
            // frame is drawn one smaller to stay inside the clip: a row of 100 by 16 gets 99 by
            // 15.
            Canvas.drawRect(Rect.adjusted(0, 0, -1, -1));
        }
    });
}

void TForm1::lbxBoolMouseDown(QMouseEvent *event)
{
    TopLevel::Guard([&] {
        // Takes the list's current row, not the pointer's position, so the list must have made the
        // clicked row current before this runs.
        const int index = lbxBool->currentRow();
        if (index < 0)
            return;
        const QByteArray text = ListItem(index);
        // Only the first equals sign divides: in "A+!A=All_True" it is at 4, so the question is
        // "A+!A" and the answer is the text from 5 on. Later equals signs stay in the answer.
        // Without one, the whole text is the question and the answer field is emptied.
        const qsizetype equals = text.indexOf('=');
        const QByteArray question = equals < 0 ? text : text.left(equals);
        const QByteArray answer = equals < 0 ? QByteArray() : text.mid(equals + 1);
        edBoolSource->setText(QString::fromUtf8(question));
        edAnswer->setText(QString::fromUtf8(answer));
        // The old result belongs to the previous question, so it goes before a new one is worked
        // out.
        edBoolTarget->clear();
        // With Alt held the question is simplified at once. This has to come after the fields are
        // filled, because Button1Click reads its text from edBoolSource.
        if (event->modifiers().testFlag(Qt::AltModifier))
            Button1Click();
    });
}

void TForm1::lbxBoolMouseMove(QMouseEvent *)
{
    TopLevel::Guard([] {});
}

void TForm1::Button1Click()
{
    TopLevel::Guard([&] {
        QByteArray text = edBoolSource->text().toUtf8();
        // Changes ASCII letters only. In UTF-8 the bytes of other characters all lie outside a to
        // z, so they pass through whole. Names differing only in case become one variable:
        // "In1*in1" turns into "IN1*IN1".
        for (char &c : text) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        edBoolSource->setText(QString::fromUtf8(text));
        // Must run before GetResultText, which reads the engine's current result. If it throws,
        // edBoolTarget keeps its earlier text while edBoolSource already shows the capitals.
        BoolOperate::SimplifyExpression(text.toStdString());
        edBoolTarget->setText(QString::fromStdString(BoolOperate::GetResultText()));
    });
}

// Reads no field: the conversion works on the engine's current result, so a question edited since
// the last simplification has no effect here. An empty result text is shown as "All pass."
void TForm1::sbORsClick()
{
    TopLevel::Guard([&] {
        BoolOperate::ConvertToOrs();
        const std::string result = BoolOperate::GetResultText();
        edBoolTarget->setText(result.empty() ? Text(AllPass) : QString::fromStdString(result));
    });
}

// Works like sbORsClick, on the same engine state, and so also depends on what was last
// simplified.
void TForm1::sbNandClick()
{
    TopLevel::Guard([&] {
        BoolOperate::ConvertToNand();
        const std::string result = BoolOperate::GetResultText();
        edBoolTarget->setText(result.empty() ? Text(AllPass) : QString::fromStdString(result));
    });
}

void TForm1::Button2Click()
{
    TopLevel::Guard([&] {
        // Blanks go first, so that the checks, the search for duplicates and the stored row all
        // use the same text, which the field then shows too.
        const QByteArray text = StripBlanks(edNew->text().toUtf8());
        edNew->setText(QString::fromUtf8(text));
        if (text.isEmpty())
            BoolOperate::RaiseAssertion(EmptyAddReport, SourcePath, EmptyAddReportLine);

        int32_t errorPos = 0;
        int32_t errorKind = 0;
        // On failure the call fills in both numbers: the kind selects the message from ErrorTexts,
        // and the position goes into the composed report. The steps below count on RaiseAssertion
        // not returning, so a refused expression never reaches the list.
        if (!BoolOperate::CheckExpression(text.toStdString(), errorPos, errorKind)) {
            const std::string &errorText = BoolOperate::ErrorTexts.at(static_cast<size_t>(errorKind));
            BoolOperate::RaiseAssertion(BoolOperate::ComposeReport(errorText, text.toStdString(), errorPos),
                                        SourcePath, AddReportLine);
        }

        for (int i = 0; i < lbxBool->count(); ++i) {
            // Compares bytes, so case matters: "a*b" and "A*B" can both be in the list, although
            // Button1Click would simplify them as the same question.
            if (ListItem(i) == text) {
                FDialogs.Message(this, Text(AlreadyExists));
                return;
            }
        }
        AppendListItem(text);
    });
}

void TForm1::Button3Click()
{
    TopLevel::Guard([&] {
        if (lbxBool->currentRow() < 0)
            return;
        if (!FDialogs.Confirm(this, Text(DeleteQuestion)))
            return;
        // Runs from the last row to the first because taking a row out moves the later ones up.
        // Going forward with rows 1 and 2 selected, removing 1 would turn 2 into the new 1, and
        // the loop would step past it.
        for (int i = lbxBool->count() - 1; i >= 0; --i) {
            // takeItem hands the item over to the caller, so it has to be deleted here.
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
        LoadExpressionFile(fileName);
        PageControl1->setCurrentWidget(TabSheet1);
    });
}

void TForm1::Expressionsble1Click()
{
    TopLevel::Guard([&] {
        // Answering No to the overwrite question starts another round, which offers the name just
        // refused as the starting point. The loop ends with a written file, a cancelled dialog or
        // an empty list.
        for (;;) {
            if (lbxBool->count() == 0)
                return;
            const QString chosen = FDialogs.SaveFileName(this, Text(SaveFilter), FSaveFileName);
            if (chosen.isEmpty())
                return;
            // The name is settled before the test for an existing file, so that the question
            // concerns the file that would be written and not the name as typed.
            FSaveFileName = BleFileName(chosen);
            const QFileInfo target(FSaveFileName);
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
        // With TQtDialogs both calls wait for the user, so the about box opens once this message
        // is closed, and it can live on the stack.
        FDialogs.Message(this, FeedbackMessage());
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
        // The widget's present size is passed on each move, so the coordinates shown stay in step
        // when the drawing area is resized.
        const QPoint world = PixelToWorld(pixel.x(), pixel.y(), PPaintBoxChip1->width(), PPaintBoxChip1->height());
        StatusBarProgress1->SetPanelText(0, QString::asprintf("(%d, %d)", world.x(), world.y()));
    });
}
