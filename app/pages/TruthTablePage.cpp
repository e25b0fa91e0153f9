/*
 * Ties a function from one of three sources to a truth table, its Karnaugh maps and its minimal
 * forms. LoadFunction turns the source into FTable and Rebuild makes the views anew; a click on a
 * cell changes FTable through the undo stack. Both end in Recompute, which minimises a copy of the
 * table on the job runner and hands the result to SolutionReady. FSolved holds the result of the
 * full search and FSolution what is on show, which may be a heuristic cover or another cover
 * chosen by the user. The terms, the forms, the status and the export read FSolution.
 */
#include "app/pages/TruthTablePage.h"

#include "app/window/Dialogs.h"
#include "app/widgets/ElidedLabel.h"
#include "app/pages/KarnaughMap.h"
#include "app/window/Looks.h"
#include "app/pages/TruthTableModel.h"
#include "app/pages/TruthTableEdits.h"

#include "engine/BoolOperate.h"
#include "exchange/Exchange.h"
#include "truthtable/Karnaugh.h"
#include "components/PPaintBoxDiagram.h"
#include "components/TopLevel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Looks;

namespace {

constexpr char OverwriteQuestion[] = "File exists. Do you want to override it?";
/// Seconds the minimiser may search for a proven minimum before it settles
/// for its heuristic cover.
constexpr double SolveSeconds = 5.0;
/// The most products the diagram of the cover shown draws: a larger
/// circuit is no picture to read (and 500 lay out within the 50 ms the
/// diagram bench holds the factored style to).
constexpr std::size_t MostDrawnProducts = 500;
/// Functions of up to this many inputs (64 rows) are minimised in
/// microseconds: no heuristic cover is shown before theirs.
constexpr std::size_t QuickCoverInputs = 6;
/// The terms' list is as tall as its terms, within these rows; more scroll.
constexpr int LeastTermRows = 2;
constexpr int MostTermRows = 7;
/// The least height of the logic diagram beneath the maps, in pixels: a
/// small circuit drawn whole still shows its gates. The maps keep their
/// least height above it, and at the window's first size both fit.
constexpr int LeastDiagramHeight = 64;

// A term without any literal has an empty text; it is the constant 1 and is shown as such.
QString TermText(const std::vector<std::string> &names, const std::string &inputs)
{
    const std::string text = Minimal::TermText(names, inputs);
    return text.empty() ? QStringLiteral("1") : QString::fromStdString(text);
}

/// Whether the engine reads \p text as a question.
bool ReadsAsQuestion(const std::string &text)
{
    // The function read is thrown away: only whether the reader throws is of interest, so the
    // answer agrees with what ShowQuestion would accept.
    try {
        Minimal::FunctionFromQuestion(text);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

/// "1 term", "3 terms": as the command line's summary counts them.
QString Count(std::size_t count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(count == 1 ? one : many));
}

QLineEdit *MakeResult(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFont(MonoFont(12));
    SetColors(edit, clBlack, clLime);
    return edit;
}

} // namespace

// The order of creation matters: CreateEdits uses the button group and the source label, and
// CreateCoverControls ends by reading its own controls. The signals are connected before the
// closing Rebuild, which needs every widget and puts the page into its state without a table.
TTruthTablePage::TTruthTablePage(TDialogs &dialogs, QWidget *parent) : QWidget(parent), FDialogs(dialogs)
{
    setObjectName(QStringLiteral("TruthTablePage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);

    /* the switch between the question and the Logic Design outputs */
    auto *sourceRow = new QHBoxLayout;
    sourceRow->addWidget(new QLabel(QStringLiteral("Function of:"), this));
    rbQuestion = new QRadioButton(QStringLiteral("Question (Simplify Bools)"), this);
    rbQuestion->setObjectName(QStringLiteral("rbQuestion"));
    rbDesign = new QRadioButton(QStringLiteral("Logic Design outputs"), this);
    rbDesign->setObjectName(QStringLiteral("rbDesign"));
    // Stays disabled until SetDesignSource provides a function to ask.
    rbDesign->setEnabled(false);
    rbDesign->setToolTip(QStringLiteral("The Logic Design page has no outputs to show yet"));
    FSwitch = new QButtonGroup(this);
    FSwitch->addButton(rbQuestion);
    FSwitch->addButton(rbDesign);
    rbQuestion->setChecked(true);
    lbSource = new TElidedLabel(this);
    lbSource->setObjectName(QStringLiteral("lbSource"));
    lbSource->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sourceRow->addWidget(rbQuestion);
    sourceRow->addWidget(rbDesign);
    CreateEdits(sourceRow);
    sourceRow->addSpacing(12);
    sourceRow->addWidget(lbSource, 1);
    column->addLayout(sourceRow);

    /* the minimal forms of the chosen output */
    auto *forms = new QGridLayout;
    forms->setHorizontalSpacing(6);
    forms->setVerticalSpacing(2);
    edSop = MakeResult(this, "edSop");
    edPos = MakeResult(this, "edPos");
    edNand = MakeResult(this, "edNand");
    edNor = MakeResult(this, "edNor");
    // The table of rows takes the edits' pointers, so the four fields must be made before it.
    const struct {
        const char *label, *button, *what;
        QLineEdit *edit;
    } rows[] = {{"SOP", "btUse", "sum of products", edSop},
                {"POS", "btUsePos", "product of sums", edPos},
                {"NAND", "btUseNand", "NAND-NAND form", edNand},
                {"NOR", "btUseNor", "NOR-NOR form", edNor}};
    int r = 0;
    for (const auto &row : rows) {
        auto *l = new QLabel(QString::fromLatin1(row.label), this);
        l->setFont(SansFont(12, true));
        forms->addWidget(l, r, 0);
        forms->addWidget(row.edit, r, 1);
        auto *use = new QPushButton(QStringLiteral("Use"), this);
        use->setObjectName(QString::fromLatin1(row.button));
        use->setToolTip(QStringLiteral("Put the %1 into the question field").arg(QString::fromLatin1(row.what)));
        use->setEnabled(false);
        forms->addWidget(use, r, 2);
        FUseButtons.push_back(use);
        // The click handler outlives the loop, so it captures copies of the pointer and the label,
        // not a reference to the row.
        QLineEdit *edit = row.edit;
        const QString label = QString::fromLatin1(row.label);
        connect(use, &QPushButton::clicked, this, [this, edit, label] { UseForm(edit, label); });
        ++r;
    }
    // The button of the first row, the sum of products, is also kept under its own name.
    btUse = FUseButtons.front();
    cbOutput = new QComboBox(this);
    cbOutput->setObjectName(QStringLiteral("cbOutput"));
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    auto *outputRow = new QHBoxLayout;
    outputRow->addWidget(new QLabel(QStringLiteral("Output:"), this));
    outputRow->addWidget(cbOutput);
    outputRow->addStretch(1);
    forms->addLayout(outputRow, 0, 3);
    forms->addWidget(lbStatus, 1, 3, Qt::AlignTop);
    // Takes rows 2 and 3 of column 3, beside the NAND and NOR forms; rows 0 and 1 of that column
    // hold the output box and the status.
    CreateCoverControls(forms, 2, 3);
    forms->setColumnStretch(1, 1);
    column->addLayout(forms);

    lbMessage = new QLabel(this);
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbMessage->setWordWrap(true);
    lbMessage->setFont(SansFont(13, true));
    SetTextColor(lbMessage, clRed);
    lbMessage->hide();
    column->addWidget(lbMessage);

    /* the table at the left; the terms and the maps at the right */
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("TruthTableSplitter"));
    column->addWidget(splitter, 1);
    FModel = new TTruthTableModel(this);
    tvTable = new QTableView(splitter);
    tvTable->setObjectName(QStringLiteral("tvTable"));
    tvTable->setModel(FModel);
    // A click on a cell is an edit, so the view neither selects cells nor opens editors.
    tvTable->setSelectionMode(QAbstractItemView::NoSelection);
    tvTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Fixed sections spare the view from measuring rows by their contents, which would be slow for
    // a table with a million of them.
    tvTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tvTable->verticalHeader()->setDefaultSectionSize(20);
    tvTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tvTable->horizontalHeader()->setDefaultSectionSize(40);
    tvTable->horizontalHeader()->setMinimumSectionSize(24);

    auto *right = new QWidget(splitter);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    auto *termsTitle = new QLabel(QStringLiteral("Minimal terms (point at one to see its loop and rows)"), right);
    rightColumn->addWidget(termsTitle);
    lbxTerms = new QListWidget(right);
    lbxTerms->setObjectName(QStringLiteral("lbxTerms"));
    // Without mouse tracking Qt emits itemEntered only while a button is held, and pointing at a
    // term would do nothing.
    lbxTerms->setMouseTracking(true);
    lbxTerms->setFont(MonoFont(12, true));
    // The viewport, not the list, receives the Leave and Resize events that eventFilter looks for.
    lbxTerms->viewport()->installEventFilter(this);
    rightColumn->addWidget(lbxTerms);
    saMaps = new QScrollArea(right);
    saMaps->setObjectName(QStringLiteral("saMaps"));
    saMaps->setWidgetResizable(true);
    FMapHolder = new QWidget;
    SetBackground(FMapHolder, clWhite);
    FMapLayout = new QVBoxLayout(FMapHolder);
    lbMapMessage = new QLabel(FMapHolder);
    lbMapMessage->setObjectName(QStringLiteral("lbMapMessage"));
    lbMapMessage->setWordWrap(true);
    lbMapMessage->setFont(SansFont(13, true));
    FMapLayout->addWidget(lbMapMessage);
    FMapLayout->addStretch(0); // takes the room only while no map is shown
    saMaps->setWidget(FMapHolder);
    /* the maps above, the logic diagram of the cover shown below */
    auto *mapsAndDiagram = new QSplitter(Qt::Vertical, right);
    mapsAndDiagram->setObjectName(QStringLiteral("MapsAndDiagram"));
    mapsAndDiagram->addWidget(saMaps);
    auto *diagramPanel = new QWidget(mapsAndDiagram);
    diagramPanel->setObjectName(QStringLiteral("DiagramPanel3"));
    SetBackground(diagramPanel, clWhite);
    auto *diagramColumn = new QVBoxLayout(diagramPanel);
    diagramColumn->setContentsMargins(0, 0, 0, 0);
    diagramColumn->setSpacing(0);
    PPaintBoxDiagram3 = new TPPaintBoxDiagram(diagramPanel);
    PPaintBoxDiagram3->setObjectName(QStringLiteral("PPaintBoxDiagram3"));
    PPaintBoxDiagram3->setFont(MonoFont(11));
    PPaintBoxDiagram3->setMinimumHeight(LeastDiagramHeight);
    PPaintBoxDiagram3->hide();
    diagramColumn->addWidget(PPaintBoxDiagram3, 1);
    mapsAndDiagram->addWidget(diagramPanel);
    /* equal shares: the maps fill theirs with larger cells, the diagram
       draws its circuit larger; either keeps its least height first. The
       sizes are a proportion, which the splitter scales to its height, above
       the least heights (it raises a smaller size to its least for good) */
    mapsAndDiagram->setStretchFactor(0, 1);
    mapsAndDiagram->setStretchFactor(1, 1);
    mapsAndDiagram->setSizes({1000, 1000});
    rightColumn->addWidget(mapsAndDiagram, 1);
    splitter->addWidget(tvTable);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({360, 700});

    connect(rbQuestion, &QRadioButton::clicked, this, &TTruthTablePage::QuestionSwitchClick);
    connect(rbDesign, &QRadioButton::clicked, this, &TTruthTablePage::DesignSwitchClick);
    // Covers of the former output are dropped first, then the new output is shown, then its own
    // covers are searched for if a box is checked. ShowForms is called here as well because
    // DropCovers calls it only when a cover was on show.
    connect(cbOutput, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) {
        TopLevel::Guard([&] {
            /* the covers asked for are those of the output shown */
            DropCovers();
            ShowForms();
            StartCovers();
        });
    });
    connect(tvTable, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // Clicks on input columns are ignored, since those bits are the row number. The output
        // index is the column less the number of inputs: with 3 inputs, column 3 is output 0.
        TopLevel::Guard([&] {
            if (FModel->IsOutput(index))
                CellClick(std::size_t(index.row()), std::size_t(index.column()) - FTable.Inputs());
        });
    });
    connect(lbxTerms, &QListWidget::itemEntered, this,
            [this](QListWidgetItem *item) { TopLevel::Guard([&] { HighlightTerm(lbxTerms->row(item)); }); });
    Rebuild();
}

TTruthTablePage::~TTruthTablePage() = default;

// Only stores the function; it is called when the question is needed, so the page always asks for
// the present text.
void TTruthTablePage::SetQuestionSource(std::function<std::string()> question)
{
    FQuestion = std::move(question);
}

// Stores where a form goes. ShowForms enables the Use buttons only when this is set and there is a
// form, and UseForm tests it again.
void TTruthTablePage::SetUseTarget(std::function<void(const std::string &)> use)
{
    FUse = std::move(use);
}

// The function passed in fills its argument and returns false when it has nothing to show, which
// DesignSwitchClick reports.
void TTruthTablePage::SetDesignSource(std::function<bool(Minimal::Function &)> design)
{
    FDesign = std::move(design);
    rbDesign->setEnabled(bool(FDesign));
    rbDesign->setToolTip(FDesign ? QString() : QStringLiteral("The Logic Design page has no outputs to show yet"));
}

void TTruthTablePage::PageShown()
{
    TopLevel::Guard([&] {
        // A question is loaded again only if its text has changed, because loading clears the undo
        // stack and with it the user's edits. The design is fetched each time, as there is no text
        // to compare, and a function from a file is left as it is.
        if (FSource == Source::Question && FQuestion && FQuestionShown != FQuestion())
            ShowQuestion();
        else if (FSource == Source::Design)
            DesignSwitchClick();
    });
}

void TTruthTablePage::QuestionSwitchClick()
{
    TopLevel::Guard([&] {
        FSource = Source::Question;
        // For calls from code, where no click has set the button.
        rbQuestion->setChecked(true);
        ShowQuestion();
    });
}

void TTruthTablePage::DesignSwitchClick()
{
    TopLevel::Guard([&] {
        Minimal::Function function;
        // The source is asked before FSource changes, so a refusal leaves the function on show and
        // its edits alone.
        if (!FDesign || !FDesign(function)) {
            ShowMessage(QStringLiteral("The Logic Design page has no outputs to show."));
            return;
        }
        FSource = Source::Design;
        rbDesign->setChecked(true);
        LoadFunction(function, QStringLiteral("Logic Design outputs"));
    });
}

void TTruthTablePage::ShowQuestion()
{
    const std::string question = FQuestion ? FQuestion() : std::string();
    // Recorded before the text is read, so that an unreadable question is not tried again at each
    // PageShown until it changes.
    FQuestionShown = question;
    Minimal::Function function;
    try {
        function = Minimal::FunctionFromQuestion(question);
    } catch (const std::exception &e) {
        // An unreadable question leaves no table and an empty FLoaded, so ExportFunctionClick
        // finds nothing to write. The message comes after Rebuild, which clears the message line.
        FHasTable = false;
        FLoaded = Minimal::Function();
        Rebuild();
        ShowSource(QStringLiteral("Question: ") + QString::fromStdString(question));
        ShowMessage(QStringLiteral("The question cannot be read: ") +
                    QString::fromStdString(BoolOperate::FirstLine(e.what())));
        return;
    }
    LoadFunction(function, QStringLiteral("Question: ") + QString::fromStdString(question));
}

// The common end of all three sources. ShowSource empties the undo stack before the table is
// replaced, so that no step recorded for the old table can be applied to the new one.
void TTruthTablePage::LoadFunction(const Minimal::Function &function, const QString &source)
{
    TopLevel::Guard([&] {
        ShowSource(source);
        // Kept even when the function is too large for a table: ExportFunctionClick can still
        // write it from here.
        FLoaded = function;
        const std::size_t n = function.inputNames.size();
        if (n > TruthTable::MaxInputs) {
            FHasTable = false;
            Rebuild();
            const QString tooMany = QStringLiteral("This function has %1 variables: the truth table and the Karnaugh "
                                                   "maps show functions of at most %2 variables.")
                                        .arg(n)
                                        .arg(TruthTable::MaxInputs);
            // Both texts are set after Rebuild, which clears the first and writes a general one
            // into the second.
            ShowMessage(tooMany);
            lbMapMessage->setText(tooMany);
            return;
        }
        FTable = TruthTable::FunctionTable::FromFunction(function);
        FHasTable = true;
        Rebuild();
    });
}

// An empty text hides the label, so the page gets its room back.
void TTruthTablePage::ShowMessage(const QString &text)
{
    lbMessage->setText(text);
    lbMessage->setVisible(!text.isEmpty());
}

// Makes the views match FHasTable and FTable, which the caller must have set. Work on the old
// table is dropped first, then its solutions and covers are forgotten, and only then are the
// model, the maps and the forms renewed, so that nothing shows old terms against the new table.
// Recompute comes last.
void TTruthTablePage::Rebuild()
{
    FSolver.Drop();
    FSolution.reset();
    FSolved.reset();
    FCovers.reset();
    FCoverIndex = 0;
    // The dropped search will not reach CoversReady, so the end of the work it announced is
    // reported here.
    if (FCoversRunning) {
        FCoversRunning = false;
        emit WorkEnded();
    }
    FSolving = false;
    ShowMessage(QString());
    FModel->SetTable(Table());
    // The maps are deleted at once, before new ones are made, so that FMaps and the layout hold
    // only those of the present table.
    for (TKarnaughMap *map : FMaps)
        delete map;
    FMaps.clear();

    // Clearing and filling the box changes its current index; unblocked, that would call
    // DropCovers, ShowForms and StartCovers while the page is half rebuilt.
    const QSignalBlocker blocker(cbOutput);
    cbOutput->clear();
    if (FHasTable) {
        for (const std::string &name : FTable.OutputNames())
            cbOutput->addItem(QString::fromStdString(name));
        Karnaugh::MapLayout layout;
        // Serves only as a test here: it fails when the number of inputs is outside the range the
        // maps can draw, and the message gives that range instead. FMaps then stays empty, which
        // the other methods allow for.
        if (Karnaugh::MakeMapLayout(FTable.Inputs(), layout)) {
            lbMapMessage->hide();
            for (std::size_t k = 0; k < FTable.Outputs(); ++k) {
                auto *map = new TKarnaughMap(FMapHolder);
                map->setObjectName(QStringLiteral("KarnaughMap%1").arg(k));
                // The map points at the member FTable, whose address stays the same for the life
                // of the page, so after an edit an update of the map is enough.
                map->SetFunction(&FTable, k);
                map->setMinimumSize(map->sizeHint());
                // Inserted at place k, the maps stay in the order of the outputs and ahead of the
                // message and the stretch.
                FMapLayout->insertWidget(int(k), map, 1); // the maps share the room the message leaves

                // The map reports only a row, so the output it stands for is captured with the
                // connection.
                connect(map, &TKarnaughMap::CellClicked, this,
                        [this, k](std::size_t row) { TopLevel::Guard([&] { CellClick(row, k); }); });
                FMaps.push_back(map);
            }
        } else {
            lbMapMessage->setText(QStringLiteral("Karnaugh maps are drawn for %1 to %2 variables; this function has %3.")
                                      .arg(Karnaugh::MinInputs)
                                      .arg(Karnaugh::MaxInputs)
                                      .arg(FTable.Inputs()));
            lbMapMessage->show();
        }
    } else {
        lbMapMessage->setText(QStringLiteral("No truth table to show."));
        lbMapMessage->show();
    }
    /* columns as wide as their names (the cells hold one character) */
    const QFontMetrics metrics(tvTable->horizontalHeader()->font());
    for (int c = 0; c < FModel->columnCount(); ++c) {
        const QString name = FModel->headerData(c, Qt::Horizontal).toString();
        // A name 40 pixels wide gets a column of 54; one of 10 pixels gets the least width of 28,
        // not 24.
        tvTable->horizontalHeader()->resizeSection(c, std::max(28, metrics.horizontalAdvance(name) + 14));
    }
    // With FSolution reset this empties the forms and the list of terms until a new solution
    // arrives.
    ShowForms();
    emit CoverShown();
    Recompute();
}

// Does not touch the table itself: it pushes a command with the old value and the next one, and
// the command's redo calls SetCell. Coordinates outside the table are ignored.
void TTruthTablePage::CellClick(std::size_t row, std::size_t output)
{
    if (!FHasTable || row >= FTable.Rows() || output >= FTable.Outputs())
        return;
    PushCellEdit(*this, row, output, FTable.Get(row, output), TruthTable::NextValue(FTable.Get(row, output)));
}

// The one place where an edit, an undo or a redo changes the table. The range is tested before
// FTable is written, and just the one row and the one map are repainted; then the whole table is
// minimised again. The previous solution stays on show until the new one arrives.
void TTruthTablePage::SetCell(std::size_t row, std::size_t output, TruthTable::Value value)
{
    if (!FHasTable || row >= FTable.Rows() || output >= FTable.Outputs())
        return;
    FTable.Set(row, output, value);
    FModel->RowChanged(int(row));
    // Without maps, for a function with too many inputs, FMaps is empty, so the index is tested.
    if (output < FMaps.size())
        FMaps[output]->update();
    Recompute();
}

// Starts a job that minimises the table in one step or two. Up to 6 inputs only the full search
// runs; from 7 on a heuristic cover is delivered first, so that the page has something to show for
// the seconds the full search may take.
void TTruthTablePage::Recompute()
{
    if (!FHasTable)
        return;
    FSolving = true;
    lbStatus->setText(QStringLiteral("Minimising..."));
    // The job works on its own copy of the table, as the user can edit FTable while it runs.
    FSolver.Submit([this, table = FTable](TJobRunner::TJob &job) {
        /* a larger function shows its heuristic cover first, then the proven one */
        if (table.Inputs() > QuickCoverInputs) {
            auto quick = std::make_shared<TruthTable::Solution>();
            try {
                Minimal::Options options;
                options.mode = Minimal::Mode::Heuristic;
                options.threads = 1;
                options.cancel = job.CancelFlag();
                *quick = TruthTable::Solve(table, options);
                // The null failure pointer marks this result as provisional; SolutionReady tells
                // the two deliveries apart by it.
                job.Deliver([this, quick] { SolutionReady(quick, nullptr); });
            } catch (const std::exception &) {
                // the proven cover's search reports the failure
            }
            // A job cancelled during the first step ends here instead of starting the long search.
            if (job.Cancelled())
                return;
        }
        auto result = std::make_shared<TruthTable::Solution>();
        // Never null for the final delivery: an empty text means success, any other is the reason
        // of the failure.
        auto failure = std::make_shared<std::string>();
        try {
            Minimal::Options options;
            options.timeLimitSeconds = SolveSeconds;
            options.threads = 1;
            options.cancel = job.CancelFlag();
            *result = TruthTable::Solve(table, options);
        } catch (const std::exception &e) {
            *failure = e.what();
        }
        job.Deliver([this, result, failure] { SolutionReady(result, failure); });
    });
}

// Handles three cases by the failure pointer: null is the heuristic cover, a text is a failed
// search, and an empty text is the final result. Only the last sets FSolved, which StartCovers
// waits for and ShowCover builds on.
void TTruthTablePage::SolutionReady(const std::shared_ptr<TruthTable::Solution> &result,
                                    const std::shared_ptr<std::string> &failure)
{
    TopLevel::Guard([&] {
        if (!failure) { // the heuristic cover, while the proof goes on
            ApplySolution(result);
            // ApplySolution has cleared the flag, but the full search is still running. It is set
            // again and the status rewritten, so that the export waits and the status says so.
            FSolving = true;
            ShowStatus();
            return;
        }
        if (!failure->empty()) {
            FSolving = false;
            lbStatus->setText(QStringLiteral("Not minimised: ") + QString::fromStdString(*failure));
            emit Solved();
            return;
        }
        FSolved = result;
        ApplySolution(result);
        // Comes after ApplySolution, which clears FSolving; before that StartCovers would refuse.
        // A box checked earlier gets its search now.
        StartCovers();
    });
}

// Puts a solution on show. FSolution must be set first, because the loops, the forms and the
// status are all read from it; the signals go out last, when the page is consistent.
void TTruthTablePage::ApplySolution(const std::shared_ptr<TruthTable::Solution> &solution)
{
    FSolution = solution;
    FSolving = false;
    for (std::size_t k = 0; k < FMaps.size(); ++k)
        FMaps[k]->SetLoops(TermsOf(k));
    ShowForms();
    ShowCoverLine();
    emit CoverShown();
    emit Solved();
}

// Picks the input parts of the cubes that belong to one output, in the order of the cover. The
// position in this list is the term's number everywhere else: for its colour, its added flag, its
// row in the list and the highlight, so the order must not change between them.
std::vector<std::string> TTruthTablePage::TermsOf(std::size_t output) const
{
    std::vector<std::string> terms;
    if (!FSolution)
        return terms;
    for (const Minimal::Cube &cube : FSolution->sop.cover) {
        if (output < cube.outputs.size() && cube.outputs[output] == '1')
            terms.push_back(cube.inputs);
    }
    return terms;
}

// Gives the cover of all outputs as a function with the products as its on-set. The result is
// empty when there is nothing to draw or the cover has more than 500 products; exactly 500 are
// still given.
Minimal::Function TTruthTablePage::ShownCover() const
{
    Minimal::Function cover;
    if (!FSolution || !FHasTable || FSolution->sop.cover.size() > MostDrawnProducts)
        return cover;
    cover.inputNames = FTable.InputNames();
    cover.outputNames = FTable.OutputNames();
    cover.onSet = FSolution->sop.cover;
    return cover;
}

TruthTable::Forms TTruthTablePage::FormsOf(std::size_t output) const
{
    if (!FSolution || !FHasTable || output >= FTable.Outputs())
        return TruthTable::Forms();
    return TruthTable::FormsOf(*FSolution, output);
}

// An empty box has the index -1, which becomes 0. There may be no output 0 then, so the callers
// test the range themselves.
std::size_t TTruthTablePage::ShownOutput() const
{
    return cbOutput->currentIndex() < 0 ? 0 : std::size_t(cbOutput->currentIndex());
}

// Goes through the box, whose change of index drops the old covers and shows the new output.
void TTruthTablePage::SetShownOutput(std::size_t output)
{
    cbOutput->setCurrentIndex(int(output));
}

// Refreshes all that depends on the shown output: the four fields, their buttons, the status and
// the list of terms. It reads FSolution and the box alone, so it may be called at any time, and
// empties the fields when there is no solution.
void TTruthTablePage::ShowForms()
{
    const TruthTable::Forms forms = FormsOf(ShownOutput());
    edSop->setText(QString::fromStdString(forms.sop));
    edPos->setText(QString::fromStdString(forms.pos));
    edNand->setText(QString::fromStdString(forms.nand));
    edNor->setText(QString::fromStdString(forms.nor));
    // A form longer than its field then shows its beginning, not its end.
    for (QLineEdit *edit : {edSop, edPos, edNand, edNor})
        edit->setCursorPosition(0);
    for (QPushButton *use : FUseButtons)
        use->setEnabled(!forms.sop.empty() && bool(FUse));
    if (FSolution)
        ShowStatus();
    lbxTerms->clear();
    if (FHasTable) {
        const std::vector<std::string> terms = TermsOf(ShownOutput());
        const std::vector<char> added = AddedOf(ShownOutput());
        for (std::size_t t = 0; t < terms.size(); ++t) {
            auto *item = new QListWidgetItem(TermText(FTable.InputNames(), terms[t]), lbxTerms);
            // Row t takes the colour of loop t, which holds because both come from TermsOf in the
            // same order.
            item->setForeground(TKarnaughMap::LoopColor(int(t)));
            if (added[t]) { // the dashed loops: added for adjacent pairs
                item->setText(item->text() + QStringLiteral("   (added for adjacent 1s)"));
                QFont italic = lbxTerms->font();
                italic.setItalic(true);
                item->setFont(italic);
            }
        }
    }
    // Measured once the list is filled, as the height follows the number of terms and the width of
    // the widest.
    FitTermsList();
    // The numbers of the former terms no longer apply, so the maps and the table lose their
    // highlight.
    HighlightTerm(-1);
}

void TTruthTablePage::FitTermsList()
{
    /* as tall as the terms, so that the maps and the diagram keep the rest;
       squeezed down to its least rows when the page is short */
    const int row = lbxTerms->count() > 0 ? lbxTerms->sizeHintForRow(0) : lbxTerms->fontMetrics().height() + 2;
    // The bar across takes height from the rows, so its own height is added when the widest term
    // does not fit.
    const bool across = lbxTerms->count() > 0 && lbxTerms->sizeHintForColumn(0) > lbxTerms->viewport()->width();
    const int frame = 2 * lbxTerms->frameWidth() + (across ? lbxTerms->horizontalScrollBar()->sizeHint().height() : 0);
    // With rows of 18 pixels and a frame of 2, four terms give a greatest height of 2 + 4 * 18 =
    // 74 and a least of 2 + 2 * 18 = 38. One term still gets two rows, and twelve get seven and
    // scroll.
    const int rows = std::clamp(lbxTerms->count(), LeastTermRows, MostTermRows);
    lbxTerms->setMinimumHeight(frame + LeastTermRows * row);
    lbxTerms->setMaximumHeight(frame + rows * row);
}

// Marks one term of the shown output in its map and in the table, or clears the marks for -1. A
// number beyond the list is treated as -1, so a stale one does no harm.
void TTruthTablePage::HighlightTerm(int term)
{
    const std::vector<std::string> terms = TermsOf(ShownOutput());
    if (term >= int(terms.size()))
        term = -1;
    // The maps of the other outputs are told -1, since the number would mean a different term
    // there.
    for (std::size_t k = 0; k < FMaps.size(); ++k)
        FMaps[k]->SetHighlight(k == ShownOutput() ? term : -1);
    FModel->SetHighlight(term >= 0 ? terms[std::size_t(term)] : std::string());
    if (term >= 0) {
        /* bring the term's first row into view: its free inputs at 0 */
        const std::string &cube = terms[std::size_t(term)];
        // Reads the cube as a binary number with the first input as the highest bit: inputs 1,
        // free, 1 give 1, then 2, then 5. Free inputs count as 0, so this is the lowest row the
        // term covers.
        int first = 0;
        for (char c : cube)
            first = first * 2 + (c == '1');
        tvTable->scrollTo(FModel->index(first, 0));
    }
}

// Watches the terms' list without consuming anything: each event goes on to the base class. On
// Resize only a change of width counts, because FitTermsList changes the height itself and would
// otherwise be called again by its own effect.
bool TTruthTablePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbxTerms->viewport() && event->type() == QEvent::Leave)
        TopLevel::Guard([&] { HighlightTerm(-1); });
    /* narrower, the terms may need the scroll bar across */
    if (watched == lbxTerms->viewport() && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent *>(event)->size().width() != static_cast<QResizeEvent *>(event)->oldSize().width())
        TopLevel::Guard([&] { FitTermsList(); });
    return QWidget::eventFilter(watched, event);
}

// Describes the shown output alone, not the totals of the whole cover. The order of the tests
// matters: a hazard-free sum is worded first, as its proof holds only among such sums. "Proven
// minimal" needs both the cover and that of the complement to be proven, while one of them running
// out of time is enough for the time limit to be named.
void TTruthTablePage::ShowStatus()
{
    const std::size_t output = ShownOutput();
    if (!FSolution || output >= FSolution->sopOf.size())
        return;
    /* the shown output's own cover: a constant counts as the command line counts it */
    const Minimal::Result &sop = FSolution->sopOf[output];
    QString status = Count(sop.terms, "term", "terms") + QStringLiteral(", ") + Count(sop.literals, "literal", "literals");
    if (HazardFreeShown(output)) // the sum is the smallest only of those free of hazards
        status += sop.proven ? QStringLiteral(", proven minimal among hazard-free sums")
                             : QStringLiteral(", at least %1 among hazard-free sums")
                                   .arg(Count(sop.lowerBound, "term", "terms"));
    else if (sop.proven && FSolution->complementOf[output].proven)
        status += QStringLiteral(", proven minimal");
    else if (sop.timedOut || FSolution->complementOf[output].timedOut)
        status += QStringLiteral(", best found in %1 s").arg(SolveSeconds);
    // Set for the search after a heuristic cover and for a covers' search alike.
    if (FSolving)
        status += QStringLiteral("; looking for a proven minimum...");
    lbStatus->setText(status);
}

void TTruthTablePage::UseClick()
{
    UseForm(edSop, QStringLiteral("SOP"));
}

// Passes a form on only after reading it back as a question, since not every form the page shows
// is one. The name serves the message alone.
void TTruthTablePage::UseForm(const QLineEdit *edit, const QString &name)
{
    TopLevel::Guard([&] {
        const std::string text = edit->text().toStdString();
        if (!FUse || text.empty())
            return;
        if (!ReadsAsQuestion(text)) {
            FDialogs.Message(this, QStringLiteral("The %1 form cannot be read as a question (a question is a sum of "
                                                  "products, with at most one negated product, last); it was not "
                                                  "put into the question field.")
                                       .arg(name));
            return;
        }
        FUse(text);
    });
}

// Leads from a path to a function on show: the extension chooses the format, the file is read, and
// only then are the stored function and its path replaced. Each earlier way out leaves the page
// and the function imported before as they were.
void TTruthTablePage::ImportFunctionClick()
{
    TopLevel::Guard([&] {
        const QString path = FDialogs.OpenFileName(this, QString::fromLatin1(FileFilter));
        if (path.isEmpty())
            return;
        Exchange::Format format;
        if (!Exchange::FormatOfPath(path.toStdString(), format)) {
            FDialogs.Message(this, QStringLiteral("%1: not a .csv, .pla, .blif or .v file").arg(path));
            return;
        }
        Exchange::Reading read;
        try {
            read = Exchange::ReadFile(path.toStdString(), format);
        } catch (const Exchange::Error &e) {
            FDialogs.Message(this, QString::fromStdString(e.what()));
            return;
        }
        /* what was read liberally, said before the function is shown */
        if (!read.warnings.empty()) {
            QStringList lines;
            for (const std::string &warning : read.warnings)
                lines << QString::fromStdString(warning);
            FDialogs.Message(this, lines.join(QLatin1Char('\n')));
        }
        // The function and its path are stored before FileSwitchClick, which loads from these two
        // members; the button appears with the first successful import and can bring the function
        // back later.
        FFileFunction = std::move(read.function);
        FFilePath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
        rbFile->setText(QStringLiteral("File: ") + QFileInfo(path).fileName());
        rbFile->show();
        FileSwitchClick();
    });
}

void TTruthTablePage::ExportFunctionClick()
{
    TopLevel::Guard([&] {
        // The table is preferred because it holds the edits of the cells. FLoaded stands in when
        // the function is too large for a table, and is empty after an unreadable question.
        const Minimal::Function function = FHasTable ? FTable.ToFunction() : FLoaded;
        if (function.outputNames.empty()) {
            FDialogs.Message(this, QStringLiteral("There is no function to export."));
            return;
        }
        WriteFunction(function, QStringLiteral("function.csv"));
    });
}

void TTruthTablePage::ExportCoverClick()
{
    TopLevel::Guard([&] {
        // While FSolving is set the cover on show may be heuristic, may belong to the table before
        // an edit, or may be about to give way to another, so the export waits.
        if (!FHasTable || !FSolution || FSolving) {
            FDialogs.Message(this, FHasTable ? QStringLiteral("The minimised cover is not ready yet.")
                                             : QStringLiteral("There is no function to export."));
            return;
        }
        /* the cover's products as the on-set: every output its own minimal sum */
        Minimal::Function cover;
        cover.inputNames = FTable.InputNames();
        cover.outputNames = FTable.OutputNames();
        cover.onSet = FSolution->sop.cover;
        WriteFunction(cover, QStringLiteral("cover.pla"));
    });
}

// The extension of the chosen path decides the format. It is tested before the question about an
// existing file, so the user is not asked to confirm a file that could not be written anyway.
void TTruthTablePage::WriteFunction(const Minimal::Function &function, const QString &initialName)
{
    const QString path = FDialogs.SaveFileName(this, QString::fromLatin1(FileFilter), initialName);
    if (path.isEmpty())
        return;
    Exchange::Format format;
    if (!Exchange::FormatOfPath(path.toStdString(), format)) {
        FDialogs.Message(this, QStringLiteral("%1: give the file the extension .csv, .pla, .blif or .v").arg(path));
        return;
    }
    if (QFileInfo::exists(path) && !FDialogs.Confirm(this, QString::fromLatin1(OverwriteQuestion)))
        return;
    try {
        Exchange::WriteFile(path.toStdString(), format, function);
    } catch (const Exchange::Error &e) {
        FDialogs.Message(this, QString::fromStdString(e.what()));
    }
}
