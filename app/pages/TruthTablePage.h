// The "Truth Table" page: the function of the current question (or of the
// Logic Design page's outputs, or of an imported file) as a truth table and
// as Karnaugh maps, with its minimal cover drawn as loops and written as sum
// of products, product of sums, NAND and NOR forms.
//
// A click on an output cell of the table or on a map cell cycles it through
// 0, 1 and X (don't-care); the minimal forms are then recomputed on a worker
// thread and shown when ready (Solved()). Hovering a term of the result
// highlights its loop on the map and its rows in the table.
//
// "Every minimal cover" lists the shown output's covers of the fewest
// products (TruthTableCovers.cpp) and steps through them; "Hazard-free"
// shows its smallest sum free of static hazards, the products added for
// adjacent pairs drawn as dashed loops. Either runs on the page's job
// runner after the minimal forms, and the loops, the forms, the terms and
// the exported cover follow the cover shown.
#pragma once

#include "truthtable/Forms.h"
#include "minimal/Minimal.h"
#include "truthtable/TruthTable.h"

#include "app/jobs/JobRunner.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPaintDevice;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableView;
class QToolButton;
class QUndoStack;
class QVBoxLayout;

class TDialogs;
class TKarnaughMap;
class TPPaintBoxDiagram;
class TTruthTableModel;

class TTruthTablePage : public QWidget {
    Q_OBJECT

public:
    explicit TTruthTablePage(TDialogs &dialogs, QWidget *parent = nullptr);
    ~TTruthTablePage() override;

    /// \brief Where the question's text comes from.
    void SetQuestionSource(std::function<std::string()> question);
    /// \brief Where "Use" puts the sum of products.
    void SetUseTarget(std::function<void(const std::string &)> use);
    /// \brief Where the Logic Design page's outputs come from; false when it
    /// has none. Without a source the switch stays on the question.
    void SetDesignSource(std::function<bool(Minimal::Function &)> design);

    /// \brief The page came into view: reads its source again when it is the
    /// question and the question's text changed, or the Logic Design outputs.
    void PageShown();
    /// \brief Shows \p function, read from \p source (a file name or a text).
    void LoadFunction(const Minimal::Function &function, const QString &source);

    // Commands
    void ImportFunctionClick();
    void ExportFunctionClick();
    /// \brief Writes the minimised cover (each output's own minimal sum) as
    /// a function file: a PLA of the products rather than the table's rows.
    void ExportCoverClick();
    void UseClick();
    /// \brief Puts the text of \p edit, the form \p name, into the question
    /// field; says so instead when the engine cannot read it as a question.
    void UseForm(const QLineEdit *edit, const QString &name);
    void QuestionSwitchClick();
    void DesignSwitchClick();
    /// \brief Cycles output \p output of table row \p row: 0, 1, X, 0, ...
    void CellClick(std::size_t row, std::size_t output);
    /// \brief Draws the page for print on \p device: the source, the forms,
    /// the table's rows that fit and the maps; throws std::runtime_error
    /// when the device cannot be painted on.
    void PrintTo(QPaintDevice &device) const;
    /// \brief Highlights term \p term of the shown output's cover (-1: none).
    void HighlightTerm(int term);
    /// \brief The cell edits of the shown function, for Undo and Redo; cleared
    /// whenever another function is shown.
    QUndoStack *CellEdits() const { return FEdits; }
    /// \brief Sets output \p output of table row \p row to \p value, as an edit does.
    void SetCell(std::size_t row, std::size_t output, TruthTable::Value value);
    /// \brief Shows the imported file's function again.
    void FileSwitchClick();

    // State, as the page shows it
    /// The table shown; null when there is none (refused text, too many inputs).
    const TruthTable::FunctionTable *Table() const { return FHasTable ? &FTable : nullptr; }
    /// The forms of output \p output, once solved; empty before.
    TruthTable::Forms FormsOf(std::size_t output) const;
    /// The input planes of output \p output's minimal terms, in loop colour order.
    std::vector<std::string> TermsOf(std::size_t output) const;
    /// Whether a minimisation is still running (a heuristic cover may be
    /// shown meanwhile), or the covers asked for are still being found.
    bool Solving() const { return FSolving; }

    // Every minimal cover and the hazard-free sum (TruthTableCovers.cpp)
    /// \brief Lists the shown output's minimal covers (on) or shows its
    /// minimal forms again (off), as the "Every minimal cover" box does.
    void SetAllCovers(bool on);
    /// \brief Shows the shown output's hazard-free sum (on) or its minimal
    /// forms again (off), as the "Hazard-free" box does.
    void SetHazardFree(bool on);
    /// \brief Shows the next (\p step 1) or the previous (-1) listed cover.
    void StepCover(int step);
    /// \brief Stops the listing or the hazard-free search; what it found stays.
    void CancelCovers();
    /// The covers listed for the shown output (0 when none are), the one
    /// shown, and whether more exist than are listed.
    std::size_t CoverCount() const;
    std::size_t CoverIndex() const { return FCoverIndex; }
    bool MoreCovers() const;
    /// Per term of TermsOf(output): whether it was added only for adjacent pairs.
    std::vector<char> AddedOf(std::size_t output) const;
    /// \brief The logic diagram of the cover shown, beneath the maps; the
    /// window draws ShownCover() on it in its gate style at CoverShown().
    TPPaintBoxDiagram *Diagram() const { return PPaintBoxDiagram3; }
    /// The products shown, every output's (the shown output's listed or
    /// hazard-free cover in place of its minimal one) as one function's
    /// on-set; no output when there is none or it is too large to draw.
    Minimal::Function ShownCover() const;
    /// The progress of the covers' search, 1 to 100, while Solving().
    int Progress() const { return FSolver.Progress(); }
    /// Whether a cover is shown.
    bool HasCover() const { return bool(FSolution); }
    std::size_t ShownOutput() const;
    void SetShownOutput(std::size_t output);

    static constexpr const char *FileFilter =
        "Function files|*.csv;*.pla;*.blif;*.v|CSV truth table|*.csv|Berkeley PLA|*.pla|BLIF|*.blif|"
        "Verilog|*.v|All files|*.*";

signals:
    void Solved();
    /// The covers' search started (\p what it does) or ended: the window
    /// shows its Progress() in the status bar gauge meanwhile.
    void WorkStarted(const QString &what);
    void WorkEnded();
    /// The cover shown changed: ShownCover() tells what to draw.
    void CoverShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The file choice of "Function of:" and the undo stack of the cell edits (TruthTableEdits.cpp).
    void CreateEdits(QBoxLayout *sourceRow);
    /// Shows \p source as where the function comes from; the edits start anew.
    void ShowSource(const QString &source);
    /// The source line, marked as edited while there are edits to undo.
    void ShowEdited();
    void ShowQuestion();
    void ShowMessage(const QString &text);
    void Rebuild();
    void Recompute();
    /// Shows the solver's result; a null \p failure marks the heuristic
    /// cover that comes before the final one.
    void SolutionReady(const std::shared_ptr<TruthTable::Solution> &result,
                       const std::shared_ptr<std::string> &failure);
    void ApplySolution(const std::shared_ptr<TruthTable::Solution> &solution);
    void ShowForms();
    /// Terms, literals and how sure, of the shown output's own cover.
    void ShowStatus();
    /// The terms' list as tall as its terms, within its least and most rows.
    void FitTermsList();
    /// The covers' controls (TruthTableCovers.cpp), in rows \p row and
    /// \p row + 1 of column \p column of \p grid.
    void CreateCoverControls(QGridLayout *grid, int row, int column);
    /// Checks (\p on) or clears \p box, clearing \p other, and searches anew.
    void CheckCoverBox(QCheckBox *box, QCheckBox *other, bool on);
    /// Starts the search the checked box asks for, for the shown output.
    void StartCovers();
    struct CoversFound;
    void CoversReady(const std::shared_ptr<CoversFound> &found);
    /// Shows cover FCoverIndex of FCovers in place of the minimal one.
    void ShowCover();
    /// Whether output \p output shows its hazard-free sum.
    bool HazardFreeShown(std::size_t output) const;
    /// The covers' line: which cover of how many, or what the search says.
    void ShowCoverLine();
    /// Back to the minimal forms: no covers listed, the solution as solved.
    void DropCovers();
    /// Asks where, then writes \p function; the file's extension chooses the format.
    void WriteFunction(const Minimal::Function &function, const QString &initialName);

    TDialogs &FDialogs;
    std::function<std::string()> FQuestion;
    std::function<void(const std::string &)> FUse;
    std::function<bool(Minimal::Function &)> FDesign;

    enum class Source { Question, Design, File } FSource = Source::Question;
    std::optional<std::string> FQuestionShown; ///< the question text the table was read from
    TruthTable::FunctionTable FTable;
    bool FHasTable = false;
    Minimal::Function FLoaded; ///< the function as read, for export when no table holds it
    std::shared_ptr<TruthTable::Solution> FSolution; ///< as shown: a listed cover in place of the minimal one
    std::shared_ptr<TruthTable::Solution> FSolved;   ///< as solved
    std::shared_ptr<CoversFound> FCovers;            ///< of the shown output, once found
    std::size_t FCoverIndex = 0;
    bool FCoversRunning = false; ///< the covers' search is the runner's job
    bool FSolving = false;
    TJobRunner FSolver; ///< a new table supersedes the solving of the one before

    QRadioButton *rbQuestion = nullptr;
    QRadioButton *rbDesign = nullptr;
    QButtonGroup *FSwitch = nullptr;
    QLabel *lbSource = nullptr;
    QRadioButton *rbFile = nullptr;
    QString FSourceText;           ///< where the shown function comes from
    Minimal::Function FFileFunction; ///< the function of the last imported file
    QString FFilePath;               ///< and where it was read
    QUndoStack *FEdits = nullptr;
    QComboBox *cbOutput = nullptr;
    QLabel *lbStatus = nullptr;
    QLineEdit *edSop = nullptr;
    QLineEdit *edPos = nullptr;
    QLineEdit *edNand = nullptr;
    QLineEdit *edNor = nullptr;
    QPushButton *btUse = nullptr;
    std::vector<QPushButton *> FUseButtons; ///< SOP (btUse), POS, NAND, NOR
    QListWidget *lbxTerms = nullptr;
    QLabel *lbMessage = nullptr;
    QTableView *tvTable = nullptr;
    TTruthTableModel *FModel = nullptr;
    QScrollArea *saMaps = nullptr;
    QWidget *FMapHolder = nullptr;
    QVBoxLayout *FMapLayout = nullptr;
    QLabel *lbMapMessage = nullptr;
    std::vector<TKarnaughMap *> FMaps;
    QCheckBox *ckAllCovers = nullptr;
    QCheckBox *ckHazardFree = nullptr;
    QToolButton *btPrevCover = nullptr;
    QToolButton *btNextCover = nullptr;
    QPushButton *btCancelCovers = nullptr;
    QLabel *lbCover = nullptr;
    TPPaintBoxDiagram *PPaintBoxDiagram3 = nullptr;
};
