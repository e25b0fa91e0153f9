/*
 * Checks, simulates, measures and trims a list of gates in which a gate reads only signals
 * numbered below its own. That order lets evaluation and depth run front to back in one pass, and
 * the search for needed gates run back to front in one pass, without recursion. Check enforces the
 * order; the other functions index by signal without testing it, so they rely on a netlist that
 * would pass Check. Measure and Prune share one notion of a needed gate, the one Used computes.
 */
#include "netlist/Netlist.h"

#include <algorithm>
#include <stdexcept>

namespace Netlist {

void Check(const Netlist &netlist)
{
    for (std::size_t g = 0; g < netlist.gates.size(); ++g) {
        const Gate &gate = netlist.gates[g];
        const bool constant = gate.kind == Kind::Zero || gate.kind == Kind::One;
        // Fails both ways: a constant that has inputs, and any other gate that has none.
        if (constant != gate.inputs.empty())
            throw std::invalid_argument("Gate " + std::to_string(g + 1) + " has the wrong number of inputs.");
        if (gate.kind == Kind::Not && gate.inputs.size() != 1)
            throw std::invalid_argument("Inverter " + std::to_string(g + 1) + " has more than one input.");
        // The bound is the gate's own signal, so a gate can't read itself or a later gate and no
        // loop can form. With 2 inputs, gate 1 drives signal 3 and may read 0 to 2.
        for (int s : gate.inputs)
            if (s < 0 || s >= netlist.SignalOf(g))
                throw std::invalid_argument("Gate " + std::to_string(g + 1) + " reads a signal not before it.");
    }
    if (netlist.outputs.size() != netlist.outputNames.size())
        throw std::invalid_argument("The outputs and their names differ in number.");
    const int signals = netlist.SignalOf(netlist.gates.size());
    for (int s : netlist.outputs)
        if (s < 0 || s >= signals)
            throw std::invalid_argument("An output names no signal.");
}

std::vector<bool> Evaluate(const Netlist &netlist, const std::vector<bool> &inputs)
{
    if (inputs.size() != netlist.inputNames.size())
        throw std::invalid_argument("The netlist has " + std::to_string(netlist.inputNames.size()) + " inputs.");
    std::vector<bool> level(inputs);
    level.reserve(inputs.size() + netlist.gates.size());
    for (const Gate &gate : netlist.gates) {
        // These are the results over no inputs; a Not has one input, so for it all is simply that
        // input's level.
        bool all = true, any = false;
        for (int s : gate.inputs) {
            all = all && level[static_cast<std::size_t>(s)];
            any = any || level[static_cast<std::size_t>(s)];
        }
        bool out = false;
        switch (gate.kind) {
        case Kind::Not: out = !all; break;
        case Kind::And: out = all; break;
        case Kind::Or: out = any; break;
        case Kind::Nand: out = !all; break;
        case Kind::Nor: out = !any; break;
        case Kind::Zero: out = false; break;
        case Kind::One: out = true; break;
        }
        // Appending keeps position equal to signal number: when gate g is evaluated, level holds
        // exactly the signals before its own.
        level.push_back(out);
    }
    return level;
}

std::vector<bool> EvaluateOutputs(const Netlist &netlist, const std::vector<bool> &inputs)
{
    const std::vector<bool> level = Evaluate(netlist, inputs);
    std::vector<bool> out;
    out.reserve(netlist.outputs.size());
    for (int s : netlist.outputs)
        out.push_back(level[static_cast<std::size_t>(s)]);
    return out;
}

namespace {

/// Which gates some output depends on.
std::vector<bool> Used(const Netlist &netlist)
{
    std::vector<bool> used(netlist.gates.size(), false);
    for (int s : netlist.outputs)
        if (netlist.GateOf(s) >= 0)
            used[static_cast<std::size_t>(netlist.GateOf(s))] = true;
    // Every reader of a gate comes after it, so going backwards a gate's mark is final by the time
    // it is visited, and one sweep reaches all it depends on.
    for (std::size_t g = netlist.gates.size(); g-- > 0;)
        if (used[g])
            for (int s : netlist.gates[g].inputs)
                if (netlist.GateOf(s) >= 0)
                    used[static_cast<std::size_t>(netlist.GateOf(s))] = true;
    return used;
}

} // namespace

Stats Measure(const Netlist &netlist)
{
    Stats stats;
    const std::vector<bool> used = Used(netlist);
    std::vector<std::size_t> depth(netlist.inputNames.size() + netlist.gates.size(), 0);
    for (std::size_t g = 0; g < netlist.gates.size(); ++g) {
        const Gate &gate = netlist.gates[g];
        const bool constant = gate.kind == Kind::Zero || gate.kind == Kind::One;
        std::size_t d = 0;
        for (int s : gate.inputs)
            d = std::max(d, depth[static_cast<std::size_t>(s)]);
        // Stored for unneeded gates and constants too, since later gates look it up. An AND of a
        // and NOT b gets depth 2: the inverter has 1, the inputs 0.
        depth[static_cast<std::size_t>(netlist.SignalOf(g))] = constant ? 0 : d + 1;
        if (!used[g] || constant)
            continue;
        ++stats.gates;
        stats.gateInputs += gate.inputs.size();
        stats.maxFanIn = std::max(stats.maxFanIn, gate.inputs.size());
    }
    for (int s : netlist.outputs)
        stats.levels = std::max(stats.levels, depth[static_cast<std::size_t>(s)]);
    return stats;
}

Netlist Prune(const Netlist &netlist)
{
    const std::vector<bool> used = Used(netlist);
    Netlist pruned;
    pruned.inputNames = netlist.inputNames;
    pruned.outputNames = netlist.outputNames;
    // The -1 of a dropped gate is never copied, because whatever a kept gate or an output reads is
    // itself kept.
    std::vector<int> renamed(netlist.inputNames.size() + netlist.gates.size(), -1);
    // Inputs stay even when nothing reads them, so their numbers and the caller's input order
    // hold.
    for (int i = 0; i < netlist.Inputs(); ++i)
        renamed[static_cast<std::size_t>(i)] = i;
    for (std::size_t g = 0; g < netlist.gates.size(); ++g) {
        if (!used[g])
            continue;
        Gate gate = netlist.gates[g];
        for (int &s : gate.inputs)
            s = renamed[static_cast<std::size_t>(s)];
        // Taken before the push, when the size is still the index the gate will get. With 2 inputs
        // and gate 1 of three dropped, gate 2's signal 4 becomes 3.
        renamed[static_cast<std::size_t>(netlist.SignalOf(g))] = pruned.SignalOf(pruned.gates.size());
        pruned.gates.push_back(std::move(gate));
    }
    for (int s : netlist.outputs)
        pruned.outputs.push_back(renamed[static_cast<std::size_t>(s)]);
    return pruned;
}

} // namespace Netlist
