// The main window: the "Simplify Bools" page (question, result and answer
// fields, the list of worked examples and its commands), the "Logic Design"
// page with the chip diagram, the main menu and the status bar.
//
// Every handler runs its body through TopLevel::Guard: a failure it raises is
// shown by the application's top-level handler and the window goes on with
// the state the handler left. Dialogs are asked through TDialogs.
#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QStyle>

#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;

class TBoolListBox;
class TDialogs;
class TPPaintBoxChip;
class TStatusBarProgress;
class TTruthTablePage;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    /// The window loads \p templateFolder/Template.ble at creation; an empty
    /// folder means the folder of the running executable.
    explicit TForm1(TDialogs &dialogs, const QString &templateFolder = QString(), QWidget *parent = nullptr);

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
    void Button1Click();
    void sbORsClick();
    void sbNandClick();
    void Button2Click();
    void Button3Click();

    // Files and help
    void OpenBoolExpressionfileble1Click();
    void Expressionsble1Click();
    void aboutDlgClick();

    // Logic Design page
    void PPaintBoxChip1MouseMove(QMouseEvent *event);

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
    void CreateTruthTablePage();
    void SetListItems(const std::vector<QByteArray> &items);
    void AppendListItem(const QByteArray &bytes);
    QByteArray ListItem(int index) const;

    TDialogs &FDialogs;
    QString FTemplateFolder;
    QString FSaveFileName;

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
    QToolButton *sbORs = nullptr;
    QToolButton *sbNand = nullptr;
    TBoolListBox *lbxBool = nullptr;

    // Logic Design
    QWidget *TabSheet2 = nullptr;
    QFrame *Panel9 = nullptr;
    QLineEdit *edBoolEq = nullptr;
    TPPaintBoxChip *PPaintBoxChip1 = nullptr;

    // Truth Table
    QWidget *TabSheet3 = nullptr;
    TTruthTablePage *TruthTablePage1 = nullptr;
};
