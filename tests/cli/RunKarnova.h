// Runs the command line in process, as `karnova ARGS` with \p input on
// standard input, and keeps what it wrote and its exit status.
#pragma once

#include "app/cli/cli.h"

#include <sstream>
#include <string>
#include <vector>

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

inline Outcome Karnova(std::vector<std::string> args, const std::string &input = "")
{
    args.insert(args.begin(), "karnova");
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::istringstream in(input);
    std::ostringstream out, err;
    Outcome r;
    r.code = RunCommandLine(static_cast<int>(args.size()), argv.data(), in, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}
