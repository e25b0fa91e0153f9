// The covers `karnova minimize` may look for besides its one minimal sum:
// every minimal cover (--all-minimal [--max N]) and the smallest sum free
// of static hazards (--hazard-free).
#pragma once

#include "minimal/Minimal.h"

#include <cstddef>
#include <string>
#include <vector>

struct CoversRequest {
    bool allMinimal = false;
    bool hazardFree = false;
    std::size_t most = 0; ///< --max N; 0: not given
    bool Any() const { return allMinimal || hazardFree || most; }
};

/// \brief Reads the covers option at argv[i] (and its value, advancing \p i).
/// Returns 1 when it was one, 0 when it was none, -1 on a bad value (the
/// message in \p error).
int ReadCoversOption(int argc, char **argv, int &i, CoversRequest &request, std::string &error);

/// \brief What is wrong with the request beside the other options: empty
/// when it can be answered. \p modeGiven: --exact or --heuristic was given;
/// \p oneQuestion: one expression or --pla; \p writes: --write-pla or
/// --write-verilog was given.
std::string CoversRequestError(const CoversRequest &request, bool modeGiven, bool oneQuestion, bool writes);

/// \brief The help lines of the covers options.
extern const char *const CoversHelp;

struct CoversAnswer {
    /// --all-minimal: each listed cover, fewest literals first;
    /// --hazard-free: the one sum.
    std::vector<Minimal::Result> covers;
    /// --hazard-free: the products there only to hold adjacent pairs, as terms.
    std::vector<std::string> added;
    bool more = false;     ///< --all-minimal: more covers exist than are listed
    bool complete = true;  ///< --all-minimal: the listing ran to its end
    std::string summary;   ///< the line for standard error
};

/// \brief The covers \p request asks for of \p function. Throws
/// std::invalid_argument for a function they cannot be found for (more
/// than one output, too many inputs), with the reason.
CoversAnswer FindCovers(const CoversRequest &request, const Minimal::Function &function,
                        const Minimal::Options &options);
