// Expression files (*.ble): one list item per line, the item's bytes as they
// are, each line ended by CR LF. Reading accepts LF or CR LF line ends, drops
// every CR, stops at Ctrl+Z, removes blanks and skips lines left empty.
//
// These functions need no window, so the loader's rules can be checked (and
// fed arbitrary bytes) on their own.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

/// A file that exists but could not be read, or a file that could not be
/// written; what() names the file and the system's reason (UTF-8).
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// \brief \p text without any blank (character 32); tabs and all else stay.
QByteArray StripBlanks(QByteArray text);

/// \brief The items of a whole expression file's bytes, in file order.
std::vector<QByteArray> ParseExpressionFile(const QByteArray &bytes);

/// \brief The bytes of an expression file holding \p items: each item, then CR LF.
QByteArray FormatExpressionFile(const std::vector<QByteArray> &items);

/// \brief \p chosen made to end in ".ble": a file name with a dot keeps what
/// precedes its first dot and gets "ble" after it; one without gets ".ble".
QString BleFileName(const QString &chosen);

/// \brief The items of the file at \p path; nullopt when no file is there (a
/// folder does not count). Reads the whole file before parsing; throws
/// EInOutError when the file cannot be opened or read.
std::optional<std::vector<QByteArray>> ReadExpressionFile(const QString &path);

/// \brief Writes \p items to \p path through a temporary file in the same
/// folder that replaces the target only once everything was written; an
/// existing file is left as it was on any failure. Throws EInOutError.
void WriteExpressionFile(const QString &path, const std::vector<QByteArray> &items);
