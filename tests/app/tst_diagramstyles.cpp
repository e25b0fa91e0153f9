// The gate style of the logic diagrams as a user meets it: chosen from the
// Display menu or a diagram's context menu, shown in the figures beneath the
// diagram, kept for the next design and for the Simplify page's diagram,
// and taken by the Verilog export; a switch minimises nothing again.
#include "engine/BoolOperate.h" // before Qt: its parameters named "signals" meet Qt's keyword macro

#include "FormFixture.h"

#include "components/PPaintBoxDiagram.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QtTest>

class TestDiagramStyles : public QObject, protected TFormFixture {
    Q_OBJECT

private slots:
    void initTestCase() { InstallHandler(); }
    void cleanupTestCase() { RestoreHandler(); }
    void init() { NewCase(); }
    void cleanup() { EndCase(); }

    void displayMenuChoosesTheStyle_data();
    void displayMenuChoosesTheStyle();
    void styleIsKeptAndSharedByBothDiagrams();
    void contextMenuHoldsTheSameItems();
    void figuresWrapInTheFirstWindowSize();
    void verilogExportFollowsTheStyle();
    void exportsShowTheLevelsOnlyWhenAsked();

private:
    /// Triggers the Display menu's item \p name, as a click on it does.
    void Choose(const char *name);
    QString Figures(const char *diagram) { return Find<QLabel>(diagram)->text(); }
};

void TestDiagramStyles::Choose(const char *name)
{
    auto *menu = Find<QMenu>("DisplayMenu1");
    QAction *item = Find<QAction>(name);
    QVERIFY(menu->actions().contains(item));
    QVERIFY(item->isEnabled());
    item->trigger();
}

void TestDiagramStyles::displayMenuChoosesTheStyle_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("figures");
    // F = A*B + !C*D, G = A*B, counted by hand
    QTest::newRow("AND-OR") << "GatesAndOr1" << "AND-OR: 4 gates, 7 gate inputs, 3 levels"; // NOT C, two ANDs, OR
    QTest::newRow("NAND-NAND") << "GatesNand1" << "NAND-NAND: 5 gates, 8 gate inputs, 3 levels"; // + G's inverter
    // (A+!C)(A+D)(B+!C)(B+D) and (A)(B): three inverters, four NORs of two, one of four, one of two
    QTest::newRow("NOR-NOR") << "GatesNor1" << "NOR-NOR: 9 gates, 17 gate inputs, 3 levels";
    // NAND(C), NAND(A,B), NAND(!C,D), NAND for F, NAND(NAND(A,B)) for G
    QTest::newRow("NAND only") << "GatesNandOnly1" << "NAND only (2 inputs): 5 gates, 8 gate inputs, 3 levels";
    // the NOR of four sums as two NORs of two, each inverted, and a NOR of those
    QTest::newRow("NOR only") << "GatesNorOnly1" << "NOR only (2 inputs): 13 gates, 21 gate inputs, 5 levels";
    // nothing shared saves a literal: the same gates as AND-OR
    QTest::newRow("Factored") << "GatesFactored1" << "Factored: 4 gates, 7 gate inputs, 3 levels";
}

void TestDiagramStyles::displayMenuChoosesTheStyle()
{
    QFETCH(QString, item);
    QFETCH(QString, figures);
    CreateForm();
    Design(QStringLiteral("F = A*B + !C*D; G = A*B"));
    Choose(item.toLatin1().constData());
    QVERIFY(!FForm->DesignBusy()); // drawn from what the page has: no new minimisation
    QTRY_COMPARE(Figures("PPaintBoxDiagram2Figures"), figures);
    QVERIFY(Find<QLabel>("PPaintBoxDiagram2Figures")->isVisible());
    QVERIFY(Find<QAction>(item.toLatin1().constData())->isChecked());
    /* the drawn circuit computes the design in every style */
    auto *diagram = Find<TPPaintBoxDiagram>("PPaintBoxDiagram2");
    for (unsigned p = 0; p < 16; ++p) {
        const std::vector<bool> in{bool(p & 1), bool(p & 2), bool(p & 4), bool(p & 8)};
        diagram->SetInputLevels(in);
        const bool ab = in[0] && in[1];
        QCOMPARE(diagram->OutputLevels(), (std::vector<bool>{ab || (!in[2] && in[3]), ab}));
    }
}

void TestDiagramStyles::styleIsKeptAndSharedByBothDiagrams()
{
    CreateForm();
    Choose("GatesNandOnly1");
    /* the fan-in items belong to the other styles; the inverters' item to this one */
    QVERIFY(!Find<QAction>("FanIn31")->isEnabled());
    QVERIFY(Find<QAction>("TiedInverters1")->isEnabled());
    Choose("TiedInverters1");
    Design(QStringLiteral("F = A*B"));
    // NAND(A,B) and its inverter, a NAND with both inputs tied
    QTRY_COMPARE(Figures("PPaintBoxDiagram2Figures"), QStringLiteral("NAND only (2 inputs): 2 gates, 4 gate inputs, 2 levels"));
    /* the Simplify page's diagram draws its result in the same style */
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    Edit("edBoolTarget")->setText(QStringLiteral("A*B+C"));
    QTRY_VERIFY(Find<TPPaintBoxDiagram>("PPaintBoxDiagram1")->HasCircuit());
    // NAND(A,B), NAND(C,C), NAND of those
    QTRY_COMPARE(Figures("PPaintBoxDiagram1Figures"), QStringLiteral("NAND only (2 inputs): 3 gates, 6 gate inputs, 2 levels"));
    /* back to AND-OR with a fan-in of 2: the limit applies again */
    Choose("GatesAndOr1");
    QVERIFY(Find<QAction>("FanInAny1")->isChecked());
    Choose("FanIn21");
    Edit("edBoolTarget")->setText(QStringLiteral("A*B*C+D"));
    QTRY_COMPARE(Figures("PPaintBoxDiagram1Figures"), QStringLiteral("AND-OR: 3 gates, 6 gate inputs, 3 levels"));
}

void TestDiagramStyles::contextMenuHoldsTheSameItems()
{
    CreateForm();
    for (const char *name : {"PPaintBoxDiagram1", "PPaintBoxDiagram2"}) {
        auto *diagram = Find<TPPaintBoxDiagram>(name);
        QCOMPARE(diagram->contextMenuPolicy(), Qt::ActionsContextMenu);
        QVERIFY(diagram->actions().contains(Find<QAction>("GatesFactored1")));
        QVERIFY(diagram->actions().contains(Find<QAction>("FanIn41")));
    }
    Design(QStringLiteral("F = A*C + B*C + D; G = A*E + B*E"));
    Find<TPPaintBoxDiagram>("PPaintBoxDiagram2")->actions()[5]->trigger(); // Gates: Factored
    QCOMPARE(Figures("PPaintBoxDiagram2Figures"), QStringLiteral("Factored: preparing...")); // on a worker thread
    // _1 = A+B; F = C*_1 + D; G = E*_1: OR, two ANDs, OR
    QTRY_COMPARE(Figures("PPaintBoxDiagram2Figures"), QStringLiteral("Factored: 4 gates, 8 gate inputs, 3 levels"));
    Find<QAction>("FactoredForm1")->trigger();
    QCOMPARE(FDialogs.Kinds(), QStringList{"message"});
    QVERIFY2(FDialogs.Calls[0].Text.startsWith(QStringLiteral("_1 = A + B\nF = C*_1 + D\nG = E*_1\n")),
             qPrintable(FDialogs.Calls[0].Text));
}

void TestDiagramStyles::figuresWrapInTheFirstWindowSize()
{
    CreateForm(QSize(709, 539)); // the size the window opens with
    Choose("GatesNandOnly1");
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    Edit("edBoolTarget")->setText(QStringLiteral("A*B+A*C+B*C+!A*!B*!C"));
    const QString figures = QStringLiteral("NAND only (2 inputs): 14 gates, 22 gate inputs, 7 levels");
    QTRY_COMPARE(Figures("PPaintBoxDiagram1Figures"), figures);
    /* the Simplify page leaves its diagram a narrow panel: the line wraps
       there, all of it inside the label and the label inside the panel */
    auto *label = Find<QLabel>("PPaintBoxDiagram1Figures");
    auto *diagram = Find<TPPaintBoxDiagram>("PPaintBoxDiagram1");
    QVERIFY(label->fontMetrics().horizontalAdvance(figures) > label->contentsRect().width());
    QTRY_VERIFY(label->contentsRect().contains(
            label->fontMetrics().boundingRect(label->contentsRect(), Qt::TextWordWrap, figures)));
    QVERIFY(label->parentWidget()->rect().contains(label->geometry()));
    QVERIFY(!label->geometry().intersects(diagram->geometry()));
    QVERIFY(diagram->height() > 3 * label->height());
}

void TestDiagramStyles::verilogExportFollowsTheStyle()
{
    CreateForm();
    Design(QStringLiteral("F = A*B + !C*D; G = A*B"));
    Choose("GatesNorOnly1");
    QTRY_VERIFY(Figures("PPaintBoxDiagram2Figures").contains(QStringLiteral(" gates")));
    const QString path = FDir->filePath(QStringLiteral("gates.v"));
    FDialogs.FileNames = {path};
    Find<QAction>("FunctionsVerilog1")->trigger();
    QFile module(path);
    QVERIFY(module.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(module.readAll());
    QVERIFY2(text.startsWith(QStringLiteral("module gates(")), qPrintable(text));
    /* every gate a NOR */
    int gates = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("    assign g")))
            continue;
        ++gates;
        QVERIFY2(line.contains(QStringLiteral("= ~(")) && !line.contains(QLatin1Char('&')), qPrintable(line));
    }
    QCOMPARE(gates, 13);
}

void TestDiagramStyles::exportsShowTheLevelsOnlyWhenAsked()
{
    CreateForm();
    Design(QStringLiteral("F = A*B + !C"));
    const QString plain = FDir->filePath(QStringLiteral("plain.svg")), live = FDir->filePath(QStringLiteral("live.svg"));
    FDialogs.FileNames = {plain};
    Find<QAction>("DiagramSvg1")->trigger();
    Choose("ExportLevels1");
    FDialogs.FileNames = {live};
    Find<QAction>("DiagramSvg1")->trigger();
    const auto text = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QVERIFY(!text(plain).isEmpty());
    QVERIFY(!text(plain).contains("F (1)"));
    QVERIFY(text(live).contains("F (1)")); // !C is 1 with every input at 0
}

QTEST_MAIN(TestDiagramStyles)
#include "tst_diagramstyles.moc"
