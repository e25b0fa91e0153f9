// The "Truth Table" page, driven as a user drives it: the tab, clicks on map
// and table cells, pointing at terms, "Use", import and export through the
// File menu. Dialogs are answered by a script.
#include "engine/BoolOperate.h" // before Qt: its parameters named "signals" meet Qt's keyword macro

#include "tests/truthtable/FunctionSupport.h"
#include "PrintToPdf.h"
#include "ScriptedDialogs.h"

#include "exchange/Exchange.h"
#include "app/pages/KarnaughMap.h"
#include "components/TopLevel.h"
#include "app/pages/TruthTableModel.h"
#include "app/pages/TruthTablePage.h"
#include "app/window/Unit1.h"
#include "app/gui.h"
#include "components/PPaintBoxDiagram.h"
#include "components/StatusBarProgress.h"

#include <QAction>
#include <QCheckBox>
#include <QSignalSpy>
#include <QToolButton>
#include <QUndoStack>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>

namespace {

// The background of a map cell that no loop tints; loopsWrapAroundTheEdges takes a probed pixel of
// another colour as part of a loop.
const QColor White(255, 255, 255);

} // namespace

// Qt Test runs the private slots in the order declared, and each test, or each row of its _data
// slot, gets its own form and temporary directory from init. A test can therefore edit cells or
// write files without disturbing the next one. Only the dialog script and the failure handler live
// for the whole run. The usual path is ShowPage or ShowDesign, then an edit, then WaitSolved, then
// checks on the texts and on the page's table.
class TestTruthTablePage : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these four by name: the TestCase pair runs once around the whole run, init and
    // cleanup around each test and each data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void thirdPageShowsTheQuestion();
    // A slot whose name ends in _data fills the rows for the test of the same name without the
    // suffix; a new column there needs a matching QFETCH in the test.
    void formsEqualTheTable_data();
    void formsEqualTheTable();
    void mapClickCyclesZeroOneDontCare();
    void tableClickCyclesAndRecomputes();
    void loopsWrapAroundTheEdges();
    void pointingAtATermHighlightsLoopAndRows();
    void useFillsTheQuestion();
    void twentyVariablesScroll();
    void moreThanTwentyVariablesSaySo();
    void refusedQuestionSaysSo();
    void importShowsTheFile();
    void importRefusedChangesNothing();
    void importedPlaSaysWhatWasReadLiberally();
    void exportWritesTheEditedTable();
    void designSwitchWaitsForItsSource();
    void gateFormsAreWrittenFully();
    void useSaysWhenAFormCannotBeRead_data();
    void useSaysWhenAFormCannotBeRead();
    void everyOutputShowsItsOwnMinimum();
    void constantFunctionsCountAsTheCommandLine_data();
    void constantFunctionsCountAsTheCommandLine();
    void exportCoverWritesTheMinimisedProducts();
    void printPrintsThePageInView();
    void everyMinimalCoverIsSteppedThrough();
    void hazardFreeSumDrawsItsAddedLoopsApart();
    void coversFollowTheShownOutput();
    void diagramHasRoomBeneathTheMaps();

private:
    void CreateForm();
    void ShowPage(const QString &question);
    void ShowDesign(const Minimal::Function &design);
    void WaitSolved();
    // Gives a name inside this test's temporary directory, which goes away with FDir in cleanup,
    // so files written here cannot leak into another test.
    QString Path(const QString &name) const { return FDir->filePath(name); }
    template <class T>
    T *Find(const char *name) const
    {
        // The search goes through all descendants of the form and needs both the object name and
        // the type to match. A renamed control, or one of another class, gives null here, and
        // qFatal then ends the whole run. Callers can therefore use the result without a check,
        // and a bare Find works as a test that the control exists.
        T *child = FForm->findChild<T *>(QString::fromLatin1(name));
        if (!child)
            qFatal("no control named %s", name);
        return child;
    }
    QString Form(const char *name) const { return Find<QLineEdit>(name)->text(); }
    void VerifyForms();

    // Declared before the form, so it is destroyed after it; the form is constructed with this
    // object and asks its questions through it.
    TScriptedDialogs FDialogs;
    // What initTestCase replaced, kept so that cleanupTestCase can put it back.
    TopLevel::Handler FPreviousHandler;
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TForm1> FForm;
    // Borrowed from the form, which owns the page. It is valid from CreateForm until cleanup
    // resets FForm, and each init sets it anew.
    TTruthTablePage *FPage = nullptr;
};

void TestTruthTablePage::initTestCase()
{
    // Failures that reach the top level go to the scripted dialogs from here on, where a test can
    // look for them among the recorded calls.
    FPreviousHandler = InstallFailureHandler(FDialogs);
}

void TestTruthTablePage::cleanupTestCase()
{
    // Must happen before this object dies, since the installed handler was made for FDialogs, a
    // member of it.
    TopLevel::SetHandler(FPreviousHandler);
}

void TestTruthTablePage::init()
{
    // FDialogs outlives the single test, so answers left over and calls recorded by the previous
    // one have to go before the new form can use it.
    FDialogs.Reset();
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    // A QVERIFY that fails inside CreateForm returns from CreateForm only, but the failure is
    // recorded, and Qt Test does not run a test whose init has failed.
    CreateForm();
}

void TestTruthTablePage::cleanup()
{
    // The form goes first: it was given the directory's path, and the directory must not be
    // removed from under a living window.
    FForm.reset();
    FDir.reset();
}

void TestTruthTablePage::CreateForm()
{
    FForm = std::make_unique<TForm1>(FDialogs, FDir->path());
    // A fixed, roomy size gives the tests that click cells or grab the map the same layout each
    // time; diagramHasRoomBeneathTheMaps sets its own sizes.
    FForm->resize(1400, 900);
    FForm->show();
    // Cell rectangles, mouse clicks and grabbed pictures need a window that is laid out and on
    // screen, so nothing goes on before it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    FPage = Find<TTruthTablePage>("TruthTablePage");
}

void TestTruthTablePage::ShowPage(const QString &question)
{
    // The question is set before the tab is changed, so it is in place when the page comes into
    // view. QTabWidget signals no change if the tab is already current, so a test that calls this
    // a second time goes to tab 0 first.
    Find<QLineEdit>("edBoolSource")->setText(question);
    Find<QTabWidget>("PageControl1")->setCurrentIndex(2);
    WaitSolved();
}

/// Shows \p design on the page as the Logic Design page's outputs.
void TestTruthTablePage::ShowDesign(const Minimal::Function &design)
{
    // The design is captured by value, so the source still has its own copy if the page asks again
    // after the caller's variable is gone. Returning true says that f was filled.
    FPage->SetDesignSource([design](Minimal::Function &f) {
        f = design;
        return true;
    });
    Find<QTabWidget>("PageControl1")->setCurrentIndex(2);
    // The source has to be set first: without one this button is disabled, and click() on a
    // disabled button does nothing.
    Find<QRadioButton>("rbDesign")->click();
    WaitSolved();
}

void TestTruthTablePage::WaitSolved()
{
    // The minimiser's result arrives while events are processed, so this runs the event loop until
    // the page is idle, for 30 seconds at most. If nothing is being solved it returns at once.
    // Forms read after an edit without this wait may still belong to the table before the edit.
    QTRY_VERIFY_WITH_TIMEOUT(!FPage->Solving(), 30000);
}

/// Every form of the shown output equals the table outside the don't-cares.
void TestTruthTablePage::VerifyForms()
{
    // The comparison is with the table as it stands, edits included, and for the output now shown.
    // A test with two outputs has to call this once for each, after SetShownOutput.
    const TruthTable::FunctionTable *table = FPage->Table();
    QVERIFY(table);
    for (const char *name : {"edSop", "edPos", "edNand", "edNor"}) {
        const std::string text = Form(name).toStdString();
        QVERIFY2(!text.empty(), name);
        std::size_t where = 0;
        bool matches = false;
        try {
            matches = TestSupport::TextMatches(text, *table, FPage->ShownOutput(), where);
        } catch (const std::exception &e) {
            // A text that cannot be parsed is reported as a failure of this test with the parser's
            // reason, rather than as an exception leaving the slot.
            QFAIL(e.what());
        }
        // The message names the field, its text and the row where the two part, so a failure can
        // be followed without a debugger.
        QVERIFY2(matches,
                 qPrintable(QStringLiteral("%1 %2 differs at row %3").arg(name, QString::fromStdString(text)).arg(where)));
    }
}

void TestTruthTablePage::thirdPageShowsTheQuestion()
{
    auto *pages = Find<QTabWidget>("PageControl1");
    QCOMPARE(pages->tabText(2), QStringLiteral("Truth Table"));
    QCOMPARE(pages->currentIndex(), 1); // the window still opens on "Logic Design"
    ShowPage(QStringLiteral("A*!B+A*B"));
    const TruthTable::FunctionTable *table = FPage->Table();
    QVERIFY(table);
    QCOMPARE(table->Inputs(), std::size_t(2));
    QCOMPARE(Find<QTableView>("tvTable")->model()->rowCount(), 4);
    // Rows 10 and 11 are both 1, so B drops out and A alone remains; the product of sums keeps its
    // brackets even around a single literal.
    QCOMPARE(Form("edSop"), QStringLiteral("A"));
    QCOMPARE(Form("edPos"), QStringLiteral("(A)"));
    QVERIFY(Find<QLabel>("lbSource")->text().contains(QStringLiteral("A*!B+A*B")));
    QVERIFY(Find<QLabel>("lbMessage")->isHidden());
}

void TestTruthTablePage::formsEqualTheTable_data()
{
    QTest::addColumn<QString>("question");
    QTest::newRow("window's first question") << "!A*B*!C*!D+A*!B*C*!D+A*B*!C*D+A*!B*!C*!D";
    QTest::newRow("five") << "A*B*!E+!A*C*D+B*!C*E+!D*E";
    QTest::newRow("six") << "A*!F+B*C*!D+!A*!B*E+C*F+!C*!E*D";
    // A negation over a bracket, not over one variable: !(C*D) is 1 wherever C or D is 0. Only the
    // three rows with C=D=1 and A*B=0 are 0, the other 13 of 16 are 1.
    QTest::newRow("negated product") << "A*B+!(C*D)";
}

void TestTruthTablePage::formsEqualTheTable()
{
    QFETCH(QString, question);
    ShowPage(question);
    VerifyForms();
}

void TestTruthTablePage::mapClickCyclesZeroOneDontCare()
{
    ShowPage(QStringLiteral("A*B*C*D"));
    auto *map = Find<TKarnaughMap>("KarnaughMap0");
    const TruthTable::FunctionTable *table = FPage->Table();
    // the cell of A=0 B=1 C=1 D=0: row 01 (second), column 10 (fourth)
    const QPoint cell = map->CellRect({0, 1, 3}).center();
    // The cell starts at 0, because A*B*C*D is 1 in row 15 only. Three clicks take it through 1
    // and X back to 0.
    const TruthTable::Value expected[] = {TruthTable::Value::One, TruthTable::Value::DontCare,
                                          TruthTable::Value::Zero};
    for (TruthTable::Value want : expected) {
        QTest::mouseClick(map, Qt::LeftButton, {}, cell);
        // Read before the wait on purpose: the click changes the table at once, and only the
        // minimising comes later. A is the highest bit of the row number, so A=0 B=1 C=1 D=0 is
        // 0b0110, row 6. The pointer taken before the loop has to stay valid through the edits.
        QCOMPARE(table->Get(0b0110, 0), want);
        WaitSolved();
        VerifyForms();
    }
    // After a full round the function is the first one again, so its form must be too.
    QCOMPARE(Form("edSop"), QStringLiteral("A*B*C*D"));
}

void TestTruthTablePage::tableClickCyclesAndRecomputes()
{
    ShowPage(QStringLiteral("A*B"));
    auto *view = Find<QTableView>("tvTable");
    // Columns 0 and 1 hold the inputs A and B, column 2 the output; row 2 is binary 10.
    const QModelIndex out = view->model()->index(2, 2); // A=1 B=0, output F
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(out).center());
    QCOMPARE(out.data().toString(), QStringLiteral("1"));
    WaitSolved();
    // Rows 10 and 11 are now both 1, which merges A*!B and A*B into A.
    QCOMPARE(Form("edSop"), QStringLiteral("A"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(out).center());
    QCOMPARE(out.data().toString(), QStringLiteral("X"));
    WaitSolved();
    QCOMPARE(Form("edSop"), QStringLiteral("A")); // the don't-care is used
    // an input cell changes nothing
    const QModelIndex in = view->model()->index(2, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(in).center());
    QCOMPARE(in.data().toString(), QStringLiteral("1"));
    // Besides leaving the text alone, a click on an input must not start the minimiser.
    QVERIFY(!FPage->Solving());
}

void TestTruthTablePage::loopsWrapAroundTheEdges()
{
    // !B*!D: the four corners of the map, one loop split four ways
    ShowPage(QStringLiteral("!A*!B*!C*!D+!A*!B*C*!D+A*!B*!C*!D+A*!B*C*!D"));
    // One character per input: a dash where the input does not matter, so -0-0 reads B=0 and D=0.
    // A single term here shows that the four corners are drawn from one loop and not from four.
    QCOMPARE(FPage->TermsOf(0), std::vector<std::string>{"-0-0"});
    auto *map = Find<TKarnaughMap>("KarnaughMap0");
    const QImage image = map->grab().toImage();
    auto tinted = [&](std::size_t row, std::size_t col) {
        // inside the cell, away from its text and its grid line
        const QRect cell = map->CellRect({0, row, col});
        // Two probes, 8 pixels in from the top and the bottom edge at half the cell's width.
        // Either one off white counts, so a piece of a loop that colours only one end of its cell
        // is still found.
        const QPoint probe = cell.topLeft() + QPoint(cell.width() / 2, 8);
        const QPoint probe2 = cell.bottomLeft() + QPoint(cell.width() / 2, -8);
        return QColor(image.pixel(probe)) != White || QColor(image.pixel(probe2)) != White;
    };
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t col = 0; col < 4; ++col) {
            // Rows and columns run 00, 01, 11, 10, so the first and last rows are those with B=0
            // and the first and last columns those with D=0. Comparing for equality also requires
            // the other 12 cells to stay white.
            const bool corner = (row == 0 || row == 3) && (col == 0 || col == 3);
            QVERIFY2(tinted(row, col) == corner, qPrintable(QStringLiteral("cell %1 %2").arg(row).arg(col)));
        }
    }
}

void TestTruthTablePage::pointingAtATermHighlightsLoopAndRows()
{
    ShowPage(QStringLiteral("A*B+!A*!C"));
    auto *terms = Find<QListWidget>("lbxTerms");
    QCOMPARE(terms->count(), 2);
    const std::vector<std::string> cubes = FPage->TermsOf(0);
    QTest::mouseMove(terms->viewport(), terms->visualItemRect(terms->item(1)).center());
    // The highlight follows a mouse event, so it is polled for. The loop's index on the map is the
    // same as the term's index in the list.
    QTRY_COMPARE(Find<TKarnaughMap>("KarnaughMap0")->Highlight(), 1);
    auto *model = Find<QTableView>("tvTable")->model();
    for (int row = 0; row < 8; ++row) {
        // The expected rows come from the page's own second term, so the test does not depend on
        // which of the two products the minimiser puts first. With three variables there are 8
        // rows.
        const bool in = TruthTable::CubeContains(cubes[1], std::size_t(row));
        const QVariant background = model->index(row, 0).data(Qt::BackgroundRole);
        QCOMPARE(background.value<QColor>() == TTruthTableModel::HighlightColor, in);
    }
    // An index of -1 stands for no term, and must clear both the map and the table.
    FPage->HighlightTerm(-1);
    QCOMPARE(Find<TKarnaughMap>("KarnaughMap0")->Highlight(), -1);
    QVERIFY(model->index(7, 0).data(Qt::BackgroundRole).value<QColor>() != TTruthTableModel::HighlightColor);
}

void TestTruthTablePage::useFillsTheQuestion()
{
    ShowPage(QStringLiteral("A*!B+A*B+C*A"));
    QTest::mouseClick(Find<QPushButton>("btUse"), Qt::LeftButton);
    // All three products contain A, and A*!B+A*B already covers every row with A=1, so the text
    // put into the question is the single letter.
    QCOMPARE(Find<QLineEdit>("edBoolSource")->text(), QStringLiteral("A"));
}

void TestTruthTablePage::twentyVariablesScroll()
{
    QString question;
    // Builds A*B*...*T, a product of 20 variables with no star after the last one.
    for (char c = 'A'; c < 'A' + 20; ++c)
        question += QString(QChar(c)) + (c < 'A' + 19 ? "*" : "");
    ShowPage(question);
    auto *view = Find<QTableView>("tvTable");
    // The table has 2 to the power 20, or 1048576, rows. The product is 1 in the last one alone,
    // which is why the last two rows are read below; column 20 is the output, after inputs 0 to
    // 19.
    QCOMPARE(view->model()->rowCount(), 1 << 20);
    view->scrollToBottom();
    QCOMPARE(view->model()->index((1 << 20) - 1, 20).data().toString(), QStringLiteral("1"));
    QCOMPARE(view->model()->index((1 << 20) - 2, 20).data().toString(), QStringLiteral("0"));
    QVERIFY(view->verticalScrollBar()->value() > 0);
    // The table still works at this size, but in place of the maps a message gives the number of
    // variables.
    QVERIFY(Find<QLabel>("lbMapMessage")->text().contains(QStringLiteral("this function has 20")));
    // A single product has nothing to merge or drop, so the minimal form is the question's own
    // text.
    QCOMPARE(Form("edSop"), question);
}

void TestTruthTablePage::moreThanTwentyVariablesSaySo()
{
    QString question;
    // Names X0 to X20 are 21 variables, one over the limit; numbered names are used so that the
    // count does not depend on the alphabet.
    for (int i = 0; i < 21; ++i)
        question += QStringLiteral("%1X%2").arg(i ? "*" : "").arg(i);
    ShowPage(question);
    // A refused question leaves no table at all, so whoever uses Table() must be ready for null;
    // the view then has 0 rows.
    QVERIFY(!FPage->Table());
    QVERIFY(Find<QLabel>("lbMessage")->isVisible());
    QVERIFY(Find<QLabel>("lbMessage")->text().contains(QStringLiteral("21 variables")));
    QVERIFY(Find<QLabel>("lbMessage")->text().contains(QStringLiteral("at most 20 variables")));
    QCOMPARE(Find<QTableView>("tvTable")->model()->rowCount(), 0);
    QVERIFY(Find<QLabel>("lbMapMessage")->text().contains(QStringLiteral("at most 20 variables")));
    // the rest of the window goes on as before
    Find<QLineEdit>("edBoolSource")->setText(QStringLiteral("A*!B+A*B"));
    Find<QPushButton>("Button1")->click();
    QTRY_COMPARE(Find<QLineEdit>("edBoolTarget")->text(), QStringLiteral("A"));
    // The refusal is shown in the page's own labels; no dialog was asked to appear, neither for it
    // nor for the later simplification.
    QVERIFY(FDialogs.Calls.empty());
}

void TestTruthTablePage::refusedQuestionSaysSo()
{
    // The plus has no right operand, so the question cannot be parsed. The page says so in its
    // label, has no table, and opens no dialog.
    ShowPage(QStringLiteral("A+"));
    QVERIFY(!FPage->Table());
    QVERIFY(Find<QLabel>("lbMessage")->text().startsWith(QStringLiteral("The question cannot be read")));
    QVERIFY(FDialogs.Calls.empty());
}

void TestTruthTablePage::importShowsTheFile()
{
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the import reads it. A named stream would have to be closed first.
    std::ofstream(Path("in.csv").toStdString()) << "P,Q,|,F,G\n0,0,|,1,0\n0,1,|,X,1\n1,0,|,0,1\n1,1,|,0,X\n";
    FDialogs.FileNames = {Path("in.csv")};
    Find<QAction>("ImportFunction1")->trigger();
    // The tab was not touched by the test: importing brings the page into view by itself.
    QCOMPARE(Find<QTabWidget>("PageControl1")->currentIndex(), 2);
    WaitSolved();
    const TruthTable::FunctionTable *table = FPage->Table();
    QVERIFY(table);
    QCOMPARE(table->OutputNames(), (std::vector<std::string>{"F", "G"}));
    // F is 1, X, 0, 0 down the rows. Taking the X as 1 makes both rows with P=0 ones, so !P is
    // enough.
    QCOMPARE(Form("edSop"), QStringLiteral("!P"));
    FPage->SetShownOutput(1);
    // G is 0, 1, 1, X. With the X taken as 1 just row 00 is 0, which gives P+Q. No wait is needed,
    // as the covers of both outputs are there by then.
    QCOMPARE(Form("edSop"), QStringLiteral("P+Q"));
    QVERIFY(Find<TKarnaughMap>("KarnaughMap1"));
    QVERIFY(Find<QLabel>("lbSource")->text().contains(QStringLiteral("in.csv")));
    QVERIFY(!Find<QRadioButton>("rbQuestion")->isChecked());
    // the question switch reads the question again
    Find<QLineEdit>("edBoolSource")->setText(QStringLiteral("X*Y"));
    Find<QRadioButton>("rbQuestion")->click();
    WaitSolved();
    QCOMPARE(Form("edSop"), QStringLiteral("X*Y"));
}

void TestTruthTablePage::importRefusedChangesNothing()
{
    ShowPage(QStringLiteral("A*B"));
    // A copy, not the pointer: if the import did change or replace the table, the comparison below
    // would still have the old contents.
    const TruthTable::FunctionTable before = *FPage->Table();
    // The fourth line uses c, which .inputs does not declare; the expected message gives the file,
    // that line number and the name.
    std::ofstream(Path("bad.blif").toStdString()) << ".model m\n.inputs a b\n.outputs f\n.names a c f\n11 1\n";
    FDialogs.FileNames = {Path("bad.blif")};
    Find<QAction>("ImportFunction1")->trigger();
    QCOMPARE(FDialogs.Texts(QStringLiteral("message")),
             QStringList{Path("bad.blif") + QStringLiteral(":4: unknown input name 'c'")});
    QVERIFY(FPage->Table());
    QVERIFY(*FPage->Table() == before);
    QCOMPARE(Form("edSop"), QStringLiteral("A*B"));
}

void TestTruthTablePage::importedPlaSaysWhatWasReadLiberally()
{
    /* a title before .i; 011 is both on and a don't-care of f: a don't-care */
    std::ofstream(Path("in.pla").toStdString()) << "adder\n.i 3\n.o 1\n.ilb a b c\n1-- 1\n011 1\n011 -\n.e\n";
    FDialogs.FileNames = {Path("in.pla")};
    Find<QAction>("ImportFunction1")->trigger();
    // A warning is shown as a message but does not stop the import, unlike the unknown name in
    // importRefusedChangesNothing: the table below is the new file's.
    QCOMPARE(FDialogs.Texts(QStringLiteral("message")),
             QStringList{QDir::toNativeSeparators(Path("in.pla")) + QStringLiteral(":1: warning: ignored a line before .i")});
    WaitSolved();
    QVERIFY(FPage->Table());
    // Row 3 is a=0 b=1 c=1. Since it may be read as 0, the four rows of 1-- are all that must be
    // covered, and a alone does it.
    QCOMPARE(FPage->Table()->Get(3, 0), TruthTable::Value::DontCare);
    QCOMPARE(Form("edSop"), QStringLiteral("a"));
}

void TestTruthTablePage::exportWritesTheEditedTable()
{
    ShowPage(QStringLiteral("A*B"));
    Find<TKarnaughMap>("KarnaughMap0");
    // The arguments are row and output, and each call steps the cell as a mouse click does. After
    // these three calls rows 0 to 3 hold 1, X, 0, 1, so each export below has a don't-care to
    // carry.
    FPage->CellClick(0, 0); // A=0 B=0 becomes 1
    FPage->CellClick(1, 0);
    FPage->CellClick(1, 0); // A=0 B=1 becomes X
    WaitSolved();
    for (const char *name : {"out.blif", "out.v", "out.pla", "out.csv"}) {
        FDialogs.FileNames = {Path(QString::fromLatin1(name))};
        Find<QAction>("ExportFunction1")->trigger();
        // The file is read back in the format that its own name implies and must give an equal
        // table, names and don't-cares included, not merely an equivalent formula.
        const Minimal::Function read = Exchange::ReadFile(Path(QString::fromLatin1(name)).toStdString(),
                                                          [&] {
                                                              Exchange::Format f;
                                                              Exchange::FormatOfPath(name, f);
                                                              return f;
                                                          }()).function;
        QVERIFY2(TruthTable::FunctionTable::FromFunction(read) == *FPage->Table(), name);
    }
    // an existing file is replaced only after a Yes
    FDialogs.FileNames = {Path(QStringLiteral("out.csv"))};
    FDialogs.ConfirmAnswers = {false};
    // Row 3 goes from 1 to X, so the page now differs from the file written in the loop. Without
    // this edit the final comparison could not tell a refused export from one that was carried
    // out.
    FPage->CellClick(3, 0);
    Find<QAction>("ExportFunction1")->trigger();
    // One question in all: the four exports to new names asked nothing, and only the existing file
    // did.
    QCOMPARE(FDialogs.Texts(QStringLiteral("confirm")).size(), 1);
    const TruthTable::FunctionTable written =
        TruthTable::FunctionTable::FromFunction(Exchange::ReadFile(Path(QStringLiteral("out.csv")).toStdString(),
                                                           Exchange::Format::Csv).function);
    QVERIFY(!(written == *FPage->Table()));
}

void TestTruthTablePage::designSwitchWaitsForItsSource()
{
    auto *design = Find<QRadioButton>("rbDesign");
    QVERIFY(!design->isEnabled());
    QVERIFY(Find<QRadioButton>("rbQuestion")->isChecked());
    // Two inputs, one output and one cube: 11 on the inputs sets the output, which is I1*I2.
    Minimal::Function outputs{{"I1", "I2"}, {"O1"}, {{"11", "1"}}, {}, {}, false};
    FPage->SetDesignSource([&](Minimal::Function &f) {
        f = outputs;
        return true;
    });
    // Setting the source is what enables the switch; the click after it reads the function from
    // there.
    QVERIFY(design->isEnabled());
    design->click();
    WaitSolved();
    QCOMPARE(Form("edSop"), QStringLiteral("I1*I2"));
}

void TestTruthTablePage::gateFormsAreWrittenFully()
{
    ShowPage(QStringLiteral("A*B+A*C+B*C"));
    // By De Morgan, a sum of products equals the negated product of the negated products, so each
    // product of the cover appears once, negated in its own brackets.
    QCOMPARE(Form("edNand"), QStringLiteral("!(!(A*B)*!(A*C)*!(B*C))"));
    // the NOR-NOR form of (A+B)*(A+C)*(B+C), the sums in the minimiser's order
    const QString nor = Form("edNor");
    // The separator between two negated sums must occur twice, which means three sums; their order
    // is left open and each one is looked for by itself below.
    QVERIFY2(nor.startsWith(QStringLiteral("!(!(")) && nor.count(QStringLiteral(")+!(")) == 2, qPrintable(nor));
    for (const char *sum : {"!(A+B)", "!(A+C)", "!(B+C)"})
        QVERIFY2(nor.contains(QString::fromLatin1(sum)), qPrintable(nor));
    QVERIFY(Form("edNand") != Form("edSop"));
    QVERIFY(Form("edNor") != Form("edPos"));
    VerifyForms();
}

void TestTruthTablePage::useSaysWhenAFormCannotBeRead_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("reads");
    // Only the sum of products is accepted by the question field; the reads column tells the test
    // which of its two outcomes to expect.
    QTest::newRow("SOP") << "btUse" << "edSop" << true;
    QTest::newRow("POS") << "btUsePos" << "edPos" << false;
    QTest::newRow("NAND") << "btUseNand" << "edNand" << false;
    QTest::newRow("NOR") << "btUseNor" << "edNor" << false;
}

void TestTruthTablePage::useSaysWhenAFormCannotBeRead()
{
    QFETCH(QString, button);
    QFETCH(QString, form);
    QFETCH(bool, reads);
    // B*C*D is covered by the other two products: with A=1 by A*B, with A=0 by C*!A. The minimal
    // sum drops it, so its text differs from the question, and the field can only match it if the
    // button really filled it.
    const QString question = QStringLiteral("A*B+C*!A+B*C*D");
    ShowPage(question);
    const QString text = Form(form.toLatin1().constData());
    QTest::mouseClick(Find<QPushButton>(button.toLatin1().constData()), Qt::LeftButton);
    auto *field = Find<QLineEdit>("edBoolSource");
    if (reads) {
        QCOMPARE(field->text(), text);
        QVERIFY(FDialogs.Texts(QStringLiteral("message")).isEmpty());
    } else {
        // A form that is refused must leave the user's question as it was and give exactly one
        // message.
        QCOMPARE(field->text(), question);
        const QStringList messages = FDialogs.Texts(QStringLiteral("message"));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(QStringLiteral("cannot be read as a question")), qPrintable(messages[0]));
    }
}

void TestTruthTablePage::everyOutputShowsItsOwnMinimum()
{
    // F = A*B + !C; G = A*!B: G's POS alone is (A)*(!B), 2 sums
    Minimal::Function design{{"A", "B", "C"}, {"F", "G"}, {{"11-", "10"}, {"--0", "10"}, {"10-", "01"}}, {}, {}, false};
    ShowDesign(design);
    FPage->SetShownOutput(1);
    QCOMPARE(Form("edPos"), QStringLiteral("(A)*(!B)"));
    QCOMPARE(Form("edSop"), QStringLiteral("A*!B"));
    // The count is for the shown output alone: A*!B is 1 term with 2 literals, while F below has
    // A*B and !C, 2 terms with 3 literals.
    QCOMPARE(Find<QLabel>("lbStatus")->text(), QStringLiteral("1 term, 2 literals, proven minimal"));
    VerifyForms();
    FPage->SetShownOutput(0);
    QCOMPARE(Find<QLabel>("lbStatus")->text(), QStringLiteral("2 terms, 3 literals, proven minimal"));
    VerifyForms();
}

void TestTruthTablePage::constantFunctionsCountAsTheCommandLine_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("status");
    // An empty cover has no terms, while a function that is 1 everywhere needs one product without
    // literals. The third row checks the singular of both words.
    QTest::newRow("always false") << "A*!A" << "0 terms, 0 literals, proven minimal";
    QTest::newRow("always true") << "A+!A" << "1 term, 0 literals, proven minimal";
    QTest::newRow("one literal") << "A*B+A*!B" << "1 term, 1 literal, proven minimal";
}

void TestTruthTablePage::constantFunctionsCountAsTheCommandLine()
{
    QFETCH(QString, question);
    QFETCH(QString, status);
    ShowPage(question);
    QCOMPARE(Find<QLabel>("lbStatus")->text(), status);
}

void TestTruthTablePage::exportCoverWritesTheMinimisedProducts()
{
    // The 1s are rows 0, 1, 3, 6 and 7. With row 4 as X no product can take in more than two of
    // them, so five 1s need at least three products.
    ShowPage(QStringLiteral("!A*!B*!C+!A*!B*C+A*B*!C+A*B*C+!A*B*C"));
    FPage->CellClick(0b100, 0); // A=1 B=0 C=0 becomes X
    WaitSolved();
    const QString path = Path(QStringLiteral("cover.pla"));
    FDialogs.FileNames = {path};
    Find<QAction>("ExportCover1")->trigger();
    // The name the save dialog was opened with, recorded before the scripted answer replaced it.
    QCOMPARE(FDialogs.Calls.back().InitialName, QStringLiteral("cover.pla"));
    const Minimal::Function read = Exchange::ReadFile(path.toStdString(), Exchange::Format::Pla).function;
    // the products of the cover, not the 8 rows: !A*!B + B*C + A*B (or the same count)
    QCOMPARE(read.onSet.size(), std::size_t(3));
    const TruthTable::FunctionTable written = TruthTable::FunctionTable::FromFunction(read);
    const TruthTable::FunctionTable *shown = FPage->Table();
    for (std::size_t r = 0; r < shown->Rows(); ++r) {
        // A don't-care row is left out because the cover may give it either value; in the rows
        // that count the file must agree with the page.
        if (shown->Get(r, 0) != TruthTable::Value::DontCare)
            QCOMPARE(written.Get(r, 0), shown->Get(r, 0));
    }
    // the rows are still offered by Export Function File
    FDialogs.FileNames = {Path(QStringLiteral("rows.pla"))};
    Find<QAction>("ExportFunction1")->trigger();
    // This export keeps the X in row 4, so here the whole table is compared without exceptions.
    QCOMPARE(TruthTable::FunctionTable::FromFunction(
                 Exchange::ReadFile(Path(QStringLiteral("rows.pla")).toStdString(), Exchange::Format::Pla).function),
             *shown);
}

void TestTruthTablePage::printPrintsThePageInView()
{
    ShowPage(QStringLiteral("A*B+!C*D"));
    /* the page drawn for print: the forms' text, the table and the maps with their loops */
    QImage paper(850, 1100, QImage::Format_RGB32);
    FPage->PrintTo(paper);
    // Counts the pixels in an area that satisfy a test given as a lambda; each true adds 1.
    // QRect's bottom and right are the last pixels inside, hence <= in the loops: QRect(250, 100,
    // 600, 1000) ends at x 849 and y 1099, the last ones on the paper.
    const auto count = [&](const QRect &area, auto wanted) {
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                found += wanted(paper.pixelColor(x, y));
        return found;
    };
    const auto dark = [](const QColor &c) { return c.lightness() < 80; };
    QVERIFY(count(QRect(0, 0, 850, 80), dark) > 100);     // the source and the forms
    QVERIFY(count(QRect(0, 120, 200, 400), dark) > 200);  // the table's rows of 0 and 1
    const QColor loop = TKarnaughMap::LoopColor(0);
    // Antialiased or blended edges shift a colour slightly, so each channel may be off by up to 11
    // from the loop's colour.
    const auto loopColour = [&](const QColor &c) {
        return std::abs(c.red() - loop.red()) < 12 && std::abs(c.green() - loop.green()) < 12 &&
               std::abs(c.blue() - loop.blue()) < 12;
    };
    QVERIFY(count(QRect(250, 100, 600, 1000), loopColour) > 20); // a map with its first loop

    /* Print on the Truth Table page goes through the print dialog into a PDF file */
    const QString pdf = Path(QStringLiteral("page.pdf"));
    // This runs in place of showing the dialog, so the print dialog is answered with a PDF file as
    // the target and no window waits for a user.
    FDialogs.OnExecute = PrintToPdf(pdf);
    Find<QAction>("Print1")->trigger();
    QCOMPARE(FDialogs.Texts(QStringLiteral("execute")), QStringList{QStringLiteral("PrintDialog1")});
    QVERIFY(FDialogs.Texts(QStringLiteral("message")).isEmpty()); // no "no logic diagram" here
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these five characters; the size check after it rules out a file with
    // little more than a header.
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(file.size() > 2000);

    /* Print Preview draws the same page: its request to paint, answered into a PDF file */
    FDialogs.Reset();
    const QString preview = Path(QStringLiteral("preview.pdf"));
    FDialogs.OnExecute = [&](QDialog &dialog) {
        auto *previewDialog = qobject_cast<QPrintPreviewDialog *>(&dialog);
        // If some other dialog came up, no file would be written and the size check at the end
        // would fail. Both results are cast to int because a lambda with several returns needs
        // them all to have one type.
        if (!previewDialog)
            return int(QDialog::Rejected);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(preview);
        // A preview dialog asks for its pages through this signal. Emitting it by hand draws the
        // page into the PDF printer without opening the dialog, which is then answered as
        // cancelled.
        emit previewDialog->paintRequested(&printer);
        return int(QDialog::Rejected);
    };
    Find<QAction>("PrintPreview1")->trigger();
    QCOMPARE(FDialogs.Texts(QStringLiteral("execute")), QStringList{QStringLiteral("PrintPreviewDialog1")});
    QVERIFY(FDialogs.Texts(QStringLiteral("message")).isEmpty());
    QVERIFY(QFileInfo(preview).size() > 2000);
}

void TestTruthTablePage::everyMinimalCoverIsSteppedThrough()
{
    /* four points in a cycle: two covers of three products */
    ShowPage(QStringLiteral("!A*!B+!A*B*C+A*B*C+A*!B*!C"));
    // Kept from before the box is ticked, to compare with once it is cleared again.
    const QString minimal = Form("edSop");
    /* the gauge and the panel's text while the search runs, the panel's text back after it */
    auto *status = Find<TStatusBarProgress>("StatusBarProgress1");
    // A marker text, so that the test can see it being replaced during the search and restored
    // afterwards.
    status->SetPanelText(1, QStringLiteral("4 terms, 9 literals"));
    // The spies must exist before the click, as WorkStarted could otherwise be missed.
    QSignalSpy started(FPage, &TTruthTablePage::WorkStarted), ended(FPage, &TTruthTablePage::WorkEnded);
    Find<QCheckBox>("ckAllCovers")->click();
    // Checked straight after the click with no event processing in between, while the search is
    // still under way; the gauge stands at 1 then and at 0 when idle.
    QCOMPARE(status->PanelText(1), QStringLiteral("Listing the minimal covers..."));
    QCOMPARE(status->ProgressPosition(), uint8_t(1));
    WaitSolved();
    // One start and one end for the search: an end left out would leave the gauge and the text
    // standing.
    QCOMPARE(started.count(), 1);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(status->ProgressPosition(), uint8_t(0));
    QCOMPARE(status->PanelText(1), QStringLiteral("4 terms, 9 literals"));
    QCOMPARE(FPage->CoverCount(), std::size_t(2));
    QCOMPARE(Find<QLabel>("lbCover")->text(), QStringLiteral("Cover 1 of 2"));
    const QStringList covers = {QStringLiteral("!A*!B+B*C+!B*!C"), QStringLiteral("!A*C+B*C+!B*!C")};
    auto *map = Find<TKarnaughMap>("KarnaughMap0");
    /* next, next (round to the first), previous: the forms, the loops and the terms follow */
    for (const auto &[button, shown] : {std::pair{"", 0}, {"btNextCover", 1}, {"btNextCover", 0}, {"btPrevCover", 1}}) {
        if (*button)
            Find<QToolButton>(button)->click();
        QCOMPARE(FPage->CoverIndex(), std::size_t(shown));
        QCOMPARE(Form("edSop"), covers[shown]);
        QCOMPARE(Find<QLabel>("lbCover")->text(), QStringLiteral("Cover %1 of 2").arg(shown + 1));
        QCOMPARE(Find<QListWidget>("lbxTerms")->count(), 3);
        // The part before the first plus is the first product, so the list is in the same order as
        // the form.
        QCOMPARE(Find<QListWidget>("lbxTerms")->item(0)->text(), covers[shown].section(QLatin1Char('+'), 0, 0));
        QCOMPARE(FPage->TermsOf(0).size(), std::size_t(3));
        QVERIFY(!map->Added(0));
        /* the diagram beneath the maps draws the cover shown */
        std::vector<std::string> drawn;
        for (const Minimal::Cube &c : Find<TPPaintBoxDiagram>("PPaintBoxDiagram3")->CurrentFunction().onSet)
            drawn.push_back(c.inputs);
        // The cubes are compared in order, so the diagram must follow the cover shown and not
        // merely draw an equivalent circuit.
        QCOMPARE(drawn, FPage->TermsOf(0));
        VerifyForms();
    }
    /* a cell edit lists the new function's covers */
    FPage->CellClick(0b000, 0); // !A*!B*!C becomes X
    WaitSolved();
    QVERIFY(FPage->CoverCount() >= 1);
    VerifyForms();
    /* off: the minimal forms again, no line */
    FPage->CellEdits()->undo();
    WaitSolved();
    Find<QCheckBox>("ckAllCovers")->click();
    QCOMPARE(FPage->CoverCount(), std::size_t(0));
    QCOMPARE(Form("edSop"), minimal);
    QVERIFY(Find<QLabel>("lbCover")->text().isEmpty());
    QVERIFY(!Find<QToolButton>("btNextCover")->isEnabled());

    /* more than the 32 listed: said so */
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    ShowPage(QStringLiteral("A*B*!C+A*B*D+A*D*!E+A*!D*E+B*!C*D+B*D*!E+!B*!C*!E+!B*!D*!E+!A*B*C*!D"));
    FPage->SetAllCovers(true);
    WaitSolved();
    // The listing stops at 32 covers, and MoreCovers tells that apart from a function with exactly
    // 32.
    QCOMPARE(FPage->CoverCount(), std::size_t(32));
    QVERIFY(FPage->MoreCovers());
    QCOMPARE(Find<QLabel>("lbCover")->text(), QStringLiteral("Cover 1 of 32; more exist"));
    QCOMPARE(Find<QLabel>("lbCover")->toolTip(), QStringLiteral("More minimal covers exist than the 32 listed"));
    VerifyForms();
}

void TestTruthTablePage::hazardFreeSumDrawsItsAddedLoopsApart()
{
    ShowPage(QStringLiteral("A*B+!A*C"));
    // Taken before the box is ticked, to prove below that the added loop changes the drawing.
    const QImage plain = Find<TKarnaughMap>("KarnaughMap0")->grab().toImage();
    Find<QCheckBox>("ckHazardFree")->click();
    WaitSolved();
    // With B=C=1 the output is 1 for either value of A, but rows 111 and 011 lie in different
    // products. B*C covers both, so one product stays at 1 while A changes.
    QCOMPARE(Form("edSop"), QStringLiteral("A*B+!A*C+B*C"));
    // One flag for each term in the same order; 1 marks a product added only to cover neighbouring
    // 1s, here the third.
    QCOMPARE(FPage->AddedOf(0), (std::vector<char>{0, 0, 1}));
    auto *map = Find<TKarnaughMap>("KarnaughMap0");
    QVERIFY(map->Added(2) && !map->Added(0) && !map->Added(1));
    QVERIFY(map->grab().toImage() != plain);
    QCOMPARE(Find<QListWidget>("lbxTerms")->item(2)->text(), QStringLiteral("B*C   (added for adjacent 1s)"));
    QCOMPARE(Find<QLabel>("lbCover")->text(), QStringLiteral("Hazard-free: 1 product added (dashed)"));
    // Three products are more than the plain minimum of two, so the claim is limited to
    // hazard-free sums.
    QCOMPARE(Find<QLabel>("lbStatus")->text(), QStringLiteral("3 terms, 6 literals, proven minimal among hazard-free sums"));
    QVERIFY(!Find<QToolButton>("btNextCover")->isEnabled());
    VerifyForms();

    /* the other box takes over: every minimal cover, no loop added */
    Find<QCheckBox>("ckAllCovers")->click();
    // The two boxes exclude each other, as each one decides which cover is shown.
    QVERIFY(!Find<QCheckBox>("ckHazardFree")->isChecked());
    WaitSolved();
    QCOMPARE(Form("edSop"), QStringLiteral("A*B+!A*C"));
    QVERIFY(!map->Added(2));
    QCOMPARE(Find<QLabel>("lbCover")->text(), QStringLiteral("Cover 1 of 1: the only one"));
    QCOMPARE(Find<QLabel>("lbStatus")->text(), QStringLiteral("2 terms, 4 literals, proven minimal"));

    /* a sum hazard-free as it is says so */
    FPage->SetHazardFree(true);
    WaitSolved();
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    // The 1s are rows 01 and 10, which differ in both inputs. No two 1s are neighbours, so there
    // is nothing to add.
    ShowPage(QStringLiteral("A*!B+!A*B"));
    WaitSolved();
    QCOMPARE(Form("edSop"), QStringLiteral("A*!B+!A*B"));
    QCOMPARE(Find<QLabel>("lbCover")->text(), QStringLiteral("Hazard-free as it is"));
}

void TestTruthTablePage::coversFollowTheShownOutput()
{
    // F = A*B + !A*C needs B*C to be hazard-free; G = A*!B is hazard-free as it is
    Minimal::Function design{{"A", "B", "C"}, {"F", "G"}, {{"11-", "10"}, {"0-1", "10"}, {"10-", "01"}}, {}, {}, false};
    ShowDesign(design);
    // Applies to the shown output only, F at this point; G keeps its minimal cover.
    FPage->SetHazardFree(true);
    WaitSolved();
    QCOMPARE(Form("edSop"), QStringLiteral("A*B+!A*C+B*C"));
    QCOMPARE(FPage->TermsOf(1), std::vector<std::string>{"10-"}); // the other output keeps its cover
    FPage->SetShownOutput(1);
    // Unlike the plain switch in everyOutputShowsItsOwnMinimum, this one needs a wait, because the
    // hazard-free sum is worked out for the output that comes into view.
    WaitSolved();
    QCOMPARE(Form("edSop"), QStringLiteral("A*!B"));
    QCOMPARE(Find<QLabel>("lbCover")->text(), QStringLiteral("Hazard-free as it is"));
    QCOMPARE(FPage->TermsOf(0).size(), std::size_t(2)); // F's minimal cover again
    VerifyForms();
    FPage->SetShownOutput(0);
    // F had gone back to its two products while G was shown, so its sum and its flags must be
    // found again.
    WaitSolved();
    QCOMPARE(Form("edSop"), QStringLiteral("A*B+!A*C+B*C"));
    QCOMPARE(FPage->AddedOf(0), (std::vector<char>{0, 0, 1}));
    VerifyForms();
}

void TestTruthTablePage::diagramHasRoomBeneathTheMaps()
{
    ShowPage(QStringLiteral("A*B+!A*C"));
    auto *diagram = Find<TPPaintBoxDiagram>("PPaintBoxDiagram3");
    auto *maps = Find<QWidget>("saMaps");
    QVERIFY(diagram->isVisible() && diagram->HasCircuit());
    /* the window's first size, a small screen's, a larger one: the least
       height of the diagram at the first, a good share of the page above it */
    const struct {
        QSize window;
        // The least height in pixels that the diagram must have at this window size; the maps
        // above it must keep at least 150 at all three.
        int diagram;
    } sizes[] = {{{709, 539}, 60}, {{800, 600}, 130}, {{1000, 760}, 210}};
    for (const auto &[window, least] : sizes) {
        FForm->resize(window);
        // Lets the resize and the layout take effect; heights read before this could belong to the
        // previous size.
        QCoreApplication::processEvents();
        const QString where = QStringLiteral("at %1 x %2: diagram %3 px, maps %4 px")
                                  .arg(window.width()).arg(window.height()).arg(diagram->height()).arg(maps->height());
        // A window whose minimum size is larger than the one asked for would stay larger, and the
        // heights would then say nothing about the size under test.
        QVERIFY2(FForm->size() == window, qPrintable(where));
        QVERIFY2(diagram->height() >= least && maps->height() >= 150, qPrintable(where));
        /* home shows the small circuit whole */
        const Circuit::Rect &b = diagram->CurrentLayout().bounds;
        const QPoint topLeft = PixelToWorld(diagram->View(), 0, 0, diagram->width(), diagram->height());
        const QPoint bottomRight = PixelToWorld(diagram->View(), diagram->width() - 1, diagram->height() - 1,
                                                diagram->width(), diagram->height());
        // World y grows upwards while pixel y grows downwards, so the top left pixel carries the
        // highest y and the bottom right the lowest. The circuit's bounds must lie between the two
        // corners on both axes.
        QVERIFY2(topLeft.x() <= b.x1 && bottomRight.x() >= b.x2 && bottomRight.y() <= b.y1 && topLeft.y() >= b.y2,
                 qPrintable(where + QStringLiteral(": shows %1..%2 x %3..%4 of %5..%6 x %7..%8")
                                        .arg(topLeft.x()).arg(bottomRight.x()).arg(bottomRight.y()).arg(topLeft.y())
                                        .arg(b.x1).arg(b.x2).arg(b.y1).arg(b.y2)));
    }
}

// Supplies main with an application object, which widgets need, and runs the slots. The moc output
// is included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestTruthTablePage)
#include "tst_truthtablepage.moc"
