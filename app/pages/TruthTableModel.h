// The truth table as a virtual table model: one row per input combination,
// a column per input then a column per output. Nothing is stored per row, so
// a table of 20 inputs (1,048,576 rows) scrolls as fast as a small one.
#pragma once

#include <QAbstractTableModel>

#include <string>

namespace TruthTable {
class FunctionTable;
}

class TTruthTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TTruthTableModel(QObject *parent = nullptr);

    /// \brief Shows \p table (not owned; null shows nothing).
    void SetTable(const TruthTable::FunctionTable *table);
    /// \brief Marks the rows of the product term \p cubeInputs; "" marks none.
    void SetHighlight(const std::string &cubeInputs);
    /// \brief Tells the views that one row's outputs changed.
    void RowChanged(int row);
    /// \brief Whether \p index is an output cell.
    bool IsOutput(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static const QColor HighlightColor;

private:
    const TruthTable::FunctionTable *FTable = nullptr;
    std::string FHighlight;
};
