// The main window's logic diagrams: the circuit of the result field on the
// "Simplify Bools" page, the chip's design on the "Logic Design" page with
// its live levels, and the export and print commands.

// The engine comes before any Qt header: its parameters named "signals"
// would otherwise meet Qt's keyword macro.
#include "diagram/Design.h"
#include "diagram/Verilog.h"

#include "app/window/Unit1.h"

#include "app/pages/DesignWorker.h"
#include "app/pages/DiagramStyles.h"
#include "app/window/Dialogs.h"
#include "app/window/Looks.h"
#include "app/pages/TruthTablePage.h"

#include "components/PBBase.h"
#include "components/PPaintBoxChip.h"
#include "components/PPaintBoxDiagram.h"
#include "components/StatusBarProgress.h"
#include "components/TopLevel.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Looks;

namespace {

// Builds the logic diagram widgets and wires them to the result field, the chip, the signal grids
// and the menus. A changed result is turned into a cover and drawn at once, while the chip's
// functions go through a worker whose finished signal draws them. The second diagram holds the
// chip's current function and input levels; clicks on the chip or the input grid change the levels
// there, and chip and grids are then refilled from it. CreateDiagrams has to run before the other
// methods, since it sets the pointers they use. Export and print pick a diagram by the page in
// view.
constexpr char OverwriteQuestion[] = "File exists. Do you want to override it?";
// Compared byte for byte with the result field's text in edBoolTargetChange, so it has to match
// the message exactly, full stop included.
constexpr char AllPass[] = "All pass.";
constexpr char NoDiagram[] = "There is no logic diagram yet: simplify an expression, or type the functions "
                             "of the chip into the field below it and press Enter.";
constexpr char SvgFilter[] = "SVG drawings (*.svg)|*.svg|All files (*.*)|*.*";
constexpr char PngFilter[] = "PNG pictures (*.png)|*.png|All files (*.*)|*.*";
constexpr char VerilogFilter[] = "Verilog modules (*.v)|*.v|All files (*.*)|*.*";

/// Pin and grid labels of a level.
QString LevelText(bool level)
{
    return level ? QStringLiteral("1") : QStringLiteral("0");
}

// Names from the engine are UTF-8 bytes in a std::string; the explicit size saves a search for a
// terminating zero.
QString FromBytes(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

/// A diagram filling a placeholder panel; hidden, so the caption shows, until it has a circuit.
TPPaintBoxDiagram *MakeDiagram(QLabel *placeholder, const char *name)
{
    // The label becomes the diagram's Qt parent and so deletes it. The placeholder must not be
    // null, because the layout below is installed on it.
    auto *diagram = new TPPaintBoxDiagram(placeholder);
    diagram->setObjectName(QString::fromLatin1(name));
    diagram->setFont(MonoFont(11));
    auto *layout = new QVBoxLayout(placeholder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(diagram);
    diagram->hide();
    return diagram;
}

/// Fills a signal grid: one row per signal with its pin, name and level.
void FillGrid(QTableWidget *grid, const QString &pinLetter, const std::vector<std::string> &names,
              const std::vector<bool> &levels)
{
    // The grid only displays; a level is changed by a click that goes through the diagram, not by
    // typing into a cell.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setColumnCount(3);
    grid->setRowCount(static_cast<int>(names.size()));
    grid->setHorizontalHeaderLabels({QStringLiteral("Pin"), QStringLiteral("Signal"), QStringLiteral("Level")});
    // Empty labels replace the row numbers Qt would otherwise show, which start at 1 while the
    // pins start at 0.
    grid->setVerticalHeaderLabels(QStringList(static_cast<int>(names.size()), QString()));
    for (int row = 0; row < static_cast<int>(names.size()); ++row) {
        const auto r = static_cast<std::size_t>(row);
        // Row 2 of the inputs reads "A2", the third name and its level. Levels are indexed without
        // a check, so there must be at least as many levels as names.
        const QString texts[3] = {pinLetter + QString::number(row), FromBytes(names[r]), LevelText(levels[r])};
        for (int column = 0; column < 3; ++column) {
            // This runs after every change of a level, so existing cells are reused and only their
            // text changes. A new item belongs to the grid once setItem has taken it.
            QTableWidgetItem *item = grid->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                grid->setItem(row, column, item);
            }
            item->setText(texts[column]);
        }
    }
    grid->resizeColumnToContents(1);
}

/// Draws the whole of \p diagram on a printer's page, at the picture's proportions.
void PrintDiagram(const TPPaintBoxDiagram &diagram, QPrinter &printer, bool levels)
{
    // Viewport and window together form the scale: the window is the picture in its own units, the
    // viewport the part of the page it fills. A 400 x 300 picture on a 2000 x 3000 page gets a
    // 2000 x 1500 viewport at the top left, so Render can draw as if at original size.
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("The printer cannot start printing.");
    const QSize size = diagram.ExportSize();
    const QRect page = painter.viewport();
    const QSize fitted = size.scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(QRect(page.topLeft(), fitted));
    painter.setWindow(QRect(QPoint(0, 0), size));
    diagram.Render(painter, QRectF(QPointF(0, 0), size), levels);
    painter.end();
}

} // namespace

// Looks up the form's controls by object name, so they must already exist under these names. The
// panels and the File and Save File menus are used without a null check; only Display1 may be
// absent. CreateNotes lays its mark on PPaintBoxDiagram1's parent and therefore has to come later.
void TForm1::CreateDiagrams()
{
    PPaintBoxDiagram1 = MakeDiagram(findChild<QLabel *>(QStringLiteral("Panel14")), "PPaintBoxDiagram1");
    PPaintBoxDiagram2 = MakeDiagram(findChild<QLabel *>(QStringLiteral("Panel13")), "PPaintBoxDiagram2");
    StringGrid1 = findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
    StringGrid2 = findChild<QTableWidget *>(QStringLiteral("StringGrid2"));

    /* menu: the picture and the functions under Save File, the printing under File */
    auto *SaveFile1 = findChild<QMenu *>(QStringLiteral("SaveFile1"));
    auto *File1 = findChild<QMenu *>(QStringLiteral("File1"));
    auto *Print1 = findChild<QAction *>(QStringLiteral("Print1"));
    const auto add = [](QMenu *menu, const char *text, const char *name) {
        QAction *action = menu->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    QAction *DiagramSvg1 = add(SaveFile1, "Logic Diagram as &SVG (*.svg)", "DiagramSvg1");
    QAction *DiagramPng1 = add(SaveFile1, "Logic Diagram as P&NG (*.png)", "DiagramPng1");
    QAction *FunctionsVerilog1 = add(SaveFile1, "Functions as &Verilog (*.v)", "FunctionsVerilog1");
    auto *PrintPreview1 = new QAction(QStringLiteral("Print Pre&view"), File1);
    PrintPreview1->setObjectName(QStringLiteral("PrintPreview1"));
    const QList<QAction *> items = File1->actions();
    const qsizetype printAt = items.indexOf(Print1);
    // Puts the preview right after Print: with Print at index 4 of 7 items it goes before item 5.
    // If Print is last or not in this menu, the null position makes Qt append the action.
    File1->insertAction(printAt >= 0 && printAt + 1 < items.size() ? items[printAt + 1] : nullptr, PrintPreview1);

    /* the gate style: a Display menu of its own, the diagrams' context menus */
    FDiagramStyles = new TDiagramStyles(this, FDialogs);
    FDiagramStyles->setObjectName(QStringLiteral("DiagramStyles1"));
    if (auto *Display1 = findChild<QAction *>(QStringLiteral("Display1"))) {
        auto *DisplayMenu1 = new QMenu(Display1->text(), this);
        DisplayMenu1->setObjectName(QStringLiteral("DisplayMenu1"));
        FDiagramStyles->AddItems(DisplayMenu1);
        Display1->setMenu(DisplayMenu1);
    }
    FDiagramStyles->Attach(PPaintBoxDiagram1);
    FDiagramStyles->Attach(PPaintBoxDiagram2);
    /* the Truth Table page's diagram follows the cover it shows */
    TPPaintBoxDiagram *PPaintBoxDiagram3 = TruthTablePage1->Diagram();
    FDiagramStyles->Attach(PPaintBoxDiagram3);
    connect(TruthTablePage1, &TTruthTablePage::CoverShown, this, [this, PPaintBoxDiagram3] {
        TopLevel::Guard([&] {
            const Minimal::Function cover = TruthTablePage1->ShownCover();
            // A cover without outputs has nothing to draw, so the old circuit is dropped as well
            // as hidden; otherwise HasCircuit could still offer it for export.
            if (cover.outputNames.empty()) {
                PPaintBoxDiagram3->Clear();
                PPaintBoxDiagram3->hide();
                return;
            }
            PPaintBoxDiagram3->show();
            FDiagramStyles->Show(PPaintBoxDiagram3, cover);
        });
    });

    connect(DiagramSvg1, &QAction::triggered, this, &TForm1::SaveDiagramSvgClick);
    connect(DiagramPng1, &QAction::triggered, this, &TForm1::SaveDiagramPngClick);
    connect(FunctionsVerilog1, &QAction::triggered, this, &TForm1::SaveVerilogClick);
    connect(Print1, &QAction::triggered, this, &TForm1::Print1Click);
    connect(PrintPreview1, &QAction::triggered, this, &TForm1::PrintPreview1Click);

    connect(edBoolTarget, &QLineEdit::textChanged, this, &TForm1::edBoolTargetChange);
    connect(edBoolEq, &QLineEdit::returnPressed, this, &TForm1::edBoolEqEnter);
    FDesignWorker = new TDesignWorker(this);
    FDesignWorker->setObjectName(QStringLiteral("DesignWorker1"));
    // Runs when the worker has a cover. The diagram must take it before ShowDesignLevels, which
    // reads names and levels back from the diagram and would otherwise fill the chip and the grids
    // from the previous function.
    connect(FDesignWorker, &TDesignWorker::Finished, this, [this](const Minimal::Function &cover) {
        TopLevel::Guard([&] {
            PPaintBoxDiagram2->show();
            FDiagramStyles->Show(PPaintBoxDiagram2, cover);
            ShowDesignLevels();
            // The Truth Table page may now show the chip's functions.
            TruthTablePage1->SetDesignSource([cover](Minimal::Function &function) {
                // The lambda holds its own copy of the cover, because the signal's reference
                // argument need not outlive this slot. Each finished design hands over a new
                // source.
                function = cover;
                return true;
            });
        });
    });
    connect(FDesignWorker, &TDesignWorker::Failed, this, [this](const QString &report) { FDialogs.Message(this, report); });
    connect(PPaintBoxChip1, &TPBBase::OnMouseDown, this, &TForm1::PPaintBoxChip1MouseDown);
    connect(PPaintBoxDiagram2, &TPPaintBoxDiagram::InputToggled, this, &TForm1::PPaintBoxDiagram2InputToggled);
    connect(StringGrid2, &QTableWidget::cellClicked, this, &TForm1::StringGrid2CellClick);
    // The loop variable is captured by value, so each connection keeps its own diagram and
    // converts the mouse position with that diagram's view.
    for (TPPaintBoxDiagram *diagram : {PPaintBoxDiagram1, PPaintBoxDiagram2})
        connect(diagram, &TPBBase::OnMouseMove, this,
                [this, diagram](QMouseEvent *event) { PPaintBoxDiagramMouseMove(diagram, event); });
}

// ---------------------------------------------------------------------------
// Simplify Bools: the result field's circuit

void TForm1::edBoolTargetChange()
{
    TopLevel::Guard([&] {
        const std::string text = edBoolTarget->text().toUtf8().toStdString();
        // Neither an empty field nor the test message is an expression, so neither may reach
        // CoverFromResult. Clearing also makes HasCircuit stop offering the old result for export.
        if (text.empty() || text == AllPass) {
            PPaintBoxDiagram1->Clear();
            PPaintBoxDiagram1->hide();
            return;
        }
        // A result holding a negated product comes from the NAND command.
        const Circuit::Form form = text.find("!(") != std::string::npos ? Circuit::Form::Nand : Circuit::Form::AndOr;
        // The cover is built before the widget is touched, so an exception here leaves the
        // previous drawing in place.
        const Minimal::Function cover = Design::CoverFromResult(text);
        PPaintBoxDiagram1->show();
        FDiagramStyles->Show(PPaintBoxDiagram1, cover, form);
    });
}

// ---------------------------------------------------------------------------
// Logic Design: the chip's functions and their live levels

void TForm1::edBoolEqEnter()
{
    // The page keeps what it shows until the worker has read and minimised
    // the functions; a refused text leaves it as it was.
    TopLevel::Guard([&] { FDesignWorker->Start(edBoolEq->text().toUtf8().toStdString()); });
}

bool TForm1::DesignBusy() const
{
    return FDesignWorker->Busy();
}

// The common path for clicks on the chip and on the input grid. The levels are stored in the
// diagram first, because ShowDesignLevels takes the inputs and the resulting outputs from there.
void TForm1::SetDesignInputs(const std::vector<bool> &levels)
{
    PPaintBoxDiagram2->SetInputLevels(levels);
    ShowDesignLevels();
}

// Copies the state of PPaintBoxDiagram2 to the chip and both grids, and never the other way, so
// the three views agree. Call it after any change to that diagram's function or inputs.
void TForm1::ShowDesignLevels()
{
    using PPaintBoxChip::Chip;
    const Minimal::Function &cover = PPaintBoxDiagram2->CurrentFunction();
    const std::vector<bool> &inputs = PPaintBoxDiagram2->InputLevels();
    const std::vector<bool> outputs = PPaintBoxDiagram2->OutputLevels();

    /* the chip: named pins carry their signals, the others rest at 0 */
    const auto pins = [](std::vector<PPaintBoxChip::SignalRec> &pins, const char *letter,
                         const std::vector<std::string> &names, const std::vector<bool> &levels) {
        // With 8 pins and 3 names, pins 0 to 2 take the names and pins 3 to 7 become "A3" to "A7"
        // at level 0. Names beyond the last pin do not appear on the chip, though the grids still
        // list them.
        for (std::size_t i = 0; i < pins.size(); ++i) {
            const bool used = i < names.size();
            pins[i].Name = used ? names[i] : letter + std::to_string(i);
            // The test of used comes first because levels has no entry for an unused pin.
            pins[i].Level = used && levels[i];
            pins[i].Highlighted = pins[i].Level;
        }
    };
    pins(Chip.InputPins, "A", cover.inputNames, inputs);
    pins(Chip.OutputPins, "B", cover.outputNames, outputs);
    // The pins live in the shared Chip record, so the redraw waits until both inputs and outputs
    // are up to date.
    PPaintBoxChip1->Redraw();

    // StringGrid2 holds the inputs and StringGrid1 the outputs. Row numbers equal input indexes,
    // which StringGrid2CellClick relies on.
    FillGrid(StringGrid2, QStringLiteral("A"), cover.inputNames, inputs);
    FillGrid(StringGrid1, QStringLiteral("B"), cover.outputNames, outputs);
}

// Turns a left click near an input pin into a flip of that input. Without a circuit there are no
// levels to flip, so the click is ignored.
void TForm1::PPaintBoxChip1MouseDown(QMouseEvent *event)
{
    TopLevel::Guard([&] {
        if (event->button() != Qt::LeftButton || !PPaintBoxDiagram2->HasCircuit())
            return;
        using PPaintBoxChip::Chip;
        const QPoint pixel = TPBBase::EventPixel(event);
        // Pin positions are in world units, so the pixel is converted with the chip's current size
        // before it is compared with them.
        const QPoint world = PixelToWorld(pixel.x(), pixel.y(), PPaintBoxChip1->width(), PPaintBoxChip1->height());
        /* an input pin: its line or its circle, up to half the pitch above and below */
        const std::size_t used = PPaintBoxDiagram2->InputLevels().size();
        // Both limits matter: pins without a signal do not react, and signals beyond the chip's
        // pins have no position to hit.
        for (std::size_t i = 0; i < used && i < Chip.InputPins.size(); ++i) {
            const PPaintBoxChip::SignalRec &pin = Chip.InputPins[i];
            // A pin at Y 200 answers from 160 to 240. Where two ranges meet on the same Y, the pin
            // with the lower index wins because the loop returns at the first hit.
            if (std::abs(world.y() - pin.Y) <= 40 && world.x() >= pin.X - 40 && world.x() <= Chip.BodyLeft) {
                std::vector<bool> levels = PPaintBoxDiagram2->InputLevels();
                levels[i] = !levels[i];
                SetDesignInputs(levels);
                return;
            }
        }
    });
}

// The diagram has already changed its own level when this signal arrives, so only the chip and the
// grids need refreshing and SetDesignInputs is not called.
void TForm1::PPaintBoxDiagram2InputToggled(int)
{
    TopLevel::Guard([&] { ShowDesignLevels(); });
}

// A click in any column flips the input of that row; the column is ignored.
void TForm1::StringGrid2CellClick(int row, int)
{
    TopLevel::Guard([&] {
        std::vector<bool> levels = PPaintBoxDiagram2->InputLevels();
        // Rows can outnumber the levels or be negative, so the index is checked before the cast
        // value is used.
        if (row < 0 || static_cast<std::size_t>(row) >= levels.size())
            return;
        levels[static_cast<std::size_t>(row)] = !levels[static_cast<std::size_t>(row)];
        SetDesignInputs(levels);
    });
}

void TForm1::PPaintBoxDiagramMouseMove(TPPaintBoxDiagram *diagram, QMouseEvent *event)
{
    TopLevel::Guard([&] {
        const QPoint pixel = event->position().toPoint();
        const QPoint world = PixelToWorld(diagram->View(), pixel.x(), pixel.y(), diagram->width(), diagram->height());
        StatusBarProgress1->SetPanelText(0, QString::asprintf("(%d, %d)", world.x(), world.y()));
    });
}

// ---------------------------------------------------------------------------
// Export and print

TPPaintBoxDiagram *TForm1::ExportedDiagram() const
{
    /* the diagram in view first: the Truth Table page's own, when it has one */
    if (PageControl1->currentWidget() == TabSheet3 && TruthTablePage1->Diagram()->HasCircuit())
        return TruthTablePage1->Diagram();
    // The page in view decides the order, and the other diagram stands in when the first has no
    // circuit. On the Logic Design page with no chip designed yet, a simplified result is exported
    // instead. The Truth Table page without a circuit of its own tries the chip's diagram first.
    TPPaintBoxDiagram *first = PageControl1->currentWidget() == TabSheet1 ? PPaintBoxDiagram1 : PPaintBoxDiagram2;
    TPPaintBoxDiagram *second = first == PPaintBoxDiagram1 ? PPaintBoxDiagram2 : PPaintBoxDiagram1;
    if (first->HasCircuit())
        return first;
    return second->HasCircuit() ? second : nullptr;
}

// Asks until the user cancels, which gives an empty name, or settles on a name that is new or
// confirmed. Declining to overwrite opens the file dialog again.
QString TForm1::AskSaveName(const QString &filter, const QString &suffix)
{
    for (;;) {
        QString name = FDialogs.SaveFileName(this, filter, QStringLiteral("diagram.") + suffix);
        if (name.isEmpty())
            return name;
        // Only a name without any suffix gets one: "adder" becomes "adder.svg", while "adder.v1"
        // stays as typed.
        if (QFileInfo(name).suffix().isEmpty())
            name += QLatin1Char('.') + suffix;
        const QFileInfo target(name);
        // The question comes after the suffix is added, since "adder.svg" may exist where "adder"
        // does not. A directory gets no overwrite question; its name is returned and the write has
        // to report the failure.
        if (target.exists() && !target.isDir() && !FDialogs.Confirm(this, QString::fromLatin1(OverwriteQuestion)))
            continue;
        return name;
    }
}

void TForm1::SaveDiagramSvgClick()
{
    TopLevel::Guard([&] {
        SaveDiagram(QString::fromLatin1(SvgFilter), QStringLiteral("svg"),
                    [this](const TPPaintBoxDiagram &diagram, const QString &name) {
                        diagram.SaveSvg(name, FDiagramStyles->ExportLevels());
                    });
    });
}

void TForm1::SaveDiagramPngClick()
{
    TopLevel::Guard([&] {
        SaveDiagram(QString::fromLatin1(PngFilter), QStringLiteral("png"),
                    [this](const TPPaintBoxDiagram &diagram, const QString &name) {
                        diagram.SavePng(name, FDiagramStyles->ExportLevels());
                    });
    });
}

void TForm1::SaveVerilogClick()
{
    TopLevel::Guard([&] {
        SaveDiagram(QString::fromLatin1(VerilogFilter), QStringLiteral("v"),
                    [this](const TPPaintBoxDiagram &diagram, const QString &name) {
                        // The file's name without its last suffix goes to the Verilog writer, so
                        // "adder.v" passes "adder" and "my.chip.v" passes "my.chip".
                        const std::string text = FDiagramStyles->Verilog(
                                &diagram, QFileInfo(name).completeBaseName().toStdString());
                        // QSaveFile writes to a temporary file and replaces the target only in
                        // commit, so a failed write leaves an existing file intact. The tests
                        // below run in order and stop at the first failure, whose reason
                        // errorString then gives.
                        QSaveFile file(name);
                        if (!file.open(QIODevice::WriteOnly)
                            || file.write(text.data(), static_cast<qint64>(text.size())) < 0 || !file.commit())
                            throw std::runtime_error("Cannot write " + name.toStdString() + ": "
                                                     + file.errorString().toStdString());
                    });
    });
}

// Shared by the three save commands, which differ in filter, suffix and writer. The diagram is
// looked up before the dialog opens, so nobody picks a name for a picture that does not exist; an
// empty name means the user cancelled and nothing is written.
void TForm1::SaveDiagram(const QString &filter, const QString &suffix,
                         const std::function<void(const TPPaintBoxDiagram &, const QString &)> &save)
{
    const TPPaintBoxDiagram *diagram = ExportedDiagram();
    if (!diagram)
        return FDialogs.Message(this, QString::fromLatin1(NoDiagram));
    const QString name = AskSaveName(filter, suffix);
    if (!name.isEmpty())
        save(*diagram, name);
}

void TForm1::Print1Click()
{
    TopLevel::Guard([&] {
        // The job is fixed before the dialog opens, and an empty one means there is nothing to
        // print.
        const std::function<void(QPrinter &)> job = PrintJob();
        if (!job)
            return FDialogs.Message(this, QString::fromLatin1(NoDiagram));
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("PrintDialog1"));
        if (FDialogs.Execute(dialog) == QDialog::Accepted)
            job(printer);
    });
}

void TForm1::PrintPreview1Click()
{
    TopLevel::Guard([&] {
        const std::function<void(QPrinter &)> job = PrintJob();
        if (!job)
            return FDialogs.Message(this, QString::fromLatin1(NoDiagram));
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("PrintPreviewDialog1"));
        // Qt emits paintRequested whenever the preview has to be generated, possibly several
        // times, so the job must be repeatable and is captured by copy. The inner Guard is needed
        // because this slot runs from the dialog's own event loop, not directly from the code
        // around it.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                [job](QPrinter *target) { TopLevel::Guard([&] { job(*target); }); });
        FDialogs.Execute(dialog);
    });
}

// Returns what to draw rather than drawing, so that printing and preview share the choice of page.
// An empty function means no diagram has a circuit; the Truth Table page always yields a job.
std::function<void(QPrinter &)> TForm1::PrintJob() const
{
    /* the page in view: the Truth Table page prints itself, the others their diagram */
    if (PageControl1->currentWidget() == TabSheet3)
        return [page = TruthTablePage1](QPrinter &printer) { page->PrintTo(printer); };
    const TPPaintBoxDiagram *diagram = ExportedDiagram();
    if (!diagram)
        return {};
    // The level setting is read now and kept, whereas the diagram is held by pointer and drawn as
    // it stands when the job runs. The job must therefore not outlive the diagram.
    return [diagram, levels = FDiagramStyles->ExportLevels()](QPrinter &printer) {
        PrintDiagram(*diagram, printer, levels);
    };
}
