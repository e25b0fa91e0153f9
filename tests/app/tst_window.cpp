// The main window as a user with a window manager and a keyboard meets it:
// the first size the window gets, the chip's share of its page, the
// keyboard, the double click, and the frames of the dialogs.
#include "engine/BoolOperate.h" // before Qt: its parameters named "signals" meet Qt's keyword macro

#include "FormFixture.h"

#include "app/widgets/BoolListBox.h"
#include "app/window/Dialogs.h"
#include "components/PBBase.h"
#include "components/StatusBarProgress.h"
#include "components/TopLevel.h"
#include "app/window/Unit1.h"
#include "app/window/about.h"
#include "app/gui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Qt Test runs the private slots in the order they are declared and recognises initTestCase,
// cleanupTestCase, init and cleanup by name. QObject has to stay the first base, because moc
// requires it. The fixture's members, such as FForm, FDialogs and Find, are shared by the tests,
// so init and cleanup bracket each test and each data row with NewCase and EndCase.
class TestWindow : public QObject, protected TFormFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void homeViewAtTheFirstSize_data();
    void homeViewAtTheFirstSize();
    void homeViewAfterMaximised();
    void userZoomSurvivesResize();
    void chipKeepsItsHeight();
    void chipSplitterIsThreePixels();

    void enterSimplifies();
    void menuKeys();
    void tabOrder();
    void doubleClickSimplifies();

    void dialogFrames();
    void messageBoxShowsCaption();
    void saveFilterNamesAsGiven();

private:
    QString Readout(QPoint pixel);
};

void TestWindow::initTestCase()
{
    InstallHandler();
}

void TestWindow::cleanupTestCase()
{
    RestoreHandler();
}

void TestWindow::init()
{
    NewCase();
}

void TestWindow::cleanup()
{
    EndCase();
}

// Returns what the status bar shows for one pixel of the chip, given in the chip's own
// coordinates. The move event is delivered straight to the widget and sendEvent returns only after
// it is handled, so the panel can be read at once. No button is held, so the move is not a drag.
QString TestWindow::Readout(QPoint pixel)
{
    auto *chip = Find<TPBBase>("PPaintBoxChip1");
    QMouseEvent move(QEvent::MouseMove, QPointF(pixel), chip->mapToGlobal(QPointF(pixel)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chip, &move);
    return Find<TStatusBarProgress>("StatusBarProgress1")->PanelText(0);
}

// ---------------------------------------------------------------------------
// Layout

void TestWindow::homeViewAtTheFirstSize_data()
{
    // The column's name and type must match the QFETCH in the test, which looks the value up by
    // both.
    QTest::addColumn<QSize>("shown");
    QTest::newRow("shown small, then enlarged") << QSize(709, 539);
    QTest::newRow("shown at its size") << QSize(1000, 700);
}

// The expected readouts follow from a centre of (1000, 850) and a scale of 1700 / 336 * 1.2, about
// 6.0714 units per pixel. Pixel (0, 0) lies 275 left of and 168 above the middle: 1000 - 275 *
// 6.0714 = -669.6, shown as -670, and 850 + 168 * 6.0714 = 1870. Y grows upwards, so the last
// pixel reads 850 - 167 * 6.0714 = -163.9, shown as -164.
void TestWindow::homeViewAtTheFirstSize()
{
    // The window manager gives the window its size after showing it: the
    // diagram is at home for the size the user first sees (550 x 336).
    QFETCH(QSize, shown);
    CreateForm(shown);
    FForm->resize(1000, 700);
    QCoreApplication::processEvents();
    // The size is checked first because the three readouts hold only for a chip of 550 x 336.
    QCOMPARE(Find<TPBBase>("PPaintBoxChip1")->size(), QSize(550, 336));
    QCOMPARE(Readout(QPoint(0, 0)), QStringLiteral("(-670, 1870)"));
    QCOMPARE(Readout(QPoint(275, 168)), QStringLiteral("(1000, 850)"));
    QCOMPARE(Readout(QPoint(549, 335)), QStringLiteral("(2664, -164)"));
}

void TestWindow::homeViewAfterMaximised()
{
    // Shown maximised: a double click (the way home) changes nothing.
    FForm = std::make_unique<TForm1>(FDialogs, FDir->path());
    FForm->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    QCoreApplication::processEvents();
    auto *chip = Find<TPBBase>("PPaintBoxChip1");
    // The maximised size depends on the screen, so the readouts before the double click serve as
    // the expected values instead of fixed numbers.
    const QString corner = Readout(QPoint(0, 0));
    const QString centre = Readout(QPoint(chip->width() / 2, chip->height() / 2));
    QTest::mouseDClick(chip, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(Readout(QPoint(0, 0)), corner);
    QCOMPARE(Readout(QPoint(chip->width() / 2, chip->height() / 2)), centre);
}

void TestWindow::userZoomSurvivesResize()
{
    // Once the user works with the window, a resize keeps the view's centre and scale.
    CreateForm(QSize(1000, 700));
    auto *chip = Find<TPBBase>("PPaintBoxChip1");
    // Press and release at the same pixel count as the user's work without dragging the view
    // anywhere, so the centre and scale below can still be compared with the home values.
    QTest::mousePress(chip, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(chip, Qt::RightButton, {}, QPoint(5, 5));
    FForm->resize(1000, 900);
    QCoreApplication::processEvents();
    // The extra 200 pixels of window height leave the chip as it was; only the low window that
    // follows really shrinks it.
    QCOMPARE(chip->size(), QSize(550, 336));
    FForm->resize(1000, 400);
    QCoreApplication::processEvents();
    QVERIFY(chip->height() < 336);
    QCOMPARE(ViewState.ViewCenterX, 1000);
    QCOMPARE(ViewState.ViewCenterY, 850);
    // The scale is still the one for a height of 336 although the chip is now lower, which shows
    // that the view was not fitted again. The tolerance allows for floating-point rounding.
    QVERIFY(qAbs(ViewState.ViewScale - 1700.0 / 336 * 1.2) < 1e-9);
}

void TestWindow::chipKeepsItsHeight()
{
    // At the window's restored size the chip keeps 338 pixels; the grids take the rest.
    CreateForm(QSize(709, 539));
    QCOMPARE(Find("Panel18")->height(), 338);
    FForm->resize(709, 800);
    QCoreApplication::processEvents();
    QCOMPARE(Find("Panel18")->height(), 338);
    QVERIFY(Find("Splitter4")->height() > 300);
}

void TestWindow::chipSplitterIsThreePixels()
{
    CreateForm(QSize(1000, 700));
    auto *splitter = Find<QSplitter>("Splitter3");
    // A QSplitter's handle 0 is always hidden; handle 1 is the one between the first and the
    // second widget.
    const QWidget *handle = splitter->handle(1);
    QCOMPARE(handle->height(), 3);
    // QRect::bottom() is the last row inside the rectangle, so the neighbour starts at bottom() +
    // 1. The two checks together leave no gap and no overlap between panel, handle and grids.
    QCOMPARE(handle->y(), Find("Panel18")->geometry().bottom() + 1);
    QCOMPARE(Find("Splitter4")->y(), handle->geometry().bottom() + 1);
}

// ---------------------------------------------------------------------------
// Keyboard and mouse

void TestWindow::enterSimplifies()
{
    CreateForm(QSize(1000, 700));
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    auto *source = Find<QLineEdit>("edBoolSource");
    source->setText(QStringLiteral("a*!b+a*b"));
    QTest::keyClick(source, Qt::Key_Return);
    // Polls while events are processed, so the answer need not be there as soon as the key click
    // returns. A*!B+A*B reduces to A, and the source field itself is rewritten in capitals.
    QTRY_COMPARE(Find<QLineEdit>("edBoolTarget")->text(), QStringLiteral("A"));
    QCOMPARE(source->text(), QStringLiteral("A*!B+A*B"));
}

void TestWindow::menuKeys()
{
    CreateForm(QSize(1000, 700));
    // Menu shortcuts and keyboard focus work only in an active window, so the keys must wait for
    // it.
    QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    auto *file = Find<QMenu>("File1");
    QTest::keyClick(FForm.get(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(file->isVisible());
    // The menu must be seen closed before F10 is pressed, or the next check would pass on the menu
    // that Alt+F opened.
    file->close();
    QTRY_VERIFY(!file->isVisible());
    QTest::keyClick(FForm.get(), Qt::Key_F10);
    QTRY_VERIFY(file->isVisible());
    file->close();

    // Every menu caption has its letter, and the letters of a menu differ.
    for (QMenu *menu : {FForm->menuBar()->findChild<QMenu *>(QStringLiteral("File1")), file,
                        Find<QMenu>("OpenFile1"), Find<QMenu>("SaveFile1"), Find<QMenu>("Help1")}) {
        // A new set for each menu: a letter may recur in another menu, but not within one.
        QSet<QChar> letters;
        const QList<QAction *> actions =
            menu == FForm->menuBar()->findChild<QMenu *>(QStringLiteral("File1")) ? FForm->menuBar()->actions()
                                                                                  : menu->actions();
        for (QAction *action : actions) {
            if (action->isSeparator())
                continue;
            const qsizetype mark = action->text().indexOf(QLatin1Char('&'));
            QVERIFY2(mark >= 0, qPrintable(action->text()));
            // The letter after the ampersand is the key, and case does not matter: "&File" and
            // "&find" would both give f and clash.
            const QChar letter = action->text().at(mark + 1).toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(action->text()));
            letters.insert(letter);
        }
    }
}

void TestWindow::tabOrder()
{
    CreateForm(QSize(1000, 700));
    QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    // The page has to be in front before setFocus, since a field on a hidden page does not take
    // the focus.
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    Find("edBoolSource")->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Nine Tabs from the first field give ten names. The last equals the first, which proves that
    // the chain closes after nine stops.
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // The tool bar's time limit comes first in reading order, after the last field.
    QCOMPARE(visited, (QStringList{"edBoolSource", "Button1", "Button4", "sbORs", "sbNand", "Button2", "Button3",
                                   "edNew", "seMinimalTime", "edBoolSource"}));
}

void TestWindow::doubleClickSimplifies()
{
    CreateForm(QSize(1000, 700));
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    auto *list = Find<TBoolListBox>("lbxBool");
    const int row = 11; // "A*!B+A*B=A"
    // visualItemRect is in viewport coordinates, so the clicks below go to the viewport and not to
    // the list itself.
    const QRect rect = list->visualItemRect(list->item(row));
    const QPoint at(rect.left() + 5, rect.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(Find<QLineEdit>("edBoolTarget")->text(), QStringLiteral("A"));
    // The row "A*!B+A*B=A" is split at the equals sign: the left side lands in the source field
    // and the right side in the answer field.
    QCOMPARE(Find<QLineEdit>("edBoolSource")->text(), QStringLiteral("A*!B+A*B"));
    QCOMPARE(Find<QLineEdit>("edAnswer")->text(), QStringLiteral("A"));
    QVERIFY(FDialogs.Calls.empty());
}

// ---------------------------------------------------------------------------
// Dialogs

void TestWindow::dialogFrames()
{
    // CustomizeWindowHint switches off the default title bar hints, so the close button must be
    // asked for explicitly and the other two must be absent.
    const auto hasNoSizeButtons = [](const QWidget &widget) {
        const Qt::WindowFlags flags = widget.windowFlags();
        return flags.testFlag(Qt::CustomizeWindowHint) && !flags.testFlag(Qt::WindowMinimizeButtonHint) &&
               !flags.testFlag(Qt::WindowMaximizeButtonHint) && flags.testFlag(Qt::WindowCloseButtonHint);
    };
    const auto box =
        MakeMessageBox(nullptr, QMessageBox::NoIcon, QStringLiteral("Karnova"), QStringLiteral("A"), QMessageBox::Ok);
    QVERIFY(hasNoSizeButtons(*box));
    TAboutBox about;
    QVERIFY(hasNoSizeButtons(about));
    const auto open = MakeFileDialog(nullptr, QStringLiteral("Open"), QStringLiteral("X (*.x)|*.x"),
                                     QFileDialog::AcceptOpen);
    // Qt::Dialog contains the bit of Qt::Window as well, and testFlag wants all of them, so a
    // plain window would fail here.
    QVERIFY(open->windowFlags().testFlag(Qt::Dialog));
}

void TestWindow::messageBoxShowsCaption()
{
    // A one-letter message: the box is still wide enough for its caption and
    // the title bar's buttons.
    const QString caption = QStringLiteral("Karnova: a caption longer than its message");
    const auto box = MakeMessageBox(nullptr, QMessageBox::NoIcon, caption, QStringLiteral("A"), QMessageBox::Ok);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // The title bar is not part of the widget, so its text width is estimated with a bold title
    // font, and 100 pixels are added for the buttons.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    QVERIFY2(box->width() >= QFontMetrics(titleFont).horizontalAdvance(caption) + 100,
             qPrintable(QString::number(box->width())));
    box->close();
}

void TestWindow::saveFilterNamesAsGiven()
{
    // The save dialog's second entry begins with a blank, as the command gives it.
    const auto dialog = MakeFileDialog(nullptr, QStringLiteral("Save As"),
                                       QStringLiteral("Bool Expression files (*.ble)|*.ble| All files (*.*)|*.*"),
                                       QFileDialog::AcceptSave);
    // The filter text alternates captions and patterns between bars, so its four parts make two
    // entries. The combo box is found by the object name it has in Qt's own file dialog.
    auto *list = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(list);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemText(0), QStringLiteral("Bool Expression files (*.ble)"));
    QCOMPARE(list->itemText(1), QStringLiteral(" All files (*.*)"));

}

// The test class is declared in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
