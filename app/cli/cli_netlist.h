// The gate-netlist options shared by `karnova minimize` and `karnova convert`:
// --write-verilog FILE, --gates STYLE, --fan-in K, --tied-inverters.
#pragma once

#include "minimal/Minimal.h"

#include <ostream>
#include <string>
#include <vector>

struct NetlistRequest {
    std::string writeVerilog; ///< empty: no netlist written
    std::string gates = "and-or";
    int fanIn = 0;
    bool tiedInverters = false;
    bool given = false; ///< some netlist option was given
};

/// \brief Reads the netlist option at argv[i] (and its value, advancing \p i).
/// Returns 1 when it was one, 0 when it was none, -1 on a bad value (the
/// message in \p error).
int ReadNetlistOption(int argc, char **argv, int &i, NetlistRequest &request, std::string &error);

/// \brief The help lines of the netlist options.
extern const char *const NetlistHelp;

/// \brief The Verilog module \p module of the netlist of \p cover (a minimal
/// cover of \p function) in the requested style; \p figures gets its gate
/// count, gate inputs and levels as one line. Throws std::exception subclasses.
std::string NetlistVerilog(const NetlistRequest &request, const Minimal::Function &function,
                           const std::vector<Minimal::Cube> &cover, const std::string &module, std::string &figures);

/// \brief Writes the netlist of \p cover (a minimal cover of \p function) in
/// the requested style as a Verilog module to the requested file, whole or
/// not at all, and its figures to \p err. False (with a message prefixed by
/// \p command) when it cannot be written.
bool WriteNetlist(const NetlistRequest &request, const Minimal::Function &function,
                  const std::vector<Minimal::Cube> &cover, std::ostream &err, const char *command);
