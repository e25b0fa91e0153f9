// Fonts and colours of the window. The window's looks were drawn with Arial,
// MS Sans Serif, Courier New and Courier; the metric-compatible Liberation
// fonts stand in for them. Sizes are in pixels.
#pragma once

#include "components/Palette.h"

#include <QColor>
#include <QFont>

class QWidget;

namespace Looks {

/// \brief The sans-serif face (for Arial and MS Sans Serif) at \p pixelSize.
QFont SansFont(int pixelSize, bool bold = false);
/// \brief The fixed-pitch face (for Courier New and Courier) at \p pixelSize.
QFont MonoFont(int pixelSize, bool bold = false);

/// \brief Sets the background and text colours of \p widget and fills its background.
void SetColors(QWidget *widget, const QColor &background, const QColor &text);
/// \brief Fills the background of \p widget (not of its fields or buttons) with \p background.
void SetBackground(QWidget *widget, const QColor &background);
/// \brief Sets only the text colour of \p widget.
void SetTextColor(QWidget *widget, const QColor &text);

// The named colours (clBlue, clLime, ...) are the components' own.
using namespace Palette;

} // namespace Looks
