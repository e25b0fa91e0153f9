/*
 * Finds the window's shared library by the running executable's folder, loads it with dlopen and
 * hands control to its RunGui function. FindWindowLibrary settles the path, and Load turns it into
 * a function pointer or a message on the error stream. The two entry points share Load and differ
 * only in running that pointer or printing the file. A failure at either step leaves the pointer
 * null, which both turn into status 1.
 */
#include "app/WindowLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#ifndef KARNOVA_WINDOW_LIBRARY
#error "KARNOVA_WINDOW_LIBRARY names the window library's file"
#endif
#ifndef KARNOVA_PRIVATE_LIBDIR
#error "KARNOVA_PRIVATE_LIBDIR is the private library folder relative to the executable's"
#endif

namespace {

using RunGuiFunction = int (*)(int, char **);

/// The folder of the running executable, resolved through /proc/self/exe.
std::string ExecutableFolder()
{
    std::vector<char> path(4096);
    // readlink adds no terminating zero and cuts a long path silently. A length of exactly 4096
    // may therefore be a cut path and is refused like an error.
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size())
        return {};
    const std::string file(path.data(), static_cast<size_t>(length));
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// stat follows symbolic links, so a link to a regular file counts, while a folder of that name
// does not.
bool IsFile(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct Loaded {
    std::string file;
    RunGuiFunction runGui = nullptr;
};

/// Loads the library and looks up RunGui; reports why on \p err when it cannot.
Loaded Load(std::ostream &err)
{
    Loaded loaded;
    loaded.file = FindWindowLibrary();
    if (loaded.file.empty()) {
        err << "karnova: the window library " KARNOVA_WINDOW_LIBRARY " is missing beside the executable and in "
            << ExecutableFolder() << "/" KARNOVA_PRIVATE_LIBDIR "; the command line still works (karnova --help)\n";
        return loaded;
    }
    // RTLD_NOW resolves the library's symbols here, so an unresolved one is reported as a load
    // failure and not met later while the window runs.
    void *handle = dlopen(loaded.file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *why = dlerror();
        err << "karnova: cannot load the window library: " << (why ? why : loaded.file.c_str()) << '\n';
        return loaded;
    }
    // The library stays loaded until the process ends.
    loaded.runGui = reinterpret_cast<RunGuiFunction>(dlsym(handle, "RunGui"));
    if (!loaded.runGui)
        err << "karnova: the window library " << loaded.file << " does not export RunGui\n";
    return loaded;
}

} // namespace

std::string FindWindowLibrary()
{
    const std::string folder = ExecutableFolder();
    if (folder.empty())
        return {};
    // The order decides: a library beside the executable wins over one in the private folder.
    for (const std::string &candidate :
         {folder + "/" KARNOVA_WINDOW_LIBRARY, folder + "/" KARNOVA_PRIVATE_LIBDIR "/" KARNOVA_WINDOW_LIBRARY}) {
        if (IsFile(candidate))
            return candidate;
    }
    return {};
}

int RunWindowLibrary(int argc, char **argv, std::ostream &err)
{
    const Loaded loaded = Load(err);
    return loaded.runGui ? loaded.runGui(argc, argv) : 1;
}

int CheckWindowLibrary(std::ostream &out, std::ostream &err)
{
    const Loaded loaded = Load(err);
    if (!loaded.runGui)
        return 1;
    out << loaded.file << '\n';
    return 0;
}
