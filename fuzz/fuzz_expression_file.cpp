// Fuzz target: the expression-file loader, on the whole input as the bytes
// of a file.
//
// Properties checked beside the absence of memory errors and undefined
// behaviour:
// - only the documented exception type can leave the file functions, and
//   reading an existing, readable file raises nothing;
// - the items are those the line rules give: the input up to the first
//   Ctrl+Z, cut at every LF, every CR and blank removed, empty lines skipped;
//   so no item is empty or holds a blank, CR, LF or Ctrl+Z;
// - saving the items and loading them again gives them back: the saved bytes
//   are each item followed by CR LF, and they parse to the same items;
// - the same holds through real files: reading the input from a file gives
//   the items of the bytes, and saving over that file leaves exactly the
//   saved bytes, which read back as the same items.
#include "app/window/ExpressionFile.h"

#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

using namespace FuzzSupport;

namespace {

/// The items of a file by the line rules, worked out on std::string.
std::vector<QByteArray> ItemsByLineRules(std::string bytes)
{
    const size_t endOfInput = bytes.find('\x1a');
    if (endOfInput != std::string::npos)
        bytes.resize(endOfInput);
    std::vector<QByteArray> items;
    size_t start = 0;
    while (start <= bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line;
        for (size_t i = start; i < end; ++i)
            if (bytes[i] != '\r' && bytes[i] != ' ')
                line += bytes[i];
        if (!line.empty())
            items.emplace_back(line.data(), static_cast<qsizetype>(line.size()));
        start = end + 1;
    }
    return items;
}

std::string Shown(const QByteArray &bytes)
{
    return Excerpt(bytes.toStdString());
}

std::string Describe(const std::vector<QByteArray> &items)
{
    std::string out = std::to_string(items.size()) + " items";
    for (size_t i = 0; i < items.size() && i < 4; ++i)
        out += (i ? ", " : ": ") + Shown(items[i]);
    return out;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(__FILE__, __LINE__, "cannot reopen " + path.toStdString());
    return file.readAll();
}

void WriteRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Fail(__FILE__, __LINE__, "cannot prepare " + path.toStdString());
}

/// A folder of its own, in memory where the system offers one: saving syncs
/// the file to its disk, which would slow every run down to a disk write.
const QTemporaryDir &Folder()
{
    static const QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                          ? QStringLiteral("/dev/shm/karnova-fuzz-XXXXXX")
                                          : QDir::tempPath() + QStringLiteral("/karnova-fuzz-XXXXXX"));
    if (!folder.isValid())
        Fail(__FILE__, __LINE__, "no temporary folder");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::string shown = "file " + Shown(bytes);

    /* loading the bytes */
    std::vector<QByteArray> items;
    try {
        items = ParseExpressionFile(bytes);
    } catch (const std::exception &e) {
        Fail(__FILE__, __LINE__, "ParseExpressionFile threw " + std::string(e.what()) + " for " + shown);
    }
    const std::vector<QByteArray> expected = ItemsByLineRules(bytes.toStdString());
    FUZZ_REQUIRE(items == expected, shown + " gave " + Describe(items) + " for " + Describe(expected));

    /* saving and loading again */
    const QByteArray saved = FormatExpressionFile(items);
    QByteArray joined;
    for (const QByteArray &item : items)
        joined += item + "\r\n";
    FUZZ_REQUIRE(saved == joined, shown + " saved as " + Shown(saved));
    const std::vector<QByteArray> again = ParseExpressionFile(saved);
    FUZZ_REQUIRE(again == items, shown + ": saved and loaded again gave " + Describe(again));

    /* the same through files: read the input, then save over it */
    const QString path = Folder().filePath(QStringLiteral("fuzz.ble"));
    WriteRaw(path, bytes);
    try {
        const auto read = ReadExpressionFile(path);
        FUZZ_REQUIRE(read.has_value(), shown + " was not found");
        FUZZ_REQUIRE(*read == items, shown + " read from a file gave " + Describe(*read));

        WriteExpressionFile(path, items);
        const QByteArray written = FileBytes(path);
        FUZZ_REQUIRE(written == saved, shown + ": the saved file holds " + Shown(written));
        const auto reread = ReadExpressionFile(path);
        FUZZ_REQUIRE(reread.has_value() && *reread == items, shown + ": the saved file read back differently");
    } catch (const EInOutError &e) {
        Fail(__FILE__, __LINE__, std::string("a readable, writable file failed: ") + e.what());
    } catch (const std::exception &e) {
        Fail(__FILE__, __LINE__, "the file functions threw " + std::string(e.what()) + " for " + shown);
    }
    return 0;
}
