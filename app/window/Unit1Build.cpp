// The construction of the main window: menu, pages, rows and status bar.
// The handlers are in Unit1.cpp.

// The engine comes before any Qt header: its parameters named "signals"
// would otherwise meet Qt's keyword macro.
#include "engine/BoolOperate.h"

#include "app/window/Unit1.h"

#include "app/window/AppIcon.h"
#include "app/window/AppInfo.h"
#include "app/widgets/BoolListBox.h"
#include "app/window/Builders.h"
#include "app/window/Looks.h"

#include "components/PBBase.h"
#include "components/PPaintBoxChip.h"
#include "components/StatusBarProgress.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace Builders;
using namespace Looks;

namespace {

// The height is the same for each row of the expression list; CreateListArea hands it to the list
// box before any item is drawn.
constexpr int ListItemHeight = 14;

// The menu owns the new action, so a caller may drop the returned pointer, as CreateMenu does for
// Print. An ampersand in the caption marks the letter that picks the entry. Caption and name are
// read as Latin-1, so other characters would not come out right.
QAction *AddAction(QMenu *menu, const char *caption, const char *name)
{
    QAction *action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Gives back the menu it was given, so that a menu can be made, named and stored in one
// expression.
QMenu *Named(QMenu *menu, const char *name)
{
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

/// A page of the page control with its tool bar at the top; the rest of
/// the page's column is left to the caller.
QWidget *AddPage(QTabWidget *pages, const char *name, const char *caption, const char *toolBar, const QFont &font,
                 const QColor &color)
{
    // The page is made without a parent; addTab below gives it to the tab widget, which owns it
    // from then on.
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    page->setFont(font);
    SetTextColor(page, color);
    pages->addTab(page, QString::fromLatin1(caption));
    // The tool bar must go in first to stand at the top. The callers fetch this same column with
    // page->layout() and cast it to QBoxLayout, so the page has to keep a box layout.
    MakeColumn(page)->addWidget(MakeToolBar(page, toolBar));
    return page;
}

} // namespace

// The steps build on one another: the pages fill the widget members, and CreateDiagrams, the event
// filter and CreateKeyboard then use them. A step moved ahead of the pages would meet members that
// are still null.
TForm1::TForm1(TDialogs &dialogs, const QString &templateFolder, QWidget *parent)
    : QMainWindow(parent), FDialogs(dialogs),
      FTemplateFolder(templateFolder.isEmpty() ? QCoreApplication::applicationDirPath() : templateFolder),
      FEngine(this)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(AppInfo::Title));
    setWindowIcon(ProgramIcon());
    setFont(SansFont(11));
    resize(709, 539);

    CreateMenu();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setTabPosition(QTabWidget::South);
    PageControl1->tabBar()->setFont(SansFont(13));
    PageControl1->tabBar()->setExpanding(false);
    setCentralWidget(PageControl1);
    CreateSimplifyPage();
    CreateLogicDesignPage();
    CreateTruthTablePage();
    // All three pages exist by now. The loop that follows colours as many tabs as it finds, so a
    // page added after it would keep the default tab colour.
    FitSmallScreens();
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->tabBar()->setTabTextColor(i, clBlue);
    // The window opens on Logic Design, although that tab was added second. The call needs the
    // page to be in the tab widget already.
    PageControl1->setCurrentWidget(TabSheet2);

    StatusBarProgress1 = new TStatusBarProgress(this);
    StatusBarProgress1->setObjectName(QStringLiteral("StatusBarProgress1"));
    StatusBarProgress1->setFixedHeight(19);
    StatusBarProgress1->SetPanels(3, 150);
    StatusBarProgress1->SetProgressBarWidth(150);
    StatusBarProgress1->SetProgressPosition(0);
    setStatusBar(StatusBarProgress1);

    // Runs after both pages, since the two diagrams go into Panel14 and Panel13, which the page
    // methods leave as placeholders.
    CreateDiagrams();

    // The window sees the events of these widgets first, in eventFilter. The casts are needed
    // because a braced list in a range-for must have one element type, and the chip is not a
    // QFrame.
    for (QWidget *panel : {static_cast<QWidget *>(Panel5), static_cast<QWidget *>(Panel3),
                           static_cast<QWidget *>(Panel16), static_cast<QWidget *>(Panel8),
                           static_cast<QWidget *>(Panel9), static_cast<QWidget *>(PPaintBoxChip1)})
        panel->installEventFilter(this);
    // Sets the focus policy of the widgets that exist at this moment; a widget created later, in
    // CreateNotes for instance, keeps the policy it is made with.
    CreateKeyboard();
    CreateNotes();

    // Only sets the pace, 40 ms or about 25 calls of ShowProgress a second; the timer is not
    // started here.
    FProgressTimer.setInterval(40);
    connect(&FProgressTimer, &QTimer::timeout, this, &TForm1::ShowProgress);

    // The built-in examples go in before FormCreate, so the list already has content when the
    // start-up handler runs.
    SetListItems(BuiltInExamples());
    FormCreate();
}

// Keeps members for the four actions it connects here. The other entries get only an object name,
// by which findChild can reach them.
void TForm1::CreateMenu()
{
    QMenuBar *MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *File1 = Named(MainMenu1->addMenu(QStringLiteral("&File")), "File1");
    QMenu *OpenFile1 = Named(File1->addMenu(QStringLiteral("&Open File")), "OpenFile1");
    OpenBoolExpressionfileble1 = AddAction(OpenFile1, "Open &Bool Expression file (*.ble)", "OpenBoolExpressionfileble1");
    AddAction(OpenFile1, "Open &Logic Design File (*.lgd)", "OpenLogicDesignFilelgd1");
    QMenu *SaveFile1 = Named(File1->addMenu(QStringLiteral("&Save File")), "SaveFile1");
    Expressionsble1 = AddAction(SaveFile1, "&Expressions file (*.ble)", "Expressionsble1");
    AddAction(SaveFile1, "&Logic Design File (*.lgd)", "LogicDesignFilelgd1");
    File1->addSeparator();
    AddAction(File1, "&Print", "Print1");
    File1->addSeparator();
    Exit1 = AddAction(File1, "E&xit", "Exit1");

    QMenu *Edit1 = Named(MainMenu1->addMenu(QStringLiteral("&Edit")), "Edit1");
    // The action that shows the menu in the bar is an object of its own and takes the menu's name
    // too; findChild tells the two apart by type.
    Edit1->menuAction()->setObjectName(QStringLiteral("Edit1"));
    // Display is a plain action in the menu bar, with no menu beneath it.
    MainMenu1->addAction(QStringLiteral("&Display"))->setObjectName(QStringLiteral("Display1"));

    QMenu *Help1 = Named(MainMenu1->addMenu(QStringLiteral("&Help")), "Help1");
    aboutDlg = AddAction(Help1, "&About Logic Design", "aboutDlg");

    connect(OpenBoolExpressionfileble1, &QAction::triggered, this, &TForm1::OpenBoolExpressionfileble1Click);
    connect(Expressionsble1, &QAction::triggered, this, &TForm1::Expressionsble1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(aboutDlg, &QAction::triggered, this, &TForm1::aboutDlgClick);
}

void TForm1::CreateKeyboard()
{
    // F10 opens the menu bar at its first menu, as Alt and a menu's letter do.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // constFirst needs a menu bar with at least one entry, so CreateMenu must have run. The
    // actions are read when the key is pressed, so the first menu is whichever stands first then.
    connect(menuKey, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(menuBar()->actions().constFirst()); });

    connect(edBoolSource, &QLineEdit::returnPressed, this, &TForm1::Button1Click);
    // Starts disabled because no command is running yet; an enabled shortcut would take Esc before
    // the focused widget could use it.
    CancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    CancelKey->setEnabled(false);
    connect(CancelKey, &QShortcut::activated, this, &TForm1::Button5Click);

    // Tab visits the fields the user types into and the buttons, in reading
    // order; the read-only fields, the list and the grids take the focus by a click.
    for (QWidget *widget : findChildren<QWidget *>()) {
        // Tests the Tab bit alone. StrongFocus and WheelFocus contain it and drop to ClickFocus,
        // while ClickFocus and NoFocus lack it and stay as they are.
        if (widget->focusPolicy() & Qt::TabFocus)
            widget->setFocusPolicy(widget->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
    }
    // The sweep above took Tab from these widgets as well, so they get it back here and must come
    // after it. The list spans two pages and includes the hidden Cancel button; Qt passes over
    // widgets that are not visible when Tab is pressed. A new field needs an entry here to be
    // reached by Tab.
    const QList<QWidget *> order{seMinimalTime, edBoolSource, Button1, Button4, Button5, sbORs,
                                 sbNand, Button2, Button3, edNew, edBoolEq};
    for (QWidget *widget : order)
        widget->setFocusPolicy(Qt::StrongFocus);
    // Links neighbours pair by pair: eleven widgets give ten calls, and the bound i + 1 keeps
    // order[i + 1] inside the list.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// Puts the time limit on the tool bar, then a splitter with the rows and the list on one side and
// the place for the result's circuit on the other.
void TForm1::CreateSimplifyPage()
{
    TabSheet1 = AddPage(PageControl1, "TabSheet1", "Simplify Bools", "ToolBar1", SansFont(13, true), clBlue);
    auto *page = static_cast<QBoxLayout *>(TabSheet1->layout());

    /* Minimal's time limit, on the page's tool bar */
    auto *toolBar = static_cast<QBoxLayout *>(TabSheet1->findChild<QWidget *>(QStringLiteral("ToolBar1"))->layout());
    // The layout comes from a search for the name ToolBar1, the one passed to AddPage above. If
    // the two names differed, findChild would return null and the call on it would fail.
    auto *limitLabel = new QLabel(QStringLiteral("Minimal time limit:"), TabSheet1);
    limitLabel->setObjectName(QStringLiteral("StaticText7"));
    limitLabel->setFont(SansFont(12));
    limitLabel->setContentsMargins(12, 0, 4, 0);
    seMinimalTime = new QSpinBox(TabSheet1);
    seMinimalTime->setObjectName(QStringLiteral("seMinimalTime"));
    seMinimalTime->setFont(SansFont(12));
    // The spin box itself keeps the limit within 1 second and 1 hour, so a reader of its value
    // need not check for zero or a negative number.
    seMinimalTime->setRange(1, 3600);
    seMinimalTime->setValue(10);
    seMinimalTime->setSuffix(QStringLiteral(" s"));
    seMinimalTime->setToolTip(QStringLiteral("How long Minimal may search for a smaller cover"));
    limitLabel->setBuddy(seMinimalTime);
    // Positions count from 0: the label becomes item 3 and the box item 4, directly after it.
    // Whatever stood at position 3 or later moves two places on.
    toolBar->insertWidget(3, limitLabel);
    toolBar->insertWidget(4, seMinimalTime);

    QSplitter *Splitter2 = MakeSplitter(TabSheet1, "Splitter2", Qt::Horizontal, 9);
    page->addWidget(Splitter2, 1);
    QFrame *Panel7 = MakePanel(Splitter2, "Panel7");
    MakeColumn(Panel7);
    // Panel14 is an empty stand for now; CreateDiagrams puts the result's circuit there.
    FillSplitter(Splitter2, Panel7, MakePlaceholder(Splitter2, "Panel14", SansFont(13, true)), 439);

    // Both calls append to Panel7's column, so their order puts the rows above the list. They cast
    // its layout to QBoxLayout, which is why MakeColumn comes first.
    CreateQuestionRows(Panel7);
    CreateListArea(Panel7);
}

// Each row comes back as a FieldRow holding its frame, the panel around the edit, the edit and the
// button panel. The parts needed later are copied into members, since the FieldRow values end with
// this method.
void TForm1::CreateQuestionRows(QWidget *column)
{
    auto *columnLayout = static_cast<QBoxLayout *>(column->layout());

    /* question row */
    const FieldRow question = MakeFieldRow(
        column, {"Panel2", 34, "StaticText1", "Q", clMaroon, clYellow, "Panel5", "edBoolSource",
                 QStringLiteral("!A*B*!C*!D+A*!B*C*!D+A*B*!C*D+A*!B*!C*!D    "), clWhite, clBlue, 8, 3, false,
                 "Panel4", 182});
    Panel2 = question.Row;
    Panel5 = question.Holder;
    edBoolSource = question.Edit;
    // Simplify spans x 8 to 87 and Minimal 95 to 174. Cancel starts at 8 and is 166 wide, so it
    // ends at 174 as well and covers exactly the two; a change to one rectangle calls for a change
    // to the others.
    Button1 = MakeButton(question.Buttons, "Button1", "Simplify", QRect(8, 3, 79, 25),
                         "Simplify Q: bool algebraic expression");
    Button4 = MakeButton(question.Buttons, "Button4", "Minimal", QRect(95, 3, 79, 25),
                         "Minimal Q: the fewest terms, then the fewest literals");
    // Cancel takes the place of both while a command runs.
    Button5 = MakeButton(question.Buttons, "Button5", "Cancel", QRect(8, 3, 166, 25),
                         "Stop the running command (Esc)");
    // Hidden explicitly, so that showing the window does not bring it up along with its parent.
    Button5->hide();
    columnLayout->addWidget(Panel2);

    /* result row */
    const FieldRow result = MakeFieldRow(column, {"Panel3", 34, "StaticText2", "A", clGreen, clLime, "Panel6",
                                                  "edBoolTarget", QString(), clBlack, clLime, 6, 4, true, "Panel17", 95});
    Panel3 = result.Row;
    Panel6 = result.Holder;
    edBoolTarget = result.Edit;
    sbORs = MakeSpeedButton(result.Buttons, "sbORs", "ORs", 8, clGreen);
    sbNand = MakeSpeedButton(result.Buttons, "sbNand", "NAND", 50, clRed);
    columnLayout->addWidget(Panel3);

    /* answer row */
    const FieldRow answer = MakeFieldRow(column, {"Panel15", 33, "StaticText6", "A", clMaroon, clLime, "Panel16",
                                                  "edAnswer", QString(), clBlack, clAqua, 6, 4, true});
    // This row has no buttons: its description stops before the button panel's entries. Its frame
    // goes straight into the layout and is not kept in a member.
    Panel16 = answer.Holder;
    edAnswer = answer.Edit;
    columnLayout->addWidget(answer.Row);

    // Cancel's click and the Esc shortcut of CreateKeyboard end in the same handler, as do
    // Simplify's click and Enter in the question field.
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(sbORs, &QToolButton::clicked, this, &TForm1::sbORsClick);
    connect(sbNand, &QToolButton::clicked, this, &TForm1::sbNandClick);
}

// Stacks a caption, the list and a command strip. The caption is fixed at 20 and the strip at 63,
// so the list, with the only stretch, takes up every change in height.
void TForm1::CreateListArea(QWidget *column)
{
    QFrame *Panel10 = MakePanel(column, "Panel10");
    static_cast<QBoxLayout *>(column->layout())->addWidget(Panel10, 1);
    QBoxLayout *area = MakeColumn(Panel10);

    QLabel *StaticText3 = MakeStaticText(Panel10, "StaticText3", QStringLiteral("Bool Algebraic Expression"),
                                         SansFont(13, true), clBlue, clSilver);
    StaticText3->setFixedHeight(20);
    area->addWidget(StaticText3);

    lbxBool = new TBoolListBox(Panel10);
    lbxBool->setObjectName(QStringLiteral("lbxBool"));
    QFont listFont = MonoFont(11);
    listFont.setStyleStrategy(QFont::NoAntialias); // each item in its one colour, crisp at this size
    lbxBool->setFont(listFont);
    SetColors(lbxBool, clBlack, clSilver);
    lbxBool->setFrameStyle(QFrame::Box | QFrame::Plain);
    lbxBool->setLineWidth(1);
    lbxBool->SetItemHeight(ListItemHeight);
    // The list leaves the painting of its rows to the window. The lambda holds a bare pointer to
    // the window, which owns the list through its parents and so outlives it.
    lbxBool->SetDrawItemHandler([this](QPainter &canvas, int index, const QRect &rect, QStyle::State state) {
        lbxBoolDrawItem(canvas, index, rect, state);
    });
    area->addWidget(lbxBool, 1);

    Panel8 = MakePanel(Panel10, "Panel8");
    // The buttons and the field in this strip are placed by coordinates, not by a layout, so its
    // height has to leave room for both lines of them.
    Panel8->setFixedHeight(63);
    SetBackground(Panel8, clNavy);
    area->addWidget(Panel8);
    Button2 = MakeButton(Panel8, "Button2", "Add", QRect(10, 4, 47, 25), "Add new bool expression into upper listbox.");
    Button3 = MakeButton(Panel8, "Button3", "Del", QRect(0, 4, 43, 25), "Delete selected expressions in upper listbox");
    edNew = MakeEdit(Panel8, "edNew", QStringLiteral("!A*B*!C*!D+A*!B*C*!D+A*B*C*!D    "), MonoFont(11), clWhite,
                     clNavy, 8, 33, 22);

    connect(lbxBool, &TBoolListBox::OnMouseDown, this, &TForm1::lbxBoolMouseDown);
    connect(lbxBool, &TBoolListBox::OnMouseMove, this, &TForm1::lbxBoolMouseMove);
    connect(lbxBool, &TBoolListBox::OnDblClick, this, &TForm1::lbxBoolDblClick);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
}

// Nests three splitters: Splitter1 parts the working side from the circuit, Splitter3 the chip
// from the grids below it, and Splitter4 the input grid from the output grid. The expression bar
// lies outside Splitter3, so dragging its handle leaves the bar's height alone.
void TForm1::CreateLogicDesignPage()
{
    TabSheet2 = AddPage(PageControl1, "TabSheet2", "Logic Design", "ToolBar2", SansFont(11), clBlack);
    auto *page = static_cast<QBoxLayout *>(TabSheet2->layout());

    QSplitter *Splitter1 = MakeSplitter(TabSheet2, "Splitter1", Qt::Horizontal, 9);
    page->addWidget(Splitter1, 1);
    QFrame *Panel1 = MakePanel(Splitter1, "Panel1");
    // Panel13 is the counterpart of Panel14 on the other page: CreateDiagrams fills it with the
    // design's circuit.
    FillSplitter(Splitter1, Panel1, MakePlaceholder(Splitter1, "Panel13", SansFont(13, true)), 554);

    QBoxLayout *column = MakeColumn(Panel1);
    QSplitter *Splitter3 = MakeSplitter(Panel1, "Splitter3", Qt::Vertical, 3);
    column->addWidget(Splitter3, 1);

    /* chip diagram */
    QFrame *Panel18 = MakePanel(Splitter3, "Panel18");
    PPaintBoxChip1 = new TPPaintBoxChip(Panel18);
    PPaintBoxChip1->setObjectName(QStringLiteral("PPaintBoxChip1"));
    PPaintBoxChip1->setFont(MonoFont(11));
    SetTextColor(PPaintBoxChip1, clYellow);
    MakeColumn(Panel18)->addWidget(PPaintBoxChip1);

    /* signal grids */
    QSplitter *Splitter4 = MakeSplitter(Splitter3, "Splitter4", Qt::Horizontal, 9);
    FillSplitter(Splitter3, Panel18, Splitter4, 338);
    // Copies the window's background colour at construction; the copy does not follow a later
    // change of palette.
    const QColor face = palette().color(QPalette::Window);
    // Inputs are passed first and outputs second, with StringGrid2 as the input grid and
    // StringGrid1 as the output grid. C++ does not fix which argument is evaluated first, so
    // nothing may depend on which panel is created first.
    FillSplitter(Splitter4,
                 MakeSignalPanel(Splitter4, "Panel12", "StaticText5", "Input Signals", face, clRed, "StringGrid2",
                                 clYellow),
                 MakeSignalPanel(Splitter4, "Panel11", "StaticText4", "Output Signals", face, clGreen, "StringGrid1",
                                 clLime),
                 207);

    /* expression bar */
    Panel9 = MakePanel(Panel1, "Panel9");
    Panel9->setFixedHeight(34);
    column->addWidget(Panel9);
    // The field starts with a phrase and not with an expression, unlike the question field and the
    // field for new list items.
    edBoolEq = MakeEdit(Panel9, "edBoolEq", QStringLiteral("Bool Algebraic Expression"), MonoFont(12), clNavy, clLime,
                        8, 7, 23);

    // The chip's mouse moves arrive through a signal of its base class; apart from that, the
    // constructor puts the window's event filter on the chip.
    connect(PPaintBoxChip1, &TPBBase::OnMouseMove, this, &TForm1::PPaintBoxChip1MouseMove);
}
