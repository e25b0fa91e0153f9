// The named colours of the window and of its controls, in one place for the
// application and the components.
#pragma once

#include <QColor>

namespace Palette {

inline const QColor clBlack{0, 0, 0};
inline const QColor clWhite{255, 255, 255};
inline const QColor clGray{128, 128, 128};
inline const QColor clSilver{192, 192, 192};
inline const QColor clMaroon{128, 0, 0};
inline const QColor clRed{255, 0, 0};
inline const QColor clGreen{0, 128, 0};
inline const QColor clLime{0, 255, 0};
inline const QColor clNavy{0, 0, 128};
inline const QColor clBlue{0, 0, 255};
inline const QColor clAqua{0, 255, 255};
inline const QColor clYellow{255, 255, 0};

} // namespace Palette
