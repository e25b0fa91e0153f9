/*
 * Shows a fixed HTML page in a dialog, with a Close button below it. The constructor builds the
 * widgets and fills the browser from Page(), which is static and so gives the same text without a
 * dialog.
 */
#include "app/window/SyntaxHelp.h"

#include "app/window/Dialogs.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// The layout and the widgets have the dialog as parent and are deleted with it, so no pointer to
// them is kept.
TSyntaxHelp::TSyntaxHelp(QWidget *parent) : QDialog(parent, DialogWindowFlags)
{
    setObjectName(QStringLiteral("SyntaxHelp"));
    setWindowTitle(QStringLiteral("Expression Syntax"));
    auto *column = new QVBoxLayout(this);
    auto *page = new QTextBrowser(this);
    page->setObjectName(QStringLiteral("SyntaxPage"));
    // Otherwise a click on a link would make the browser load its target in place of the page.
    page->setOpenLinks(false);
    page->setHtml(Page());
    // The stretch of 1 gives the page all the extra height when the dialog grows.
    column->addWidget(page, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role: the box emits rejected() for it and not accepted().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    resize(620, 560);
}

// The pieces join into one literal with nothing between them, so a blank needed at a seam must
// stand inside a piece. The text is HTML: an ampersand is written as an entity, and so is the
// middle dot, which keeps the literal plain ASCII.
QString TSyntaxHelp::Page()
{
    // The characters that end a name and the words read as names must agree with EndsName and
    // OperatorWords in NotationHint.cpp. The NAND and ORs example also stands in SyntaxTips, so
    // change both together. The answers can be checked by hand: in the four-product example A and
    // B take all four combinations beside !C, so only !C is left; in A+!A*B the second product
    // matters only when A is false, where it equals B, hence A+B.
    return QStringLiteral(
        "<h2>Expression Syntax</h2>"
        "<p>A question is a <b>sum of products</b>: products of literals joined by <tt>+</tt>, "
        "such as <tt>A*!B+A*B</tt>.</p>"

        "<h3>Operators</h3>"
        "<table border='1' cellpadding='4' cellspacing='0'>"
        "<tr><th>Write</th><th>Means</th><th>Example</th></tr>"
        "<tr><td><tt>!</tt></td><td>NOT, before a name</td><td><tt>!A</tt></td></tr>"
        "<tr><td><tt>*</tt></td><td>AND, between literals</td><td><tt>A*!B</tt></td></tr>"
        "<tr><td><tt>+</tt></td><td>OR, between products</td><td><tt>A*B+!C</tt></td></tr>"
        "<tr><td><tt>!( ... )</tt></td><td>NOT of a whole product</td><td><tt>!(A*B*!C)</tt></td></tr>"
        "</table>"
        "<p>A sum inside parentheses, such as <tt>!(A+B)</tt>, is refused: write it as a product, "
        "<tt>!A*!B</tt>.</p>"

        "<h3>Names</h3>"
        "<p>Every run of characters other than <tt>*</tt>, <tt>+</tt>, <tt>!</tt>, <tt>(</tt>, <tt>)</tt>, "
        "<tt>@</tt> and blanks is one name: <tt>A</tt>, <tt>In1</tt>, <tt>X2</tt>. Letters are read in capitals "
        "(<tt>in1</tt> is <tt>IN1</tt>) and blanks are dropped (<tt>A B</tt> is the name <tt>AB</tt>).</p>"
        "<p>Other notations are read as names too: <tt>A'</tt>, <tt>A&amp;B</tt>, <tt>A|B</tt>, "
        "<tt>A^B</tt>, <tt>~A</tt>, <tt>A&middot;B</tt>, <tt>AB</tt> and words such as <tt>XOR</tt>, "
        "<tt>AND</tt>, <tt>OR</tt>, <tt>NOT</tt> are names. The status bar says so when a question holds "
        "one. XOR of A and B is written <tt>A*!B+!A*B</tt>.</p>"

        "<h3>Constant results</h3>"
        "<p>A result that is always true starts with <tt>All_True, </tt> and ends with <tt>+X+!X</tt>; "
        "one that is always false starts with <tt>All_False, </tt> followed by a contradiction such as "
        "<tt>A*!A</tt>. A product holding a name and its complement (<tt>A*!A</tt>) is always false.</p>"

        "<h3>The commands</h3>"
        "<p><b>Simplify</b> merges the products of the question into a shorter sum. "
        "<b>Minimal</b> searches for the fewest products, then the fewest literals, within its time "
        "limit, and says when the cover is a proven minimum.</p>"
        "<p><b>NAND</b> rewrites the result: its single-literal products are gathered into one negated "
        "product of their complements (De Morgan): <tt>A+B+!C</tt> becomes <tt>!(!A*!B*C)</tt>. "
        "Products of two or more literals stay as they are.</p>"
        "<p><b>ORs</b> undoes that: each negated product of the result becomes a sum of single literals: "
        "<tt>!(!A*!B*C)</tt> becomes <tt>A+B+!C</tt>.</p>"

        "<h3>Worked examples</h3>"
        "<table border='1' cellpadding='4' cellspacing='0'>"
        "<tr><th>Question</th><th>Simplify gives</th></tr>"
        "<tr><td><tt>A*!B+A*B</tt></td><td><tt>A</tt></td></tr>"
        "<tr><td><tt>A+!A*B</tt></td><td><tt>A+B</tt></td></tr>"
        "<tr><td><tt>!A*!B*!C+A*!B*!C+!A*B*!C+A*B*!C</tt></td><td><tt>!C</tt></td></tr>"
        "<tr><td><tt>A+!A</tt></td><td><tt>All_True, +X+!X</tt></td></tr>"
        "<tr><td><tt>A*!A</tt></td><td><tt>All_False, A*!A</tt></td></tr>"
        "<tr><td><tt>!(A*B*C)</tt></td><td><tt>!A+!B+!C</tt>; NAND then gives <tt>!(A*B*C)</tt></td></tr>"
        "</table>");
}
