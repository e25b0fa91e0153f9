// Netlist: a circuit of gates over named inputs, driving named outputs, as
// the gate styles build it (two-level, trees of bounded fan-in, NAND or NOR
// only, factored multi-level), with its evaluation and its figures.
//
// Signals are numbered: the inputs first (0 .. inputs-1), then one signal per
// gate, gate g driving signal inputs + g. A gate reads only signals before
// its own, so the gates evaluate front to back.
//
// Plain C++17; no Qt, no module state.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Netlist {

enum class Kind {
    Not,
    And,
    Or,
    Nand, ///< one input: an inverter; two equal inputs: a tied inverter
    Nor,
    Zero, ///< a constant 0 source, no inputs
    One,  ///< a constant 1 source, no inputs
};

struct Gate {
    Kind kind = Kind::And;
    std::vector<int> inputs; ///< signals
};

struct Netlist {
    std::vector<std::string> inputNames;
    std::vector<std::string> outputNames;
    std::vector<Gate> gates;
    std::vector<int> outputs; ///< the signal of each output

    int Inputs() const { return static_cast<int>(inputNames.size()); }
    int SignalOf(std::size_t gate) const { return Inputs() + static_cast<int>(gate); }
    /// \brief The gate driving \p signal, or -1 for an input.
    int GateOf(int signal) const { return signal < Inputs() ? -1 : signal - Inputs(); }
};

/// \brief Throws std::invalid_argument when a gate reads a signal not before
/// it, a constant has inputs, a gate has none, or an output names no signal.
void Check(const Netlist &netlist);

/// \brief The level of every signal for the given input levels.
std::vector<bool> Evaluate(const Netlist &netlist, const std::vector<bool> &inputs);

/// \brief The output levels for the given input levels.
std::vector<bool> EvaluateOutputs(const Netlist &netlist, const std::vector<bool> &inputs);

/// What a netlist costs. Constant sources are no gates.
struct Stats {
    std::size_t gates = 0;
    std::size_t gateInputs = 0;  ///< pins of the gates
    std::size_t levels = 0;      ///< most gates on a path from an input to an output
    std::size_t maxFanIn = 0;
};

/// \brief The figures of \p netlist, counting only gates some output depends on.
Stats Measure(const Netlist &netlist);

/// \brief \p netlist without the gates no output depends on.
Netlist Prune(const Netlist &netlist);

} // namespace Netlist
