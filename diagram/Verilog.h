// Verilog: a multi-output sum of products written as a Verilog module of
// continuous assignments. Plain C++17, no Qt.
#pragma once

#include "diagram/Circuit.h"

#include <set>
#include <string>
#include <vector>

namespace Circuit {

/// \brief \p name as a Verilog identifier: itself when it is a plain one and
/// no keyword, else an escaped identifier ("\name "), bytes that an escaped
/// identifier cannot hold written as _xHH.
std::string VerilogIdentifier(const std::string &name);

/// \brief Appends the identifiers of \p inputNames to \p inputs and those of
/// \p outputNames to \p outputs, each entered in \p seen. Throws
/// std::invalid_argument when two signals would get the same identifier.
void AddSignalIdentifiers(const std::vector<std::string> &inputNames, const std::vector<std::string> &outputNames,
                          std::set<std::string> &seen, std::vector<std::string> &inputs,
                          std::vector<std::string> &outputs);

/// \brief `module NAME(` with the inputs and then the outputs, one a line,
/// and `);`.
std::string ModuleHeader(const std::string &moduleName, const std::vector<std::string> &inputs,
                         const std::vector<std::string> &outputs);

/// \brief The module `module NAME(input ..., output ...); assign ...; endmodule`
/// computing \p cover: the inputs in cover order, then the outputs.
/// Throws std::invalid_argument for an inconsistent cover or when two
/// signals would get the same identifier.
std::string WriteVerilog(const Minimal::Function &cover, const std::string &moduleName);

} // namespace Circuit
