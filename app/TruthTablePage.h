// The "Truth Table" page: the function of the current question (or of the
// Logic Design page's outputs, or of an imported file) as a truth table and
// as Karnaugh maps, with its minimal cover drawn as loops and written as sum
// of products, product of sums, NAND and NOR forms.
//
// A click on an output cell of the table or on a map cell cycles it through
// 0, 1 and X (don't-care); the minimal forms are then recomputed on a worker
// thread and shown when ready (Solved()). Hovering a term of the result
// highlights its loop on the map and its rows in the table.
#pragma once

#include "truthtable/Forms.h"
#include "minimal/Minimal.h"
#include "truthtable/TruthTable.h"

#include "app/JobRunner.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPaintDevice;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableView;
class QUndoStack;
class QVBoxLayout;

class TDialogs;
class TKarnaughMap;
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
    /// Whether a minimisation is still running (a heuristic cover may be shown meanwhile).
    bool Solving() const { return FSolving; }
    /// Whether a cover is shown.
    bool HasCover() const { return bool(FSolution); }
    std::size_t ShownOutput() const;
    void SetShownOutput(std::size_t output);

    static constexpr const char *FileFilter =
        "Function files|*.csv;*.pla;*.blif;*.v|CSV truth table|*.csv|Berkeley PLA|*.pla|BLIF|*.blif|"
        "Verilog|*.v|All files|*.*";

signals:
    void Solved();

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
    std::shared_ptr<TruthTable::Solution> FSolution;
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
};
