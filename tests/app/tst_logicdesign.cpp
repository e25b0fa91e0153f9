// The Logic Design page and the Simplify Bools page's diagram as a user
// meets them: type the functions, press Enter, click pins, grid cells and
// diagram terminals, read the grids, the chip's pins and the diagram; save
// and print the picture.
#include "engine/BoolOperate.h" // before Qt: its parameters named "signals" meet Qt's keyword macro

#include "FormFixture.h"
#include "PrintToPdf.h"

#include "app/window/Dialogs.h"
#include "components/PBBase.h"
#include "components/PPaintBoxChip.h"
#include "components/PPaintBoxDiagram.h"
#include "components/TopLevel.h"
#include "app/window/Unit1.h"
#include "app/gui.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using PPaintBoxChip::Chip;

namespace {

// The chip's picture is sampled for exactly these two values. Comparing QColor allows no
// tolerance, so a sampled pixel must lie inside a pin and not on its edge.
const QColor White(255, 255, 255);
const QColor Gray(128, 128, 128);

/// The rows of a signal grid: pin, signal and level joined by blanks.
QStringList Rows(const QTableWidget *grid)
{
    // A cell without an item counts as an empty text but keeps its separator, so a gap in a row
    // shows up as two blanks in a comparison.
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->columnCount(); ++column)
            cells << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

/// The chip's pins as "NAME level highlighted", the first \p count of a side.
QStringList Pins(const std::vector<PPaintBoxChip::SignalRec> &pins, std::size_t count)
{
    // A side with fewer pins than asked for gives a shorter list, so the comparison fails on the
    // size instead of reading past the end. A pin A at level 1 and highlighted reads "A 1 1".
    QStringList texts;
    for (std::size_t i = 0; i < count && i < pins.size(); ++i)
        texts << QString::fromStdString(pins[i].Name) + QStringLiteral(" %1 %2").arg(pins[i].Level).arg(pins[i].Highlighted);
    return texts;
}

} // namespace

class TestLogicDesign : public QObject, protected TFormFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startUpShowsThePlaceholders();
    void typedFunctionsGoToThePins();
    void clicksToggleInputsEverywhere();
    void refusedDesignsKeepThePage_data();
    void refusedDesignsKeepThePage();
    void resultFieldIsDrawn();
    void saveAndPrint();

private:
    // Each test makes its own window at one fixed size, because clicks and sampled pixels are
    // computed from the widgets' sizes.
    void ShowForm() { CreateForm(QSize(1200, 800)); }
    void ClickChipInput(int pin);
};

void TestLogicDesign::initTestCase()
{
    InstallHandler();
}

void TestLogicDesign::cleanupTestCase()
{
    RestoreHandler();
}

void TestLogicDesign::init()
{
    NewCase();
}

void TestLogicDesign::cleanup()
{
    EndCase();
}

void TestLogicDesign::ClickChipInput(int pin)
{
    // Pins are stored in world units, so the point is converted with the widget's present size.
    // The index counts from 0 and is not checked: it must be below the size of InputPins.
    auto *chip = Find<TPBBase>("PPaintBoxChip1");
    const PPaintBoxChip::SignalRec &p = Chip.InputPins[static_cast<std::size_t>(pin)];
    const QPoint pixel = WorldToPixel(p.X + 100, p.Y, chip->width(), chip->height());
    QTest::mouseClick(chip, Qt::LeftButton, {}, pixel);
}

void TestLogicDesign::startUpShowsThePlaceholders()
{
    ShowForm();
    for (const char *name : {"Panel13", "Panel14"})
        QCOMPARE(Find<QLabel>(name)->text(), QStringLiteral("Auto-Drawing Logic Diagram here, coming soon...."));
    QVERIFY(!Find<TPPaintBoxDiagram>("PPaintBoxDiagram1")->isVisible());
    QVERIFY(!Find<TPPaintBoxDiagram>("PPaintBoxDiagram2")->isVisible());
    // Before any design the pins carry their own names and stand at level 1. A design puts its
    // variables' names in their place and sets the levels to 0.
    QCOMPARE(Pins(Chip.InputPins, 2), (QStringList{"A0 1 0", "A1 1 0"}));
    QCOMPARE(Pins(Chip.OutputPins, 1), QStringList{"B0 1 0"});
    QCOMPARE(Find<QTableWidget>("StringGrid2")->rowCount(), 4);
}

void TestLogicDesign::typedFunctionsGoToThePins()
{
    ShowForm();
    // All inputs start at 0, so F = 0*0 + 1*0 = 0, G = 0*0 + 0 = 0 and Sum = !0 = 1. Lower-case a,
    // b and c are the same variables as A, B and C, while an output keeps its typed case.
    Design(QStringLiteral("F = A*B + !A*C; G = a*b + c; Sum = !In1"));
    // variables in the order of their first appearance, outputs as typed
    QCOMPARE(Rows(Find<QTableWidget>("StringGrid2")), (QStringList{"A0 A 0", "A1 B 0", "A2 C 0", "A3 IN1 0"}));
    QCOMPARE(Rows(Find<QTableWidget>("StringGrid1")), (QStringList{"B0 F 0", "B1 G 0", "B2 Sum 1"}));
    // One pin more than the design uses is read on each side: A4 and B3 keep their names and drop
    // to level 0.
    QCOMPARE(Pins(Chip.InputPins, 5), (QStringList{"A 0 0", "B 0 0", "C 0 0", "IN1 0 0", "A4 0 0"}));
    QCOMPARE(Pins(Chip.OutputPins, 4), (QStringList{"F 0 0", "G 0 0", "Sum 1 1", "B3 0 0"}));

    auto *diagram = Find<TPPaintBoxDiagram>("PPaintBoxDiagram2");
    QVERIFY(diagram->isVisible());
    QCOMPARE(diagram->CurrentFunction().inputNames, (std::vector<std::string>{"A", "B", "C", "IN1"}));
    QCOMPARE(diagram->OutputLevels(), (std::vector<bool>{false, false, true}));
    /* minimised together: A*B drawn once for F and G, three products and !In1 in all */
    const std::vector<Minimal::Cube> &terms = diagram->CurrentFunction().onSet;
    // A cube has one input place for each of A, B, C, IN1 and one output place for each of F, G,
    // Sum. "11--" with "110" is therefore A*B feeding F and G but not Sum. The other three are
    // !A*C for F, C for G and !IN1 for Sum.
    QCOMPARE(terms.size(), std::size_t{4});
    QVERIFY(std::any_of(terms.begin(), terms.end(), [](const Minimal::Cube &t) { return t.inputs == "11--" && t.outputs == "110"; }));
    /* the chip's picture: a highlighted output pin is white, the others grey */
    auto *chip = Find<TPBBase>("PPaintBoxChip1");
    // The sample is taken halfway between the body's right edge and the pin's X, at the pin's own
    // height.
    const auto pinColour = [&](const PPaintBoxChip::SignalRec &pin) {
        return chip->Picture().pixelColor(WorldToPixel((Chip.BodyRight + pin.X) / 2, pin.Y, chip->width(), chip->height()));
    };
    QCOMPARE(pinColour(Chip.OutputPins[2]), White);
    QCOMPARE(pinColour(Chip.OutputPins[0]), Gray);
    /* the Truth Table page can now show the chip's functions */
    QVERIFY(Find<QRadioButton>("rbDesign")->isEnabled());
    // An accepted design is silent: no message or other dialog may have been recorded.
    QVERIFY(FDialogs.Calls.empty());
}

void TestLogicDesign::clicksToggleInputsEverywhere()
{
    ShowForm();
    Design(QStringLiteral("F = A*B + !A*C; G = A*B + C"));
    auto *inputs = Find<QTableWidget>("StringGrid2");
    auto *outputs = Find<QTableWidget>("StringGrid1");
    auto *diagram = Find<TPPaintBoxDiagram>("PPaintBoxDiagram2");

    // the chip's pin A0 (A), the grid's row of C, the diagram's terminal of B, the chip's pin A0 again
    ClickChipInput(0);
    // With A=1 B=0 C=0 both functions stay 0, so here the input grid and the pin's highlight are
    // what prove that the click arrived.
    QCOMPARE(Rows(inputs), (QStringList{"A0 A 1", "A1 B 0", "A2 C 0"}));
    QCOMPARE(Rows(outputs), (QStringList{"B0 F 0", "B1 G 0"}));
    QCOMPARE(Pins(Chip.InputPins, 1), QStringList{"A 1 1"});

    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the table around it.
    const QRect cell = inputs->visualItemRect(inputs->item(2, 1));
    QTest::mouseClick(inputs->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(Rows(outputs), (QStringList{"B0 F 0", "B1 G 1"})); // A=1 B=0 C=1

    // The layout has its own coordinates, which ToPixel turns into widget pixels. Input 1 is B,
    // and A=B=C=1 makes both functions 1.
    QTest::mouseClick(diagram, Qt::LeftButton, {}, diagram->ToPixel(diagram->CurrentLayout().inputs[1].at));
    QCOMPARE(Rows(inputs), (QStringList{"A0 A 1", "A1 B 1", "A2 C 1"}));
    QCOMPARE(Rows(outputs), (QStringList{"B0 F 1", "B1 G 1"}));

    // Both inputs go back to 0, although B was raised through the diagram: the chip, the grid and
    // the diagram must toggle one shared level. C=1 remains and keeps F at 1 through !A*C.
    ClickChipInput(0);
    ClickChipInput(1);
    QCOMPARE(Rows(inputs), (QStringList{"A0 A 0", "A1 B 0", "A2 C 1"}));
    QCOMPARE(Rows(outputs), (QStringList{"B0 F 1", "B1 G 1"})); // !A*C and C
    QCOMPARE(Pins(Chip.OutputPins, 2), (QStringList{"F 1 1", "G 1 1"}));
    QCOMPARE(diagram->InputLevels(), (std::vector<bool>{false, false, true}));
    QCOMPARE(diagram->OutputLevels(), (std::vector<bool>{true, true}));

    /* an unused pin does nothing */
    ClickChipInput(7);
    // The design has three inputs, so pin 7 is free. Eight pins are read and the last must still
    // be at level 0.
    QCOMPARE(Pins(Chip.InputPins, 8).last(), QStringLiteral("A7 0 0"));
}

void TestLogicDesign::refusedDesignsKeepThePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    // The text holds X and then V0 to V16. X is the first variable and V0 the second, so V15 is
    // the seventeenth, the first one past sixteen, and the message must name it.
    QString many;
    for (int i = 0; i < 17; ++i)
        many += QStringLiteral("+V%1").arg(i);
    QTest::newRow("17 variables") << QStringLiteral("F = X") + many << QStringLiteral("\"V15\"");
    // The outputs run from O0 to O12. All of them use the single variable A, so the number of
    // inputs cannot be the reason for the refusal.
    QString outputs;
    for (int j = 0; j < 13; ++j)
        outputs += QStringLiteral("O%1 = A; ").arg(j);
    QTest::newRow("13 outputs") << outputs << QStringLiteral("\"O12\"");
    QTest::newRow("name twice") << QStringLiteral("F = A; F = B") << QStringLiteral("\"F\" is given twice");
    // F is valid by itself, but the open parenthesis in G must refuse the whole text, and the
    // message must say which output is meant.
    QTest::newRow("refused expression") << QStringLiteral("F = A; G = A*(B") << QStringLiteral("Output \"G\"");
}

void TestLogicDesign::refusedDesignsKeepThePage()
{
    QFETCH(QString, text);
    QFETCH(QString, named);
    ShowForm();
    // The page first gets a state worth losing: a design of its own with A raised to 1. A page
    // merely reset by the refusal would then differ.
    Design(QStringLiteral("F = A*B"));
    ClickChipInput(0);
    const QStringList before = Rows(Find<QTableWidget>("StringGrid2"));
    FDialogs.Calls.clear();

    Design(text);
    // A failed comparison leaves the test, so Calls[0] below is read only when exactly one message
    // was recorded.
    QCOMPARE(FDialogs.Kinds(), QStringList{"message"});
    QVERIFY2(FDialogs.Calls[0].Text.contains(named), qPrintable(FDialogs.Calls[0].Text));
    QCOMPARE(Rows(Find<QTableWidget>("StringGrid2")), before);
    // Names, levels and highlights must all survive, not just the text of the grid.
    QCOMPARE(Pins(Chip.InputPins, 2), (QStringList{"A 1 1", "B 0 0"}));
    QCOMPARE(Find<TPPaintBoxDiagram>("PPaintBoxDiagram2")->CurrentFunction().outputNames, std::vector<std::string>{"F"});
}

void TestLogicDesign::resultFieldIsDrawn()
{
    ShowForm();
    // A widget on a page that is not shown counts as invisible, so the page is chosen before the
    // diagram's visibility is tested.
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    auto *diagram = Find<TPPaintBoxDiagram>("PPaintBoxDiagram1");
    auto *question = Find<QLineEdit>("edBoolSource");

    // A*!B+A*B reduces to A. B is missing from the diagram's inputs, which shows that the result
    // is drawn and not the question.
    question->setText(QStringLiteral("A*!B+A*B+C*D"));
    Press("Button1");
    QCOMPARE(Find<QLineEdit>("edBoolTarget")->text(), QStringLiteral("A+C*D"));
    QVERIFY(diagram->isVisible());
    QCOMPARE(diagram->CurrentLayout().form, Circuit::Form::AndOr);
    QCOMPARE(diagram->CurrentFunction().inputNames, (std::vector<std::string>{"A", "C", "D"}));

    // This sum is already minimal, so the NAND form is all that changes: A+B becomes !(!A*!B), and
    // C*D stays.
    question->setText(QStringLiteral("A+B+C*D"));
    Press("Button1");
    Press("sbNand");
    QCOMPARE(Find<QLineEdit>("edBoolTarget")->text(), QStringLiteral("!(!A*!B)+C*D"));
    QCOMPARE(diagram->CurrentLayout().form, Circuit::Form::Nand);
    /* the circuit computes the result: A or B or C*D */
    for (unsigned p = 0; p < 16; ++p) {
        // The bits of p run from A (8) to D (1), the order of the diagram's inputs. For example p
        // = 3 gives C = D = 1 and output 1, while p = 2 gives C alone and output 0.
        const std::vector<bool> in{(p & 8) != 0, (p & 4) != 0, (p & 2) != 0, (p & 1) != 0};
        diagram->SetInputLevels(in);
        QCOMPARE(diagram->OutputLevels().at(0), in[0] || in[1] || (in[2] && in[3]));
    }

    /* a click on an example empties the result: the caption shows again */
    Find<QLineEdit>("edBoolTarget")->clear();
    // No button is pressed here: the diagram has to follow the change of the field's text and also
    // drop its circuit.
    QVERIFY(!diagram->isVisible());
    QVERIFY(!diagram->HasCircuit());
}

void TestLogicDesign::saveAndPrint()
{
    ShowForm();
    /* nothing drawn: nothing to save */
    Find<QAction>("DiagramSvg1")->trigger();
    // The refusal comes before any file is asked for, so no "save" is recorded.
    QCOMPARE(FDialogs.Kinds(), QStringList{"message"});
    FDialogs.Reset();

    Design(QStringLiteral("F = A*B + !A*C; G = A*B + C"));
    const QString svg = FDir->filePath(QStringLiteral("chip.svg"));
    const QString png = FDir->filePath(QStringLiteral("chip"));
    const QString verilog = FDir->filePath(QStringLiteral("chip.v"));
    // The names answer the save dialogs in turn, so they must stand in the order in which the
    // actions are triggered.
    FDialogs.FileNames = {svg, png, verilog};
    Find<QAction>("DiagramSvg1")->trigger();
    Find<QAction>("DiagramPng1")->trigger();
    Find<QAction>("FunctionsVerilog1")->trigger();
    QCOMPARE(FDialogs.Kinds(), (QStringList{"save", "save", "save"}));
    QVERIFY(QSvgRenderer(svg).isValid());
    // The PNG name was given without a suffix, and the file must be found with ".png" added.
    QVERIFY(!QImage(png + QStringLiteral(".png")).isNull());
    QFile module(verilog);
    QVERIFY(module.open(QIODevice::ReadOnly));
    const QByteArray text = module.readAll();
    // The module takes its name from the file, chip.v. Ports come as inputs in order of
    // appearance, then outputs as typed.
    QVERIFY(text.startsWith("module chip(\n    input A,\n    input B,\n    input C,\n    output F,\n    output G\n);"));
    QVERIFY(text.endsWith("endmodule\n"));

    /* an existing file: asked first, No keeps it */
    FDialogs.Reset();
    // This file was written above, so its name leads to the question. The declined question leads
    // back to the save dialog, for which the list holds no further name.
    FDialogs.FileNames = {svg};
    Find<QAction>("DiagramSvg1")->trigger();
    QCOMPARE(FDialogs.Kinds(), (QStringList{"save", "confirm", "save"}));

    /* printing into a PDF file through the print dialog */
    FDialogs.Reset();
    const QString pdf = FDir->filePath(QStringLiteral("chip.pdf"));
    // The handler runs in place of the user's work in the dialog and directs the printer into the
    // file.
    FDialogs.OnExecute = PrintToPdf(pdf);
    Find<QAction>("Print1")->trigger();
    QCOMPARE(FDialogs.Kinds(), QStringList{"execute"});
    QCOMPARE(FDialogs.Calls[0].Text, QStringLiteral("PrintDialog1"));
    // A file of this size cannot be a mere empty one; what is drawn on the page is not compared.
    QVERIFY(QFileInfo(pdf).size() > 1000);

    FDialogs.Reset();
    Find<QAction>("PrintPreview1")->trigger();
    QCOMPARE(FDialogs.Kinds(), QStringList{"execute"});
    QCOMPARE(FDialogs.Calls[0].Text, QStringLiteral("PrintPreviewDialog1"));
}

QTEST_MAIN(TestLogicDesign)
#include "tst_logicdesign.moc"
