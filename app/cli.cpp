#include "cli.h"

int RunCommandLine(int, char **, std::istream &, std::ostream &, std::ostream &)
{
    return 2;
}
