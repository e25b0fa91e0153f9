/*
 * Turns list items into the bytes of an expression file and back, and moves those bytes to and
 * from disk. Reading loads the whole file before one pass cuts it into items; writing formats
 * everything first and makes the new file visible with a final commit. A missing file is reported
 * as an empty optional, while other failures are thrown with the path and the system's reason.
 */
#include "app/window/ExpressionFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr char Blank = ' ';
constexpr char EndOfInput = '\x1a'; // Ctrl+Z
constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';

// The three-argument arg() fills all markers in one pass, so a path that itself holds "%3" is not
// expanded a second time.
[[noreturn]] void RaiseInOutError(const char *what, const QString &path, const QString &reason)
{
    const QString text = QStringLiteral("%1 \"%2\": %3")
                             .arg(QString::fromLatin1(what), QDir::toNativeSeparators(path), reason);
    throw EInOutError(text.toStdString());
}

} // namespace

QByteArray StripBlanks(QByteArray text)
{
    text.erase(std::remove(text.begin(), text.end(), Blank), text.end());
    return text;
}

std::vector<QByteArray> ParseExpressionFile(const QByteArray &bytes)
{
    std::vector<QByteArray> items;
    QByteArray line;
    auto endLine = [&] {
        // Stripping comes before the test, so a line of blanks alone gives no item.
        line = StripBlanks(line);
        if (!line.isEmpty())
            items.push_back(line);
        line.clear();
    };
    for (char c : bytes) {
        if (c == EndOfInput)
            break;
        if (c == LineFeed)
            endLine();
        else if (c != CarriageReturn) // a CR before LF ends the line with it; any other CR is dropped
            line.append(c);
    }
    // The last line may have no line end: for "A", LF, "B" this call adds "B". After a final LF
    // the line is empty and nothing is added.
    endLine();
    return items;
}

QByteArray FormatExpressionFile(const std::vector<QByteArray> &items)
{
    QByteArray bytes;
    for (const QByteArray &item : items) {
        bytes.append(item);
        bytes.append("\r\n");
    }
    return bytes;
}

QString BleFileName(const QString &chosen)
{
    // Without a separator lastIndexOf gives -1, so the name starts at 0. The search for the dot
    // starts here to pass over dots in folder names: "dir.x/a.b.c" becomes "dir.x/a.ble".
    qsizetype nameStart = chosen.lastIndexOf(QLatin1Char('/')) + 1;
#ifdef Q_OS_WIN
    nameStart = std::max(nameStart, chosen.lastIndexOf(QLatin1Char('\\')) + 1);
#endif
    const qsizetype dot = chosen.indexOf(QLatin1Char('.'), nameStart);
    if (dot < 0)
        return chosen + QStringLiteral(".ble");
    return chosen.left(dot + 1) + QStringLiteral("ble");
}

std::optional<std::vector<QByteArray>> ReadExpressionFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseInOutError("Cannot open expression file", path, file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got even when it fails midway; only error() tells a short read
    // from a whole file.
    if (file.error() != QFileDevice::NoError)
        RaiseInOutError("Cannot read expression file", path, file.errorString());
    return ParseExpressionFile(bytes);
}

void WriteExpressionFile(const QString &path, const std::vector<QByteArray> &items)
{
    // Unbuffered, so that a short write shows at once and the next attempt
    // brings the system's reason (a full disk, a size limit).
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        RaiseInOutError("Cannot create expression file", path, file.errorString());
    const QByteArray bytes = FormatExpressionFile(items);
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            // Taken before the cancel, so that it still describes the failed write.
            const QString reason = file.errorString();
            file.cancelWriting();
            RaiseInOutError("Cannot write expression file", path, reason);
        }
        written += count;
    }
    if (!file.commit())
        RaiseInOutError("Cannot write expression file", path, file.errorString());
}
