// Small builders for the window's controls: panels, labelled field rows,
// splitters, buttons, grids. Each gives the control its object name and its
// looks; the window wires the handlers.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableWidget;
class QToolButton;
class QWidget;

namespace Builders {

/// \brief A raised panel with a one-pixel bevel.
QFrame *MakePanel(QWidget *parent, const char *name);
/// \brief A vertical (or horizontal) box layout on \p panel without spacing.
QBoxLayout *MakeColumn(QWidget *panel, int margin = 0);
QBoxLayout *MakeRow(QWidget *panel, int margin = 0);

/// \brief A sunken label with centred text.
QLabel *MakeStaticText(QWidget *parent, const char *name, const QString &text, const QFont &font,
                       const QColor &background, const QColor &color);
/// \brief A field placed by hand at (\p left, \p top); its holder sets its width.
QLineEdit *MakeEdit(QWidget *parent, const char *name, const QString &text, const QFont &font,
                    const QColor &background, const QColor &color, int left, int top, int height);
/// \brief A push button in the window's button looks, with a hint.
QPushButton *MakeButton(QWidget *parent, const char *name, const char *caption, const QRect &geometry,
                        const char *hint);
/// \brief A flat button 35 by 22 at (\p left, 6).
QToolButton *MakeSpeedButton(QWidget *parent, const char *name, const char *caption, int left,
                             const QColor &color);
/// \brief A tool bar 29 pixels high with three empty buttons.
QWidget *MakeToolBar(QWidget *parent, const char *name);
/// \brief The white panel that announces the diagrams still to come.
QLabel *MakePlaceholder(QWidget *parent, const char *name, const QFont &font);
/// \brief A 4 by 4 signal grid: black cells, \p color text.
QTableWidget *MakeGrid(QWidget *parent, const char *name, const QColor &color);

/// \brief A signal panel: a title 24 pixels high above a grid.
QFrame *MakeSignalPanel(QWidget *parent, const char *name, const char *titleName, const char *title,
                        const QColor &titleBackground, const QColor &titleColor, const char *gridName,
                        const QColor &gridColor);

/// \brief A splitter between \p first (which starts \p firstSize pixels
/// long and keeps its size when the splitter grows) and \p second (which
/// takes the rest). Neither part can be collapsed.
QSplitter *MakeSplitter(QWidget *parent, const char *name, Qt::Orientation orientation, int handleWidth);
void FillSplitter(QSplitter *splitter, QWidget *first, QWidget *second, int firstSize);

/// One row of the question column: a label, a field in its holder, and
/// optionally a fixed-width panel at the right for buttons.
struct FieldRow {
    QFrame *Row = nullptr;
    QLabel *Label = nullptr;
    QFrame *Holder = nullptr;
    QLineEdit *Edit = nullptr;
    QFrame *Buttons = nullptr;
};

struct FieldRowLooks {
    const char *RowName;
    int Height;
    const char *LabelName;
    const char *LabelText;
    QColor LabelBackground;
    QColor LabelColor;
    const char *HolderName;
    const char *EditName;
    QString EditText;
    QColor EditBackground;
    QColor EditColor;
    int EditLeft;
    int EditTop;
    bool ReadOnly = false; ///< a result field, with the result hint
    const char *ButtonsName = nullptr; ///< no button panel when null
    int ButtonsWidth = 0;
};

/// \brief Builds a row from \p looks: the label 48 pixels wide, the holder
/// taking the width between it and the button panel.
FieldRow MakeFieldRow(QWidget *parent, const FieldRowLooks &looks);

} // namespace Builders
