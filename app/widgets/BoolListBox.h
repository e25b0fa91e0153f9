// The expression list: a list whose items the window draws itself. Only a
// left press moves the current item and the selection; every press, of any
// button, is then reported through OnMouseDown. Items are as wide as the
// horizontal extent, so longer texts scroll into view sideways.
#pragma once

#include <QListWidget>

#include <functional>

class TBoolListBox : public QListWidget {
    Q_OBJECT

public:
    /// Draws the item at a position: painter, position, rectangle, state.
    using DrawItemHandler = std::function<void(QPainter &, int, const QRect &, QStyle::State)>;

    explicit TBoolListBox(QWidget *parent = nullptr);

    /// \brief The height of every item in pixels.
    int ItemHeight() const;
    void SetItemHeight(int pixels);
    /// \brief The width in pixels that the list can scroll sideways over.
    int HorizontalExtent() const;
    void SetHorizontalExtent(int pixels);
    /// \brief Installs the function that draws each item.
    void SetDrawItemHandler(DrawItemHandler handler);

signals:
    void OnMouseDown(QMouseEvent *event);
    void OnMouseMove(QMouseEvent *event);
    /// A double click of the left button on an item, after its OnMouseDown.
    void OnDblClick(QMouseEvent *event);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    class TDelegate;
    TDelegate *FDelegate = nullptr;
};
