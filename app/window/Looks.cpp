/*
 * Builds fonts from a family, a pixel size and a weight, and recolours widgets by changing a copy
 * of their palette and setting it back. The colour functions differ in the palette roles they
 * touch and in whether they switch on background filling.
 */
#include "app/window/Looks.h"

#include <QPalette>
#include <QWidget>

namespace Looks {

namespace {
QFont MakeFont(const char *family, int pixelSize, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
} // namespace

QFont SansFont(int pixelSize, bool bold)
{
    QFont font = MakeFont("Liberation Sans", pixelSize, bold);
    // Guides Qt's choice of a substitute when the family is not installed.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont MonoFont(int pixelSize, bool bold)
{
    QFont font = MakeFont("Liberation Mono", pixelSize, bold);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

void SetColors(QWidget *widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget->palette();
    // Plain widgets, text fields and buttons paint their background from different roles; setting
    // all three works for each kind.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, background);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    widget->setPalette(palette);
    // Without this a plain child widget would let its parent's background show through.
    widget->setAutoFillBackground(true);
}

void SetBackground(QWidget *widget, const QColor &background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetTextColor(QWidget *widget, const QColor &text)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    widget->setPalette(palette);
}

} // namespace Looks
