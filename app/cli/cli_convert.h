// The convert subcommand: a function from one exchange file format to another.
#pragma once

#include <iosfwd>

/// \brief Runs "karnova convert ..." (argv[1] is "convert"); the exit code.
int RunConvert(int argc, char **argv, std::istream &in, std::ostream &out, std::ostream &err);
