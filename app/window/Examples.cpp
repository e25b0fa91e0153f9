// The engine comes before any Qt header: its parameters named "signals"
// would otherwise meet Qt's keyword macro.
#include "engine/BoolOperate.h"

#include "app/window/Examples.h"

#include <algorithm>

namespace {
constexpr char EmptyAddReport[] = "Nothing to add: the new expression is empty.\n\r\n\r";
} // namespace

// Splits at the first equals sign only: "F=A=B" gives "F" and "A=B". An item without one comes
// back whole, with an empty second part.
Example SplitExample(const QByteArray &item)
{
    const qsizetype equals = item.indexOf('=');
    if (equals < 0)
        return {item, QByteArray()};
    return {item.left(equals), item.mid(equals + 1)};
}

AddCheck CheckNewExample(const QByteArray &text, const std::vector<QByteArray> &items)
{
    // The checks run in a fixed order, so a text that is refused is reported with its error even
    // if the list already holds it.
    if (text.isEmpty())
        return {AddCheck::Empty, EmptyAddReport};

    int32_t errorPos = 0;
    int32_t errorKind = 0;
    const std::string bytes = text.toStdString();
    if (!BoolOperate::CheckExpression(bytes, errorPos, errorKind)) {
        // The kind is used as an index; at() throws if it lies outside the table.
        const std::string &errorText = BoolOperate::ErrorTexts.at(static_cast<size_t>(errorKind));
        return {AddCheck::Refused, BoolOperate::ComposeReport(errorText, bytes, errorPos)};
    }

    // Compares byte for byte, so "A+B" and "A + B" count as different.
    if (std::find(items.begin(), items.end(), text) != items.end())
        return {AddCheck::Duplicate, std::string()};
    return {AddCheck::Accepted, std::string()};
}
