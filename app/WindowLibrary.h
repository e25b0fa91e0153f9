// The window lives in a library of its own, beside the executable in the
// build tree and in the package's private library folder once installed.
// karnova loads it only to open the window, so the command line never loads
// Qt. No Qt here.
#pragma once

#include <iosfwd>
#include <string>

/// \brief The window library's file: beside the executable, or else in the
/// private library folder relative to it; empty when neither exists.
std::string FindWindowLibrary();

/// \brief Loads the window library and runs its RunGui(); reports on \p err
/// and returns 1 when the library cannot be found or loaded.
int RunWindowLibrary(int argc, char **argv, std::ostream &err);

/// \brief Loads the window library without opening the window and prints its
/// file on \p out; returns 0 when it loads and exports RunGui, otherwise 1.
int CheckWindowLibrary(std::ostream &out, std::ostream &err);
