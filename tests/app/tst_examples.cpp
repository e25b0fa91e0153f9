// How a list item splits into question and answer, and what Add makes of a
// new text: the window's two small rules about examples, without a window.
#include "engine/BoolOperate.h" // before Qt: its parameters named "signals" meet Qt's keyword macro

#include "app/window/Examples.h"

#include <QtTest>

// Table-driven checks of the split and of the add rule. Each _data slot names typed columns and
// fills rows; the slot of the same name fetches those columns for one row at a time, so a renamed
// or retyped column has to change in both places. The texts are byte arrays throughout, not
// QStrings.
class TestExamples : public QObject {
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void check_data();
    void check();
};

void TestExamples::split_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QByteArray>("answer");

    QTest::newRow("question and answer") << QByteArray("A*!B+A*B=A") << QByteArray("A*!B+A*B") << QByteArray("A");
    QTest::newRow("question alone") << QByteArray("A+B") << QByteArray("A+B") << QByteArray();
    // The first = divides the item and later ones stay in the answer: "A=B=C, ->=" gives "A" and
    // "B=C, ->=".
    QTest::newRow("later = belong to the answer")
        << QByteArray("A=B=C, ->=") << QByteArray("A") << QByteArray("B=C, ->=");
    QTest::newRow("empty question") << QByteArray("=A") << QByteArray() << QByteArray("A");
    QTest::newRow("empty answer") << QByteArray("A=") << QByteArray("A") << QByteArray();
    QTest::newRow("blanks and bytes kept")
        << QByteArray("!A + \xff=x , y") << QByteArray("!A + \xff") << QByteArray("x , y");
}

void TestExamples::split()
{
    QFETCH(QByteArray, item);
    QFETCH(QByteArray, question);
    QFETCH(QByteArray, answer);
    const Example example = SplitExample(item);
    QCOMPARE(example.Question, question);
    QCOMPARE(example.Answer, answer);
}

void TestExamples::check_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QByteArray>("report");

    const QByteArray wrong("Wrong Expression!");
    QTest::newRow("new") << QByteArray("A*B=AB") << int(AddCheck::Accepted) << QByteArray();
    QTest::newRow("new without answer") << QByteArray("C") << int(AddCheck::Accepted) << QByteArray();
    // check() compares against a list holding "A*!B+A*B=A". Only the whole text counts as a
    // duplicate: the next row has the same question with the answer B and is accepted.
    QTest::newRow("already there") << QByteArray("A*!B+A*B=A") << int(AddCheck::Duplicate) << QByteArray();
    QTest::newRow("same question, other answer") << QByteArray("A*!B+A*B=B") << int(AddCheck::Accepted)
                                                 << QByteArray();
    QTest::newRow("empty") << QByteArray() << int(AddCheck::Empty)
                           << QByteArray("Nothing to add: the new expression is empty.\n\r\n\r");
    // The 2 is the place of the offending "+" in "A+", counted from one.
    QTest::newRow("refused") << QByteArray("A+") << int(AddCheck::Refused)
                             << QByteArray(BoolOperate::ComposeReport(wrong.toStdString(), "A+", 2).c_str());
}

void TestExamples::check()
{
    QFETCH(QByteArray, text);
    QFETCH(int, verdict);
    QFETCH(QByteArray, report);
    const std::vector<QByteArray> items{"A*!B+A*B=A", "A+B"};
    const AddCheck check = CheckNewExample(text, items);
    // Both sides are plain ints, so the enum needs no metatype for the data column.
    QCOMPARE(int(check.Verdict), verdict);
    QCOMPARE(QByteArray::fromStdString(check.Report), report);
}

QTEST_APPLESS_MAIN(TestExamples)
#include "tst_examples.moc"
