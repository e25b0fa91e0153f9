// The gate style of the window's logic diagrams: chosen in the Display menu
// and in each diagram's context menu, kept until the window closes, and
// taken by the diagrams, their figures (gates, gate inputs, levels) shown
// beneath each, and the Verilog export. A style change draws every diagram
// again from what it already has: nothing is minimised again.
#pragma once

// The netlist headers come before any Qt header: the engine's parameters
// named "signals" would otherwise meet Qt's keyword macro.
#include "netlist/Drawing.h"

#include "app/jobs/JobRunner.h"

#include <QObject>

#include <map>
#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class TDialogs;
class TPPaintBoxDiagram;

class TDiagramStyles : public QObject
{
    Q_OBJECT

public:
    TDiagramStyles(QWidget *window, TDialogs &dialogs);

    /// \brief Puts the style items into \p menu.
    void AddItems(QMenu *menu);
    /// \brief Gives \p diagram the style items as its context menu and a line
    /// of figures beneath it, in its parent's layout.
    void Attach(TPPaintBoxDiagram *diagram);
    /// \brief Draws \p cover on \p diagram in the current style; \p form is
    /// the two-level form of the AND-OR style.
    void Show(TPPaintBoxDiagram *diagram, const Minimal::Function &cover, Circuit::Form form = Circuit::Form::AndOr);

    const Netlist::StyleOptions &Style() const { return FStyle; }
    /// \brief Chooses a style (as the menu items do) and draws every diagram again.
    void SetStyle(const Netlist::StyleOptions &style);
    /// \brief The Verilog module of what \p diagram shows, in the current style.
    std::string Verilog(const TPPaintBoxDiagram *diagram, const std::string &moduleName);
    /// \brief Whether exports and prints show the live levels (asked for in the Display menu).
    bool ExportLevels() const;
    /// \brief Whether a style is being prepared on a worker thread.
    bool Preparing() const;
    /// \brief The line of figures shown beneath \p diagram.
    QString Figures(const TPPaintBoxDiagram *diagram) const;

signals:
    void StyleChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ChooseFromMenu();
    void ShowFactoredForm();
    /// Lays out \p diagram's drawing in the style, first preparing on a worker thread what it lacks.
    void Redraw(TPPaintBoxDiagram *diagram);
    void Prepared(TPPaintBoxDiagram *diagram, int generation, const Netlist::Drawing &drawing);
    void UpdateItems();

    struct Entry {
        Netlist::Drawing drawing;
        QLabel *figures = nullptr;
        bool drawn = false;
        int generation = 0; ///< of the drawing; a preparation for an older one is dropped
        std::unique_ptr<TJobRunner> preparer; ///< made at the first preparation
    };

    QWidget *FWindow;
    TDialogs &FDialogs;
    Netlist::StyleOptions FStyle;
    std::map<const TPPaintBoxDiagram *, Entry> FDiagrams;
    QActionGroup *FFamilies = nullptr;
    QActionGroup *FFanIns = nullptr;
    QAction *FTied = nullptr;
    QAction *FFactoredForm = nullptr;
    QAction *FExportLevels = nullptr;
};
