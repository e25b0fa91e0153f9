// The engine comes before any Qt header: its parameters named "signals"
// would otherwise meet Qt's keyword macro.
#include <BoolOperate.h>

#include "Unit1.h"

#include "AppIcon.h"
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

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <limits>

using namespace Looks;

namespace {

/// Path of this file as it appears in the window's failure reports.
constexpr char SourcePath[] = "app/Unit1.cpp";
/// Fixed lines of the window's failure reports.
constexpr int AddReportLine = 204;
constexpr int EmptyAddReportLine = 203;

constexpr char EmptyAddReport[] = "Nothing to add: the new expression is empty.\n\r\n\r";
constexpr char ExitQuestion[] = "Are you sure to exit this program?";
constexpr char DeleteQuestion[] = "Are you sure to delete selected ones?";
constexpr char OverwriteQuestion[] = "File exists. Do you want to override it?";
constexpr char AlreadyExists[] = "Already Exists!";
constexpr char AllPass[] = "All pass.";
constexpr char Placeholder[] = "Auto-Drawing Logic Diagram here, coming soon....";
constexpr char OpenFilter[] = "Bool Expression files (*.ble)|*.ble|All files (*.*)|*.*";
constexpr char SaveFilter[] = "Bool Expression files (*.ble)|*.ble| All files (*.*)|*.*";
constexpr char TemplateFileName[] = "Template.ble";

/// Each field ends this many pixels short of its holding panel's width.
constexpr int FieldMargin = 20;
constexpr int ListExtent = 2000;
constexpr int ListItemHeight = 14;
constexpr int PanelBevel = 1;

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

QString Text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

QFrame *MakePanel(QWidget *parent, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(Text(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(PanelBevel);
    return panel;
}

template <class Layout>
Layout *MakeLayout(QWidget *panel, int margin)
{
    auto *layout = new Layout(panel);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    return layout;
}

QLabel *MakeStaticText(QWidget *parent, const char *name, const QString &text, const QFont &font,
                       const QColor &background, const QColor &color)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(Text(name));
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    SetColors(label, background, color);
    return label;
}

QLineEdit *MakeEdit(QWidget *parent, const char *name, const QString &text, const QFont &font,
                    const QColor &background, const QColor &color, int left, int top, int height)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(Text(name));
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setFont(font);
    SetColors(edit, background, color);
    edit->setGeometry(left, top, edit->width(), height);
    edit->setCursorPosition(0);
    return edit;
}

QPushButton *MakeButton(QWidget *parent, const char *name, const char *caption, const QRect &geometry,
                        const char *hint)
{
    auto *button = new QPushButton(Text(caption), parent);
    button->setObjectName(Text(name));
    button->setFont(SansFont(12));
    SetTextColor(button, clBlue);
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    button->setToolTip(Text(hint));
    return button;
}

QToolButton *MakeSpeedButton(QWidget *parent, const char *name, const char *caption, int left,
                             const QColor &color)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(Text(name));
    button->setText(Text(caption));
    button->setAutoRaise(true);
    button->setFont(SansFont(11, true));
    SetTextColor(button, color);
    button->setGeometry(left, 6, 35, 22);
    return button;
}

QWidget *MakeToolBar(QWidget *parent, const char *name)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(Text(name));
    bar->setFixedHeight(29);
    auto *layout = MakeLayout<QHBoxLayout>(bar, 2);
    for (int i = 0; i < 3; ++i) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("ToolButton%1").arg(i + 1));
        button->setFixedSize(23, 22);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return bar;
}

QLabel *MakePlaceholder(QWidget *parent, const char *name, const QFont &font)
{
    auto *label = new QLabel(Text(Placeholder), parent);
    label->setObjectName(Text(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setMargin(2);
    label->setMinimumWidth(1); // the splitter may narrow it below its caption's width
    SetColors(label, clWhite, clRed);
    return label;
}

QTableWidget *MakeGrid(QWidget *parent, const char *name, const QColor &color)
{
    auto *grid = new QTableWidget(4, 4, parent);
    grid->setObjectName(Text(name));
    grid->setFont(SansFont(11));
    // The cells are black with coloured text; the fixed row and column keep the button face.
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, clBlack);
    palette.setColor(QPalette::Text, color);
    grid->setPalette(palette);
    grid->setShowGrid(true);
    grid->horizontalHeader()->setDefaultSectionSize(30);
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->verticalHeader()->setFixedWidth(30);
    grid->setHorizontalHeaderLabels(QStringList(4, QString()));
    grid->setVerticalHeaderLabels(QStringList(4, QString()));
    return grid;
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

TForm1::TForm1(TDialogs &dialogs, const QString &templateFolder, QWidget *parent)
    : QMainWindow(parent), FDialogs(dialogs),
      FTemplateFolder(templateFolder.isEmpty() ? QCoreApplication::applicationDirPath() : templateFolder)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Text(AppInfo::Title));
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
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->tabBar()->setTabTextColor(i, clBlue);
    PageControl1->setCurrentWidget(TabSheet2);

    StatusBarProgress1 = new TStatusBarProgress(this);
    StatusBarProgress1->setObjectName(QStringLiteral("StatusBarProgress1"));
    StatusBarProgress1->setFixedHeight(19);
    StatusBarProgress1->SetPanels(3, 150);
    StatusBarProgress1->SetProgressBarWidth(150);
    StatusBarProgress1->SetProgressPosition(0);
    setStatusBar(StatusBarProgress1);

    for (QWidget *panel : {static_cast<QWidget *>(Panel5), static_cast<QWidget *>(Panel3),
                           static_cast<QWidget *>(Panel16), static_cast<QWidget *>(Panel8),
                           static_cast<QWidget *>(Panel9)})
        panel->installEventFilter(this);

    SetListItems(BuiltInExamples());
    FormCreate();
}

void TForm1::CreateMenu()
{
    QMenuBar *MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *File1 = MainMenu1->addMenu(QStringLiteral("File"));
    File1->setObjectName(QStringLiteral("File1"));
    QMenu *OpenFile1 = File1->addMenu(QStringLiteral("Open File"));
    OpenFile1->setObjectName(QStringLiteral("OpenFile1"));
    OpenBoolExpressionfileble1 = OpenFile1->addAction(QStringLiteral("Open Bool Expression file (*.ble)"));
    OpenBoolExpressionfileble1->setObjectName(QStringLiteral("OpenBoolExpressionfileble1"));
    OpenFile1->addAction(QStringLiteral("Open Logic Design File (*.lgd)"))
        ->setObjectName(QStringLiteral("OpenLogicDesignFilelgd1"));
    QMenu *SaveFile1 = File1->addMenu(QStringLiteral("Save File"));
    SaveFile1->setObjectName(QStringLiteral("SaveFile1"));
    Expressionsble1 = SaveFile1->addAction(QStringLiteral("Expressions file (*.ble)"));
    Expressionsble1->setObjectName(QStringLiteral("Expressionsble1"));
    SaveFile1->addAction(QStringLiteral("Logic Design File (*.lgd)"))->setObjectName(QStringLiteral("LogicDesignFilelgd1"));
    File1->addSeparator();
    File1->addAction(QStringLiteral("Print"))->setObjectName(QStringLiteral("Print1"));
    File1->addSeparator();
    Exit1 = File1->addAction(QStringLiteral("Exit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));

    MainMenu1->addAction(QStringLiteral("Edit"))->setObjectName(QStringLiteral("Edit1"));
    MainMenu1->addAction(QStringLiteral("Display"))->setObjectName(QStringLiteral("Display1"));

    QMenu *Help1 = MainMenu1->addMenu(QStringLiteral("Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    aboutDlg = Help1->addAction(QStringLiteral("About Logic Design"));
    aboutDlg->setObjectName(QStringLiteral("aboutDlg"));

    connect(OpenBoolExpressionfileble1, &QAction::triggered, this, &TForm1::OpenBoolExpressionfileble1Click);
    connect(Expressionsble1, &QAction::triggered, this, &TForm1::Expressionsble1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(aboutDlg, &QAction::triggered, this, &TForm1::aboutDlgClick);
}

void TForm1::CreateSimplifyPage()
{
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet1->setFont(SansFont(13, true));
    SetTextColor(TabSheet1, clBlue);
    PageControl1->addTab(TabSheet1, QStringLiteral("Simplify Bools"));

    auto *page = MakeLayout<QVBoxLayout>(TabSheet1, 0);
    page->addWidget(MakeToolBar(TabSheet1, "ToolBar1"));

    auto *Splitter2 = new QSplitter(Qt::Horizontal, TabSheet1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setHandleWidth(9);
    Splitter2->setChildrenCollapsible(false);
    page->addWidget(Splitter2, 1);

    QFrame *Panel7 = MakePanel(Splitter2, "Panel7");
    MakeLayout<QVBoxLayout>(Panel7, 0);
    Splitter2->addWidget(Panel7);
    Splitter2->addWidget(MakePlaceholder(Splitter2, "Panel14", SansFont(13, true)));
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({439, 1});

    CreateQuestionRows(Panel7);
    CreateListArea(Panel7);
}

void TForm1::CreateQuestionRows(QWidget *column)
{
    auto *columnLayout = static_cast<QVBoxLayout *>(column->layout());

    /* question row */
    Panel2 = MakePanel(column, "Panel2");
    Panel2->setFixedHeight(34);
    auto *row = MakeLayout<QHBoxLayout>(Panel2, 0);
    QLabel *StaticText1 = MakeStaticText(Panel2, "StaticText1", QStringLiteral("Q"), MonoFont(20, true), clMaroon, clYellow);
    StaticText1->setFixedWidth(48);
    row->addWidget(StaticText1);
    Panel5 = MakePanel(Panel2, "Panel5");
    row->addWidget(Panel5, 1);
    edBoolSource = MakeEdit(Panel5, "edBoolSource", QStringLiteral("!A*B*!C*!D+A*!B*C*!D+A*B*!C*D+A*!B*!C*!D    "),
                            MonoFont(11), clWhite, clBlue, 8, 3, 24);
    QFrame *Panel4 = MakePanel(Panel2, "Panel4");
    Panel4->setFixedWidth(95);
    row->addWidget(Panel4);
    Button1 = MakeButton(Panel4, "Button1", "Simplify", QRect(8, 3, 79, 25), "Simplify Q: bool algebraic expression");
    columnLayout->addWidget(Panel2);

    /* result row */
    Panel3 = MakePanel(column, "Panel3");
    Panel3->setFixedHeight(34);
    row = MakeLayout<QHBoxLayout>(Panel3, 0);
    QLabel *StaticText2 = MakeStaticText(Panel3, "StaticText2", QStringLiteral("A"), MonoFont(20, true), clGreen, clLime);
    StaticText2->setFixedWidth(48);
    row->addWidget(StaticText2);
    Panel6 = MakePanel(Panel3, "Panel6");
    row->addWidget(Panel6, 1);
    edBoolTarget = MakeEdit(Panel6, "edBoolTarget", QString(), MonoFont(11), clBlack, clLime, 6, 4, 24);
    edBoolTarget->setReadOnly(true);
    edBoolTarget->setToolTip(QStringLiteral("Simplified bool algebraic expression"));
    QFrame *Panel17 = MakePanel(Panel3, "Panel17");
    Panel17->setFixedWidth(95);
    row->addWidget(Panel17);
    sbORs = MakeSpeedButton(Panel17, "sbORs", "ORs", 8, clGreen);
    sbNand = MakeSpeedButton(Panel17, "sbNand", "NAND", 50, clRed);
    columnLayout->addWidget(Panel3);

    /* answer row */
    QFrame *Panel15 = MakePanel(column, "Panel15");
    Panel15->setFixedHeight(33);
    row = MakeLayout<QHBoxLayout>(Panel15, 0);
    QLabel *StaticText6 = MakeStaticText(Panel15, "StaticText6", QStringLiteral("A"), MonoFont(20, true), clMaroon, clLime);
    StaticText6->setFixedWidth(48);
    row->addWidget(StaticText6);
    Panel16 = MakePanel(Panel15, "Panel16");
    row->addWidget(Panel16, 1);
    edAnswer = MakeEdit(Panel16, "edAnswer", QString(), MonoFont(11), clBlack, clAqua, 6, 4, 24);
    edAnswer->setReadOnly(true);
    edAnswer->setToolTip(QStringLiteral("Simplified bool algebraic expression"));
    columnLayout->addWidget(Panel15);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(sbORs, &QToolButton::clicked, this, &TForm1::sbORsClick);
    connect(sbNand, &QToolButton::clicked, this, &TForm1::sbNandClick);
}

void TForm1::CreateListArea(QWidget *column)
{
    QFrame *Panel10 = MakePanel(column, "Panel10");
    static_cast<QVBoxLayout *>(column->layout())->addWidget(Panel10, 1);
    auto *area = MakeLayout<QVBoxLayout>(Panel10, 0);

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
    lbxBool->SetDrawItemHandler([this](QPainter &canvas, int index, const QRect &rect, QStyle::State state) {
        lbxBoolDrawItem(canvas, index, rect, state);
    });
    area->addWidget(lbxBool, 1);

    Panel8 = MakePanel(Panel10, "Panel8");
    Panel8->setFixedHeight(63);
    SetBackground(Panel8, clNavy);
    area->addWidget(Panel8);
    Button2 = MakeButton(Panel8, "Button2", "Add", QRect(10, 4, 47, 25), "Add new bool expression into upper listbox.");
    Button3 = MakeButton(Panel8, "Button3", "Del", QRect(0, 4, 43, 25), "Delete selected expressions in upper listbox");
    edNew = MakeEdit(Panel8, "edNew", QStringLiteral("!A*B*!C*!D+A*!B*C*!D+A*B*C*!D    "), MonoFont(11), clWhite,
                     clNavy, 8, 33, 22);

    connect(lbxBool, &TBoolListBox::OnMouseDown, this, &TForm1::lbxBoolMouseDown);
    connect(lbxBool, &TBoolListBox::OnMouseMove, this, &TForm1::lbxBoolMouseMove);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
}

void TForm1::CreateLogicDesignPage()
{
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet2->setFont(SansFont(11));
    SetTextColor(TabSheet2, clBlack);
    PageControl1->addTab(TabSheet2, QStringLiteral("Logic Design"));

    auto *page = MakeLayout<QVBoxLayout>(TabSheet2, 0);
    page->addWidget(MakeToolBar(TabSheet2, "ToolBar2"));

    auto *Splitter1 = new QSplitter(Qt::Horizontal, TabSheet2);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(9);
    Splitter1->setChildrenCollapsible(false);
    page->addWidget(Splitter1, 1);

    QFrame *Panel1 = MakePanel(Splitter1, "Panel1");
    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(MakePlaceholder(Splitter1, "Panel13", SansFont(13, true)));
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({554, 1});

    auto *column = MakeLayout<QVBoxLayout>(Panel1, 0);
    auto *Splitter3 = new QSplitter(Qt::Vertical, Panel1);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Splitter3->setHandleWidth(3);
    Splitter3->setChildrenCollapsible(false);
    column->addWidget(Splitter3, 1);

    /* chip diagram */
    QFrame *Panel18 = MakePanel(Splitter3, "Panel18");
    auto *chipLayout = MakeLayout<QVBoxLayout>(Panel18, 0);
    PPaintBoxChip1 = new TPPaintBoxChip(Panel18);
    PPaintBoxChip1->setObjectName(QStringLiteral("PPaintBoxChip1"));
    PPaintBoxChip1->setFont(MonoFont(11));
    SetTextColor(PPaintBoxChip1, clYellow);
    chipLayout->addWidget(PPaintBoxChip1);
    Splitter3->addWidget(Panel18);

    /* signal grids */
    auto *Splitter4 = new QSplitter(Qt::Horizontal, Splitter3);
    Splitter4->setObjectName(QStringLiteral("Splitter4"));
    Splitter4->setHandleWidth(9);
    Splitter4->setChildrenCollapsible(false);
    Splitter3->addWidget(Splitter4);
    Splitter3->setStretchFactor(0, 0);
    Splitter3->setStretchFactor(1, 1);
    Splitter3->setSizes({338, 1});

    QFrame *Panel12 = MakePanel(Splitter4, "Panel12");
    auto *inputs = MakeLayout<QVBoxLayout>(Panel12, 0);
    QLabel *StaticText5 = MakeStaticText(Panel12, "StaticText5", QStringLiteral("Input Signals"), SansFont(13, true),
                                         palette().color(QPalette::Window), clRed);
    StaticText5->setFixedHeight(24);
    inputs->addWidget(StaticText5);
    inputs->addWidget(MakeGrid(Panel12, "StringGrid2", clYellow), 1);
    Splitter4->addWidget(Panel12);

    QFrame *Panel11 = MakePanel(Splitter4, "Panel11");
    auto *outputs = MakeLayout<QVBoxLayout>(Panel11, 0);
    QLabel *StaticText4 = MakeStaticText(Panel11, "StaticText4", QStringLiteral("Output Signals"), SansFont(13, true),
                                         palette().color(QPalette::Window), clGreen);
    StaticText4->setFixedHeight(24);
    outputs->addWidget(StaticText4);
    outputs->addWidget(MakeGrid(Panel11, "StringGrid1", clLime), 1);
    Splitter4->addWidget(Panel11);
    Splitter4->setStretchFactor(0, 0);
    Splitter4->setStretchFactor(1, 1);
    Splitter4->setSizes({207, 1});

    /* expression bar */
    Panel9 = MakePanel(Panel1, "Panel9");
    Panel9->setFixedHeight(34);
    column->addWidget(Panel9);
    edBoolEq = MakeEdit(Panel9, "edBoolEq", QStringLiteral("Bool Algebraic Expression"), MonoFont(12), clNavy, clLime,
                        8, 7, 23);

    connect(PPaintBoxChip1, &TPBBase::OnMouseMove, this, &TForm1::PPaintBoxChip1MouseMove);
}

std::vector<QByteArray> TForm1::ListItems() const
{
    std::vector<QByteArray> items;
    items.reserve(static_cast<size_t>(lbxBool->count()));
    for (int i = 0; i < lbxBool->count(); ++i)
        items.push_back(ListItem(i));
    return items;
}

QByteArray TForm1::ListItem(int index) const
{
    return lbxBool->item(index)->data(Qt::UserRole).toByteArray();
}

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

QByteArray TForm1::StripBlanks(const QByteArray &text)
{
    return ::StripBlanks(text);
}

void TForm1::LoadExpressionFile(const QString &path)
{
    const std::optional<std::vector<QByteArray>> items = ReadExpressionFile(path);
    if (items)
        SetListItems(*items);
}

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

void TForm1::Exit1Click()
{
    TopLevel::Guard([&] { close(); });
}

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
    if (!event->spontaneous())
        FormShow();
}

void TForm1::closeEvent(QCloseEvent *event)
{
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
        Canvas.setClipRect(Rect);
        Canvas.setFont(lbxBool->font());
        Canvas.setPen(ItemColor(Index));
        Canvas.drawText(Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, lbxBool->item(Index)->text());
        if (State.testFlag(QStyle::State_HasFocus)) {
            Canvas.setPen(QPen(clSilver, 1, Qt::DotLine));
            Canvas.setBrush(Qt::NoBrush);
            Canvas.drawRect(Rect.adjusted(0, 0, -1, -1));
        }
    });
}

void TForm1::lbxBoolMouseDown(QMouseEvent *event)
{
    TopLevel::Guard([&] {
        const int index = lbxBool->currentRow();
        if (index < 0)
            return;
        const QByteArray text = ListItem(index);
        const qsizetype equals = text.indexOf('=');
        const QByteArray question = equals < 0 ? text : text.left(equals);
        const QByteArray answer = equals < 0 ? QByteArray() : text.mid(equals + 1);
        edBoolSource->setText(QString::fromUtf8(question));
        edAnswer->setText(QString::fromUtf8(answer));
        edBoolTarget->clear();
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
        for (char &c : text) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        edBoolSource->setText(QString::fromUtf8(text));
        BoolOperate::SimplifyExpression(text.toStdString());
        edBoolTarget->setText(QString::fromStdString(BoolOperate::GetResultText()));
    });
}

void TForm1::sbORsClick()
{
    TopLevel::Guard([&] {
        BoolOperate::ConvertToOrs();
        const std::string result = BoolOperate::GetResultText();
        edBoolTarget->setText(result.empty() ? Text(AllPass) : QString::fromStdString(result));
    });
}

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
        const QByteArray text = StripBlanks(edNew->text().toUtf8());
        edNew->setText(QString::fromUtf8(text));
        if (text.isEmpty())
            BoolOperate::RaiseAssertion(EmptyAddReport, SourcePath, EmptyAddReportLine);

        int32_t errorPos = 0;
        int32_t errorKind = 0;
        if (!BoolOperate::CheckExpression(text.toStdString(), errorPos, errorKind)) {
            const std::string &errorText = BoolOperate::ErrorTexts.at(static_cast<size_t>(errorKind));
            BoolOperate::RaiseAssertion(BoolOperate::ComposeReport(errorText, text.toStdString(), errorPos),
                                        SourcePath, AddReportLine);
        }

        for (int i = 0; i < lbxBool->count(); ++i) {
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
        LoadExpressionFile(fileName);
        PageControl1->setCurrentWidget(TabSheet1);
    });
}

void TForm1::Expressionsble1Click()
{
    TopLevel::Guard([&] {
        for (;;) {
            if (lbxBool->count() == 0)
                return;
            const QString chosen = FDialogs.SaveFileName(this, Text(SaveFilter), FSaveFileName);
            if (chosen.isEmpty())
                return;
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
        const QPoint world = PixelToWorld(pixel.x(), pixel.y(), PPaintBoxChip1->width(), PPaintBoxChip1->height());
        StatusBarProgress1->SetPanelText(0, QString::asprintf("(%d, %d)", world.x(), world.y()));
    });
}
