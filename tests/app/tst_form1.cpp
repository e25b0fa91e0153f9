// The main window, driven as a user drives it: clicks on the list, buttons,
// typing, resizing, menu commands. Dialogs are answered by a script.
#include "engine/BoolOperate.h" // before Qt: its parameters named "signals" meet Qt's keyword macro

#include "FormFixture.h"

#include "app/window/AppInfo.h"
#include "app/widgets/BoolListBox.h"
#include "components/PBBase.h"
#include "components/StatusBarProgress.h"
#include "components/TopLevel.h"
#include "app/window/Unit1.h"
#include "app/gui.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Items = std::vector<QByteArray>;
// Needed for Items as a column type in addColumn() and QFETCH; it must stand at global scope,
// before the first such use.
Q_DECLARE_METATYPE(Items)

namespace {

const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Maroon(128, 0, 0);
const QColor Green(0, 128, 0);
const QColor Lime(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor Navy(0, 0, 128);
const QColor Blue(0, 0, 255);
const QColor Silver(192, 192, 192);
const QColor Aqua(0, 255, 255);
const QColor Red(255, 0, 0);

// The seven colours of the list's items, by position modulo 7.
const QColor CycleColors[7] = {
    QColor(0, 0, 255), QColor(0, 255, 0), QColor(255, 0, 0), QColor(255, 125, 0),
    QColor(125, 0, 255), QColor(125, 255, 0), QColor(255, 0, 125),
};

// Font checks compare these names with QFont::family(), which gives the family asked for, not the
// one the system may have put in its place.
const QString SansFamily = QStringLiteral("Liberation Sans");
const QString MonoFamily = QStringLiteral("Liberation Mono");

QString Report(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

// The casts try the kinds of widget that carry a text. Any other widget gives an empty string,
// which is why rows for plain panels expect "".
QString TextOf(const QWidget *widget)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return QString();
}

// Widgets draw their text in different palette roles: edits and item views in Text, buttons in
// ButtonText, the rest in WindowText. Reading the wrong role would compare a colour that never
// reaches the screen.
QColor TextColorOf(const QWidget *widget)
{
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractItemView *>(widget))
        return widget->palette().color(QPalette::Text);
    if (qobject_cast<const QAbstractButton *>(widget))
        return widget->palette().color(QPalette::ButtonText);
    return widget->palette().color(QPalette::WindowText);
}

QColor BackgroundOf(const QWidget *widget)
{
    // Base belongs to the same edits and views that use Text above. Buttons fall through to
    // Window, but the rows for buttons leave the background unchecked.
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractItemView *>(widget))
        return widget->palette().color(QPalette::Base);
    return widget->palette().color(QPalette::Window);
}

// Counts exact matches only, so the blended pixels at the edges of smoothed letters do not count;
// tests therefore ask for more than zero and not for a number. The rectangle is clipped to the
// image first, and one wholly outside gives 0. Alpha is ignored, as QColor::rgb() is opaque.
int CountPixels(const QImage &image, const QRect &rect, const QColor &color)
{
    int count = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y).rgb() == color.rgb())
                ++count;
        }
    }
    return count;
}

} // namespace

// Each test builds the window with CreateForm(), drives it through actions, buttons and mouse
// events found by object name, and then compares fields, list items and the dialogs recorded in
// FDialogs. Answers to dialogs are queued before the step that opens them, and files live in the
// test folder FDir. QObject has to remain the first base, as moc requires.
class TestForm1 : public QObject, protected TFormFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Window
    void startsOnLogicDesignWithBuiltInExamples();
    void mainMenu();
    void itemsWithoutCommandDoNothing();
    void controls_data();
    void controls();
    void fieldsFollowTheirPanels_data();
    void fieldsFollowTheirPanels();
    void fieldsFollowSplitters();
    void exitAsksFirst_data();
    void exitAsksFirst();
    void statusBar();
    void icon();

    // Expression list
    void listLooks();
    void itemColorsFollowPositions();
    void selectedItemKeepsItsColor();
    void clickCopiesQuestionAndAnswer_data();
    void clickCopiesQuestionAndAnswer();
    void clickBuiltInItemWithBlanks();
    void onlyLeftPressMovesTheCurrentItem_data();
    void onlyLeftPressMovesTheCurrentItem();
    void clickOnEmptyList();
    void altClickSimplifies();

    // Commands
    void simplify_data();
    void simplify();
    void simplifyRefused();
    void orsAndNand();
    void add_data();
    void add();
    void addKeepsSelection();
    void deleteSelected_data();
    void deleteSelected();
    void deleteRecolours();
    void deleteOnEmptyListAsksNothing();

    // Files
    void templateAtStartUp_data();
    void templateAtStartUp();
    void templateUnreadable();
    void openCommand_data();
    void openCommand();
    void openUnreadableKeepsList();
    void saveCommand();
    void saveAdjustsName_data();
    void saveAdjustsName();
    void saveOverwriteQuestion();
    void saveEmptyListShowsNoDialog();
    void saveFailureReported();
    void saveAndLoadBuiltIns();

    // About
    void aboutCommand();

    // Logic Design
    void pointerReadout_data();
    void pointerReadout();
    void showBringsHomeView();

private:
    void SetItems(const Items &items);
    void ShowSimplifyPage();
    static void MoveMouse(QWidget *widget, QPoint pixel, Qt::MouseButtons buttons = Qt::NoButton);
    void ClickItem(int row, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
    TBoolListBox *List() const;
    QString WriteFile(const QString &name, const QByteArray &bytes);
    QByteArray ReadFile(const QString &path) const;
};

// ---------------------------------------------------------------------------
// Fixture

void TestForm1::initTestCase()
{
    InstallHandler();
}

void TestForm1::cleanupTestCase()
{
    RestoreHandler();
}

// QtTest calls this before every test function and again before every data row, and cleanup()
// after each, so rows do not depend on one another. What must last for the whole run belongs in
// initTestCase().
void TestForm1::init()
{
    NewCase();
}

void TestForm1::cleanup()
{
    EndCase();
}

// Fills the list through a real file and the window's own loader. Reading strips blanks and skips
// empty lines, so items given here must have neither, or the closing comparison fails. That
// failure returns from this helper only; the calling test goes on.
void TestForm1::SetItems(const Items &items)
{
    QByteArray bytes;
    for (const QByteArray &item : items)
        bytes += item + "\r\n";
    const QString path = WriteFile(QStringLiteral("items.ble"), bytes);
    FForm->LoadExpressionFile(path);
    QCOMPARE(FForm->ListItems(), items);
}

// The window opens on the Logic Design page, so tests that click or measure here have to switch
// first. Processing the events lets the new page be laid out before its geometry or pixels are
// read.
void TestForm1::ShowSimplifyPage()
{
    Find<QTabWidget>("PageControl1")->setCurrentWidget(Find("TabSheet1"));
    QCoreApplication::processEvents();
}

// The held buttons are passed as state while the event's own button is NoButton, as Qt reports a
// move; a drag needs Qt::LeftButton here.
void TestForm1::MoveMouse(QWidget *widget, QPoint pixel, Qt::MouseButtons buttons)
{
    // A move to exactly this pixel (QTest takes (0, 0) for the widget's centre).
    QMouseEvent move(QEvent::MouseMove, QPointF(pixel), widget->mapToGlobal(QPointF(pixel)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    // sendEvent() delivers before it returns, so the effect can be checked on the next line.
    QApplication::sendEvent(widget, &move);
}

// Scrolls first, because a row outside the viewport has a rectangle that a click would miss. The
// click goes 5 pixels from the row's left edge and not to its centre, since the list scrolls over
// 2000 pixels and the centre of a row may lie out of view.
void TestForm1::ClickItem(int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    TBoolListBox *list = List();
    list->scrollToItem(list->item(row));
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), button, modifiers, QPoint(rect.left() + 5, rect.center().y()));
    Settle();
}

TBoolListBox *TestForm1::List() const
{
    return Find<TBoolListBox>("lbxBool");
}

// Stops the run with qFatal() because QVERIFY returns without a value and cannot be used in a
// function that returns one. The path comes back so that callers can pass it on.
QString TestForm1::WriteFile(const QString &name, const QByteArray &bytes)
{
    const QString path = FDir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The marker keeps an unreadable file from looking like an empty one in a comparison.
QByteArray TestForm1::ReadFile(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// ---------------------------------------------------------------------------
// Window

void TestForm1::startsOnLogicDesignWithBuiltInExamples()
{
    CreateForm();
    QCOMPARE(FForm->objectName(), QStringLiteral("Form1"));
    QCOMPARE(FForm->windowTitle(), QStringLiteral("Karnova"));

    auto *pages = Find<QTabWidget>("PageControl1");
    QCOMPARE(pages->tabPosition(), QTabWidget::South);
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(0), QStringLiteral("Simplify Bools"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Logic Design"));
    QCOMPARE(pages->tabText(2), QStringLiteral("Truth Table"));
    QCOMPARE(pages->widget(0)->objectName(), QStringLiteral("TabSheet1"));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet2"));
    QCOMPARE(pages->tabBar()->tabTextColor(0), Blue);
    QCOMPARE(pages->tabBar()->font().family(), SansFamily);
    QCOMPARE(pages->tabBar()->font().pixelSize(), 13);

    // The built-in examples keep their blanks, as items 0, 1 and 24 show. The same texts read from
    // a file would lose them, which saveAndLoadBuiltIns() relies on.
    const Items items = FForm->ListItems();
    QCOMPARE(items.size(), size_t(28));
    QCOMPARE(items[0], QByteArray("A*B+!(A*B*!C*D)=All_True, A*B+!A+!B+C+!D->!A+B+!B+C+!D"));
    QCOMPARE(items[1], QByteArray("!A+!B+!C=!A+!B+!C , !(A*B*C)"));
    QCOMPARE(items[5], QByteArray("A*!A=All_False"));
    QCOMPARE(items[17], QByteArray("abc+!x+x=All_True"));
    QCOMPARE(items[24], QByteArray("!A*!B*!C*!D+!A*!B*!C*D+!A*!B*C*!D+A*!B*!C*!D+!A*!B*C*D+!A*B*!C*D+A*!B*C*!D+"
                                   "A*B*!C*!D+!A*B*C*D+A*B*!C*D+A*B*C*D=!A*!B+!B*!D+!A*D+B*D+A*!C*!D+A*B*!C  ,  "
                                   "!B*!D+B*D+!A*!B+A*!C*!D"));
    QCOMPARE(items[26], QByteArray("!A*!B*!C*!D+!A*!B*!C*D+!A*B*!C*!D+!A*B*!C*D+A*!B*C*!D+A*B*!C*!D+A*B*C*!D="
                                   "!A*!C+B*!C*!D+A*C*!D , !A*!C+A*C*!D+A*B*!D ??"));
    QCOMPARE(items[27], QByteArray("A*!B*C*!D+!A*!B*C*D+!A*!B*C*!D+!A*B*!C*!D+A*B*!C*!D+A*!B*C+A*C*D+B*C*D="
                                   "!B*C+B*!C*!D+C*D ??"));
    QCOMPARE(List()->item(1)->text(), QStringLiteral("!A+!B+!C=!A+!B+!C , !(A*B*C)"));
    QVERIFY(FDialogs.Calls.empty());
}

// Flattens the whole menu tree into one list and compares it in order, so an entry that is added,
// renamed or moved has to be changed in the expected list too.
void TestForm1::mainMenu()
{
    CreateForm();
    // Each menu as its captions, "-" for a separator, "Name >" for a submenu;
    // the mnemonic marks are not shown as such.
    std::function<QStringList(const QList<QAction *> &)> captions = [&](const QList<QAction *> &actions) {
        // A submenu becomes its name, its entries and a closing "<". The mark matters: without it
        // an entry moved from the end of a submenu to just behind it would give the same list. The
        // function is a std::function held by name so that it can call itself for the submenus.
        QStringList texts;
        for (QAction *action : actions) {
            const QString text = QString(action->text()).remove(QLatin1Char('&'));
            if (action->isSeparator())
                texts << QStringLiteral("-");
            else if (action->menu())
                texts << text + QStringLiteral(" >") << captions(action->menu()->actions()) << "<";
            else
                texts << text;
        }
        return texts;
    };
    const QStringList expected{
        "File >",
        "Open File >", "Open Bool Expression file (*.ble)", "Open Logic Design File (*.lgd)",
        "Import Function File (*.csv *.pla *.blif *.v)", "<",
        "Save File >", "Expressions file (*.ble)", "Logic Design File (*.lgd)",
        "Export Function File (*.csv *.pla *.blif *.v)", "Export Minimised Cover (*.pla *.blif *.v *.csv)",
        "Logic Diagram as SVG (*.svg)", "Logic Diagram as PNG (*.png)", "Functions as Verilog (*.v)", "<",
        "-", "Print", "Print Preview", "-", "Exit", "<",
        "Edit >", "Undo", "Redo", "-", "Cut", "Copy", "Paste", "-", "Select All", "<",
        "Display >", "Gates: AND-OR", "Gates: NAND-NAND", "Gates: NOR-NOR", "Gates: NAND only (2 inputs)",
        "Gates: NOR only (2 inputs)", "Gates: Factored", "-", "Fan-in: any", "Fan-in: at most 2",
        "Fan-in: at most 3", "Fan-in: at most 4", "Inverters as Tied-Input Gates", "-", "Factored Form...",
        "Live Levels in Exports and Prints", "<",
        "Help >", "About Logic Design", "Expression Syntax", "<",
    };
    QCOMPARE(captions(FForm->menuBar()->actions()), expected);
}

// Some of these names are menu entries and others are the actions of whole menus. Triggering them
// must ask nothing, change no item and leave the window open.
void TestForm1::itemsWithoutCommandDoNothing()
{
    CreateForm();
    const Items before = FForm->ListItems();
    for (const char *name : {"OpenLogicDesignFilelgd1", "LogicDesignFilelgd1", "Edit1", "Display1"})
        Find<QAction>(name)->trigger();
    QVERIFY(FDialogs.Calls.empty());
    QCOMPARE(FForm->ListItems(), before);
    QVERIFY(FForm->isVisible());
}

// One row for each control, holding what its look and place should be. Values that depend on the
// window's size are left out here and tested by fieldsFollowTheirPanels() and
// fieldsFollowSplitters().
void TestForm1::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("background"); // invalid: not checked
    QTest::addColumn<QRect>("geometry");    // -1: not checked
    QTest::addColumn<QString>("hint");

    // A default QColor is invalid, which controls() takes as "do not compare". The parts of the
    // geometry work alike one by one: QRect(-1, -1, 182, -1) checks a width of 182 and nothing
    // else.
    const QColor any;
    // Simplify Bools
    QTest::newRow("StaticText1") << "StaticText1" << "Q" << MonoFamily << 20 << true << Yellow << Maroon
                                 << QRect(-1, -1, 48, 32) << "";
    QTest::newRow("StaticText2") << "StaticText2" << "A" << MonoFamily << 20 << true << Lime << Green
                                 << QRect(-1, -1, 48, 32) << "";
    QTest::newRow("StaticText6") << "StaticText6" << "A" << MonoFamily << 20 << true << Lime << Maroon
                                 << QRect(-1, -1, 48, 31) << "";
    QTest::newRow("StaticText3") << "StaticText3" << "Bool Algebraic Expression" << SansFamily << 13 << true
                                 << Silver << Blue << QRect(-1, -1, -1, 20) << "";
    QTest::newRow("edBoolSource") << "edBoolSource" << "!A*B*!C*!D+A*!B*C*!D+A*B*!C*D+A*!B*!C*!D    " << MonoFamily
                                  << 11 << false << Blue << White << QRect(8, 3, -1, 24) << "";
    // The result field starts at 6, 4 and the question field at 8, 3, though both follow their
    // panel's width by the same rule. The width stays -1 because it changes with the window.
    QTest::newRow("edBoolTarget") << "edBoolTarget" << "" << MonoFamily << 11 << false << Lime << Black
                                  << QRect(6, 4, -1, 24) << "Simplified bool algebraic expression";
    QTest::newRow("edAnswer") << "edAnswer" << "" << MonoFamily << 11 << false << Aqua << Black
                              << QRect(6, 4, -1, 24) << "Simplified bool algebraic expression";
    QTest::newRow("edNew") << "edNew" << "!A*B*!C*!D+A*!B*C*!D+A*B*C*!D    " << MonoFamily << 11 << false << Navy
                           << White << QRect(8, 33, -1, 22) << "";
    QTest::newRow("Button1") << "Button1" << "Simplify" << SansFamily << 12 << false << Blue << any
                             << QRect(8, 3, 79, 25) << "Simplify Q: bool algebraic expression";
    QTest::newRow("Button4") << "Button4" << "Minimal" << SansFamily << 12 << false << Blue << any
                             << QRect(95, 3, 79, 25) << "Minimal Q: the fewest terms, then the fewest literals";
    QTest::newRow("sbORs") << "sbORs" << "ORs" << SansFamily << 11 << true << Green << any << QRect(8, 6, 35, 22)
                           << "ORs: write a negated product of the result as a sum of single literals, "
                              "!(!A*!B*C) becomes A+B+!C";
    QTest::newRow("sbNand") << "sbNand" << "NAND" << SansFamily << 11 << true << Red << any
                            << QRect(50, 6, 35, 22)
                            << "NAND: gather the single literals of the result into one negated product "
                               "(De Morgan), A+B+!C becomes !(!A*!B*C)";
    QTest::newRow("Button2") << "Button2" << "Add" << SansFamily << 12 << false << Blue << any
                             << QRect(10, 4, 47, 25) << "Add new bool expression into upper listbox.";
    QTest::newRow("Button3") << "Button3" << "Del" << SansFamily << 12 << false << Blue << any
                             << QRect(-1, 4, 43, 25) << "Delete selected expressions in upper listbox";
    QTest::newRow("lbxBool") << "lbxBool" << "" << MonoFamily << 11 << false << Silver << Black
                             << QRect(-1, -1, -1, -1) << "";
    QTest::newRow("Panel14") << "Panel14" << "Auto-Drawing Logic Diagram here, coming soon...." << SansFamily << 13
                             << true << Red << White << QRect(-1, -1, -1, -1) << "";
    QTest::newRow("Panel8") << "Panel8" << "" << SansFamily << 13 << true << Blue << Navy << QRect(-1, -1, -1, 63)
                            << "";
    QTest::newRow("Panel2") << "Panel2" << "" << SansFamily << 13 << true << Blue << any << QRect(-1, -1, -1, 34)
                            << "";
    QTest::newRow("Panel3") << "Panel3" << "" << SansFamily << 13 << true << Blue << any << QRect(-1, -1, -1, 34)
                            << "";
    QTest::newRow("Panel15") << "Panel15" << "" << SansFamily << 13 << true << Blue << any << QRect(-1, -1, -1, 33)
                             << "";
    QTest::newRow("Panel4") << "Panel4" << "" << SansFamily << 13 << true << Blue << any << QRect(-1, -1, 182, -1)
                            << "";
    QTest::newRow("Panel17") << "Panel17" << "" << SansFamily << 13 << true << Blue << any << QRect(-1, -1, 95, -1)
                             << "";
    QTest::newRow("Panel7") << "Panel7" << "" << SansFamily << 13 << true << Blue << any << QRect(-1, -1, 439, -1)
                            << "";
    QTest::newRow("ToolBar1") << "ToolBar1" << "" << SansFamily << 13 << true << Blue << any
                              << QRect(-1, -1, -1, 29) << "";

    // Logic Design
    QTest::newRow("edBoolEq") << "edBoolEq" << "Bool Algebraic Expression" << MonoFamily << 12 << false << Lime
                              << Navy << QRect(8, 7, -1, 23) << "";
    QTest::newRow("StaticText5") << "StaticText5" << "Input Signals" << SansFamily << 13 << true << Red << any
                                 << QRect(-1, -1, -1, 24) << "";
    QTest::newRow("StaticText4") << "StaticText4" << "Output Signals" << SansFamily << 13 << true << Green << any
                                 << QRect(-1, -1, -1, 24) << "";
    QTest::newRow("StringGrid2") << "StringGrid2" << "" << SansFamily << 11 << false << Yellow << Black
                                 << QRect(-1, -1, -1, -1) << "";
    QTest::newRow("StringGrid1") << "StringGrid1" << "" << SansFamily << 11 << false << Lime << Black
                                 << QRect(-1, -1, -1, -1) << "";
    QTest::newRow("Panel13") << "Panel13" << "Auto-Drawing Logic Diagram here, coming soon...." << SansFamily << 13
                             << true << Red << White << QRect(-1, -1, -1, -1) << "";
    QTest::newRow("PPaintBoxChip1") << "PPaintBoxChip1" << "" << MonoFamily << 11 << false << Yellow << any
                                    << QRect(-1, -1, 550, 336) << "";
    QTest::newRow("Panel1") << "Panel1" << "" << SansFamily << 11 << false << Black << any
                            << QRect(-1, -1, 554, -1) << "";
    QTest::newRow("Panel18") << "Panel18" << "" << SansFamily << 11 << false << Black << any
                             << QRect(-1, -1, -1, 338) << "";
    QTest::newRow("Panel12") << "Panel12" << "" << SansFamily << 11 << false << Black << any
                             << QRect(-1, -1, 207, -1) << "";
    QTest::newRow("Panel9") << "Panel9" << "" << SansFamily << 11 << false << Black << any << QRect(-1, -1, -1, 34)
                            << "";
    QTest::newRow("ToolBar2") << "ToolBar2" << "" << SansFamily << 11 << false << Black << any
                              << QRect(-1, -1, -1, 29) << "";
}

void TestForm1::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QColor, color);
    QFETCH(QColor, background);
    QFETCH(QRect, geometry);
    QFETCH(QString, hint);

    CreateForm();
    ShowSimplifyPage();
    auto *widget = Find(qPrintable(name));
    // The object may belong to some other top-level window; comparing its looks would then say
    // nothing about the main one.
    if (widget->window() != FForm.get())
        QFAIL("not on the main window");
    QCOMPARE(TextOf(widget), text);
    QCOMPARE(widget->font().family(), family);
    QCOMPARE(widget->font().pixelSize(), pixelSize);
    QCOMPARE(widget->font().bold(), bold);
    QCOMPARE(TextColorOf(widget), color);
    if (background.isValid()) {
        QCOMPARE(BackgroundOf(widget), background);
        // A colour in the palette does not prove that it is painted. A plain widget fills its
        // background only with autoFillBackground set, while a scroll area paints its own
        // viewport.
        QVERIFY(widget->autoFillBackground() || qobject_cast<QAbstractScrollArea *>(widget));
    }
    // Fields and buttons sit where they were placed, whichever page is showing.
    for (int page : {0, 1}) {
        Find<QTabWidget>("PageControl1")->setCurrentIndex(page);
        // Delivers the pending layout requests, so the geometry read below belongs to the page
        // just chosen.
        QCoreApplication::sendPostedEvents();
        // A widget on the page not showing may still have an old geometry, so it is measured only
        // on its own page.
        if (!widget->isVisible())
            continue;
        const QRect actual = widget->geometry();
        if (geometry.left() >= 0)
            QCOMPARE(actual.left(), geometry.left());
        if (geometry.top() >= 0)
            QCOMPARE(actual.top(), geometry.top());
        if (geometry.width() >= 0)
            QCOMPARE(actual.width(), geometry.width());
        if (geometry.height() >= 0)
            QCOMPARE(actual.height(), geometry.height());
    }
    QCOMPARE(widget->toolTip(), hint);
}

void TestForm1::fieldsFollowTheirPanels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("restored size") << QSize(709, 539);
    QTest::newRow("large") << QSize(1280, 880);
    QTest::newRow("odd sizes") << QSize(1001, 733);
}

// The window is made at 800 by 600 and then resized, so the fields must follow a real change of
// size and not merely be right when created.
void TestForm1::fieldsFollowTheirPanels()
{
    QFETCH(QSize, size);
    CreateForm(QSize(800, 600));
    FForm->resize(size);
    // Each page: the field and the panel that holds it.
    const std::vector<std::pair<const char *, const char *>> fields = {
        {"edBoolSource", "Panel5"}, {"edBoolTarget", "Panel6"}, {"edAnswer", "Panel16"},
        {"edNew", "Panel8"},        {"edBoolEq", "Panel9"},
    };
    // Page 0 comes again at the end, which shows that the fields survive the change of pages and
    // leaves that page in front for the margin checks after the loop.
    for (int page : {0, 1, 0}) {
        Find<QTabWidget>("PageControl1")->setCurrentIndex(page);
        QCoreApplication::sendPostedEvents();
        for (const auto &[field, panel] : fields) {
            QWidget *holder = Find(panel);
            if (!holder->isVisible())
                continue;
            QCOMPARE(Find(field)->parentWidget(), holder);
            // Fields keep a constant 20 pixels less than their panel: a panel 400 wide holds a
            // field of 380.
            QCOMPARE(Find(field)->width(), holder->width() - 20);
        }
    }
    // The answer field ends as far from its panel's right edge as the result field above it.
    const int resultMargin = Find("Panel6")->width() - Find("edBoolTarget")->geometry().right();
    // QRect::right() is left + width - 1, so each margin is one pixel more than the true gap. The
    // extra pixel cancels when the two are compared; the check of "Del" further down takes it off
    // itself.
    const int answerMargin = Find("Panel16")->width() - Find("edAnswer")->geometry().right();
    QCOMPARE(answerMargin, resultMargin);
    QVERIFY(Find("edAnswer")->geometry().right() < Find("Panel16")->width());
    // "Del" keeps 8 pixels to the bar's right edge.
    QCOMPARE(Find("Panel8")->width() - Find("Button3")->geometry().right() - 1, 8);
}

// Moving a splitter changes the panels without resizing the window, so the fields have to follow
// their panels and not the form.
void TestForm1::fieldsFollowSplitters()
{
    CreateForm();
    ShowSimplifyPage();
    auto *splitter = Find<QSplitter>("Splitter2");
    QCOMPARE(splitter->handleWidth(), 9);
    for (int width : {300, 620, 439}) {
        // The two sizes and the 9-pixel handle add up to the splitter's width. With any other sum
        // QSplitter shares out the difference, and the left panel would not get exactly the width
        // asked for. The last width, 439, is the one that the panel starts with.
        splitter->setSizes({width, splitter->width() - width - splitter->handleWidth()});
        QCoreApplication::sendPostedEvents();
        QCOMPARE(Find("Panel7")->width(), width);
        QCOMPARE(Edit("edBoolSource")->width(), Find("Panel5")->width() - 20);
        QCOMPARE(Edit("edBoolTarget")->width(), Find("Panel6")->width() - 20);
        QCOMPARE(Edit("edAnswer")->width(), Find("Panel16")->width() - 20);
        QCOMPARE(Edit("edNew")->width(), Find("Panel8")->width() - 20);
    }
    Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    auto *designSplitter = Find<QSplitter>("Splitter1");
    designSplitter->setSizes({400, designSplitter->width() - 400 - designSplitter->handleWidth()});
    QCoreApplication::sendPostedEvents();
    QCOMPARE(Edit("edBoolEq")->width(), Find("Panel9")->width() - 20);
}

void TestForm1::exitAsksFirst_data()
{
    QTest::addColumn<bool>("viaMenu");
    QTest::addColumn<bool>("answer");
    QTest::newRow("close box, No") << false << false;
    QTest::newRow("close box, Yes") << false << true;
    QTest::newRow("File Exit, No") << true << false;
    QTest::newRow("File Exit, Yes") << true << true;
}

// Runs the close box and the menu entry against both answers. Each way must ask the question
// exactly once, and No must leave the window, the typed question and the list as they were.
void TestForm1::exitAsksFirst()
{
    QFETCH(bool, viaMenu);
    QFETCH(bool, answer);
    CreateForm();
    ShowSimplifyPage();
    Edit("edBoolSource")->setText(QStringLiteral("A*B"));
    const Items items = FForm->ListItems();

    FDialogs.ConfirmAnswers = {answer};
    if (viaMenu)
        Find<QAction>("Exit1")->trigger();
    else
        FForm->close();

    QCOMPARE(FDialogs.Texts("confirm"), QStringList{"Are you sure to exit this program?"});
    // Visibility is the opposite of the answer: Yes hides the window, No keeps it open.
    QCOMPARE(FForm->isVisible(), !answer);
    QCOMPARE(Edit("edBoolSource")->text(), QStringLiteral("A*B"));
    QCOMPARE(FForm->ListItems(), items);
}

void TestForm1::statusBar()
{
    CreateForm();
    auto *bar = Find<TStatusBarProgress>("StatusBarProgress1");
    // QMainWindow::statusBar() creates a bar when none is set, so the pointer is compared with the
    // one found by name and not just tested for null.
    QCOMPARE(FForm->statusBar(), bar);
    QCOMPARE(bar->height(), 19);
    QCOMPARE(bar->PanelCount(), 3);
    QCOMPARE(bar->ProgressPosition(), uint8_t(0));
    QCOMPARE(bar->ProgressBarWidth(), 150);
    // At position 0 the progress bar has no width at all; the 150 above is the width it is set up
    // with.
    QCOMPARE(bar->ProgressBar()->width(), 0);
    QCOMPARE(bar->StaticText()->text(), QString());
    // The bar's geometry is relative to the form, and bottom() is top + height - 1, so height - 1
    // means that the bar touches the lower edge.
    QVERIFY(bar->geometry().bottom() == FForm->height() - 1);
}

void TestForm1::icon()
{
    CreateForm();
    const QIcon icon = FForm->windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    // RGB32 has no alpha, so pixels that differ only in transparency count as one colour below.
    const QImage picture = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(32, 32));
    // A picture of at most sixteen colours.
    QSet<QRgb> colors;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colors.insert(picture.pixel(x, y));
    // More than one colour rules out a blank picture, which the upper limit alone would let
    // through.
    QVERIFY(colors.size() > 1 && colors.size() <= 16);
}

// ---------------------------------------------------------------------------
// Expression list

void TestForm1::listLooks()
{
    // The row height, the scroll range and the drawing at the far end are fixed by the list
    // itself, so they are checked against plain numbers.
    CreateForm();
    ShowSimplifyPage();
    TBoolListBox *list = List();
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    for (int row : {0, 1, 27})
        QCOMPARE(list->visualItemRect(list->item(row)).height(), 14);

    // Items scroll sideways over 2000 pixels.
    const int viewWidth = list->viewport()->width();
    // Guards the next line: with a viewport of 2000 or more there would be nothing to scroll. A
    // viewport 400 wide gives a maximum of 2000 - 400 = 1600.
    QVERIFY(viewWidth < 2000);
    QCOMPARE(list->horizontalScrollBar()->maximum(), 2000 - viewWidth);

    // An item longer than the list shows its end once scrolled there.
    SetItems({QByteArray(250, 'A') + "=" + QByteArray(250, 'B')});
    // At the far right the row's rectangle starts left of the viewport; CountPixels() clips it.
    // Pixels in the first colour of the cycle show that text is still drawn there.
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    const QRect rect = list->visualItemRect(list->item(0));
    QVERIFY(CountPixels(image, rect, CycleColors[0]) > 0);
}

void TestForm1::itemColorsFollowPositions()
{
    // A larger window than usual, so that more than seven rows are in view at once.
    CreateForm(QSize(1000, 800));
    ShowSimplifyPage();
    TBoolListBox *list = List();
    const QImage image = list->viewport()->grab().toImage();
    int row = 0;
    for (; row < 28; ++row) {
        // Clipping to the viewport leaves a half-hidden last row lower than 14 pixels, and the
        // loop ends there instead of testing a row that is cut off.
        const QRect rect = list->visualItemRect(list->item(row)).intersected(list->viewport()->rect());
        if (rect.height() < 14)
            break;
        QVERIFY2(CountPixels(image, rect, CycleColors[row % 7]) > 0, qPrintable(QString::number(row)));
        // None of the six other colours may appear in the row. This catches a row drawn in two
        // colours, which the check for its own colour would miss.
        for (int other = 0; other < 7; ++other) {
            if (other != row % 7)
                QCOMPARE(CountPixels(image, rect, CycleColors[other]), 0);
        }
    }
    // The loop can end early, and without this the test would pass after a single row. More than
    // seven rows means that row 7 was seen in the colour of row 0.
    QVERIFY2(row > 7, "more than a full cycle must be visible");
}

// Styles often draw selected text in a highlight colour of their own. Rows 2 and 3 are compared
// within one picture: the selected one must still hold its cycle colour, and its fill must have
// replaced most of the black that the plain row shows.
void TestForm1::selectedItemKeepsItsColor()
{
    CreateForm();
    ShowSimplifyPage();
    ClickItem(2);
    TBoolListBox *list = List();
    QVERIFY(list->item(2)->isSelected());
    const QImage image = list->viewport()->grab().toImage();
    const QRect selected = list->visualItemRect(list->item(2));
    const QRect plain = list->visualItemRect(list->item(3));
    QVERIFY(CountPixels(image, selected, CycleColors[2]) > 0);
    // The selected row is filled with another colour than the list's black.
    QVERIFY(CountPixels(image, selected, Black) < CountPixels(image, plain, Black) / 2);
}

void TestForm1::clickCopiesQuestionAndAnswer_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");

    QTest::newRow("question and answer") << QByteArray("A*!A=All_False") << "A*!A" << "All_False";
    QTest::newRow("no =") << QByteArray("A*B+C") << "A*B+C" << "";
    QTest::newRow("two =") << QByteArray("A=B=C") << "A" << "B=C";
    QTest::newRow("starts with =") << QByteArray("=A") << "" << "A";
    QTest::newRow("ends with =") << QByteArray("A+B=") << "A+B" << "";
    QTest::newRow("UTF-8 text") << QByteArray("\xe4\xbb\xa3+A=\xe6\x95\xb8") << QString::fromUtf8("代+A")
                                << QString::fromUtf8("數");
}

// The item under test stands at row 1 behind "X=Y", so a handler that took the first row would be
// caught.
void TestForm1::clickCopiesQuestionAndAnswer()
{
    QFETCH(QByteArray, item);
    QFETCH(QString, question);
    QFETCH(QString, answer);

    CreateForm();
    ShowSimplifyPage();
    SetItems({"X=Y", item});
    // A leftover result is planted to show that a click clears it, since it would belong to
    // another question.
    Edit("edBoolTarget")->setText(QStringLiteral("previous result"));
    ClickItem(1);
    QCOMPARE(Edit("edBoolSource")->text(), question);
    QCOMPARE(Edit("edAnswer")->text(), answer);
    QCOMPARE(Edit("edBoolTarget")->text(), QString());
    QVERIFY(FDialogs.Calls.empty());
}

// Loaded items have no blanks, so a built-in one is needed to see that the split keeps them: the
// answer field still shows " , " in the middle.
void TestForm1::clickBuiltInItemWithBlanks()
{
    CreateForm();
    ShowSimplifyPage();
    ClickItem(1);
    QCOMPARE(Edit("edBoolSource")->text(), QStringLiteral("!A+!B+!C"));
    QCOMPARE(Edit("edAnswer")->text(), QStringLiteral("!A+!B+!C , !(A*B*C)"));
}

void TestForm1::onlyLeftPressMovesTheCurrentItem_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

// A left click makes row 1 current. Pressing another button on row 3 must then copy row 1 again, B
// and 2, and not D and 4. The planted texts show that the copy really took place and that the
// result was cleared.
void TestForm1::onlyLeftPressMovesTheCurrentItem()
{
    QFETCH(Qt::MouseButton, button);
    CreateForm();
    ShowSimplifyPage();
    SetItems({"A=1", "B=2", "C=3", "D=4"});
    ClickItem(1);
    QCOMPARE(Edit("edBoolSource")->text(), QStringLiteral("B"));

    // Another button copies the current item again, wherever it is pressed.
    Edit("edBoolSource")->setText(QStringLiteral("typed"));
    Edit("edBoolTarget")->setText(QStringLiteral("result"));
    ClickItem(3, button);
    QCOMPARE(List()->currentRow(), 1);
    QCOMPARE(List()->selectedItems(), QList<QListWidgetItem *>{List()->item(1)});
    QCOMPARE(Edit("edBoolSource")->text(), QStringLiteral("B"));
    QCOMPARE(Edit("edAnswer")->text(), QStringLiteral("2"));
    QCOMPARE(Edit("edBoolTarget")->text(), QString());

    // Moving the pointer over the list changes nothing.
    Edit("edBoolSource")->setText(QStringLiteral("typed"));
    MoveMouse(List()->viewport(), List()->visualItemRect(List()->item(2)).center());
    QCOMPARE(Edit("edBoolSource")->text(), QStringLiteral("typed"));
}

void TestForm1::clickOnEmptyList()
{
    CreateForm();
    ShowSimplifyPage();
    SetItems({});
    // Without items there is no current row; a click that used row -1 would reach for an item that
    // does not exist.
    QCOMPARE(List()->currentRow(), -1);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        // Alt is held because that click also simplifies, so the longer path is tried on an empty
        // list as well. The question field must keep the text it starts with.
        QTest::mouseClick(List()->viewport(), button, Qt::AltModifier, QPoint(10, 5));
        QCOMPARE(Edit("edBoolSource")->text(), QStringLiteral("!A*B*!C*!D+A*!B*C*!D+A*B*!C*D+A*!B*!C*!D    "));
        QCOMPARE(Edit("edAnswer")->text(), QString());
    }
    QVERIFY(FDialogs.Calls.empty());
}

void TestForm1::altClickSimplifies()
{
    CreateForm();
    ShowSimplifyPage();
    SetItems({"a*!b+a*b=A", "A+=refused"});
    // One press does both steps: it copies the item and simplifies the question, which is put into
    // upper case on the way, so "a*!b+a*b" shows as "A*!B+A*B".
    ClickItem(0, Qt::LeftButton, Qt::AltModifier);
    QCOMPARE(Edit("edBoolSource")->text(), QStringLiteral("A*!B+A*B"));
    QCOMPARE(Edit("edAnswer")->text(), QStringLiteral("A"));
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("A"));
    QVERIFY(FDialogs.Calls.empty());

    // A refused question: the report, and the result stays empty.
    ClickItem(1, Qt::LeftButton, Qt::AltModifier);
    QCOMPARE(Edit("edBoolSource")->text(), QStringLiteral("A+"));
    QCOMPARE(Edit("edAnswer")->text(), QStringLiteral("refused"));
    // The click cleared the earlier result A before the engine refused the new question. The
    // button does not clear first, which is why simplifyRefused() still finds its old result in
    // this field.
    QCOMPARE(Edit("edBoolTarget")->text(), QString());
    QCOMPARE(FDialogs.Kinds(), QStringList{"message"});
    QVERIFY(FDialogs.Calls[0].Text.endsWith(QStringLiteral("(engine/BoolOperate.cpp, line 720)")));
}

// ---------------------------------------------------------------------------
// Commands

void TestForm1::simplify_data()
{
    // The result column may be empty, which means that the outcome is not checked; the row with
    // "ä" is there for the upper-casing alone.
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("upperCased");
    QTest::addColumn<QString>("result");

    QTest::newRow("merges") << "A*!B+A*B" << "A*!B+A*B" << "A";
    QTest::newRow("lower case") << "a*b+a*!b" << "A*B+A*!B" << "A";
    QTest::newRow("blanks stay in the field") << " a * b + a * !b " << " A * B + A * !B " << "A";
    // A variable or'ed with its own negation makes the whole sum true. The result says so and then
    // gives the sum, in which X now comes before !X.
    QTest::newRow("always true") << "abc+!x+x" << "ABC+!X+X" << "All_True, ABC+X+!X";
    QTest::newRow("only a to z change") << QString::fromUtf8("ä+b") << QString::fromUtf8("ä+B") << "";
}

void TestForm1::simplify()
{
    QFETCH(QString, question);
    QFETCH(QString, upperCased);
    QFETCH(QString, result);

    CreateForm();
    ShowSimplifyPage();
    Edit("edBoolSource")->setText(question);
    Press("Button1");
    QCOMPARE(Edit("edBoolSource")->text(), upperCased);
    if (!result.isEmpty()) {
        QCOMPARE(Edit("edBoolTarget")->text(), result);
        QVERIFY(FDialogs.Calls.empty());
    }
}

// A good question first leaves A both in the field and in the engine. The refused one must leave
// the field alone but drop the engine's result, which the two rewriting buttons then bring to
// light.
void TestForm1::simplifyRefused()
{
    CreateForm();
    ShowSimplifyPage();
    Edit("edBoolSource")->setText(QStringLiteral("A*!B+A*B"));
    Press("Button1");
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("A"));

    Edit("edBoolSource")->setText(QStringLiteral("a +"));
    Press("Button1");
    // The report quotes the text without its blank, and the position counts in that text: "+" is
    // character 2 of "A+", although it is the third in the field's "A +".
    QCOMPARE(FDialogs.Texts("message"),
             QStringList{Report("Wrong Expression! \n\r\n\r"
                                "\xe4\xbb\xa3\xe6\x95\xb8\xe5\xbc\x8f :  A+ \n\r\n\r"
                                "\xe7\xac\xac 2 \xe5\x80\x8b\xe5\xad\x97\xe5\x85\x83 \"+\" "
                                "\xe6\x88\x96\xe5\x89\x8d\xe5\xbe\x8c\xe5\xad\x97\xe5\x85\x83\xe9\x8c\xaf\xe8\xaa\xa4"
                                "\xe3\x80\x82\n\r\n\r (engine/BoolOperate.cpp, line 720)")});
    QCOMPARE(Edit("edBoolSource")->text(), QStringLiteral("A +"));
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("A"));

    // The engine's result is gone: both rewritings have nothing left to show.
    Press("sbORs");
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("All pass."));
    // Cleared so that the second "All pass." can only come from the NAND button and not be left
    // over from the ORs button.
    Edit("edBoolTarget")->clear();
    Press("sbNand");
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("All pass."));
}

// Goes round De Morgan's rule once: !A+!B+!C becomes !(A*B*C) and then !A+!B+!C again. Both
// buttons work on the result of the button before, so the order of the presses matters.
void TestForm1::orsAndNand()
{
    CreateForm();
    ShowSimplifyPage();
    Edit("edBoolSource")->setText(QStringLiteral("!a+!b+!c"));
    Press("Button1");
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("!A+!B+!C"));
    Press("sbNand");
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("!(A*B*C)"));
    // Pressed again with no single literals left to gather, the button must leave the text as it
    // is.
    Press("sbNand");
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("!(A*B*C)"));
    Press("sbORs");
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("!A+!B+!C"));
    QVERIFY(FDialogs.Calls.empty());
}

void TestForm1::add_data()
{
    // "typed" goes into the field and "stripped" is what the field shows afterwards, whether or
    // not the text is accepted. An empty message means that no dialog may appear.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stripped");
    QTest::addColumn<bool>("appended");
    QTest::addColumn<QString>("message");

    const QString exists = QStringLiteral("Already Exists!");
    QTest::newRow("new text") << "A * B = C" << "A*B=C" << true << "";
    // Blanks go before the comparison: "A + ! A * B" becomes "A+!A*B", which add() has put into
    // the list. The comparison minds the case, so the next row is accepted.
    QTest::newRow("already an item") << "A + ! A * B" << "A+!A*B" << false << exists;
    QTest::newRow("differs in case") << "a+!a*b" << "a+!a*b" << true << "";
    QTest::newRow("tab is not a blank") << "A+\tB" << "A+\tB" << true << "";
    QTest::newRow("wrong expression")
        << "A +" << "A+" << false
        << Report("Wrong Expression! \n\r\n\r"
                  "\xe4\xbb\xa3\xe6\x95\xb8\xe5\xbc\x8f :  A+ \n\r\n\r"
                  "\xe7\xac\xac 2 \xe5\x80\x8b\xe5\xad\x97\xe5\x85\x83 \"+\" "
                  "\xe6\x88\x96\xe5\x89\x8d\xe5\xbe\x8c\xe5\xad\x97\xe5\x85\x83\xe9\x8c\xaf\xe8\xaa\xa4\xe3\x80\x82"
                  "\n\r\n\r (app/Unit1.cpp, line 204)");
    // Counted in the stripped text: "!", "(", "A" and ")" put the closing bracket at character 4.
    QTest::newRow("not a sum of products")
        << "!(A) + B" << "!(A)+B" << false
        << Report("Accepted only Sum of Products! \n\r\n\r"
                  "\xe4\xbb\xa3\xe6\x95\xb8\xe5\xbc\x8f :  !(A)+B \n\r\n\r"
                  "\xe7\xac\xac 4 \xe5\x80\x8b\xe5\xad\x97\xe5\x85\x83 \")\" "
                  "\xe6\x88\x96\xe5\x89\x8d\xe5\xbe\x8c\xe5\xad\x97\xe5\x85\x83\xe9\x8c\xaf\xe8\xaa\xa4\xe3\x80\x82"
                  "\n\r\n\r (app/Unit1.cpp, line 204)");
    QTest::newRow("empty") << "" << "" << false
                           << Report("Nothing to add: the new expression is empty.\n\r\n\r (app/Unit1.cpp, line 203)");
    // Five blanks strip to nothing and must give the same report as an untouched field.
    QTest::newRow("blanks only") << "     " << "" << false
                                 << Report("Nothing to add: the new expression is empty.\n\r\n\r (app/Unit1.cpp, line 203)");
}

void TestForm1::add()
{
    QFETCH(QString, typed);
    QFETCH(QString, stripped);
    QFETCH(bool, appended);
    QFETCH(QString, message);

    CreateForm();
    ShowSimplifyPage();
    const Items before = FForm->ListItems();
    // Looks at a built-in item while the built-in list is still loaded; SetItems() replaces that
    // list on the next line.
    QCOMPARE(before[9], QByteArray("A+!A*B=A+B"));
    SetItems({"A+!A*B", "A=A"});

    Edit("edNew")->setText(typed);
    Press("Button2");
    // The stripped text is written back into the field even when it is refused or already there.
    QCOMPARE(Edit("edNew")->text(), stripped);
    Items expected{"A+!A*B", "A=A"};
    // A new item goes to the end and never in between, so the rows of the others, and with them
    // their colours, stay the same.
    if (appended)
        expected.push_back(stripped.toUtf8());
    QCOMPARE(FForm->ListItems(), expected);
    QCOMPARE(FDialogs.Texts("message"), message.isEmpty() ? QStringList() : QStringList{message});
}

// Adding must not move the user's place in the list: row 1 stays both current and selected after a
// fourth row appears. The field keeps its text after a successful add, which is what lets the
// second press find a duplicate.
void TestForm1::addKeepsSelection()
{
    CreateForm();
    ShowSimplifyPage();
    SetItems({"A=1", "B=2", "C=3"});
    ClickItem(1);
    Edit("edNew")->setText(QStringLiteral("D*E"));
    Press("Button2");
    QCOMPARE(FForm->ListItems(), (Items{"A=1", "B=2", "C=3", "D*E"}));
    QCOMPARE(List()->currentRow(), 1);
    QCOMPARE(List()->selectedItems(), QList<QListWidgetItem *>{List()->item(1)});
    // Pressing "Add" again with the same text finds it.
    Press("Button2");
    QCOMPARE(FDialogs.Texts("message"), QStringList{"Already Exists!"});
    QCOMPARE(FForm->ListItems().size(), size_t(4));
}

void TestForm1::deleteSelected_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<Items>("remaining");

    const Items all{"I0", "I1", "I2", "I3", "I4", "I5", "I6"};
    QTest::newRow("three selected, Yes") << QList<int>{1, 3, 5} << true << Items{"I0", "I2", "I4", "I6"};
    QTest::newRow("three selected, No") << QList<int>{1, 3, 5} << false << all;
    QTest::newRow("first and last, Yes") << QList<int>{0, 6} << true << Items{"I1", "I2", "I3", "I4", "I5"};
    QTest::newRow("all, Yes") << QList<int>{0, 1, 2, 3, 4, 5, 6} << true << Items{};
    // With items in the list but none selected the question still comes, and even Yes removes
    // nothing.
    QTest::newRow("none selected, Yes") << QList<int>{} << true << all;
}

void TestForm1::deleteSelected()
{
    QFETCH(QList<int>, selected);
    QFETCH(bool, answer);
    QFETCH(Items, remaining);

    CreateForm(QSize(1000, 800));
    ShowSimplifyPage();
    SetItems({"I0", "I1", "I2", "I3", "I4", "I5", "I6"});
    // This click gives the list a current row in every case, so a deletion that went by the
    // current row and not by the selection would be noticed.
    ClickItem(2);
    // A Ctrl click on a selected row takes it out of the selection but leaves it current, the one
    // state that a plain click cannot produce.
    if (selected.isEmpty()) {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          List()->visualItemRect(List()->item(2)).center());
    } else {
        // A plain click replaces the selection, which drops row 2 again; the Ctrl clicks that
        // follow add to it.
        ClickItem(selected.front());
        for (int row : selected.mid(1))
            ClickItem(row, Qt::LeftButton, Qt::ControlModifier);
    }
    // Checks the set-up itself, so that clicks that went astray are not taken for a fault in the
    // deletion.
    QCOMPARE(List()->selectedItems().size(), selected.size());
    QVERIFY(List()->currentRow() >= 0);

    FDialogs.ConfirmAnswers = {answer};
    Press("Button3");
    // One question for the whole selection, not one for each item.
    QCOMPARE(FDialogs.Texts("confirm"), QStringList{"Are you sure to delete selected ones?"});
    QCOMPARE(FForm->ListItems(), remaining);
}

// Colours belong to positions and not to items. After rows 1 and 2 go, I3 moves from row 3 to row
// 1 and must be drawn in colour 1.
void TestForm1::deleteRecolours()
{
    CreateForm(QSize(1000, 800));
    ShowSimplifyPage();
    SetItems({"I0", "I1", "I2", "I3", "I4", "I5", "I6", "I7"});
    ClickItem(1);
    ClickItem(2, Qt::LeftButton, Qt::ControlModifier);
    FDialogs.ConfirmAnswers = {true};
    Press("Button3");
    QCOMPARE(FForm->ListItems(), (Items{"I0", "I3", "I4", "I5", "I6", "I7"}));
    // Removes whatever selection the deletion left, so that each row is drawn plain before the
    // picture is taken.
    List()->clearSelection();
    QCoreApplication::processEvents();
    const QImage image = List()->viewport()->grab().toImage();
    // Eight items less two leave six rows, so the row number serves as the colour index without
    // the modulo by 7.
    for (int row = 0; row < 6; ++row) {
        const QRect rect = List()->visualItemRect(List()->item(row));
        QVERIFY2(CountPixels(image, rect, CycleColors[row]) > 0, qPrintable(QString::number(row)));
    }
}

// An empty list gives no question at all, unlike a filled list without a selection, where
// deleteSelected() expects one.
void TestForm1::deleteOnEmptyListAsksNothing()
{
    CreateForm();
    ShowSimplifyPage();
    SetItems({});
    Press("Button3");
    QVERIFY(FDialogs.Calls.empty());
}

// ---------------------------------------------------------------------------
// Files

void TestForm1::templateAtStartUp_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Items>("items");

    QTest::newRow("CR LF, blanks, empty lines") << QByteArray(" A = A \r\n\r\n  \r\nA * B\r\n") << Items{"A=A", "A*B"};
    QTest::newRow("LF only, duplicates") << QByteArray("A=A\nA=A\n") << Items{"A=A", "A=A"};
    // A template that is there but holds no items gives an empty list; the built-in examples do
    // not step in for it.
    QTest::newRow("only empty lines") << QByteArray("\r\n \r\n") << Items{};
}

void TestForm1::templateAtStartUp()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Items, items);
    // Written before the window is created, because the template is read during start-up.
    WriteFile(QStringLiteral("Template.ble"), bytes);
    CreateForm();
    QCOMPARE(FForm->ListItems(), items);
    QCOMPARE(FForm->windowTitle(), QStringLiteral("Karnova"));
    QVERIFY(FDialogs.Calls.empty());
}

void TestForm1::templateUnreadable()
{
    // Reading the start of this process's memory map fails after a successful open.
    if (!QFile::link(QStringLiteral("/proc/self/mem"), FDir->filePath(QStringLiteral("Template.ble"))))
        QSKIP("cannot link to /proc/self/mem");
    CreateForm();
    QVERIFY(FForm->isVisible());
    // A template that fails to read must not stop the start: the 28 built-in examples are in the
    // list, and a single message names the file.
    QCOMPARE(FForm->ListItems().size(), size_t(28));
    const QStringList messages = FDialogs.Texts("message");
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("Cannot read expression file \"%1\": ")
                                        .arg(QDir::toNativeSeparators(FDir->filePath("Template.ble")))),
             qPrintable(messages[0]));
}

void TestForm1::openCommand_data()
{
    QTest::addColumn<QString>("chosen"); // "" cancels; a name in the test folder
    QTest::addColumn<bool>("switchesPage");
    QTest::addColumn<Items>("items");

    // The list expected whenever nothing is loaded, since no template is written in this test and
    // the window starts with its own examples.
    const Items builtIn = TForm1::BuiltInExamples();
    QTest::newRow("cancel") << "" << false << builtIn;
    QTest::newRow("a file") << "chosen.ble" << true << Items{"A=A", "B*C"};
    // A name that cannot be opened still switches to the Simplify page but leaves the list alone.
    // openCommand() sees just the "open" dialog for it, so no message may follow.
    QTest::newRow("a missing file") << "missing.ble" << true << builtIn;
    QTest::newRow("a folder") << "folder.ble" << true << builtIn;
}

void TestForm1::openCommand()
{
    QFETCH(QString, chosen);
    QFETCH(bool, switchesPage);
    QFETCH(Items, items);

    WriteFile(QStringLiteral("chosen.ble"), QByteArray("A = A\r\n\r\nB*C"));
    QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("folder.ble")));
    CreateForm();
    // An empty name in the script stands for a dialog that was cancelled.
    FDialogs.FileNames = {chosen.isEmpty() ? QString() : FDir->filePath(chosen)};
    Find<QAction>("OpenBoolExpressionfileble1")->trigger();

    QCOMPARE(FDialogs.Kinds(), QStringList{"open"});
    QCOMPARE(FDialogs.Calls[0].Filter, QStringLiteral("Bool Expression files (*.ble)|*.ble|All files (*.*)|*.*"));
    QCOMPARE(FForm->ListItems(), items);
    // Page 1 is where the window starts, so staying there means that the command stopped at the
    // cancelled dialog.
    QCOMPARE(Find<QTabWidget>("PageControl1")->currentIndex(), switchesPage ? 0 : 1);
}

// The file opens but cannot be read. Unlike a missing one this gives a message, and the list must
// still hold its 28 items, so the old ones may not be dropped before the reading has succeeded.
void TestForm1::openUnreadableKeepsList()
{
    CreateForm();
    FDialogs.FileNames = {QStringLiteral("/proc/self/mem")};
    Find<QAction>("OpenBoolExpressionfileble1")->trigger();
    QCOMPARE(FForm->ListItems().size(), size_t(28));
    const QStringList messages = FDialogs.Texts("message");
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("Cannot read expression file \"/proc/self/mem\": ")),
             qPrintable(messages[0]));
}

void TestForm1::saveCommand()
{
    CreateForm();
    // Bytes outside ASCII and a tab have to pass through the list and back into the file
    // unchanged.
    SetItems({"A=A", "\xe4\xbb\xa3=B", "A\t+B"});
    FDialogs.FileNames = {FDir->filePath("out")};
    Find<QAction>("Expressionsble1")->trigger();

    QCOMPARE(FDialogs.Kinds(), QStringList{"save"});
    QCOMPARE(FDialogs.Calls[0].Filter, QStringLiteral("Bool Expression files (*.ble)|*.ble| All files (*.*)|*.*"));
    QCOMPARE(FDialogs.Calls[0].InitialName, QString());
    QCOMPARE(ReadFile(FDir->filePath("out.ble")), QByteArray("A=A\r\n\xe4\xbb\xa3=B\r\nA\t+B\r\n"));
    // Only the adjusted name may be written; a file under the name as typed would mean that the
    // extension was added too late.
    QVERIFY(!QFileInfo::exists(FDir->filePath("out")));

    // The next save offers the adjusted name.
    FDialogs.Reset();
    Find<QAction>("Expressionsble1")->trigger();
    QCOMPARE(FDialogs.Kinds(), QStringList{"save"});
    QCOMPARE(FDialogs.Calls[0].InitialName, FDir->filePath("out.ble"));
}

void TestForm1::saveAdjustsName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");

    QTest::newRow("no dot") << "list" << "list.ble";
    QTest::newRow("other extension") << "list.txt" << "list.ble";
    // The name is cut at its first dot, so "list.ble.bak" becomes "list.ble" and not
    // "list.ble.ble". Dots in a folder's name are left alone, as the next row shows.
    QTest::newRow("two extensions") << "list.ble.bak" << "list.ble";
    QTest::newRow("dot in the folder") << "sub.d/list" << "sub.d/list.ble";
}

void TestForm1::saveAdjustsName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("sub.d")));
    CreateForm();
    SetItems({"A=A"});
    FDialogs.FileNames = {FDir->filePath(chosen)};
    Find<QAction>("Expressionsble1")->trigger();
    QCOMPARE(ReadFile(FDir->filePath(written)), QByteArray("A=A\r\n"));
    // The adjusted name is new in the folder, so no question about overwriting may come.
    QVERIFY(FDialogs.Texts("confirm").isEmpty());
}

// The question is about the file that will really be written. The user picks old.txt, which does
// not exist, but the adjusted name old.ble does, so it has to be asked about.
void TestForm1::saveOverwriteQuestion()
{
    CreateForm();
    SetItems({"A=A"});
    const QString target = WriteFile(QStringLiteral("old.ble"), QByteArray("OLD\r\n"));

    // No: the dialog comes back offering the adjusted name; cancelling it writes nothing.
    FDialogs.FileNames = {FDir->filePath("old.txt"), QString()};
    FDialogs.ConfirmAnswers = {false};
    Find<QAction>("Expressionsble1")->trigger();
    // The order shows the loop: choose, refuse to overwrite, choose again. The second choice is
    // the empty name, which ends it.
    QCOMPARE(FDialogs.Kinds(), (QStringList{"save", "confirm", "save"}));
    QCOMPARE(FDialogs.Calls[1].Text, QStringLiteral("File exists. Do you want to override it?"));
    QCOMPARE(FDialogs.Calls[2].InitialName, target);
    QCOMPARE(ReadFile(target), QByteArray("OLD\r\n"));

    // Yes: the file is replaced.
    FDialogs.Reset();
    FDialogs.FileNames = {target};
    FDialogs.ConfirmAnswers = {true};
    Find<QAction>("Expressionsble1")->trigger();
    QCOMPARE(FDialogs.Kinds(), (QStringList{"save", "confirm"}));
    QCOMPARE(ReadFile(target), QByteArray("A=A\r\n"));
}

// With nothing to write, the command stops before it asks for a name.
void TestForm1::saveEmptyListShowsNoDialog()
{
    CreateForm();
    SetItems({});
    Find<QAction>("Expressionsble1")->trigger();
    QVERIFY(FDialogs.Calls.empty());
}

// A target that cannot be made is reported with "Cannot create", while a failure during the
// writing says "Cannot write", as the expression file tests show. The window stays open with its
// list, so the user can try another place.
void TestForm1::saveFailureReported()
{
    CreateForm();
    const QString target = FDir->filePath("no/such/folder/out.ble");
    FDialogs.FileNames = {target};
    Find<QAction>("Expressionsble1")->trigger();
    const QStringList messages = FDialogs.Texts("message");
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("Cannot create expression file \"%1\": ")
                                        .arg(QDir::toNativeSeparators(target))),
             qPrintable(messages[0]));
    QCOMPARE(FForm->ListItems().size(), size_t(28));
    QVERIFY(FForm->isVisible());
}

void TestForm1::saveAndLoadBuiltIns()
{
    CreateForm();
    // Two names are queued since two commands ask for one: the save takes the first and the open
    // takes the second.
    FDialogs.FileNames = {FDir->filePath("all.ble"), FDir->filePath("all.ble")};
    Find<QAction>("Expressionsble1")->trigger();
    Find<QAction>("OpenBoolExpressionfileble1")->trigger();
    Items expected;
    // replace() changes the array that it is called on, so it works on a copy of the constant
    // item. Blanks are the only difference expected after the trip through the file.
    for (const QByteArray &item : TForm1::BuiltInExamples())
        expected.push_back(QByteArray(item).replace(" ", ""));
    QCOMPARE(FForm->ListItems(), expected);
    QCOMPARE(FForm->ListItems()[1], QByteArray("!A+!B+!C=!A+!B+!C,!(A*B*C)"));
}

// ---------------------------------------------------------------------------
// About

void TestForm1::aboutCommand()
{
    CreateForm();
    ShowSimplifyPage();
    Edit("edBoolTarget")->setText(QStringLiteral("kept"));
    const Items items = FForm->ListItems();

    // A QPointer turns null when its dialog is destroyed, so the test can see that a box is gone
    // without touching freed memory.
    std::vector<QPointer<QDialog>> boxes;
    // The script runs while the box is open and checks it from inside. The check macros cannot be
    // used in a function that returns a value, so each group of checks has a negative code of its
    // own; a good run returns the dialog's result.
    FDialogs.OnExecute = [&](QDialog &dialog) {
        boxes.emplace_back(&dialog);
        // The feedback message was shown, and closed, before.
        if (FDialogs.Kinds() != QStringList({"message", "execute"}).mid(0, FDialogs.Kinds().size()))
            return -1;
        if (dialog.objectName() != QLatin1String("AboutBox") || dialog.windowTitle() != QLatin1String("About")
            || dialog.size() != QSize(298, 213) || !dialog.isModal())
            return -2;
        // A label that is not there gives "<missing>" and not a null pointer, so the comparison
        // below fails with a code instead of crashing.
        auto label = [&](const char *name) {
            auto *child = dialog.findChild<QLabel *>(QString::fromLatin1(name));
            return child ? child->text() : QStringLiteral("<missing>");
        };
        if (label("ProductName") != QLatin1String("Product Name") || label("Version") != QLatin1String("Version")
            || label("Comments") != QLatin1String("Comments")
            || label("Copyright") != QString::fromUtf8(AppInfo::LegalNotice))
            return -3;
        auto *icon = dialog.findChild<QLabel *>(QStringLiteral("ProgramIcon"));
        if (!icon || icon->geometry() != QRect(8, 8, 65, 57) || icon->pixmap().size() != QSize(32, 32))
            return -4;
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OKButton"));
        if (!ok || ok->text() != QLatin1String("OK") || !ok->isDefault() || ok->geometry() != QRect(111, 180, 75, 25))
            return -5;
        // Closes the box as a user would. The result is read only after the click, because the
        // click is what sets it.
        QTest::mouseClick(ok, Qt::LeftButton);
        return dialog.result();
    };

    const QString feedback = QStringLiteral("Any suggestion will be much appreciated.\n\n"
                                            "Your feedback will boost this application.\n\n"
                                            "Please email me at :   %1\n\n"
                                            "with your valuable suggestion.\n\n"
                                            "              Best Regards, %2")
                                 .arg(QString::fromUtf8(AppInfo::ContactEmail), QString::fromUtf8(AppInfo::SignerName));
    // Running the command twice shows that the box is built anew each time and that nothing of the
    // first use stands in the way of the second.
    for (int use = 1; use <= 2; ++use) {
        FDialogs.Calls.clear();
        Find<QAction>("aboutDlg")->trigger();
        QCOMPARE(FDialogs.Kinds(), (QStringList{"message", "execute"}));
        QCOMPARE(FDialogs.Calls[0].Text, feedback);
        QCOMPARE(boxes.size(), size_t(use));
        // Looked at after trigger() has returned, when the script is done with the box.
        QVERIFY2(boxes.back().isNull(), "each box is destroyed after use");
    }
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("kept"));
    QCOMPARE(FForm->ListItems(), items);

    // The results that the script saw: each box closed by its OK button.
    FDialogs.Calls.clear();
    int result = 0;
    // Wraps the script instead of replacing it: "inner" is copied from the old function before the
    // new one is assigned. The code it returns is kept here, so a failure of any check inside the
    // box shows as a negative number instead of Accepted.
    FDialogs.OnExecute = [&, inner = FDialogs.OnExecute](QDialog &dialog) { return result = inner(dialog); };
    Find<QAction>("aboutDlg")->trigger();
    QCOMPARE(result, int(QDialog::Accepted));
}

// ---------------------------------------------------------------------------
// Logic Design

void TestForm1::pointerReadout_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("readout");

    // The chip is 550 by 336, so pixel (275, 168) is its centre and shows the centre of the home
    // view. One pixel is about 6.07 units on both axes, and y grows upwards: the top left corner
    // is 275 pixels to the left, 1000 - 1670 = -670, and 168 pixels up, 850 + 1020 = 1870.
    QTest::newRow("centre") << QPoint(275, 168) << "(1000, 850)";
    QTest::newRow("top left") << QPoint(0, 0) << "(-670, 1870)";
    // The last pixel is 549, not 550: 274 pixels right of the centre give 1000 + 1664 = 2664.
    QTest::newRow("bottom right") << QPoint(549, 335) << "(2664, -164)";
}

void TestForm1::pointerReadout()
{
    QFETCH(QPoint, pixel);
    QFETCH(QString, readout);

    CreateForm();
    auto *chip = Find<TPBBase>("PPaintBoxChip1");
    // The expected readouts hold for this size alone, so it is checked before the pointer moves.
    QCOMPARE(chip->size(), QSize(550, 336));
    MoveMouse(chip, pixel);
    QCOMPARE(Find<TStatusBarProgress>("StatusBarProgress1")->PanelText(0), readout);
}

// The view is shared state outside the window object, so a zoom would outlast hiding the window.
// Showing it must set the centre and the visible range back.
void TestForm1::showBringsHomeView()
{
    CreateForm();
    auto *chip = Find<TPBBase>("PPaintBoxChip1");
    QCOMPARE(ViewState.ViewCenterX, 1000);
    QCOMPARE(ViewState.ViewCenterY, 850);

    // Zoom in with a drag, then show the window again.
    QTest::mousePress(chip, Qt::LeftButton, {}, QPoint(100, 100));
    for (int x = 110; x <= 200; x += 10)
        MoveMouse(chip, QPoint(x, x), Qt::LeftButton);
    QTest::mouseRelease(chip, Qt::LeftButton, {}, QPoint(200, 200));
    // Makes sure that the drag did change the view; otherwise the checks after the second show
    // would prove nothing. The dragged square is centred on pixel (150, 150), away from the middle
    // of the chip.
    QVERIFY(ViewState.ViewCenterX != 1000 || ViewState.ViewCenterY != 850);

    // Hiding first is needed, as show() on a visible window sends no new show event.
    FForm->hide();
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    QCOMPARE(ViewState.ViewCenterX, 1000);
    QCOMPARE(ViewState.ViewCenterY, 850);
    // The range lies evenly about the centre: (-391 + 2391) / 2 = 1000. Checking it besides the
    // centre catches a zoom that was left in place around the right point.
    QCOMPARE(ViewState.ViewRect.X1, -391);
    QCOMPARE(ViewState.ViewRect.X2, 2391);
}

// Creates a full QApplication, which the widgets need, unlike the guiless main used for the tests
// without a window.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
