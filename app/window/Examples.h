// The worked examples of the list: how an item splits into its question and
// its answer, and what the Add command makes of a new text.
#pragma once

#include <QByteArray>

#include <string>
#include <vector>

/// An item of the list: the question before the first "=", the answer after it.
struct Example {
    QByteArray Question;
    QByteArray Answer; ///< empty when the item has no "="
};

/// \brief Splits \p item at its first "="; later "=" belong to the answer.
Example SplitExample(const QByteArray &item);

/// What Add makes of a new text.
struct AddCheck {
    enum Kind {
        Accepted,  ///< a new, acceptable item
        Empty,     ///< nothing to add
        Refused,   ///< the engine's check refuses it; Report says why
        Duplicate, ///< the list holds it already
    };
    Kind Verdict = Accepted;
    std::string Report; ///< the failure report for Empty and Refused
};

/// \brief Checks \p text (already without blanks) against the engine's
/// syntax check and against the list's \p items.
AddCheck CheckNewExample(const QByteArray &text, const std::vector<QByteArray> &items);
