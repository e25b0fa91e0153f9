// The "Truth Table" page of the main window and its File menu items.

// The engine comes before any Qt header: its parameters named "signals"
// would otherwise meet Qt's keyword macro.
#include "engine/BoolOperate.h"

#include "app/window/Unit1.h"

#include "app/window/Looks.h"
#include "app/pages/TruthTablePage.h"

#include "components/StatusBarProgress.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

// Adds the tab and then joins the page to the main window through callbacks, signals and menu
// items. PageControl1 and the menu bar's menus have to exist beforehand: a menu that findChild
// does not find is passed over without a message, and its items are missing.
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

    // Reads the edit field at the moment the page asks, so the page gets the text as it stands
    // then. Text crosses between Qt and the engine's std::string as UTF-8 in both directions.
    TruthTablePage1->SetQuestionSource([this] { return edBoolSource->text().toUtf8().toStdString(); });
    TruthTablePage1->SetUseTarget(
        [this](const std::string &sop) { edBoolSource->setText(QString::fromUtf8(sop.data(), int(sop.size()))); });
    // Connected after addTab, so a page change caused by adding the tab itself does not reach
    // PageShown.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl1->currentWidget() == TabSheet3)
            TruthTablePage1->PageShown();
    });
    /* the page's covers' search in the status bar gauge, unless a command
       of the engine holds the gauge */
    auto *coversGauge = new QTimer(this);
    coversGauge->setInterval(100);
    // Ticks only between WorkStarted and WorkEnded. While FBusy is set a tick does nothing, but
    // the timer runs on, so the gauge picks up the search again afterwards. The cast needs
    // Progress() to lie within 0 to 255.
    connect(coversGauge, &QTimer::timeout, this, [this] {
        if (!FBusy)
            StatusBarProgress1->SetProgressPosition(static_cast<uint8_t>(TruthTablePage1->Progress()));
    });
    /* the panel's text before, back once the search ends */
    auto before = std::make_shared<QString>();
    // Both handlers hold the same shared string, which lives as long as either connection does.
    connect(TruthTablePage1, &TTruthTablePage::WorkStarted, this, [this, coversGauge, before](const QString &what) {
        if (FBusy)
            return;
        // A second start while the timer runs must not save again, or the text kept for later
        // would be the search's own.
        if (!coversGauge->isActive())
            *before = StatusBarProgress1->PanelText(1);
        StatusBarProgress1->SetPanelText(1, what);
        StatusBarProgress1->SetProgressPosition(1);
        coversGauge->start();
    });
    connect(TruthTablePage1, &TTruthTablePage::WorkEnded, this, [this, coversGauge, before] {
        // An idle timer means that no start was accepted, so there is no saved text to put back.
        if (!coversGauge->isActive())
            return;
        coversGauge->stop();
        if (FBusy)
            return;
        StatusBarProgress1->SetPanelText(1, *before);
        StatusBarProgress1->SetProgressPosition(0);
    });

    /* File, Open File and Save File: the function of the page */
    if (auto *open = menuBar()->findChild<QMenu *>(QStringLiteral("OpenFile1"))) {
        QAction *import = open->addAction(QStringLiteral("&Import Function File (*.csv *.pla *.blif *.v)"));
        import->setObjectName(QStringLiteral("ImportFunction1"));
        connect(import, &QAction::triggered, this, [this] {
            // Changing the page emits currentChanged at once, so when another page was in front,
            // PageShown runs before the import begins.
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
