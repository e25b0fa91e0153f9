// What the window tells a newcomer and the desktop habits it keeps: pastes
// cut to one line, the status bar's notes on names of other notations and on
// refused questions, the mark of a previous question's result, the Edit menu
// and the File keys, the Help page on the syntax, the Truth Table page's
// undoable cell edits and its sources. Plus the tables of the Qt-free helpers.
#include "engine/BoolOperate.h" // before Qt: its parameters named "signals" meet Qt's keyword macro

#include "FormFixture.h"

#include "app/pages/KarnaughMap.h"
#include "app/window/NotationHint.h"
#include "app/window/RefusalNote.h"
#include "app/widgets/SingleLinePaste.h"
#include "components/StatusBarProgress.h"
#include "app/pages/TruthTablePage.h"

#include <QAction>
#include <QClipboard>
#include <QGraphicsEffect>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>
#include <QUndoStack>

#include <fstream>

namespace {

// The endings shared by the expected notes: Tail closes each notation hint, Kept each line about a
// refused question.
const QString Tail = QStringLiteral("; NOT is written !A, AND *, OR +");
const QString Kept = QStringLiteral("; the result is the previous question's.");

/// The engine's whole failure report for \p question.
std::string ReportOf(const std::string &question)
{
    // The engine reports a refusal by throwing. An empty return therefore means that the question
    // was accepted, which the caller treats as a failure.
    try {
        BoolOperate::SimplifyExpression(question);
    } catch (const std::exception &failure) {
        return failure.what();
    }
    return std::string();
}

} // namespace

// The fixture is set up and torn down around each test and each data row, but the window is made
// by the tests that need one. Those of the Qt-free helpers run without it.
class TestNotes : public QObject, protected TFormFixture {
    Q_OBJECT

private slots:
    void initTestCase() { InstallHandler(); }
    void cleanupTestCase() { RestoreHandler(); }
    void init() { NewCase(); }
    void cleanup() { EndCase(); }

    // the Qt-free helpers
    void singleLine_data();
    void singleLine();
    void notationHint_data();
    void notationHint();
    void notationHintIsBounded();
    void refusalLine_data();
    void refusalLine();

    // pasting
    void pasteKeepsOneLine_data();
    void pasteKeepsOneLine();
    void pastedQuestionHasNoSecondName();
    void dropKeepsOneLine();
    void contextMenuPasteKeepsOneLine();

    // notes after a command
    void hintAfterSimplify_data();
    void hintAfterSimplify();
    void contradictionsAloneAreAlwaysFalse();
    void refusedQuestionMarksThePreviousResult();

    // menus
    void editMenuActsOnTheFocusedField();
    void fileItemsHaveTheirKeys();
    void noKeyIsTakenTwice();
    void syntaxPageExplainsTheNotation();

    // the Truth Table page
    void cellEditsUndoAndRedo();
    void mapEditsUndoFromAReadOnlyField();
    void importedFileIsAChoice();

private:
    // This neither chooses a page nor checks anything, so it serves accepted and refused questions
    // alike.
    void SimplifyQuestion(const QString &question)
    {
        Edit("edBoolSource")->setText(question);
        Press("Button1");
    }
    // The question is set before the page is opened, because opening the page is what makes it
    // take the question.
    void ShowTruthTable(const QString &question)
    {
        Edit("edBoolSource")->setText(question);
        Find<QTabWidget>("PageControl1")->setCurrentIndex(2);
        WaitSolved();
    }
    void WaitSolved()
    {
        auto *page = Find<TTruthTablePage>("TruthTablePage");
        // The wait keeps processing events, so the solver's answer can arrive. The page's result
        // fields may be read only after it.
        QTRY_VERIFY_WITH_TIMEOUT(!page->Solving(), 30000);
    }
};

// ---------------------------------------------------------------------------
// The Qt-free helpers

void TestNotes::singleLine_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("leftOut");

    // The expected line is the first one that is not blank, and the number counts the further
    // lines that are not blank.
    QTest::newRow("one line") << "A*!B+A*B" << "A*!B+A*B" << 0;
    QTest::newRow("trailing break") << "A*!B+A*B\n" << "A*!B+A*B" << 0;
    QTest::newRow("trailing CR LF") << "A*B\r\n" << "A*B" << 0;
    // Blank lines before the text are skipped and not counted as left out.
    QTest::newRow("blank lines first") << "\n  \nA+B\n" << "A+B" << 0;
    // C and D*E are left out, which makes 2; the empty line between them does not count.
    QTest::newRow("several lines") << "A+B\nC\n\nD*E\n" << "A+B" << 2;
    // A carriage return alone is a line break too, as is the Unicode line separator two rows
    // below.
    QTest::newRow("old Mac breaks") << "A\rB" << "A" << 1;
    QTest::newRow("tab becomes a blank") << "A\t*B" << "A *B" << 0;
    QTest::newRow("unicode separator") << QStringLiteral("A\u2028B") << "A" << 1;
    // Without any text the line is empty and nothing counts as left out, whether or not there were
    // breaks.
    QTest::newRow("nothing") << "" << "" << 0;
    QTest::newRow("breaks only") << "\n\r\n" << "" << 0;
}

void TestNotes::singleLine()
{
    QFETCH(QString, pasted);
    QFETCH(QString, line);
    QFETCH(int, leftOut);
    const PastedLine result = SingleLine(pasted);
    QCOMPARE(result.Line, line);
    QCOMPARE(result.LeftOut, leftOut);
}

void TestNotes::notationHint_data()
{
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QString>("hint");

    // A foreign mark does not end a name, so the whole of A'C is one variable and the hint quotes
    // it in full.
    QTest::newRow("prime") << QByteArray("A'C+B") << "A'C is one name here" + Tail;
    QTest::newRow("ampersand") << QByteArray("A&B") << "A&B is one name here" + Tail;
    // Names are shown in upper case, as the engine reads them.
    QTest::newRow("bar, lower case") << QByteArray("a|b") << "A|B is one name here" + Tail;
    QTest::newRow("caret") << QByteArray("A^B+C") << "A^B is one name here" + Tail;
    QTest::newRow("tilde") << QByteArray("~A+B") << "~A is one name here" + Tail;
    // The literal is split because B is a hexadecimal digit and would otherwise be read as part of
    // the escape before it.
    QTest::newRow("middle dot") << QByteArray("A\xC2\xB7" "B") << QString::fromUtf8("A\xC2\xB7" "B is one name here") + Tail;
    // AB is suspicious here because A and B also occur as names of their own. In "AB+C" further
    // down they do not, so no hint is given.
    QTest::newRow("juxtaposition") << QByteArray("AB+A*B") << "AB is one name here, not A*B" + Tail;
    QTest::newRow("three names") << QByteArray("A*B+ABC+C") << "ABC is one name here, not A*B*C" + Tail;
    // The suggested product follows the order inside the name: B*A for BA.
    QTest::newRow("reversed") << QByteArray("A*B+BA") << "BA is one name here, not B*A" + Tail;
    QTest::newRow("repeated") << QByteArray("AA+A") << "AA is one name here, not A*A" + Tail;
    QTest::newRow("longer names") << QByteArray("IN1*IN2+IN1IN2") << "IN1IN2 is one name here, not IN1*IN2" + Tail;
    // Blanks are dropped before names are read, so the operator word and both its neighbours melt
    // into AXORB.
    QTest::newRow("XOR between names") << QByteArray("A XOR B") << "AXORB is one name here" + Tail;
    QTest::newRow("word alone") << QByteArray("XOR+A") << "XOR is one name here" + Tail;
    QTest::newRow("NOT before a name") << QByteArray("not A") << "NOTA is one name here" + Tail;
    QTest::newRow("NAND") << QByteArray("A NAND B+C") << "ANANDB is one name here" + Tail;
    // Both A'B and C&D would deserve a hint, but a question gets one, for the name that comes
    // first.
    QTest::newRow("the first in reading order") << QByteArray("A'B+C&D") << "A'B is one name here" + Tail;
    QTest::newRow("plain sum of products") << QByteArray("!A*B+A*!B") << QString();
    // X12 begins with the name X1, but the 2 left over is no name, so it does not split into a
    // product.
    QTest::newRow("names with digits") << QByteArray("X1*X2+X12") << QString();
    // Containing OR or AND is not enough: ORDER and ANDY pass as ordinary names.
    QTest::newRow("a word inside a name") << QByteArray("ORDER+ANDY") << QString();
    QTest::newRow("part of no other name") << QByteArray("AB+C") << QString();
    // The at sign separates A and B into two names, and these make AB look like a product.
    QTest::newRow("at sign ends a name") << QByteArray("A@B+AB") << "AB is one name here, not A*B" + Tail;
    QTest::newRow("empty") << QByteArray("") << QString();
    // The name has 62 characters; the hint shows the first 40 and then three dots.
    const QByteArray longName = QByteArray("A'") + QByteArray(60, 'B');
    QTest::newRow("long name shown cut") << QByteArray(longName + "+C")
                                         << QString::fromLatin1(longName.left(40)) + "... is one name here" + Tail;
}

void TestNotes::notationHint()
{
    QFETCH(QByteArray, question);
    QFETCH(QString, hint);
    QCOMPARE(QString::fromStdString(NotationHint::HintFor(question.toStdString())), hint);
}

void TestNotes::notationHintIsBounded()
{
    // beyond the limit of distinct names no juxtaposition is sought; marks still are
    NotationHint::Limits limits;
    // A, B and AB are three distinct names, one more than the limit, so the search for products is
    // given up. The mark in D' is still found among four names.
    limits.MaxNames = 2;
    QCOMPARE(NotationHint::HintFor("A+B+AB", limits), std::string());
    QCOMPARE(NotationHint::HintFor("A+B+C+D'", limits), std::string("D' is one name here") + Tail.toStdString());
    // The limits are set back first, so that the length alone is tested: ABCD has four characters
    // and is not taken apart, although all four letters are names.
    limits = NotationHint::Limits();
    limits.MaxNameLength = 3;
    QCOMPARE(NotationHint::HintFor("A*B*C*D+ABCD", limits), std::string());
}

void TestNotes::refusalLine_data()
{
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QString>("line");

    // Positions count from 1, so the plus of "A+" is character 2.
    QTest::newRow("dangling plus") << QByteArray("A+")
                                   << "Refused at character 2, \"+\" (blanks not counted): it or a neighbour is wrong" + Kept;
    // Without its blanks the question is "A**B", whose second star is character 3.
    QTest::newRow("blanks dropped") << QByteArray("A * * B")
                                    << "Refused at character 3, \"*\" (blanks not counted): it or a neighbour is wrong" + Kept;
    // The plus follows "!", "(" and "A" and is character 4. It gets a text of its own because a
    // sum in parentheses is understood but not accepted.
    QTest::newRow("sum in parentheses") << QByteArray("!(A+B)")
                                        << "Refused at character 4, \"+\" (blanks not counted): only a sum of products "
                                           "is accepted" + Kept;
    // An empty question and one without a name have no character to point at, so the line gives a
    // reason and no position.
    QTest::newRow("empty") << QByteArray("") << "Refused: the question is empty" + Kept;
    QTest::newRow("no name") << QByteArray("@") << "Refused: the question holds no variable name" + Kept;
}

void TestNotes::refusalLine()
{
    QFETCH(QByteArray, question);
    QFETCH(QString, line);
    // The report comes from the engine itself, so a change of its wording that LineFor cannot read
    // shows up here.
    const std::string report = ReportOf(question.toStdString());
    QVERIFY(!report.empty());
    QCOMPARE(QString::fromStdString(RefusalNote::LineFor(report)), line);
}

// ---------------------------------------------------------------------------
// Pasting

void TestNotes::pasteKeepsOneLine_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("note");

    // Key and modifiers travel as plain integers in the data table and are turned back into Qt's
    // types where the key is sent.
    const int ctrl = int(Qt::ControlModifier);
    const int shift = int(Qt::ShiftModifier);
    const QString leftOut2 = QStringLiteral("Pasted the first line; the other 2 lines were left out.");
    QTest::newRow("question, trailing break") << "edBoolSource" << "A*!B+A*B\n" << int(Qt::Key_V) << ctrl
                                              << "A*!B+A*B" << "";
    QTest::newRow("question, three lines") << "edBoolSource" << "A*B\nC\nD\n" << int(Qt::Key_V) << ctrl << "A*B"
                                           << leftOut2;
    // The blank line before A+B is skipped. C alone is left out, so the note uses the singular.
    QTest::newRow("question, Shift+Insert") << "edBoolSource" << "\nA+B\r\nC" << int(Qt::Key_Insert) << shift
                                            << "A+B" << "Pasted the first line; the other line was left out.";
    QTest::newRow("new expression") << "edNew" << "A*B=A*B\nA+A=A\nA=A" << int(Qt::Key_V) << ctrl << "A*B=A*B"
                                    << leftOut2;
    // The tab becomes a blank, so both functions stay on the one line that the design field takes.
    QTest::newRow("design, tab") << "edBoolEq" << "F=A*B;\tG=!A\n" << int(Qt::Key_V) << ctrl << "F=A*B; G=!A"
                                 << "";
    QTest::newRow("plain text") << "edBoolEq" << "F=A" << int(Qt::Key_V) << ctrl << "F=A" << "";
}

void TestNotes::pasteKeepsOneLine()
{
    QFETCH(QString, field);
    QFETCH(QString, clipboard);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, note);
    CreateForm();
    QLineEdit *edit = Edit(field.toLatin1().constData());
    // A field on a hidden page cannot take the focus, so the page of the two question fields is
    // opened first. The design field is used without a change of page.
    if (field != QLatin1String("edBoolEq"))
        Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    edit->clear();
    edit->setFocus();
    // The field was emptied beforehand, so a single undo must lead back to an empty text. A paste
    // made of several steps would leave a remainder.
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(edit->text(), text);
    QCOMPARE(FForm->Note(), note);
    // one step of the field's own undo takes the paste back
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString());
}

void TestNotes::pastedQuestionHasNoSecondName()
{
    // The question pasted with its line break reads two names, not a second "B".
    CreateForm();
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    QLineEdit *question = Edit("edBoolSource");
    question->clear();
    question->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("A*!B+A*B\n"));
    QTest::keyClick(question, Qt::Key_V, Qt::ControlModifier);
    // Return stands for the press of the button, so the pasted text runs through the usual path of
    // a question.
    QTest::keyClick(question, Qt::Key_Return);
    Settle();
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("A"));
    Find<QTabWidget>("PageControl1")->setCurrentIndex(2);
    WaitSolved();
    const TruthTable::FunctionTable *table = Find<TTruthTablePage>("TruthTablePage")->Table();
    QVERIFY(table);
    // The table is built on the question, which has A and B, and not on its result, which has A
    // alone. A name spoilt by the line break would make it three.
    QCOMPARE(table->Inputs(), std::size_t(2));
}

void TestNotes::dropKeepsOneLine()
{
    CreateForm();
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    QLineEdit *edit = Edit("edNew");
    edit->clear();
    QMimeData data;
    data.setText(QStringLiteral("X*Y\nZ\n"));
    const QPointF at = QRectF(edit->rect()).center();
    // A drop is preceded by an enter and a move event, as in a real drag. sendEvent delivers each
    // at once, so the data may live on the stack.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(edit->text(), QStringLiteral("X*Y"));
    QCOMPARE(FForm->Note(), QStringLiteral("Pasted the first line; the other line was left out."));
}

void TestNotes::contextMenuPasteKeepsOneLine()
{
    CreateForm();
    QLineEdit *edit = Edit("edBoolEq");
    edit->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("F=A\nG=B\n"));
    bool pasted = false;
    // the menu runs its own loop: its Paste is chosen from inside it
    QTimer::singleShot(0, this, [&] {
        QMenu *popup = nullptr;
        // The menu is a window of its own and is found among the visible top-level widgets.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *shown = qobject_cast<QMenu *>(widget); shown && shown->isVisible())
                popup = shown;
        }
        QAction *paste = nullptr;
        // If no menu was found the loop runs over an empty list, and "pasted" stays false for the
        // check at the end.
        for (QAction *action : popup ? popup->actions() : QList<QAction *>()) {
            // The beginning alone is compared, since the item's text can carry its shortcut after
            // the name.
            if (action->text().startsWith(QLatin1String("&Paste")))
                paste = action;
        }
        if (paste) {
            paste->trigger();
            pasted = true;
        }
        // Triggering the action from code does not close the menu. Left open, it would keep its
        // loop running and the test would hang.
        if (popup)
            popup->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, edit->rect().center(), edit->mapToGlobal(edit->rect().center()));
    QCoreApplication::sendEvent(edit, &menu);
    QVERIFY(pasted);
    QCOMPARE(edit->text(), QStringLiteral("F=A"));
    QCOMPARE(FForm->Note(), QStringLiteral("Pasted the first line; the other line was left out."));
}

// ---------------------------------------------------------------------------
// Notes after a command

void TestNotes::hintAfterSimplify_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("note");

    // A'C shares no variable with A*B, so nothing can be simplified and the result repeats the
    // question.
    QTest::newRow("prime") << "A'C+A*B" << "A'C+A*B" << "A'C is one name here" + Tail;
    QTest::newRow("juxtaposition") << "AB+A*!B" << "AB+A*!B" << "AB is one name here, not A*B" + Tail;
    QTest::newRow("word") << "A XOR B" << "AXORB" << "AXORB is one name here" + Tail;
    QTest::newRow("nothing to say") << "A*!B+A*B" << "A" << "";
}

void TestNotes::hintAfterSimplify()
{
    QFETCH(QString, question);
    QFETCH(QString, result);
    QFETCH(QString, note);
    CreateForm();
    // An old note is put up first, so the row with nothing to say proves that the command clears
    // the line.
    FForm->ShowNote(QStringLiteral("stale"));
    SimplifyQuestion(question);
    QCOMPARE(Edit("edBoolTarget")->text(), result);
    // The note may arrive a little after the result, so it is waited for, whereas the result is
    // compared at once.
    QTRY_COMPARE(FForm->Note(), note);
    QVERIFY(FDialogs.Calls.empty());
}

void TestNotes::contradictionsAloneAreAlwaysFalse()
{
    CreateForm();
    // Both products are contradictions, so the sum is false for every input. The first of them
    // stands as the example in the answer, and Button4 must give the same answer.
    SimplifyQuestion(QStringLiteral("A*!A+B*!B"));
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("All_False, A*!A"));
    Press("Button4");
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("All_False, A*!A"));
}

void TestNotes::refusedQuestionMarksThePreviousResult()
{
    CreateForm();
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    // A*B+A*!B is A, so the result is A+C. This answered question is the one the mark must name
    // later.
    SimplifyQuestion(QStringLiteral("A*B+A*!B+C"));
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("A+C"));
    auto *mark = Find<QLabel>("PreviousQuestion");
    auto *diagram = Find<QWidget>("PPaintBoxDiagram1");
    QVERIFY(!mark->isVisible());

    // The trailing plus is character 4 and has nothing behind it, which makes the engine refuse
    // the question.
    SimplifyQuestion(QStringLiteral("A+B+"));
    // the engine's report as before, the fields as they were
    QCOMPARE(FDialogs.Kinds(), QStringList{QStringLiteral("message")});
    QVERIFY(FDialogs.Texts(QStringLiteral("message")).front().startsWith(QStringLiteral("Wrong Expression!")));
    QCOMPARE(Edit("edBoolSource")->text(), QStringLiteral("A+B+"));
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("A+C"));
    // and what they belong to
    QVERIFY(mark->isVisible());
    QCOMPARE(mark->text(), QStringLiteral("Previous question: A*B+A*!B+C"));
    QVERIFY(mark->geometry().right() <= mark->parentWidget()->width());
    // The graphics effect on the diagram tells the user that the picture belongs to the earlier
    // question.
    QVERIFY(diagram->graphicsEffect());
    QCOMPARE(FForm->Note(), "Refused at character 4, \"+\" (blanks not counted): it or a neighbour is wrong" + Kept);
    auto *bar = Find<TStatusBarProgress>("StatusBarProgress1");
    // The panels beside the note must not keep anything from the refused run.
    QCOMPARE(bar->PanelText(1), QString());
    QCOMPARE(bar->PanelText(2), QString());

    // a long previous question is shown cut, within the diagram's width
    const QString longQuestion = QStringLiteral("A*B+") + QString(2000, QLatin1Char('C'));
    // This question is valid, a product and one name of 2000 letters, and so becomes the previous
    // one. The refused "A+" after it then has to show it in the mark.
    SimplifyQuestion(longQuestion);
    SimplifyQuestion(QStringLiteral("A+"));
    QVERIFY(mark->isVisible());
    QVERIFY(mark->text().startsWith(QStringLiteral("Previous question: A*B+CCC")));
    // The width is measured in the label's own font, since a limit in characters would not
    // guarantee that the text fits. The tool tip is cut as well, at a larger length.
    QVERIFY(mark->fontMetrics().horizontalAdvance(mark->text()) <= mark->parentWidget()->width());
    QVERIFY(mark->toolTip().size() < 400);

    // an answered question ends the mark
    SimplifyQuestion(QStringLiteral("A+B"));
    // The mark, the effect on the diagram and the note about the refusal must all go together.
    QVERIFY(!mark->isVisible());
    QVERIFY(!diagram->graphicsEffect());
    QTRY_COMPARE(FForm->Note(), QString());
}

// ---------------------------------------------------------------------------
// Menus

void TestNotes::editMenuActsOnTheFocusedField()
{
    CreateForm();
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    QLineEdit *edit = Edit("edNew");
    edit->setText(QStringLiteral("A*B"));
    edit->setFocus();
    // The menu actions work on the focused field, so the focus has to be there before the first is
    // triggered.
    QTRY_VERIFY(edit->hasFocus());
    // The steps build on each other: copy and cut need this selection, undo brings the cut text
    // back, redo removes it again, and the paste then meets an empty field.
    Find<QAction>("SelectAll1")->trigger();
    QCOMPARE(edit->selectedText(), QStringLiteral("A*B"));
    Find<QAction>("Copy1")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("A*B"));
    Find<QAction>("Cut1")->trigger();
    QCOMPARE(edit->text(), QString());
    Find<QAction>("Undo1")->trigger();
    QCOMPARE(edit->text(), QStringLiteral("A*B"));
    Find<QAction>("Redo1")->trigger();
    QCOMPARE(edit->text(), QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("X*Y\nZ"));
    Find<QAction>("Paste1")->trigger();
    QCOMPARE(edit->text(), QStringLiteral("X*Y"));
    QCOMPARE(FForm->Note(), QStringLiteral("Pasted the first line; the other line was left out."));
}

void TestNotes::fileItemsHaveTheirKeys()
{
    CreateForm();
    const struct {
        const char *Name;
        QKeySequence Key;
    } items[] = {
        {"OpenBoolExpressionfileble1", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"Expressionsble1", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"Print1", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"Exit1", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"Undo1", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"Cut1", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"Copy1", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"Paste1", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"SelectAll1", QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    // An action may have several shortcuts, so the expected key has to be among them and need not
    // be the first.
    for (const auto &item : items)
        QVERIFY2(Find<QAction>(item.Name)->shortcuts().contains(item.Key), item.Name);
    const QList<QKeySequence> redo = Find<QAction>("Redo1")->shortcuts();
    QVERIFY(redo.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    QVERIFY(redo.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));

    // Ctrl+O asks for a file, as the menu item does
    Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    FForm->setFocus();
    QTest::keyClick(FForm.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(FDialogs.Kinds(), QStringList{QStringLiteral("open")});
}

void TestNotes::noKeyIsTakenTwice()
{
    CreateForm();
    QStringList keys;
    // When two active shortcuts share a key, Qt treats the key as ambiguous and does not simply
    // run either of them. Actions and separate shortcuts therefore go into one list.
    for (const QAction *action : FForm->findChildren<QAction *>()) {
        for (const QKeySequence &key : action->shortcuts())
            keys << key.toString();
    }
    for (const QShortcut *shortcut : FForm->findChildren<QShortcut *>())
        keys << shortcut->key().toString();
    // The sizes agree only if removing the duplicates removed nothing.
    QStringList unique = keys;
    unique.removeDuplicates();
    QCOMPARE(keys.size(), unique.size());
}

void TestNotes::syntaxPageExplainsTheNotation()
{
    CreateForm();
    QString page;
    // The function takes the place of the dialog's own loop. The page is read while the dialog
    // exists, as plain text, so that the words shown are compared and not their markup.
    FDialogs.OnExecute = [&](QDialog &dialog) {
        page = dialog.findChild<QTextBrowser *>(QStringLiteral("SyntaxPage"))->toPlainText();
        return int(QDialog::Rejected);
    };
    Find<QAction>("ExpressionSyntax1")->trigger();
    QCOMPARE(FDialogs.Texts(QStringLiteral("execute")), QStringList{QStringLiteral("SyntaxHelp")});
    for (const char *needle : {"Expression Syntax", "!A", "A*!B", "A*B+!C", "!(A*B*!C)", "All_True, ", "+X+!X",
                               "All_False, ", "A*!A", "NAND", "ORs", "A+B+!C becomes !(!A*!B*C)", "XOR", "AB"})
        QVERIFY2(page.contains(QString::fromLatin1(needle)), needle);
    QVERIFY(Find<QToolButton>("sbNand")->toolTip().contains(QStringLiteral("negated product")));
    QVERIFY(Find<QToolButton>("sbORs")->toolTip().contains(QStringLiteral("single literals")));
}

// ---------------------------------------------------------------------------
// The Truth Table page

void TestNotes::cellEditsUndoAndRedo()
{
    // The window is large so that the cell clicked below lies within the view.
    CreateForm(QSize(1400, 900));
    ShowTruthTable(QStringLiteral("A*B"));
    auto *view = Find<QTableView>("tvTable");
    auto *source = Find<QLabel>("lbSource");
    QCOMPARE(source->text(), QStringLiteral("Question: A*B"));
    // Rows count the inputs in binary with A as the higher bit, so row 2 is A=1 B=0. Columns 0 and
    // 1 are the inputs and column 2 is the output.
    const QModelIndex out = view->model()->index(2, 2); // A=1 B=0, output F
    // A click moves the value one step on, from 0 to 1 and from 1 to X. Two clicks make two
    // separate edits, which are undone one by one below.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(out).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(out).center());
    QCOMPARE(out.data().toString(), QStringLiteral("X"));
    QCOMPARE(source->text(), QStringLiteral("Edited from Question: A*B (2 cell edits)"));

    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(out.data().toString(), QStringLiteral("1"));
    QCOMPARE(source->text(), QStringLiteral("Edited from Question: A*B (1 cell edit)"));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(out.data().toString(), QStringLiteral("0"));
    // With no edit left the label names the plain question again, without "Edited from".
    QCOMPARE(source->text(), QStringLiteral("Question: A*B"));
    WaitSolved();
    QCOMPARE(Edit("edSop")->text(), QStringLiteral("A*B"));
    // Both redo keys are tried, one for each of the two edits.
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(out.data().toString(), QStringLiteral("1"));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(out.data().toString(), QStringLiteral("X"));
    WaitSolved();
    // X at A=1 B=0 may be taken as 1. Together with the 1 at A=1 B=1 it covers all of A, so B
    // drops out of the answer.
    QCOMPARE(Edit("edSop")->text(), QStringLiteral("A"));

    // another question starts the edits anew
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    // The test went back to page 0 first because choosing the page already shown changes nothing,
    // and the new question would not be taken over.
    ShowTruthTable(QStringLiteral("A+B"));
    QCOMPARE(source->text(), QStringLiteral("Question: A+B"));
    QCOMPARE(Find<TTruthTablePage>("TruthTablePage")->CellEdits()->count(), 0);
}

void TestNotes::mapEditsUndoFromAReadOnlyField()
{
    CreateForm(QSize(1400, 900));
    ShowTruthTable(QStringLiteral("A*B*C*D"));
    auto *map = Find<TKarnaughMap>("KarnaughMap0");
    // The map and the table page work on one table, so this pointer shows what a click on the map
    // has changed.
    const TruthTable::FunctionTable *table = Find<TTruthTablePage>("TruthTablePage")->Table();
    // the cell of A=0 B=1 C=1 D=0: row 01 (second), column 10 (fourth)
    QTest::mouseClick(map, Qt::LeftButton, {}, map->CellRect({0, 1, 3}).center());
    // Map columns run 00, 01, 11, 10, which puts CD = 10 in the fourth. The table's index has A as
    // its highest bit, so the same cell is binary 0110. A*B*C*D is 0 there before the click.
    QCOMPARE(table->Get(0b0110, 0), TruthTable::Value::One);
    QLineEdit *sop = Edit("edSop");
    // The field has the focus but cannot be edited, so Ctrl+Z must reach the table's edits instead
    // of the field's own undo.
    sop->setFocus();
    QTRY_VERIFY(sop->hasFocus());
    QTest::keyClick(sop, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(table->Get(0b0110, 0), TruthTable::Value::Zero);
    Find<QAction>("Redo1")->trigger();
    QCOMPARE(table->Get(0b0110, 0), TruthTable::Value::One);
    // The solver, started again by the last change, is waited for before the window goes away.
    WaitSolved();
}

void TestNotes::importedFileIsAChoice()
{
    CreateForm(QSize(1400, 900));
    const QString path = FDir->filePath(QStringLiteral("in.csv"));
    // The stream is a temporary and closes the file at the end of this statement, so the import
    // finds it complete. F is 1 exactly where P is 0, whatever Q is, which gives !P.
    std::ofstream(path.toStdString()) << "P,Q,|,F\n0,0,|,1\n0,1,|,1\n1,0,|,0\n1,1,|,0\n";
    // The question uses other names than the file, so each result tells which source it came from.
    Edit("edBoolSource")->setText(QStringLiteral("X*Y"));
    FDialogs.FileNames = {path};
    Find<QAction>("ImportFunction1")->trigger();
    WaitSolved();
    auto *file = Find<QRadioButton>("rbFile");
    QVERIFY(file->isVisible());
    QVERIFY(file->isChecked());
    QCOMPARE(file->text(), QStringLiteral("File: in.csv"));
    QCOMPARE(Edit("edSop")->text(), QStringLiteral("!P"));
    // The radio button shows the bare file name, while the label gives the whole path in the
    // platform's own notation.
    QCOMPARE(Find<QLabel>("lbSource")->text(), "File: " + QDir::toNativeSeparators(path));

    // Question follows the question again, and the file stays a choice
    QTest::mouseClick(Find<QRadioButton>("rbQuestion"), Qt::LeftButton);
    WaitSolved();
    QCOMPARE(Find<QLabel>("lbSource")->text(), QStringLiteral("Question: X*Y"));
    QCOMPARE(Edit("edSop")->text(), QStringLiteral("X*Y"));
    QVERIFY(file->isVisible());
    // Going back to the file must bring back its function from memory of the import, without
    // choosing the menu item again.
    QTest::mouseClick(file, Qt::LeftButton);
    WaitSolved();
    QCOMPARE(Edit("edSop")->text(), QStringLiteral("!P"));
}

QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
