// NetlistVerilog: a netlist written as a Verilog module, one continuous
// assignment per gate. Plain C++17, no Qt.
#pragma once

#include "netlist/Netlist.h"

#include <string>

namespace Netlist {

/// \brief The module `module NAME(input ..., output ...); wire ...; assign ...;
/// endmodule` of \p netlist: the inputs in order, then the outputs; gate g
/// drives wire "g<g+1>" (with more underscores where a signal has that name).
/// Throws std::invalid_argument for an inconsistent netlist or when two
/// signals would get the same identifier.
std::string WriteVerilog(const Netlist &netlist, const std::string &moduleName);

} // namespace Netlist
