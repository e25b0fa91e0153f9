/*
 * Makes each change of a cell a command on the page's undo stack and keeps the source label in
 * step with it. A click reaches PushCellEdit, the stack runs the command, and the command calls
 * SetCell on the page; undo and redo take the same way. Loading a function empties the stack, so
 * the steps on it belong to the table now shown.
 */
#include "app/pages/TruthTableEdits.h"

#include "app/pages/TruthTablePage.h"

#include "components/TopLevel.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

// Stores both values, not a step to the next one, so that undo and redo set the cell outright. It
// refers to the page without owning it; the stack is the page's child.
class TCellEdit : public QUndoCommand {
public:
    TCellEdit(TTruthTablePage &page, std::size_t row, std::size_t output, TruthTable::Value before,
              TruthTable::Value after)
        : QUndoCommand(QStringLiteral("Edit of row %1").arg(row)), FPage(page), FRow(row), FOutput(output),
          FBefore(before), FAfter(after)
    {
    }

    void undo() override { FPage.SetCell(FRow, FOutput, FBefore); }
    void redo() override { FPage.SetCell(FRow, FOutput, FAfter); }

private:
    TTruthTablePage &FPage;
    std::size_t FRow;
    std::size_t FOutput;
    TruthTable::Value FBefore;
    TruthTable::Value FAfter;
};

} // namespace

void PushCellEdit(TTruthTablePage &page, std::size_t row, std::size_t output, TruthTable::Value before,
                  TruthTable::Value after)
{
    // QUndoStack::push calls redo at once, which is where the cell is first set, and takes
    // ownership of the command.
    page.CellEdits()->push(new TCellEdit(page, row, output, before, after));
}

// Needs FSwitch and lbSource to exist already: the group makes the file button exclude the others,
// and the label is the context of the connection below.
void TTruthTablePage::CreateEdits(QBoxLayout *sourceRow)
{
    rbFile = new QRadioButton(this);
    rbFile->setObjectName(QStringLiteral("rbFile"));
    rbFile->setToolTip(QStringLiteral("The function of the file imported last"));
    rbFile->hide();
    FSwitch->addButton(rbFile);
    sourceRow->addWidget(rbFile);
    connect(rbFile, &QRadioButton::clicked, this, &TTruthTablePage::FileSwitchClick);

    FEdits = new QUndoStack(this);
    FEdits->setObjectName(QStringLiteral("CellEdits"));
    // the label as the context: the stack, made later, empties itself after the label is gone
    connect(FEdits, &QUndoStack::indexChanged, lbSource, [this](int) { ShowEdited(); });
}

// Loads the stored function without reading the file again, so edits made to it are given up.
void TTruthTablePage::FileSwitchClick()
{
    TopLevel::Guard([&] {
        FSource = Source::File;
        rbFile->setChecked(true);
        LoadFunction(FFileFunction, QStringLiteral("File: ") + FFilePath);
    });
}

void TTruthTablePage::ShowSource(const QString &source)
{
    FSourceText = source;
    // Emptying a stack that holds steps emits indexChanged, so FSourceText is set before. An empty
    // stack emits nothing, hence the call of ShowEdited afterwards.
    FEdits->clear();
    ShowEdited();
}

void TTruthTablePage::ShowEdited()
{
    // The index counts the steps in force, not those stored: after three edits and one undo it is
    // 2, and with all undone the plain source returns.
    const int edits = FEdits->index();
    if (edits == 0) {
        lbSource->setText(FSourceText);
        return;
    }
    lbSource->setText(QStringLiteral("Edited from %1 (%2 %3)")
                          .arg(FSourceText)
                          .arg(edits)
                          .arg(edits == 1 ? QStringLiteral("cell edit") : QStringLiteral("cell edits")));
}
