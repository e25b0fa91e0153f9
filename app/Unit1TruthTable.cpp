// The "Truth Table" page of the main window and its File menu items.

// The engine comes before any Qt header: its parameters named "signals"
// would otherwise meet Qt's keyword macro.
#include "engine/BoolOperate.h"

#include "app/Unit1.h"

#include "app/Looks.h"
#include "app/TruthTablePage.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the page and ties it to the rest of the window. PageControl1 and the menu bar's submenus
// have to exist already: the tab control is used at once, and a submenu that is not found by its
// object name gets no items, without any message.
void TForm1::CreateTruthTablePage()
{
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    TabSheet3->setFont(Looks::SansFont(11));
    auto *layout = new QVBoxLayout(TabSheet3);
    layout->setContentsMargins(0, 0, 0, 0);
    TruthTablePage1 = new TTruthTablePage(FDialogs, TabSheet3);
    layout->addWidget(TruthTablePage1);
    PageControl1->addTab(TabSheet3, QStringLiteral("Truth Table"));

    // The callback reads the question field when the page asks for it, so the page gets the
    // current text and not the text at creation.
    TruthTablePage1->SetQuestionSource([this] { return edBoolSource->text().toUtf8().toStdString(); });
    // The size is passed along, so a zero byte inside the sum would not end the text early.
    TruthTablePage1->SetUseTarget(
        [this](const std::string &sop) { edBoolSource->setText(QString::fromUtf8(sop.data(), int(sop.size()))); });
    // Connected after addTab, so adding the page cannot trigger PageShown by itself. The test
    // compares widgets and not the index, so it still holds when the tabs are reordered.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl1->currentWidget() == TabSheet3)
            TruthTablePage1->PageShown();
    });

    /* File, Open File and Save File: the function of the page */
    if (auto *open = menuBar()->findChild<QMenu *>(QStringLiteral("OpenFile1"))) {
        QAction *import = open->addAction(QStringLiteral("&Import Function File (*.csv *.pla *.blif *.v)"));
        import->setObjectName(QStringLiteral("ImportFunction1"));
        connect(import, &QAction::triggered, this, [this] {
            // Switching first makes currentChanged run PageShown before the import starts, unless
            // the page was already the current one.
            PageControl1->setCurrentWidget(TabSheet3);
            TruthTablePage1->ImportFunctionClick();
        });
    }
    if (auto *save = menuBar()->findChild<QMenu *>(QStringLiteral("SaveFile1"))) {
        QAction *exportAction = save->addAction(QStringLiteral("E&xport Function File (*.csv *.pla *.blif *.v)"));
        exportAction->setObjectName(QStringLiteral("ExportFunction1"));
        connect(exportAction, &QAction::triggered, this, [this] {
            PageControl1->setCurrentWidget(TabSheet3);
            TruthTablePage1->ExportFunctionClick();
        });
        QAction *exportCover = save->addAction(QStringLiteral("Export &Minimised Cover (*.pla *.blif *.v *.csv)"));
        exportCover->setObjectName(QStringLiteral("ExportCover1"));
        connect(exportCover, &QAction::triggered, this, [this] {
            PageControl1->setCurrentWidget(TabSheet3);
            TruthTablePage1->ExportCoverClick();
        });
    }
}
