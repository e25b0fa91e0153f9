/*
 * Creates the window's widgets with their object names, fonts, colours and sizes, and returns them
 * for the caller to wire up. Widgets are created under the parent passed in, and a Qt parent
 * deletes its children, so the returned pointers carry no ownership. The simple makers are the
 * parts of the larger ones: MakeSignalPanel stacks a static text above a grid, and MakeFieldRow
 * puts a label, a holder with its field and an optional button panel side by side. A splitter
 * takes two steps, MakeSplitter and then FillSplitter.
 */
#include "app/window/Builders.h"

#include "app/widgets/LongLineEdit.h"
#include "app/window/Looks.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

using namespace Looks;

namespace Builders {

namespace {

constexpr int PanelBevel = 1;
constexpr int RowLabelWidth = 48;
constexpr char ResultHint[] = "Simplified bool algebraic expression";
constexpr char Placeholder[] = "Auto-Drawing Logic Diagram here, coming soon....";

QString Text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

QBoxLayout *Tight(QBoxLayout *layout, int margin)
{
    // A new layout takes its margins and spacing from the style; both are overridden so that the
    // children touch each other and, with margin 0, the panel's edge.
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    return layout;
}

/// A splitter handle exactly as wide as the splitter's handle width; a
/// plain handle narrower than five pixels reaches over its neighbours.
class TSplitterHandle : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    // Calls QWidget's handler directly and so skips the one of QSplitterHandle, which does the
    // widening of narrow handles.
    void resizeEvent(QResizeEvent *event) override { QWidget::resizeEvent(event); }
};

// Exists only to supply the handles above: QSplitter asks createHandle for one whenever a widget
// is added.
class TSplitter : public QSplitter {
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle *createHandle() override { return new TSplitterHandle(orientation(), this); }
};

} // namespace

QFrame *MakePanel(QWidget *parent, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(Text(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(PanelBevel);
    return panel;
}

QBoxLayout *MakeColumn(QWidget *panel, int margin)
{
    // Constructing the layout with the panel installs it there. A widget holds one layout, so a
    // panel gets either a column or a row, and only once.
    return Tight(new QVBoxLayout(panel), margin);
}

QBoxLayout *MakeRow(QWidget *panel, int margin)
{
    return Tight(new QHBoxLayout(panel), margin);
}

QLabel *MakeStaticText(QWidget *parent, const char *name, const QString &text, const QFont &font,
                       const QColor &background, const QColor &color)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(Text(name));
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    SetColors(label, background, color);
    return label;
}

QLineEdit *MakeEdit(QWidget *parent, const char *name, const QString &text, const QFont &font,
                    const QColor &background, const QColor &color, int left, int top, int height)
{
    auto *edit = new TLongLineEdit(text, parent);
    edit->setObjectName(Text(name));
    // QLineEdit stops at 32767 characters by default, which would cut a longer expression.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setFont(font);
    SetColors(edit, background, color);
    // Only the position and the height are set here; the width stays as it was until the field is
    // resized from outside.
    edit->setGeometry(left, top, edit->width(), height);
    // A long text is shown from its beginning instead of scrolled to its end.
    edit->setCursorPosition(0);
    return edit;
}

QPushButton *MakeButton(QWidget *parent, const char *name, const char *caption, const QRect &geometry,
                        const char *hint)
{
    auto *button = new QPushButton(Text(caption), parent);
    button->setObjectName(Text(name));
    button->setFont(SansFont(12));
    SetTextColor(button, clBlue);
    // Inside a QDialog a push button is an auto-default one, which Enter may press; this turns
    // that off.
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    button->setToolTip(Text(hint));
    return button;
}

QToolButton *MakeSpeedButton(QWidget *parent, const char *name, const char *caption, int left,
                             const QColor &color)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(Text(name));
    button->setText(Text(caption));
    button->setAutoRaise(true);
    button->setFont(SansFont(11, true));
    SetTextColor(button, color);
    button->setGeometry(left, 6, 35, 22);
    return button;
}

QWidget *MakeToolBar(QWidget *parent, const char *name)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(Text(name));
    bar->setFixedHeight(29);
    QBoxLayout *layout = MakeRow(bar, 2);
    // The buttons are named ToolButton1 to ToolButton3 in whichever bar is built, so a search by
    // name should start from the bar.
    for (int i = 0; i < 3; ++i) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("ToolButton%1").arg(i + 1));
        button->setFixedSize(23, 22);
        layout->addWidget(button);
    }
    // Takes up the spare width, which keeps the buttons together at the left.
    layout->addStretch(1);
    return bar;
}

QLabel *MakePlaceholder(QWidget *parent, const char *name, const QFont &font)
{
    auto *label = new QLabel(Text(Placeholder), parent);
    label->setObjectName(Text(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setMargin(2);
    label->setMinimumWidth(1); // the splitter may narrow it below its caption's width
    SetColors(label, clWhite, clRed);
    return label;
}

QTableWidget *MakeGrid(QWidget *parent, const char *name, const QColor &color)
{
    auto *grid = new QTableWidget(4, 4, parent);
    grid->setObjectName(Text(name));
    grid->setFont(SansFont(11));
    // The cells are black with coloured text; the fixed row and column keep the button face.
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, clBlack);
    palette.setColor(QPalette::Text, color);
    grid->setPalette(palette);
    grid->setShowGrid(true);
    grid->horizontalHeader()->setDefaultSectionSize(30);
    // Lets the columns be made narrower than the style's own minimum.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->verticalHeader()->setFixedWidth(30);
    // Without labels of their own the headers would show the numbers 1 to 4.
    grid->setHorizontalHeaderLabels(QStringList(4, QString()));
    grid->setVerticalHeaderLabels(QStringList(4, QString()));
    grid->setMinimumHeight(1); // the grids give way to the chip above them
    return grid;
}

QFrame *MakeSignalPanel(QWidget *parent, const char *name, const char *titleName, const char *title,
                        const QColor &titleBackground, const QColor &titleColor, const char *gridName,
                        const QColor &gridColor)
{
    QFrame *panel = MakePanel(parent, name);
    QBoxLayout *column = MakeColumn(panel);
    QLabel *caption = MakeStaticText(panel, titleName, Text(title), SansFont(13, true), titleBackground, titleColor);
    caption->setFixedHeight(24);
    column->addWidget(caption);
    // With stretch 1 the grid takes whatever height the fixed caption leaves.
    column->addWidget(MakeGrid(panel, gridName, gridColor), 1);
    return panel;
}

QSplitter *MakeSplitter(QWidget *parent, const char *name, Qt::Orientation orientation, int handleWidth)
{
    auto *splitter = new TSplitter(orientation, parent);
    splitter->setObjectName(Text(name));
    splitter->setHandleWidth(handleWidth);
    splitter->setChildrenCollapsible(false);
    return splitter;
}

// Expects an empty splitter, since the stretch factors go by index: 0 has to be the first widget
// and 1 the second. Adding a widget also makes it a child of the splitter.
void FillSplitter(QSplitter *splitter, QWidget *first, QWidget *second, int firstSize)
{
    splitter->addWidget(first);
    splitter->addWidget(second);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The 1 is just a starting value: the second part is the one that stretches, so it takes the
    // length the first part and the handle leave. With 200 for the first part in a splitter 500
    // long and a handle of 4, it gets 296.
    splitter->setSizes({firstSize, 1});
}

// Adds the parts from left to right in the order in which the layout shows them. The names and
// texts in looks are copied into QStrings, so its pointers need to be valid only during the call.
FieldRow MakeFieldRow(QWidget *parent, const FieldRowLooks &looks)
{
    FieldRow row;
    row.Row = MakePanel(parent, looks.RowName);
    row.Row->setFixedHeight(looks.Height);
    QBoxLayout *layout = MakeRow(row.Row);

    row.Label = MakeStaticText(row.Row, looks.LabelName, Text(looks.LabelText), MonoFont(20, true),
                               looks.LabelBackground, looks.LabelColor);
    row.Label->setFixedWidth(RowLabelWidth);
    layout->addWidget(row.Label);

    // The holder stretches with the row but gets no layout, so the field inside keeps the left and
    // top given in looks.
    row.Holder = MakePanel(row.Row, looks.HolderName);
    layout->addWidget(row.Holder, 1);
    row.Edit = MakeEdit(row.Holder, looks.EditName, looks.EditText, MonoFont(11), looks.EditBackground,
                        looks.EditColor, looks.EditLeft, looks.EditTop, 24);
    if (looks.ReadOnly) {
        row.Edit->setReadOnly(true);
        row.Edit->setToolTip(Text(ResultHint));
    }

    // Without a name no panel is made and row.Buttons stays null, which a caller has to allow for.
    if (looks.ButtonsName) {
        row.Buttons = MakePanel(row.Row, looks.ButtonsName);
        row.Buttons->setFixedWidth(looks.ButtonsWidth);
        layout->addWidget(row.Buttons);
    }
    return row;
}

} // namespace Builders
