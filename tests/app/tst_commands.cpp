// The engine's commands in the window, as a user meets them: Minimal beside
// Simplify, NAND and ORs after Minimal, and a window that stays responsive
// while a long command runs on the engine's thread, with progress, Esc and
// Cancel, and the status bar's counts and checks.
#include "engine/BoolOperate.h" // before Qt: its parameters named "signals" meet Qt's keyword macro

#include "FormFixture.h"

#include "minimal/Minimal.h"
#include "components/StatusBarProgress.h"
#include "components/TopLevel.h"
#include "app/window/Unit1.h"
#include "app/gui.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>
#include <random>

namespace {

/// The value of a sum-of-products text ("!A*B+!(A*C)") at a point given by
/// the variables that are true. Written apart from the engine, to check it.
bool Evaluate(const QString &text, const std::map<QString, bool> &point)
{
    bool sum = false;
    for (const QString &term : text.split(QLatin1Char('+'))) {
        QString product = term;
        bool negated = false;
        if (product.startsWith(QStringLiteral("!(")) && product.endsWith(QLatin1Char(')'))) {
            negated = true;
            product = product.mid(2, product.size() - 3);
        }
        bool value = true;
        for (const QString &literal : product.split(QLatin1Char('*'))) {
            const bool complemented = literal.startsWith(QLatin1Char('!'));
            const bool level = point.at(complemented ? literal.mid(1) : literal);
            value = value && (complemented ? !level : level);
        }
        sum = sum || (negated ? !value : value);
    }
    return sum;
}

/// Whether two texts over \p names agree on every point.
bool SameFunction(const QString &a, const QString &b, const QStringList &names)
{
    for (int bits = 0; bits < (1 << names.size()); ++bits) {
        std::map<QString, bool> point;
        for (int i = 0; i < names.size(); ++i)
            point[names[i]] = (bits >> i) & 1;
        if (Evaluate(a, point) != Evaluate(b, point))
            return false;
    }
    return true;
}

QString Minterm(unsigned bits, int variables)
{
    QString term;
    for (int i = 0; i < variables; ++i) {
        if (i > 0)
            term += QLatin1Char('*');
        if (!((bits >> i) & 1))
            term += QLatin1Char('!');
        term += QStringLiteral("X%1").arg(i);
    }
    return term;
}

/// Every minterm of 16 variables but the last: 65,535 terms, a long Simplify.
QString AllMintermsButOne()
{
    QStringList terms;
    for (unsigned bits = 0; bits + 1 < (1u << 16); ++bits)
        terms << Minterm(bits, 16);
    return terms.join(QLatin1Char('+'));
}

/// Half the minterms of 12 variables, chosen at random: a long search for Minimal.
QString RandomFunction()
{
    std::mt19937 random(12345);
    QStringList terms;
    for (unsigned bits = 0; bits < (1u << 12); ++bits) {
        if (random() & 1)
            terms << Minterm(bits, 12);
    }
    return terms.join(QLatin1Char('+'));
}

} // namespace

class TestCommands : public QObject, protected TFormFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void minimalWorkedQuestions_data();
    void minimalWorkedQuestions();
    void nandAndOrsAfterMinimal();
    void minimalRefusedAsSimplify();
    void minimalConstantsAsSimplify_data();
    void minimalConstantsAsSimplify();
    void simplifyShowsCountsAndCheck();
    void timeLimitIsKept();

    void cancelMinimalKeepsVerifiedCover();
    void cancelSimplifyLeavesFields();
    void windowTurnsDuringLongCommand();
    void panelsSayACommandRuns();

private:
    void OpenSimplifyPage();
    QString Panel(int index) const;
};

void TestCommands::initTestCase()
{
    InstallHandler();
}

void TestCommands::cleanupTestCase()
{
    RestoreHandler();
}

void TestCommands::init()
{
    NewCase();
}

void TestCommands::cleanup()
{
    EndCase();
}

void TestCommands::OpenSimplifyPage()
{
    CreateForm();
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
}

QString TestCommands::Panel(int index) const
{
    return Find<TStatusBarProgress>("StatusBarProgress1")->PanelText(index);
}

// ---------------------------------------------------------------------------
// Minimal

void TestCommands::minimalWorkedQuestions_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("counts");

    QTest::newRow("two terms merge") << "a*!b+a*b" << QStringList{"A", "B"} << "1 terms, 1 literals";
    // Simplify keeps the consensus term B*C; the minimum drops it.
    QTest::newRow("consensus") << "!A*B+A*C+B*C" << QStringList{"A", "B", "C"} << "2 terms, 4 literals";
    QTest::newRow("three variables")
        << "!A*!B*C+!A*B*C+A*!B*!C+A*!B*C" << QStringList{"A", "B", "C"} << "2 terms, 4 literals";
    // The list's own second answer: !B*!D+B*D+!A*!B+A*!C*!D.
    QTest::newRow("four variables")
        << "!A*!B*!C*!D+!A*!B*!C*D+!A*!B*C*!D+A*!B*!C*!D+!A*!B*C*D+!A*B*!C*D+A*!B*C*!D+A*B*!C*!D+!A*B*C*D+"
           "A*B*!C*D+A*B*C*D"
        << QStringList{"A", "B", "C", "D"} << "4 terms, 9 literals";
    // The variables keep the question's order in every term.
    QTest::newRow("order of the variables") << "D*A+!D*B" << QStringList{"A", "B", "D"} << "2 terms, 4 literals";
}

void TestCommands::minimalWorkedQuestions()
{
    QFETCH(QString, question);
    QFETCH(QStringList, names);
    QFETCH(QString, counts);

    OpenSimplifyPage();
    Edit("edBoolSource")->setText(question);
    Press("Button4");
    QCOMPARE(Edit("edBoolSource")->text(), question.toUpper());
    const QString result = Edit("edBoolTarget")->text();
    QVERIFY2(SameFunction(result, question.toUpper(), names), qPrintable(result));
    // The engine holds the cover in the very words the minimiser writes it.
    const Minimal::Function function = Minimal::FunctionFromQuestion(question.toUpper().toStdString());
    QCOMPARE(result.toStdString(), Minimal::FormatCover(function, Minimal::Minimize(function).cover));
    // Within each term the variables stand in the order the question met them.
    const QString upper = question.toUpper();
    for (const QString &term : result.split(QLatin1Char('+'))) {
        int last = -1;
        for (QString literal : term.split(QLatin1Char('*'))) {
            literal.remove(QLatin1Char('!'));
            const int at = upper.indexOf(literal);
            QVERIFY2(at > last, qPrintable(result));
            last = at;
        }
    }
    QCOMPARE(Panel(1), counts);
    QCOMPARE(Panel(2), QStringLiteral("proven minimum, verified"));
    QVERIFY(FDialogs.Calls.empty());
}

void TestCommands::nandAndOrsAfterMinimal()
{
    OpenSimplifyPage();
    Edit("edBoolSource")->setText(QStringLiteral("!a+!b+!c+!A*D"));
    Press("Button4");
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("!A+!B+!C"));
    Press("sbNand");
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("!(A*B*C)"));
    QCOMPARE(Panel(2), QStringLiteral("verified"));
    Press("sbORs");
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("!A+!B+!C"));
    QCOMPARE(Panel(1), QStringLiteral("3 terms, 3 literals"));
    QCOMPARE(Panel(2), QStringLiteral("verified"));
    QVERIFY(FDialogs.Calls.empty());
}

void TestCommands::minimalRefusedAsSimplify()
{
    OpenSimplifyPage();
    Edit("edBoolSource")->setText(QStringLiteral("a +"));
    Press("Button1");
    const QStringList simplifyReport = FDialogs.Texts(QStringLiteral("message"));
    QCOMPARE(simplifyReport.size(), 1);
    FDialogs.Calls.clear();
    Edit("edBoolSource")->setText(QStringLiteral("a +"));
    Press("Button4");
    QCOMPARE(FDialogs.Texts(QStringLiteral("message")), simplifyReport);
    QCOMPARE(Edit("edBoolTarget")->text(), QString());
    QVERIFY(Find("Button4")->isEnabled());
}

void TestCommands::minimalConstantsAsSimplify_data()
{
    QTest::addColumn<QString>("question");
    QTest::newRow("always true") << "a+!a";
    QTest::newRow("always true, more variables") << "abc+!x+x";
    QTest::newRow("always false") << "a*!a";
}

void TestCommands::minimalConstantsAsSimplify()
{
    // A constant has no smaller cover: Minimal answers as Simplify does,
    // and NAND and ORs rewrite that answer as they rewrite Simplify's.
    QFETCH(QString, question);
    OpenSimplifyPage();
    QStringList simplified;
    for (const char *command : {"Button1", "Button4"}) {
        Edit("edBoolSource")->setText(question);
        Press(command);
        QString texts = Edit("edBoolTarget")->text();
        Press("sbNand");
        texts += QLatin1Char('|') + Edit("edBoolTarget")->text();
        Press("sbORs");
        texts += QLatin1Char('|') + Edit("edBoolTarget")->text();
        simplified << texts;
    }
    QCOMPARE(simplified[1], simplified[0]);
    QVERIFY(FDialogs.Calls.empty());
}

void TestCommands::simplifyShowsCountsAndCheck()
{
    OpenSimplifyPage();
    Edit("edBoolSource")->setText(QStringLiteral("!A*B+A*C+B*C"));
    Press("Button1");
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("!A*B+A*C+B*C"));
    QCOMPARE(Panel(1), QStringLiteral("3 terms, 6 literals"));
    QCOMPARE(Panel(2), QStringLiteral("verified"));
    QCOMPARE(Find<TStatusBarProgress>("StatusBarProgress1")->ProgressPosition(), uint8_t(0));
}

void TestCommands::timeLimitIsKept()
{
    OpenSimplifyPage();
    auto *limit = Find<QSpinBox>("seMinimalTime");
    QCOMPARE(FForm->MinimalTimeLimit(), 10);
    limit->setValue(3);
    Edit("edBoolSource")->setText(QStringLiteral("A*B"));
    Press("Button4");
    Press("Button1");
    QCOMPARE(FForm->MinimalTimeLimit(), 3);
    QCOMPARE(limit->value(), 3);
}

// ---------------------------------------------------------------------------
// Long commands

void TestCommands::cancelMinimalKeepsVerifiedCover()
{
    OpenSimplifyPage();
    Find<QSpinBox>("seMinimalTime")->setValue(600);
    Edit("edBoolSource")->setText(RandomFunction());
    QTest::mouseClick(Find<QAbstractButton>("Button4"), Qt::LeftButton);
    QVERIFY(FForm->CommandRunning());
    QVERIFY(!Find("Button1")->isEnabled());
    QVERIFY(!Find("sbNand")->isEnabled());
    QVERIFY(Find("Button5")->isVisible());
    QTest::qWait(1500);
    QVERIFY2(FForm->CommandRunning(), "the search should still be running");
    const uint8_t position = Find<TStatusBarProgress>("StatusBarProgress1")->ProgressPosition();
    QVERIFY(position >= 1 && position <= 100);

    QTest::keyClick(FForm.get(), Qt::Key_Escape);
    Settle(30000);
    QVERIFY(!Edit("edBoolTarget")->text().isEmpty());
    QVERIFY2(Panel(2).endsWith(QStringLiteral("verified")) && !Panel(2).contains(QStringLiteral("NOT")),
             qPrintable(Panel(2)));
    QVERIFY2(Panel(2).startsWith(QStringLiteral("at least")), qPrintable(Panel(2)));
    for (const char *name : {"Button1", "Button4", "sbORs", "sbNand", "Button2"})
        QVERIFY2(Find(name)->isEnabled(), name);
    QVERIFY(!Find("Button5")->isVisible());
    QCOMPARE(Find<TStatusBarProgress>("StatusBarProgress1")->ProgressPosition(), uint8_t(0));
    QVERIFY(FDialogs.Calls.empty());
}

void TestCommands::cancelSimplifyLeavesFields()
{
    OpenSimplifyPage();
    Edit("edBoolSource")->setText(QStringLiteral("a*!b+a*b"));
    Press("Button1");
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("A"));

    const QString longQuestion = AllMintermsButOne().toLower();
    Edit("edBoolSource")->setText(longQuestion);
    QTest::mouseClick(Find<QAbstractButton>("Button1"), Qt::LeftButton);
    QVERIFY(FForm->CommandRunning());
    QTest::mouseClick(Find<QAbstractButton>("Button5"), Qt::LeftButton);
    QVERIFY(!FForm->CommandRunning());
    QCOMPARE(Panel(1), QStringLiteral("Simplify cancelled"));
    QCOMPARE(Panel(2), QString());
    QVERIFY(Edit("edBoolSource")->text() == longQuestion);
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("A"));

    // The engine's result is still the one before: NAND (which waits for
    // the dropped simplification) rewrites A.
    Press("sbNand");
    QCOMPARE(Edit("edBoolTarget")->text(), QStringLiteral("A"));
    QVERIFY(Edit("edBoolSource")->text() == longQuestion);
    QVERIFY(FDialogs.Calls.empty());
}

void TestCommands::windowTurnsDuringLongCommand()
{
    // A timer's ticks keep arriving while the engine works; done on the
    // user-interface thread, the command would let none through.
    OpenSimplifyPage();
    Edit("edBoolSource")->setText(AllMintermsButOne());
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        if (FForm->CommandRunning())
            ++ticks;
    });
    timer.start(10);
    QTest::mouseClick(Find<QAbstractButton>("Button1"), Qt::LeftButton);
    QVERIFY(FForm->CommandRunning());
    Settle();
    QVERIFY2(ticks >= 10, qPrintable(QStringLiteral("%1 ticks").arg(ticks)));
    // Every point but the one where all are true: one literal a variable.
    QStringList literals;
    for (int i = 15; i >= 0; --i)
        literals << QStringLiteral("!X%1").arg(i);
    QCOMPARE(Edit("edBoolTarget")->text(), literals.join(QLatin1Char('+')));
}

void TestCommands::panelsSayACommandRuns()
{
    OpenSimplifyPage();
    Edit("edBoolSource")->setText(QStringLiteral("a*!b+a*b"));
    Press("Button4");
    QCOMPARE(Panel(2), QStringLiteral("proven minimum, verified"));
    // While the next command runs nothing claims its result is proven or verified.
    Edit("edBoolSource")->setText(AllMintermsButOne());
    QTest::mouseClick(Find<QAbstractButton>("Button1"), Qt::LeftButton);
    QVERIFY(FForm->CommandRunning());
    QCOMPARE(Panel(1), QStringLiteral("Simplify running..."));
    QCOMPARE(Panel(2), QString());
    Settle();
    QCOMPARE(Panel(1), QStringLiteral("16 terms, 16 literals"));
    QCOMPARE(Panel(2), QStringLiteral("verified"));
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
