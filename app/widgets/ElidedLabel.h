// A label for text the user wrote (a question, a file name): however long
// the text, the label asks for little width, shows as much as fits with
// "..." at the end, and offers the whole text as its tool tip while cut.
#pragma once

#include <QLabel>

class TElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit TElidedLabel(QWidget *parent = nullptr);

    /// \brief Whether the text is cut at the label's present width.
    bool Elided() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
};
