// karnova: with no arguments the window, otherwise the command line. The
// window is loaded from its own library only when it opens (WindowLibrary.h).
#include "app/WindowLibrary.h"
#include "app/cli/cli.h"

#include <malloc.h>

#include <cstring>
#include <iostream>

int main(int argc, char **argv)
{
    if (argc == 1)
        return RunWindowLibrary(argc, argv, std::cerr);
    /* where the window would be loaded from, without opening it */
    if (argc == 2 && std::strcmp(argv[1], "--check-window-library") == 0)
        return CheckWindowLibrary(std::cout, std::cerr);
    std::ios::sync_with_stdio(false); // buffered streams, large reads
    /* One short-lived process: memory the engine frees stays with it for the
       next allocation instead of going back to the system and faulting in
       again page by page. */
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return RunCommandLine(argc, argv, std::cin, std::cout, std::cerr);
}
