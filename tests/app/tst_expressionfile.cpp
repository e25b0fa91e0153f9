// Reading and writing expression files without a window.
#include "app/window/Dialogs.h"
#include "app/window/ExpressionFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>

using Items = std::vector<QByteArray>;
// Lets the item vector travel in a QVariant, which addColumn<Items>() and QFETCH need. The macro
// has to stand at global scope, ahead of the first use as a column type.
Q_DECLARE_METATYPE(Items)

namespace {

// An unreadable file gives a marker, not an empty array, so it cannot pass for a file that was
// expected to be empty.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// A failing check here returns from this helper alone; the calling test is marked failed but goes
// on.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Covers the format in three layers: bytes to items and back in memory, then the file name and
// dialog filter rules, then real files in a temporary folder made anew by each test. The failure
// tests look at the exception's text and at what is left on disk afterwards.
class TestExpressionFile : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void format();
    void roundTrip();
    void bleFileName_data();
    void bleFileName();
    void nameFilters_data();
    void nameFilters();
    void readMissingOrFolder();
    void writeThenRead();
    void writeReplacesExistingFile();
    void writeFailureNamesFileAndReason_data();
    void writeFailureNamesFileAndReason();
    void writeFailureKeepsOldFile();
    void readFailureNamesFileAndReason();
};

void TestExpressionFile::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Items>("items");

    QTest::newRow("empty file") << QByteArray() << Items{};
    QTest::newRow("CR LF lines") << QByteArray("A=A\r\nA*A=A\r\n") << Items{"A=A", "A*A=A"};
    QTest::newRow("LF lines") << QByteArray("A=A\nA*A=A\n") << Items{"A=A", "A*A=A"};
    QTest::newRow("no line end at the end") << QByteArray("A=A\r\nB") << Items{"A=A", "B"};
    // LF alone ends a line; a CR vanishes wherever it stands. "A\rB" therefore joins to "AB", and
    // the LF CR row below works because the CR that opens the next line is dropped.
    QTest::newRow("lone CR dropped") << QByteArray("A\rB\r\nC\r") << Items{"AB", "C"};
    QTest::newRow("CR CR LF") << QByteArray("A\r\r\nB\r\n") << Items{"A", "B"};
    QTest::newRow("LF CR pairs") << QByteArray("A\n\rB\n\r") << Items{"A", "B"};
    QTest::newRow("blanks removed, tabs kept")
        << QByteArray(" !A + !B + !C = !A+!B+!C , !(A*B*C) \r\nA\t+B\r\n")
        << Items{"!A+!B+!C=!A+!B+!C,!(A*B*C)", "A\t+B"};
    QTest::newRow("empty and blank lines skipped") << QByteArray("\r\n   \r\nA\r\n\n \n\r\nB\n\n") << Items{"A", "B"};
    QTest::newRow("only blank lines") << QByteArray("  \r\n\r\n \n") << Items{};
    QTest::newRow("duplicates kept") << QByteArray("A=A\r\nA=A\r\n") << Items{"A=A", "A=A"};
    // The literal is cut in two because a hex escape takes every hex digit that follows: "\x1aC"
    // would be read as one number. B is kept although Ctrl+Z, not a line end, closes it.
    QTest::newRow("Ctrl+Z ends the input") << QByteArray("A\r\nB\x1a" "C\r\nD\r\n") << Items{"A", "B"};
    QTest::newRow("Ctrl+Z first") << QByteArray("\x1a" "A\r\n") << Items{};
    QTest::newRow("no validation, = has no meaning") << QByteArray("==\r\n@@\r\nA=B=C\r\n")
                                                     << Items{"==", "@@", "A=B=C"};
    QTest::newRow("bytes kept as they are") << QByteArray("\xe4\xbb\xa3=\xff\xfe\r\n\x01\r\n")
                                            << Items{"\xe4\xbb\xa3=\xff\xfe", "\x01"};
    // The length 5 is given because a C string would end at the NUL: A, NUL, B, CR and LF.
    QTest::newRow("NUL inside a line") << QByteArray("A\0B\r\n", 5) << Items{QByteArray("A\0B", 3)};
    QTest::newRow("long line") << QByteArray(100000, 'A') << Items{QByteArray(100000, 'A')};
}

void TestExpressionFile::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Items, items);
    QCOMPARE(ParseExpressionFile(bytes), items);
}

// Formatting changes nothing inside an item, blanks included, and puts CR LF after every one, the
// last too. Blanks are lost on reading, not on writing.
void TestExpressionFile::format()
{
    QCOMPARE(FormatExpressionFile({}), QByteArray());
    QCOMPARE(FormatExpressionFile({"A=A", "!A+!B+!C=!A+!B+!C , !(A*B*C)", "\xe4\xbb\xa3"}),
             QByteArray("A=A\r\n!A+!B+!C=!A+!B+!C , !(A*B*C)\r\n\xe4\xbb\xa3\r\n"));
}

void TestExpressionFile::roundTrip()
{
    const Items items{"A*!B+A*B=A", "abc+!x+x=All_True", "A\t=B", "A*!A=All_False", "A*!A=All_False"};
    QCOMPARE(ParseExpressionFile(FormatExpressionFile(items)), items);

    // An item with blanks comes back without them.
    QCOMPARE(ParseExpressionFile(FormatExpressionFile({"!A+!B+!C=!A+!B+!C , !(A*B*C)"})),
             Items{"!A+!B+!C=!A+!B+!C,!(A*B*C)"});
}

// The name is cut at its first dot, not its last, and dots in the folder part do not count:
// "/home/u.v/list.a.b" becomes "/home/u.v/list.ble".
void TestExpressionFile::bleFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("adjusted");

    QTest::newRow("no dot") << "/home/u/list" << "/home/u/list.ble";
    QTest::newRow("other extension") << "/home/u/list.txt" << "/home/u/list.ble";
    QTest::newRow("already .ble") << "/home/u/list.ble" << "/home/u/list.ble";
    QTest::newRow("second extension cut") << "/home/u/list.ble.txt" << "/home/u/list.ble";
    QTest::newRow("trailing dot") << "/home/u/list." << "/home/u/list.ble";
    QTest::newRow("dot in a folder") << "/home/u.v/dir.d/list" << "/home/u.v/dir.d/list.ble";
    QTest::newRow("dot in a folder and the name") << "/home/u.v/list.a.b" << "/home/u.v/list.ble";
    QTest::newRow("relative name") << "list" << "list.ble";
}

void TestExpressionFile::bleFileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, adjusted);
    QCOMPARE(BleFileName(chosen), adjusted);
}

void TestExpressionFile::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("qtFilters");

    // The pattern *.* turns into *, since Qt would match *.* literally and hide names without a
    // dot. The caption is kept as it is, even the leading blank in the save filter below.
    QTest::newRow("open") << "Bool Expression files (*.ble)|*.ble|All files (*.*)|*.*"
                          << QStringList{"Bool Expression files (*.ble) (*.ble)", "All files (*.*) (*)"};
    QTest::newRow("save") << "Bool Expression files (*.ble)|*.ble| All files (*.*)|*.*"
                          << QStringList{"Bool Expression files (*.ble) (*.ble)", " All files (*.*) (*)"};
    QTest::newRow("several patterns") << "Texts|*.txt;*.ble" << QStringList{"Texts (*.txt *.ble)"};
}

void TestExpressionFile::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, qtFilters);
    QCOMPARE(QtNameFilters(filter), qtFilters);
}

void TestExpressionFile::readMissingOrFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A file that cannot be opened gives an empty result, not an exception. The exception is for a
    // file that opens and then fails to read, as readFailureNamesFileAndReason() shows.
    QVERIFY(!ReadExpressionFile(dir.filePath("missing.ble")));
    QVERIFY(QDir(dir.path()).mkdir("folder.ble"));
    QVERIFY(!ReadExpressionFile(dir.filePath("folder.ble")));
}

void TestExpressionFile::writeThenRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("list.ble");
    const Items items{"A=A", "\xe4\xbb\xa3\xe6\x95\xb8=\xff", "A*!B+A*B=A"};
    WriteExpressionFile(path, items);
    QCOMPARE(ReadBytes(path), QByteArray("A=A\r\n\xe4\xbb\xa3\xe6\x95\xb8=\xff\r\nA*!B+A*B=A\r\n"));
    QCOMPARE(ReadExpressionFile(path).value(), items);
    // Nothing but the target is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.ble"});
}

void TestExpressionFile::writeReplacesExistingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("list.ble");
    // 48 bytes repeated 50 times make 2400, against 5 new ones, so a write that did not drop the
    // old tail would show.
    WriteBytes(path, QByteArray("old contents that are longer than the new ones\r\n").repeated(50));
    WriteExpressionFile(path, {"B=B"});
    QCOMPARE(ReadBytes(path), QByteArray("B=B\r\n"));
}

void TestExpressionFile::writeFailureNamesFileAndReason_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("missing folder") << "no/such/folder/list.ble";
    QTest::newRow("target is a folder") << "folder.ble";
}

void TestExpressionFile::writeFailureNamesFileAndReason()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("folder.ble"));
    // With a file inside, a writer that removed or replaced the folder would be caught by the loss
    // of that file.
    WriteBytes(dir.filePath("folder.ble/keep"), "kept");
    const QString path = dir.filePath(name);

    QString shown;
    try {
        WriteExpressionFile(path, {"A=A"});
    } catch (const EInOutError &e) {
        shown = QString::fromUtf8(e.what());
    }
    QVERIFY2(shown.contains(QDir::toNativeSeparators(path)), qPrintable(shown));
    // The system's reason follows the name.
    QVERIFY2(shown.indexOf(QStringLiteral("\": ")) > 0 && !shown.endsWith(QStringLiteral(": ")), qPrintable(shown));
    // The folder, and what it held, are as they were; no temporary file is left.
    QVERIFY(QFileInfo(dir.filePath("folder.ble")).isDir());
    QVERIFY(QFileInfo::exists(dir.filePath("folder.ble/keep")));
    // The listing covers files directly in the temporary folder, so neither folder.ble nor the
    // file inside it appears; a left-over temporary file would.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestExpressionFile::writeFailureKeepsOldFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("list.ble");
    const QByteArray old("A=A\r\nB=B\r\n");
    WriteBytes(path, old);

    // A file size limit below the new contents makes the writing fail part-way.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return an
    // error, which is the path under test.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Each of the 100 items takes 10 bytes and CR LF, 1200 in all, far beyond 64. Only the soft
    // limit goes down; the hard one stays, so the saved value can be set again without privileges.
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString shown;
    try {
        WriteExpressionFile(path, Items(100, QByteArray("A*!B+A*B=A")));
    } catch (const EInOutError &e) {
        shown = QString::fromUtf8(e.what());
    }
    // Both settings hold for the whole process and are put back before the first check, because a
    // failing check returns at once and would leave the later tests limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    QVERIFY2(shown.startsWith(QStringLiteral("Cannot write expression file \"%1\": ").arg(QDir::toNativeSeparators(path))),
             qPrintable(shown));
    // That wording would mean the system's reason was lost before the message was built.
    QVERIFY2(!shown.endsWith(QStringLiteral("Unknown error")), qPrintable(shown));
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.ble"});
}

void TestExpressionFile::readFailureNamesFileAndReason()
{
    // The start of this process's own memory map cannot be read: open works, read fails.
    const QString path = QStringLiteral("/proc/self/mem");
    if (!QFileInfo::exists(path))
        QSKIP("no /proc on this system");
    QString shown;
    try {
        ReadExpressionFile(path);
    } catch (const EInOutError &e) {
        shown = QString::fromUtf8(e.what());
    }
    QVERIFY2(shown.startsWith(QStringLiteral("Cannot read expression file \"/proc/self/mem\": ")), qPrintable(shown));
    // The text has to be longer than its prefix, so some reason must follow the colon.
    QVERIFY2(shown.size() > QStringLiteral("Cannot read expression file \"/proc/self/mem\": ").size(), qPrintable(shown));
}

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestExpressionFile)
#include "tst_expressionfile.moc"
