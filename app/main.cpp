// karnova: with no arguments the window, otherwise the command line.
#include "cli.h"
#include "gui.h"

#include <iostream>

int main(int argc, char **argv)
{
    if (argc > 1)
        return RunCommandLine(argc, argv, std::cin, std::cout, std::cerr);
    return RunGui(argc, argv);
}
