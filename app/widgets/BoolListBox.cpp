/*
 * Shows a list whose items are painted by a function that the owner supplies. The list keeps item
 * height, item width and draw handler in one delegate object, which the view asks for an item's
 * size and calls to paint it; the setters write there and then relayout or repaint. Mouse events
 * pass first to QListWidget, filtered by button, and then go out as signals, so a receiver finds
 * the current item and selection already updated.
 */
#include "app/widgets/BoolListBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <utility>

// Sizes every item by the list's item height and horizontal extent and hands
// its drawing to the list's draw handler.
class TBoolListBox::TDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Without a handler the item stays blank, with no selection or focus mark either, since
        // the base paint is not called.
        if (!DrawItem)
            return;
        // Saving and restoring keeps a pen, brush or clip set by the handler from leaking into the
        // next item.
        painter->save();
        DrawItem(*painter, index.row(), option.rect, option.state);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(Extent, Height);
    }

    DrawItemHandler DrawItem;
    int Height = 14;
    int Extent = 0;
};

TBoolListBox::TBoolListBox(QWidget *parent)
    : QListWidget(parent), FDelegate(new TDelegate(this))
{
    setItemDelegate(FDelegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This lets the view take one item's size for all of them, which holds because sizeHint
    // ignores the index.
    setUniformItemSizes(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int TBoolListBox::ItemHeight() const
{
    return FDelegate->Height;
}

void TBoolListBox::SetItemHeight(int pixels)
{
    FDelegate->Height = pixels;
    // The view does not notice a change in the delegate's fields, so the layout must be redone by
    // hand.
    doItemsLayout();
}

int TBoolListBox::HorizontalExtent() const
{
    return FDelegate->Extent;
}

void TBoolListBox::SetHorizontalExtent(int pixels)
{
    FDelegate->Extent = pixels;
    doItemsLayout();
}

void TBoolListBox::SetDrawItemHandler(DrawItemHandler handler)
{
    FDelegate->DrawItem = std::move(handler);
    viewport()->update();
}

void TBoolListBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QListWidget::mousePressEvent(event);
    emit OnMouseDown(event);
}

void TBoolListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QListWidget::mouseDoubleClickEvent(event);
    // Qt sends a double click in place of the second press, so it is reported as a press too;
    // otherwise two quick clicks would give only one OnMouseDown.
    emit OnMouseDown(event);
    // itemAt gives null over the empty area below the items, where a double click counts only as a
    // press.
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit OnDblClick(event);
}

void TBoolListBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Releases are filtered like presses, so the base class sees no release whose press it never
    // got.
    if (event->button() == Qt::LeftButton)
        QListWidget::mouseReleaseEvent(event);
}

void TBoolListBox::mouseMoveEvent(QMouseEvent *event)
{
    QListWidget::mouseMoveEvent(event);
    emit OnMouseMove(event);
}

bool TBoolListBox::viewportEvent(QEvent *event)
{
    const bool handled = QListWidget::viewportEvent(event);
    // The scroll ranges follow the viewport also when only a scroll bar
    // appeared or went away, which resizes the viewport but not the list.
    if (event->type() == QEvent::Resize)
        updateGeometries();
    return handled;
}
