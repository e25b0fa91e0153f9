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
    const auto add = [&seen](std::vector<std::string> &list, const std::string &name) {
        const std::string id = Circuit::VerilogIdentifier(name);
        if (!seen.insert(id).second)
            throw std::invalid_argument("The signal name \"" + name + "\" is given twice.");
        list.push_back(id);
    };
    for (const std::string &name : netlist.inputNames)
        add(ids, name);
    for (const std::string &name : netlist.outputNames)
        add(outputs, name);
    std::string prefix = "g";
    for (bool clash = true; clash;) {
        clash = false;
        for (std::size_t g = 0; g < netlist.gates.size() && !clash; ++g)
            clash = seen.count(prefix + std::to_string(g + 1)) > 0;
        if (clash)
            prefix += '_';
    }
    for (std::size_t g = 0; g < netlist.gates.size(); ++g)
        ids.push_back(prefix + std::to_string(g + 1));

    std::string text = "module " + Circuit::VerilogIdentifier(moduleName) + "(";
    std::string separator = "\n";
    for (int i = 0; i < netlist.Inputs(); ++i) {
        text += separator + "    input " + ids[static_cast<std::size_t>(i)];
        separator = ",\n";
    }
    for (const std::string &id : outputs) {
        text += separator + "    output " + id;
        separator = ",\n";
    }
    text += "\n);\n";
    for (std::size_t g = 0; g < netlist.gates.size(); ++g)
        text += "    wire " + ids[static_cast<std::size_t>(netlist.SignalOf(g))] + ";\n";
    for (std::size_t g = 0; g < netlist.gates.size(); ++g) {
        const Gate &gate = netlist.gates[g];
        std::string join;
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
    for (std::size_t j = 0; j < outputs.size(); ++j)
        text += "    assign " + outputs[j] + " = " + ids[static_cast<std::size_t>(netlist.outputs[j])] + ";\n";
    text += "endmodule\n";
    return text;
}

} // namespace Netlist
