/*
 * Writes a netlist as text in one pass over prepared names: Check runs first, then the identifiers
 * of inputs and outputs are collected, then the gates get wire names. The body follows as wire
 * declarations, one assign per gate and one assign per output.
 */
#include "netlist/NetlistVerilog.h"

#include "diagram/Verilog.h"

#include <set>
#include <stdexcept>

namespace Netlist {

std::string WriteVerilog(const Netlist &netlist, const std::string &moduleName)
{
    Check(netlist);
    std::set<std::string> seen;
    std::vector<std::string> ids; // of every signal
    std::vector<std::string> outputs;
    Circuit::AddSignalIdentifiers(netlist.inputNames, netlist.outputNames, seen, ids, outputs);
    // The header takes ids as it stands here, before the gate wires are appended below.
    std::string text = Circuit::ModuleHeader(moduleName, ids, outputs);
    std::string prefix = "g";
    // Lengthens the prefix until no wire name is in seen. With three gates and an input named g2,
    // "g" clashes and the wires become g_1, g_2 and g_3.
    for (bool clash = true; clash;) {
        clash = false;
        for (std::size_t g = 0; g < netlist.gates.size() && !clash; ++g)
            clash = seen.count(prefix + std::to_string(g + 1)) > 0;
        if (clash)
            prefix += '_';
    }
    for (std::size_t g = 0; g < netlist.gates.size(); ++g)
        ids.push_back(prefix + std::to_string(g + 1));

    for (std::size_t g = 0; g < netlist.gates.size(); ++g)
        text += "    wire " + ids[static_cast<std::size_t>(netlist.SignalOf(g))] + ";\n";
    for (std::size_t g = 0; g < netlist.gates.size(); ++g) {
        const Gate &gate = netlist.gates[g];
        std::string join;
        // Nand and Nor join like And and Or; the switch then negates the whole join, so a Nand of
        // a and b becomes ~(a & b).
        const char *op = gate.kind == Kind::And || gate.kind == Kind::Nand ? " & " : " | ";
        for (std::size_t p = 0; p < gate.inputs.size(); ++p)
            join += (p ? op : "") + ids[static_cast<std::size_t>(gate.inputs[p])];
        std::string value;
        switch (gate.kind) {
        case Kind::Not: value = "~" + join; break;
        case Kind::And:
        case Kind::Or: value = join; break;
        case Kind::Nand:
        case Kind::Nor: value = "~(" + join + ")"; break;
        case Kind::Zero: value = "1'b0"; break;
        case Kind::One: value = "1'b1"; break;
        }
        text += "    assign " + ids[static_cast<std::size_t>(netlist.SignalOf(g))] + " = " + value + ";\n";
    }
    // Outputs get their own assign because one may read an input directly or share its signal with
    // another output.
    for (std::size_t j = 0; j < outputs.size(); ++j)
        text += "    assign " + outputs[j] + " = " + ids[static_cast<std::size_t>(netlist.outputs[j])] + ";\n";
    text += "endmodule\n";
    return text;
}

} // namespace Netlist
