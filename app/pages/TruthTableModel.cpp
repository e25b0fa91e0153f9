/*
 * Answers the table view's questions from a FunctionTable it only points to, computing each cell
 * when it is asked for. Columns below the number of inputs are the bits of the row number; those
 * from there on are outputs, read from the table. The owner of the table changes it directly and
 * must then report it: SetTable for a new table, RowChanged for one row.
 */
#include "app/pages/TruthTableModel.h"

#include "truthtable/TruthTable.h"

#include <QColor>
#include <QFont>

const QColor TTruthTableModel::HighlightColor(255, 236, 140);

TTruthTableModel::TTruthTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void TTruthTableModel::SetTable(const TruthTable::FunctionTable *table)
{
    beginResetModel();
    // The pointer changes between the begin and the end of the reset, so that views drop their old
    // indexes and counts. The highlight goes too, as its length belongs to the former table.
    FTable = table;
    FHighlight.clear();
    endResetModel();
}

void TTruthTableModel::SetHighlight(const std::string &cubeInputs)
{
    if (cubeInputs == FHighlight)
        return;
    // A cube whose length is not the number of inputs cannot describe rows of this table and is
    // stored as none.
    FHighlight = FTable && cubeInputs.size() == FTable->Inputs() ? cubeInputs : std::string();
    // With no rows the last index would be row -1, so nothing is reported.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void TTruthTableModel::RowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
}

bool TTruthTableModel::IsOutput(const QModelIndex &index) const
{
    return FTable && index.isValid() && std::size_t(index.column()) >= FTable->Inputs();
}

int TTruthTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return FTable && !parent.isValid() ? int(FTable->Rows()) : 0;
}

int TTruthTableModel::columnCount(const QModelIndex &parent) const
{
    return FTable && !parent.isValid() ? int(FTable->Inputs() + FTable->Outputs()) : 0;
}

QVariant TTruthTableModel::data(const QModelIndex &index, int role) const
{
    if (!FTable || !index.isValid())
        return QVariant();
    const std::size_t row = std::size_t(index.row());
    const std::size_t column = std::size_t(index.column());
    const bool output = column >= FTable->Inputs();
    switch (role) {
    case Qt::DisplayRole:
        if (output)
            return QString(QChar(TruthTable::ValueChar(FTable->Get(row, column - FTable->Inputs()))));
        return QString(QChar(FTable->InputBit(row, column) ? '1' : '0'));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        // The highlight is tested first, so it covers the tint of the output columns too.
        if (!FHighlight.empty() && TruthTable::CubeContains(FHighlight, row))
            return HighlightColor;
        return output ? QColor(240, 248, 255) : QVariant();
    case Qt::FontRole:
        if (output) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::ToolTipRole:
        return output ? QStringLiteral("Click: 0, 1, X (don't-care)") : QVariant();
    default:
        return QVariant();
    }
}

QVariant TTruthTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!FTable || role != Qt::DisplayRole)
        return QVariant();
    // The row header shows the row number from 0, which is the input combination itself.
    if (orientation == Qt::Vertical)
        return section;
    // With 3 inputs, section 4 is the output with index 4 - 3 = 1.
    const std::size_t s = std::size_t(section);
    const std::string &name =
        s < FTable->Inputs() ? FTable->InputNames()[s] : FTable->OutputNames()[s - FTable->Inputs()];
    return QString::fromStdString(name);
}
