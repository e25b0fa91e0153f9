// The window's size against the screen: texts a user enters never widen
// it, every page fits a small screen with usable grids, and the maps grow
// with their space.
#include "engine/BoolOperate.h" // before Qt: its parameters named "signals" meet Qt's keyword macro

#include "FormFixture.h"

#include "app/pages/KarnaughMap.h"
#include "app/pages/TruthTablePage.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace {

/// A sum of \p terms products over \p variables variables, every product
/// naming each variable, plain or negated by the bits of its index.
QString Question(int terms, int variables)
{
    QStringList products;
    for (int t = 0; t < terms; ++t) {
        QStringList literals;
        for (int v = 0; v < variables; ++v)
            literals << ((((t * 7 + 3) >> (v % 5)) + v) & 1 ? QString() : QStringLiteral("!")) + QStringLiteral("V%1").arg(v);
        products << literals.join(QLatin1Char('*'));
    }
    return products.join(QLatin1Char('+'));
}

} // namespace

class TestLayout : public QObject, protected TFormFixture {
    Q_OBJECT

private slots:
    void initTestCase() { InstallHandler(); }
    void cleanupTestCase() { RestoreHandler(); }
    void init() { NewCase(); }
    void cleanup() { EndCase(); }

    void longQuestionsKeepTheWindowOnScreen_data();
    void longQuestionsKeepTheWindowOnScreen();
    void userTextElidesWithItsToolTip();
    void longNamesInAFileKeepTheWindowOnScreen();
    void everyPageFitsASmallScreen();
    void mapsGrowWithTheirSpace();
};

void TestLayout::longQuestionsKeepTheWindowOnScreen_data()
{
    QTest::addColumn<int>("terms");
    QTest::addColumn<int>("variables");
    QTest::newRow("22 terms") << 22 << 4;
    QTest::newRow("12 variables") << 12 << 12;
}

void TestLayout::longQuestionsKeepTheWindowOnScreen()
{
    QFETCH(int, terms);
    QFETCH(int, variables);
    CreateForm(QSize(800, 600));
    const QSize screen = FForm->screen()->availableGeometry().size();
    Edit("edBoolSource")->setText(Question(terms, variables));
    Find<QTabWidget>("PageControl1")->setCurrentIndex(2);
    auto *page = Find<TTruthTablePage>("TruthTablePage");
    QTRY_VERIFY_WITH_TIMEOUT(!page->Solving(), 30000);
    QCoreApplication::processEvents();
    QVERIFY2(FForm->minimumSizeHint().width() <= 800, qPrintable(QString::number(FForm->minimumSizeHint().width())));
    QVERIFY2(FForm->minimumWidth() <= 800, qPrintable(QString::number(FForm->minimumWidth())));
    QVERIFY2(FForm->width() <= screen.width(), qPrintable(QString::number(FForm->width())));
    /* a maximised window stays maximised at the screen's width */
    FForm->showMaximized();
    QTRY_VERIFY(FForm->isMaximized());
    QCoreApplication::processEvents();
    QVERIFY(FForm->isMaximized());
    QVERIFY(FForm->width() <= screen.width());
}

void TestLayout::userTextElidesWithItsToolTip()
{
    CreateForm(QSize(800, 600));
    const QString question = Question(22, 4);
    Edit("edBoolSource")->setText(question);
    Find<QTabWidget>("PageControl1")->setCurrentIndex(2);
    auto *source = Find<QLabel>("lbSource");
    QVERIFY(source->width() < 800);
    QVERIFY(source->text().contains(question)); // the whole text stays the label's
    /* the label's picture ends inside the label: nothing drawn beyond its width is lost silently */
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), source->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(source, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), source->text());
    QToolTip::hideText();
    /* a short text is shown whole and has no tool tip */
    Edit("edBoolSource")->setText(QStringLiteral("A*B"));
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    Find<QTabWidget>("PageControl1")->setCurrentIndex(2);
    QTRY_VERIFY(!QToolTip::isVisible());
    QCoreApplication::sendEvent(source, &help);
    QVERIFY(!QToolTip::isVisible());
}

void TestLayout::longNamesInAFileKeepTheWindowOnScreen()
{
    CreateForm(QSize(800, 600));
    const QString output = QStringLiteral("OUTPUT").repeated(40);
    const QString input = QStringLiteral("INPUT").repeated(40);
    const QString path = FDir->filePath(QStringLiteral("long.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("%1,B,|,%2\n0,0,|,0\n0,1,|,1\n1,0,|,1\n1,1,|,0\n").arg(input, output).toUtf8());
    file.close();
    FDialogs.FileNames = {path};
    Find<QAction>("ImportFunction1")->trigger();
    auto *page = Find<TTruthTablePage>("TruthTablePage");
    QTRY_VERIFY(!page->Solving());
    QVERIFY(page->Table());
    QCOMPARE(QString::fromStdString(page->Table()->OutputNames()[0]), output);
    auto *pages = Find<QTabWidget>("PageControl1");
    for (int index = 0; index < pages->count(); ++index) {
        pages->setCurrentIndex(index);
        QCoreApplication::processEvents();
        QVERIFY2(FForm->minimumSizeHint().width() <= 800,
                 qPrintable(QStringLiteral("%1: %2").arg(pages->tabText(index)).arg(FForm->minimumSizeHint().width())));
        QVERIFY(FForm->width() <= 800);
    }
}

void TestLayout::everyPageFitsASmallScreen()
{
    CreateForm(QSize(800, 600));
    Edit("edBoolSource")->setText(Question(22, 4));
    auto *pages = Find<QTabWidget>("PageControl1");
    for (int index = 0; index < pages->count(); ++index) {
        pages->setCurrentIndex(index);
        QCoreApplication::processEvents();
        const QSize least = FForm->minimumSizeHint().expandedTo(FForm->minimumSize());
        QVERIFY2(least.width() <= 800 && least.height() <= 600,
                 qPrintable(QStringLiteral("%1: %2 x %3").arg(pages->tabText(index)).arg(least.width()).arg(least.height())));
    }
    /* at 800 x 600 the grids show rows, not only their headers; smaller, a row's text at least */
    pages->setCurrentIndex(1);
    for (const QSize size : {QSize(800, 600), QSize(640, 480)}) {
        FForm->resize(size);
        QCoreApplication::processEvents();
        for (const char *name : {"StringGrid1", "StringGrid2"}) {
            auto *grid = Find<QTableWidget>(name);
            const int least = size.height() >= 600 ? 3 * grid->verticalHeader()->defaultSectionSize()
                                                   : grid->fontMetrics().height();
            QVERIFY2(grid->viewport()->height() >= least,
                     qPrintable(QStringLiteral("%1 at %2 px high: %3 px").arg(QString::fromLatin1(name)).arg(size.height()).arg(grid->viewport()->height())));
        }
    }
    FForm->resize(800, 600);
    pages->setCurrentIndex(2);
    QCoreApplication::processEvents();
    auto *table = Find<QTableView>("tvTable");
    QVERIFY2(table->viewport()->height() >= 8 * table->verticalHeader()->defaultSectionSize(),
             qPrintable(QString::number(table->viewport()->height())));
    auto *maps = Find<QWidget>("saMaps");
    QVERIFY2(maps->height() >= 150, qPrintable(QString::number(maps->height())));
}

void TestLayout::mapsGrowWithTheirSpace()
{
    CreateForm(QSize(800, 600));
    Edit("edBoolSource")->setText(QStringLiteral("A*B+!C*D"));
    Find<QTabWidget>("PageControl1")->setCurrentIndex(2);
    auto *page = Find<TTruthTablePage>("TruthTablePage");
    QTRY_VERIFY(!page->Solving());
    auto *map = Find<TKarnaughMap>("KarnaughMap0");
    auto *area = Find<QScrollArea>("saMaps");
    const auto lastCell = [&] { return map->CellRect({0, 3, 3}); };
    QCoreApplication::processEvents();
    const int small = lastCell().width();
    QVERIFY(small >= TKarnaughMap::CellSize);
    FForm->resize(1280, 900);
    QCoreApplication::processEvents();
    QTRY_VERIFY(lastCell().width() > small);
    /* the whole map stays in view: no scrolling to reach its last cell */
    const QPoint corner = map->mapTo(area->viewport(), lastCell().bottomRight());
    QVERIFY2(area->viewport()->rect().contains(corner), qPrintable(QStringLiteral("%1, %2").arg(corner.x()).arg(corner.y())));
    /* a click on the grown cell still reaches that cell: A=1 B=0 (row 10) C=1 D=0 (column 10) */
    const TruthTable::Value before = page->Table()->Get(0b1010, 0);
    QTest::mouseClick(map, Qt::LeftButton, {}, map->CellRect({0, 3, 3}).center());
    QCOMPARE(page->Table()->Get(0b1010, 0), TruthTable::NextValue(before));
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
