// Verilog: a multi-output sum of products written as a Verilog module of
// continuous assignments. Plain C++17, no Qt.
#pragma once

#include "diagram/Circuit.h"

#include <string>

namespace Circuit {

/// \brief \p name as a Verilog identifier: itself when it is a plain one and
/// no keyword, else an escaped identifier ("\name "), bytes that an escaped
/// identifier cannot hold written as _xHH.
std::string VerilogIdentifier(const std::string &name);

/// \brief The module `module NAME(input ..., output ...); assign ...; endmodule`
/// computing \p cover: the inputs in cover order, then the outputs.
/// Throws std::invalid_argument for an inconsistent cover or when two
/// signals would get the same identifier.
std::string WriteVerilog(const Minimal::Function &cover, const std::string &moduleName);

} // namespace Circuit
