// The main window: the "Simplify Bools" page (question, result and answer
// fields, the list of worked examples and its commands), the "Logic Design"
// page with the chip diagram, the main menu and the status bar.
//
// Every handler runs its body through TopLevel::Guard: a failure it raises is
// shown by the application's top-level handler and the window goes on with
// the state the handler left. Dialogs are asked through TDialogs.
#pragma once

#include "app/jobs/JobRunner.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QStyle>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Commands {
struct Outcome;
} // namespace Commands
namespace Minimal {
struct Verification;
}

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QPrinter;
class QPushButton;
class QShortcut;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;

class TBoolListBox;
class TDesignWorker;
class TDialogs;
class TPPaintBoxChip;
class TPPaintBoxDiagram;
class TSingleLinePaste;
class TDiagramStyles;
class TStatusBarProgress;
class TTruthTablePage;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    /// The window loads \p templateFolder/Template.ble at creation; an empty
    /// folder means the folder of the running executable.
    explicit TForm1(TDialogs &dialogs, const QString &templateFolder = QString(), QWidget *parent = nullptr);
    /// Cancels a running command and waits for the engine to finish.
    ~TForm1() override;

    /// \brief Whether an engine command (Simplify, Minimal, NAND, ORs) is
    /// running; the engine's commands are disabled meanwhile.
    bool CommandRunning() const;
    /// \brief The time limit of Minimal in seconds (10 at start).
    int MinimalTimeLimit() const;

    /// \brief The list's items, first to last, as their bytes.
    std::vector<QByteArray> ListItems() const;
    /// \brief \p text without any blank (character 32).
    static QByteArray StripBlanks(const QByteArray &text);
    /// \brief Replaces the list by the items of the file at \p path; does
    /// nothing when no file is there. The list changes only on success.
    void LoadExpressionFile(const QString &path);

    /// The built-in examples, in list order.
    static const std::vector<QByteArray> &BuiltInExamples();
    /// The text colour of the item at position \p index.
    static QColor ItemColor(int index);

    // Window
    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool &CanClose);
    void Exit1Click();
    void Panel5Resize();
    void Panel3Resize();
    void Panel15Resize();
    void Panel8Resize();
    void Panel9Resize();

    // Expression list and commands
    void lbxBoolDrawItem(QPainter &Canvas, int Index, const QRect &Rect, QStyle::State State);
    void lbxBoolMouseDown(QMouseEvent *event);
    void lbxBoolMouseMove(QMouseEvent *event);
    void lbxBoolDblClick(QMouseEvent *event);
    void Button1Click();
    void sbORsClick();
    void sbNandClick();
    void Button4Click(); // Minimal
    void Button5Click(); // Cancel
    void Button2Click();
    void Button3Click();

    // Files and help
    void OpenBoolExpressionfileble1Click();
    void Expressionsble1Click();
    void aboutDlgClick();

    // Logic Design page
    void PPaintBoxChip1MouseMove(QMouseEvent *event);

    // Logic diagrams (Unit1Diagram.cpp)
    void edBoolTargetChange();
    void edBoolEqEnter();
    /// \brief Whether the functions typed last are still being minimised.
    bool DesignBusy() const;
    void PPaintBoxChip1MouseDown(QMouseEvent *event);
    void PPaintBoxDiagramMouseMove(TPPaintBoxDiagram *diagram, QMouseEvent *event);
    void PPaintBoxDiagram2InputToggled(int index);
    void StringGrid2CellClick(int row, int column);
    void SaveDiagramSvgClick();
    void SaveDiagramPngClick();
    void SaveVerilogClick();
    void Print1Click();
    void PrintPreview1Click();

    // Notes in the status bar, pasting, the Edit menu and the syntax page (Unit1Notes.cpp)
    /// \brief The status bar's note: a paste cut to one line, a notation hint, a refusal.
    QString Note() const;
    void ShowNote(const QString &text);
    void ExpressionSyntax1Click();
    /// \brief Undo, Redo, Cut, Copy, Paste or Select All on the focused field, or
    /// Undo and Redo on the Truth Table page's cell edits.
    void EditCommand(int command);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateMenu();
    void CreateSimplifyPage();
    void CreateQuestionRows(QWidget *column);
    void CreateListArea(QWidget *column);
    void CreateLogicDesignPage();
    void CreateKeyboard();
    void CreateDiagrams();
    /// Sets the design's input levels and shows every level on the chip, the grids and the diagram.
    void SetDesignInputs(const std::vector<bool> &levels);
    void ShowDesignLevels();
    /// The diagram the export and print commands take: the current page's, else the other one.
    TPPaintBoxDiagram *ExportedDiagram() const;
    /// What Print prints for the page in view; empty when there is nothing.
    std::function<void(QPrinter &)> PrintJob() const;
    /// A file name to save under with \p suffix, asked through the dialogs; empty when cancelled.
    QString AskSaveName(const QString &filter, const QString &suffix);
    /// Saves the exported diagram with \p save under a name asked for; a message when there is none.
    void SaveDiagram(const QString &filter, const QString &suffix,
                     const std::function<void(const TPPaintBoxDiagram &, const QString &)> &save);
    /// Ends the wait for the window's first size: the user has begun to work.
    void EndHomeWait();
    void CreateTruthTablePage();
    /// The note panel, the single-line pastes, the Edit menu, the Help page and the tool tips.
    void CreateNotes();
    /// After a refused question: says so beside the engine's report and marks
    /// the result's diagram as the previous question's; an empty \p report ends that.
    void ShowRefusal(const std::string &report);
    /// Finds, off the user-interface thread, the notation hint for the question
    /// the result answers, and shows it unless another command came meanwhile.
    void ShowNotationHint();
    /// Least sizes that keep the grids and maps readable on a small screen.
    void FitSmallScreens();
    void SetListItems(const std::vector<QByteArray> &items);
    void AppendListItem(const QByteArray &bytes);
    QByteArray ListItem(int index) const;

    /// The kinds of engine command, for what their results show.
    enum class TCommand { Simplify, Minimal, Nand, Ors };
    using TJob = std::function<Commands::Outcome(TJobControl &)>;
    /// Runs \p job on the engine's runner; the window waits for it, busy.
    void StartCommand(TCommand command, TJob job);
    /// NAND or ORs: \p rewrite on the engine's current result.
    void StartRewrite(TCommand command, Commands::Outcome (*rewrite)(const std::string &));
    void CommandDone(Commands::Outcome outcome);
    void CheckDone(const Minimal::Verification &verification);
    void SetBusy(bool busy);
    void ShowProgress();
    /// The question field upper-cased, as Simplify and Minimal take it.
    QString TakeQuestion();

    TDialogs &FDialogs;
    QString FTemplateFolder;
    QString FSaveFileName;
    /// From showing the window until the user's first press of a key or a
    /// button, every resize of the diagram (the window manager maximising
    /// the window, say) brings it to its home view again.
    bool FHomeWait = false;

    // Engine commands
    TJobRunner FEngine;           ///< the engine's one thread; late results of dropped commands go
    TJobRunner FHints;            ///< the notation hint; a new command drops the hint before
    TCommand FCommand = TCommand::Simplify;
    bool FBusy = false;
    QString FQuestionBefore;      ///< the question field before the running command
    std::string FQuestion;        ///< the question the engine's current result answers
    QTimer FProgressTimer;
    QElapsedTimer FCommandClock;

    // Main menu
    QAction *OpenBoolExpressionfileble1 = nullptr;
    QAction *Expressionsble1 = nullptr;
    QAction *Exit1 = nullptr;
    QAction *aboutDlg = nullptr;

    QTabWidget *PageControl1 = nullptr;
    TStatusBarProgress *StatusBarProgress1 = nullptr;

    // Simplify Bools
    QWidget *TabSheet1 = nullptr;
    QFrame *Panel2 = nullptr;
    QFrame *Panel3 = nullptr;
    QFrame *Panel5 = nullptr;
    QFrame *Panel6 = nullptr;
    QFrame *Panel8 = nullptr;
    QFrame *Panel16 = nullptr;
    QLineEdit *edBoolSource = nullptr;
    QLineEdit *edBoolTarget = nullptr;
    QLineEdit *edAnswer = nullptr;
    QLineEdit *edNew = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr; // Minimal
    QPushButton *Button5 = nullptr; // Cancel
    QSpinBox *seMinimalTime = nullptr;
    QShortcut *CancelKey = nullptr;
    QToolButton *sbORs = nullptr;
    QToolButton *sbNand = nullptr;
    TBoolListBox *lbxBool = nullptr;

    // Logic Design
    QWidget *TabSheet2 = nullptr;
    QFrame *Panel9 = nullptr;
    QLineEdit *edBoolEq = nullptr;
    TPPaintBoxChip *PPaintBoxChip1 = nullptr;

    // Logic diagrams
    TPPaintBoxDiagram *PPaintBoxDiagram1 = nullptr; // in Panel14, the result field's circuit
    TPPaintBoxDiagram *PPaintBoxDiagram2 = nullptr; // in Panel13, the design's circuit
    TDesignWorker *FDesignWorker = nullptr;
    TDiagramStyles *FDiagramStyles = nullptr; // the gate style of both diagrams
    QTableWidget *StringGrid1 = nullptr;
    QTableWidget *StringGrid2 = nullptr;
    // Truth Table
    QWidget *TabSheet3 = nullptr;
    TTruthTablePage *TruthTablePage1 = nullptr;
    // Notes
    QLabel *FNotePanel = nullptr;
    QLabel *FPreviousQuestion = nullptr; ///< over the result's diagram after a refused question
    TSingleLinePaste *FPaste = nullptr;
};
