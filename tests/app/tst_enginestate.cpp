// The engine's state as the window sees it: a simplified question becomes
// the current result unless its command was cancelled, a refused one throws
// the engine's report, a cover loaded becomes the result, and the result's
// terms and literals are counted as the status bar shows them. Expected
// results are the worked examples' answers and hand-counted covers.
#include "engine/BoolOperate.h"

#include "app/jobs/EngineState.h"

#include <QtTest>

#include <string>

class TestEngineState : public QObject {
    Q_OBJECT

private slots:
    void simplifyMakesTheResultCurrent_data();
    void simplifyMakesTheResultCurrent();
    void aCancelledSimplifyLeavesTheResultBefore();
    void aRefusedQuestionThrowsTheEnginesReport();
    void aLoadedCoverBecomesTheResult();
};

void TestEngineState::simplifyMakesTheResultCurrent_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("terms");
    QTest::addColumn<int>("literals");
    QTest::newRow("one literal") << "A*!B+A*B" << "A" << 1 << 1;
    QTest::newRow("two literals") << "!A*B*!C*D+!A*B*C*D+A*B*!C*D+A*B*C*D" << "B*D" << 1 << 2;
    QTest::newRow("a product") << "A*B*!C+!A*B*!C" << "B*!C" << 1 << 2;
    QTest::newRow("four into one") << "!A*!B*!C+A*!B*!C+!A*B*!C+A*B*!C" << "!C" << 1 << 1;
    QTest::newRow("two terms") << "A+!A*B" << "A+B" << 2 << 2;
}

void TestEngineState::simplifyMakesTheResultCurrent()
{
    QFETCH(QString, question);
    QFETCH(QString, result);
    QFETCH(int, terms);
    QFETCH(int, literals);
    EngineState::Simplify(question.toStdString(), [] { return true; });
    QCOMPARE(QString::fromStdString(EngineState::ResultText()), result);
    const EngineState::Counts counts = EngineState::CountResult();
    QCOMPARE(counts.Terms, std::size_t(terms));
    QCOMPARE(counts.Literals, std::size_t(literals));
}

void TestEngineState::aCancelledSimplifyLeavesTheResultBefore()
{
    EngineState::Simplify("A*!B+A*B", [] { return true; });
    EngineState::Simplify("A*B*!C+!A*B*!C", [] { return false; });
    QCOMPARE(EngineState::ResultText(), std::string("A"));
}

void TestEngineState::aRefusedQuestionThrowsTheEnginesReport()
{
    bool refused = false;
    try {
        EngineState::Simplify("A+*B", [] { return true; });
    } catch (const BoolOperate::EAssertionFailed &) {
        refused = true;
    }
    QVERIFY(refused);
}

void TestEngineState::aLoadedCoverBecomesTheResult()
{
    Minimal::Function function;
    function.inputNames = {"A", "B", "C"};
    function.outputNames = {"F"};
    // The last cube is not of the output: it is left out.
    const std::vector<Minimal::Cube> cover = {{"1-0", "1"}, {"01-", "1"}, {"111", "0"}};
    EngineState::LoadCover(function, cover);
    QCOMPARE(EngineState::ResultText(), std::string("A*!C+!A*B"));
    const EngineState::Counts counts = EngineState::CountResult();
    QCOMPARE(counts.Terms, std::size_t(2));
    QCOMPARE(counts.Literals, std::size_t(4));
}

QTEST_GUILESS_MAIN(TestEngineState)
#include "tst_enginestate.moc"
