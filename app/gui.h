#pragma once

#include "components/TopLevel.h"

class TDialogs;

/// Runs the window until it closes; returns the application's exit code. C
/// linkage: the window library exports it under this plain name.
extern "C" int RunGui(int argc, char **argv);

/// \brief Makes the application's top-level handler show every failure as a
/// plain message through \p dialogs; returns the handler it replaced.
TopLevel::Handler InstallFailureHandler(TDialogs &dialogs);
