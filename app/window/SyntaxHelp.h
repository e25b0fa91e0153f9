// Help, "Expression Syntax": one page on how a question is written (names,
// operators, the constant marks of a result) and what NAND and ORs do, with
// worked examples. A plain dialog with the page and a Close button.
#pragma once

#include <QDialog>
#include <QString>

class TSyntaxHelp : public QDialog {
    Q_OBJECT

public:
    explicit TSyntaxHelp(QWidget *parent = nullptr);

    /// \brief The page as HTML.
    static QString Page();
};

/// The tool tips of the result row's buttons.
namespace SyntaxTips {
inline constexpr char Ors[] =
    "ORs: write a negated product of the result as a sum of single literals, "
    "!(!A*!B*C) becomes A+B+!C";
inline constexpr char Nand[] =
    "NAND: gather the single literals of the result into one negated product "
    "(De Morgan), A+B+!C becomes !(!A*!B*C)";
} // namespace SyntaxTips
