/*
 * Keeps one gate style and redraws the attached diagrams from their stored drawings whenever it
 * changes. A choice in a menu goes through ChooseFromMenu to SetStyle, which stores the style,
 * brings the menu items into line and calls Redraw for the diagrams that have a circuit. Redraw
 * lays a drawing out at once if it is ready for the style; otherwise a worker prepares a copy, and
 * Prepared puts that copy in place and calls Redraw again. The map of entries ties each diagram to
 * its drawing, its line of figures and its runner, and is used on the user-interface thread only.
 */
#include "app/pages/DiagramStyles.h"

#include "app/window/Dialogs.h"

#include "components/PPaintBoxDiagram.h"
#include "components/TopLevel.h"

#include "diagram/Verilog.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QLabel>
#include <QBoxLayout>
#include <QMenu>

namespace {

// The order matters: an item's data is its index into this array, and FamilyObjects names the
// items by the same index, so a new family needs an entry at the same place in both.
constexpr Netlist::Family Families[] = {Netlist::Family::AndOr,    Netlist::Family::NandNand,
                                        Netlist::Family::NorNor,   Netlist::Family::NandOnly,
                                        Netlist::Family::NorOnly,  Netlist::Family::Factored};
constexpr const char *FamilyObjects[] = {"GatesAndOr1", "GatesNand1", "GatesNor1",
                                         "GatesNandOnly1", "GatesNorOnly1", "GatesFactored1"};

QString FromBytes(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// True for the families that hold the fan-in at 2 and for which the tied-inverter item is enabled.
bool OnlyFamily(Netlist::Family family)
{
    return family == Netlist::Family::NandOnly || family == Netlist::Family::NorOnly;
}

} // namespace

TDiagramStyles::TDiagramStyles(QWidget *window, TDialogs &dialogs)
    : QObject(window), FWindow(window), FDialogs(dialogs)
{
    // An action group is exclusive by default, so checking one family unchecks the others and
    // checkedAction names the choice.
    FFamilies = new QActionGroup(this);
    for (std::size_t f = 0; f < std::size(Families); ++f) {
        QAction *item = FFamilies->addAction(QStringLiteral("Gates: ") + QString::fromLatin1(Netlist::FamilyTitle(Families[f])));
        item->setObjectName(QString::fromLatin1(FamilyObjects[f]));
        item->setCheckable(true);
        item->setData(static_cast<int>(f));
        // The signal is triggered, not toggled: setChecked in UpdateItems does not emit it, so
        // bringing the items into line cannot start another style change.
        connect(item, &QAction::triggered, this, &TDiagramStyles::ChooseFromMenu);
    }
    FFanIns = new QActionGroup(this);
    // The item's data is the limit itself, with 0 for no limit.
    for (int k : {0, 2, 3, 4}) {
        QAction *item = FFanIns->addAction(k == 0 ? QStringLiteral("Fan-in: any") : QStringLiteral("Fan-in: at most %1").arg(k));
        // The final 1 is appended after arg, because "%11" in one literal would be read as place
        // marker 11. For k = 3 the name is "FanIn31".
        item->setObjectName(k == 0 ? QStringLiteral("FanInAny1") : QStringLiteral("FanIn%1").arg(k) + QLatin1Char('1'));
        item->setCheckable(true);
        item->setData(k);
        connect(item, &QAction::triggered, this, &TDiagramStyles::ChooseFromMenu);
    }
    FTied = new QAction(QStringLiteral("Inverters as Tied-Input Gates"), this);
    FTied->setObjectName(QStringLiteral("TiedInverters1"));
    FTied->setCheckable(true);
    connect(FTied, &QAction::triggered, this, &TDiagramStyles::ChooseFromMenu);
    FFactoredForm = new QAction(QStringLiteral("Factored Form..."), this);
    FFactoredForm->setObjectName(QStringLiteral("FactoredForm1"));
    connect(FFactoredForm, &QAction::triggered, this, &TDiagramStyles::ShowFactoredForm);
    FExportLevels = new QAction(QStringLiteral("Live Levels in Exports and Prints"), this);
    FExportLevels->setObjectName(QStringLiteral("ExportLevels1"));
    FExportLevels->setCheckable(true);
    // Checks the items of the default style, so that ChooseFromMenu finds a checked family and
    // fan-in from the start.
    UpdateItems();
}

void TDiagramStyles::AddItems(QMenu *menu)
{
    menu->addActions(FFamilies->actions());
    menu->addSeparator();
    menu->addActions(FFanIns->actions());
    menu->addAction(FTied);
    menu->addSeparator();
    menu->addAction(FFactoredForm);
    menu->addAction(FExportLevels);
}

bool TDiagramStyles::ExportLevels() const
{
    return FExportLevels->isChecked();
}

void TDiagramStyles::Attach(TPPaintBoxDiagram *diagram)
{
    // Creates the entry if there is none yet. The diagrams and the Display menu share the same
    // QAction objects, so a check or a disabled state appears in all of them at once; only the
    // separator belongs to the diagram.
    Entry &entry = FDiagrams[diagram];
    diagram->setContextMenuPolicy(Qt::ActionsContextMenu);
    diagram->addActions(FFamilies->actions());
    auto *separator = new QAction(diagram);
    separator->setSeparator(true);
    diagram->addAction(separator);
    diagram->addActions(FFanIns->actions());
    diagram->addAction(FTied);
    diagram->addAction(FFactoredForm);
    /* one plain line beneath the diagram, which keeps the rest of the panel;
       it wraps where the panel is narrower than the line (the window's first
       size leaves the Simplify page's diagram about 250 pixels) */
    entry.figures = new QLabel(diagram->parentWidget());
    entry.figures->setObjectName(diagram->objectName() + QStringLiteral("Figures"));
    entry.figures->setWordWrap(true);
    entry.figures->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    entry.figures->setStyleSheet(QStringLiteral("QLabel { color: black; background: white; font-weight: normal; "
                                                "padding: 2px 4px; }"));
    entry.figures->setFont(diagram->font());
    // A label hidden here does not come back with its parent; eventFilter shows it when the
    // diagram gets its Show event.
    entry.figures->setVisible(diagram->isVisible());
    if (auto *layout = qobject_cast<QBoxLayout *>(diagram->parentWidget()->layout())) {
        layout->addWidget(entry.figures);
        // The label was added with stretch 0, so spare room goes to the diagram.
        layout->setStretchFactor(diagram, 1);
    }
    diagram->installEventFilter(this);
}

void TDiagramStyles::Show(TPPaintBoxDiagram *diagram, const Minimal::Function &cover, Circuit::Form form)
{
    Entry &entry = FDiagrams[diagram];
    entry.drawing = Netlist::Drawing(cover, form);
    entry.drawn = true;
    // Raised before Redraw, which hands the number to the worker: a preparation begun for the
    // former cover then no longer matches in Prepared.
    ++entry.generation;
    Redraw(diagram);
}

void TDiagramStyles::Redraw(TPPaintBoxDiagram *diagram)
{
    Entry &entry = FDiagrams[diagram];
    if (!entry.drawn)
        return;
    if (!entry.drawing.Ready(FStyle)) {
        /* the product of sums or the factored form: made on a worker thread */
        if (entry.figures)
            entry.figures->setText(QStringLiteral("%1: preparing...")
                                           .arg(QString::fromLatin1(Netlist::FamilyTitle(FStyle.family))));
        // Each diagram has its own runner, since a Submit supersedes the job before it; with a
        // shared one, preparing the second diagram would drop the first one's result.
        if (!entry.preparer)
            entry.preparer = std::make_unique<TJobRunner>(this);
        const int generation = entry.generation;
        // The job works on captured copies of the drawing and the style, so it never touches the
        // entry or FStyle, which may change meanwhile. The lambda is mutable because Prepare
        // changes its copy.
        entry.preparer->Submit([this, diagram, generation, drawing = entry.drawing, style = FStyle](TJobRunner::TJob &job) mutable {
            drawing.Prepare(style);
            job.Deliver([this, diagram, generation, drawing] {
                TopLevel::Guard([&] { Prepared(diagram, generation, drawing); });
            });
        });
        // Until the result arrives the diagram keeps its former layout; only the line of figures
        // has changed.
        return;
    }
    Circuit::CircuitLayout layout = entry.drawing.LayOut(FStyle);
    // Measured before the layout is moved into the diagram.
    const Netlist::Stats stats = Netlist::MeasureLayout(layout);
    diagram->SetLayout(entry.drawing.Function(), std::move(layout));
    if (entry.figures)
        entry.figures->setText(QStringLiteral("%1: %2 gates, %3 gate inputs, %4 levels")
                                       .arg(QString::fromLatin1(Netlist::FamilyTitle(FStyle.family)))
                                       .arg(stats.gates)
                                       .arg(stats.gateInputs)
                                       .arg(stats.levels));
}

bool TDiagramStyles::Preparing() const
{
    // Busy stays true until the delivered result has been run, so false here also means that
    // Prepared has finished. Entries without a preparer never needed one.
    for (const auto &[diagram, entry] : FDiagrams)
        if (entry.preparer && entry.preparer->Busy())
            return true;
    return false;
}

void TDiagramStyles::Prepared(TPPaintBoxDiagram *diagram, int generation, const Netlist::Drawing &drawing)
{
    Entry &entry = FDiagrams[diagram];
    // For example, a job started at generation 3 returns after Show has raised it to 4: its
    // drawing belongs to the old cover and is left out.
    if (generation != entry.generation || !entry.drawn)
        return;
    // Stored even if the style has changed since, so that the prepared form is at hand when that
    // style is chosen again.
    entry.drawing = drawing;
    if (entry.drawing.Ready(FStyle))
        Redraw(diagram);
}

void TDiagramStyles::SetStyle(const Netlist::StyleOptions &style)
{
    // Stored first, because UpdateItems and Redraw both read FStyle. A single-gate family
    // overrides the fan-in passed in: NandOnly with 4 is kept as NandOnly with 2.
    FStyle = style;
    if (OnlyFamily(FStyle.family))
        FStyle.fanIn = 2;
    UpdateItems();
    // The map's keys are const so that the const callers can look a diagram up; Redraw has to
    // change it, hence the cast.
    for (auto &[diagram, entry] : FDiagrams)
        if (entry.drawn && diagram->HasCircuit())
            Redraw(const_cast<TPPaintBoxDiagram *>(diagram));
    emit StyleChanged();
}

void TDiagramStyles::ChooseFromMenu()
{
    TopLevel::Guard([&] {
        // One slot serves all the style items: it reads the whole choice from their checks instead
        // of asking which item was clicked.
        Netlist::StyleOptions style = FStyle;
        if (QAction *family = FFamilies->checkedAction())
            style.family = Families[family->data().toInt()];
        if (QAction *fanIn = FFanIns->checkedAction())
            style.fanIn = fanIn->data().toInt();
        // FStyle still holds the old family here. Going from NandOnly to NorNor resets 2 to 0,
        // while going from AndOr with 3 to NorNor keeps the 3.
        if (OnlyFamily(FStyle.family) && !OnlyFamily(style.family))
            style.fanIn = 0; // the two-input limit came with the family
        style.tiedInverters = FTied->isChecked();
        SetStyle(style);
    });
}

void TDiagramStyles::UpdateItems()
{
    for (QAction *item : FFamilies->actions())
        item->setChecked(Families[item->data().toInt()] == FStyle.family);
    const bool only = OnlyFamily(FStyle.family);
    for (QAction *item : FFanIns->actions()) {
        item->setChecked(item->data().toInt() == FStyle.fanIn);
        item->setEnabled(!only);
    }
    FTied->setChecked(FStyle.tiedInverters);
    // The check itself stays as chosen while the item is disabled, so it applies again when a
    // single-gate family returns.
    FTied->setEnabled(only);
}

std::string TDiagramStyles::Verilog(const TPPaintBoxDiagram *diagram, const std::string &moduleName)
{
    // Looked up with find, so that asking about an unknown diagram adds no entry. One that was not
    // drawn through Show is exported from its own current function, without a gate style.
    const auto found = FDiagrams.find(diagram);
    if (found == FDiagrams.end() || !found->second.drawn)
        return Circuit::WriteVerilog(diagram->CurrentFunction(), moduleName);
    return found->second.drawing.Verilog(FStyle, moduleName);
}

QString TDiagramStyles::Figures(const TPPaintBoxDiagram *diagram) const
{
    const auto found = FDiagrams.find(diagram);
    return found == FDiagrams.end() || !found->second.figures ? QString() : found->second.figures->text();
}

void TDiagramStyles::ShowFactoredForm()
{
    TopLevel::Guard([&] {
        QString text;
        for (auto &[diagram, entry] : FDiagrams) {
            // Diagrams on hidden pages are left out; if none remains, the message says that there
            // is no diagram.
            if (!entry.drawn || !diagram->isVisible())
                continue;
            text += FromBytes(entry.drawing.FactoredFormText());
        }
        if (text.isEmpty())
            text = QStringLiteral("There is no logic diagram yet.");
        else
            text += QStringLiteral("\n(A display form: '*' AND, '+' OR, '!' NOT, the names _1, _2, ... shared "
                                   "parts. The question field reads sums of products only, not parentheses "
                                   "or shared parts.)");
        FDialogs.Message(FWindow, text);
    });
}

bool TDiagramStyles::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        // The cast only makes a key for the lookup. A diagram also gets Show and Hide when its
        // page is switched, so the label follows it there too. The event is passed on, not
        // consumed.
        const auto found = FDiagrams.find(static_cast<const TPPaintBoxDiagram *>(watched));
        if (found != FDiagrams.end() && found->second.figures)
            found->second.figures->setVisible(event->type() == QEvent::Show);
    }
    return QObject::eventFilter(watched, event);
}
