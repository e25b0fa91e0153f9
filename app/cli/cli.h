#pragma once

#include <iosfwd>

/// Runs a command-line invocation (argv[1] is the subcommand or option) and
/// returns the process exit code. Needs no display.
int RunCommandLine(int argc, char **argv, std::istream &in, std::ostream &out, std::ostream &err);
