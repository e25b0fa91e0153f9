// The application's picture: a 32 by 32 map of four by four cells with two
// groups of ones circled, drawn in the sixteen standard colours.
#pragma once

#include <QIcon>
#include <QImage>

/// \brief The 32 by 32 picture of the window and the about box.
QImage ProgramPicture();

/// \brief ProgramPicture() as an icon.
QIcon ProgramIcon();
