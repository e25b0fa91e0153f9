/*
 * Writes a cover as a Verilog module with one continuous assignment per output, each a sum of
 * products. WriteVerilog checks the cover, converts the signal names once, and uses the same
 * identifier lists for the port header and the expressions, so both spell a signal alike. The
 * position of an identifier in its list is also its column in the cubes' strings, so the order of
 * the names must be kept.
 */
#include "diagram/Verilog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace Circuit {

namespace {

/* the reserved words of Verilog-2005 that a variable name can meet */
const std::set<std::string> Keywords = {
    "always", "and", "assign", "automatic", "begin", "buf", "bufif0", "bufif1", "case", "casex", "casez",
    "cell", "cmos", "config", "deassign", "default", "defparam", "design", "disable", "edge", "else", "end",
    "endcase", "endconfig", "endfunction", "endgenerate", "endmodule", "endprimitive", "endspecify",
    "endtable", "endtask", "event", "for", "force", "forever", "fork", "function", "generate", "genvar",
    "highz0", "highz1", "if", "ifnone", "incdir", "include", "initial", "inout", "input", "instance",
    "integer", "join", "large", "liblist", "library", "localparam", "macromodule", "medium", "module",
    "nand", "negedge", "nmos", "nor", "noshowcancelled", "not", "notif0", "notif1", "or", "output",
    "parameter", "pmos", "posedge", "primitive", "pull0", "pull1", "pulldown", "pullup",
    "pulsestyle_ondetect", "pulsestyle_onevent", "rcmos", "real", "realtime", "reg", "release", "repeat",
    "rnmos", "rpmos", "rtran", "rtranif0", "rtranif1", "scalared", "showcancelled", "signed", "small",
    "specify", "specparam", "strong0", "strong1", "supply0", "supply1", "table", "task", "time", "tran",
    "tranif0", "tranif1", "tri", "tri0", "tri1", "triand", "trior", "trireg", "unsigned", "use", "uwire",
    "vectored", "wait", "wand", "weak0", "weak1", "while", "wire", "wor", "xnor", "xor"};

// The casts keep negative char values away from isalpha and isalnum, where they are undefined. The
// u < 128 test covers the first character too, so a letter that only the locale knows is not
// accepted.
bool PlainIdentifier(const std::string &name)
{
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 128 && (std::isalnum(u) || c == '_' || c == '$');
    });
}

} // namespace

// A name that is not plain, or is a keyword, becomes an escaped identifier, which runs from the
// backslash to the next white space. The closing blank is therefore part of the returned text and
// must not be trimmed: "wire" gives "\wire " and "a b" gives "\a_x20b ".
std::string VerilogIdentifier(const std::string &name)
{
    if (PlainIdentifier(name) && Keywords.count(name) == 0)
        return name;
    std::string escaped = "\\";
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 32 && u < 127) {
            escaped += c;
        } else {
            char hex[8];
            // At most "_x", two hex digits and the terminator, five bytes of the eight.
            std::snprintf(hex, sizeof hex, "_x%02X", u);
            escaped += hex;
        }
    }
    // A lone backslash would name nothing, so an empty name gets an underscore.
    if (escaped.size() == 1)
        escaped += "_";
    return escaped + " ";
}

// Appends to both lists without clearing them. One set serves inputs and outputs, so an input and
// an output of the same name are refused too; when it throws, the names before the repeated one
// have already been added.
void AddSignalIdentifiers(const std::vector<std::string> &inputNames, const std::vector<std::string> &outputNames,
                          std::set<std::string> &seen, std::vector<std::string> &inputs,
                          std::vector<std::string> &outputs)
{
    const auto add = [&seen](std::vector<std::string> &list, const std::string &name) {
        const std::string id = VerilogIdentifier(name);
        if (!seen.insert(id).second)
            throw std::invalid_argument("The signal name \"" + name + "\" is given twice.");
        list.push_back(id);
    };
    for (const std::string &name : inputNames)
        add(inputs, name);
    for (const std::string &name : outputNames)
        add(outputs, name);
}

std::string ModuleHeader(const std::string &moduleName, const std::vector<std::string> &inputs,
                         const std::vector<std::string> &outputs)
{
    std::string text = "module " + VerilogIdentifier(moduleName) + "(";
    // The separator goes before each port and turns into a comma after the first, whichever list
    // that came from, so no comma trails and either list may be empty.
    std::string separator = "\n";
    for (const std::string &id : inputs) {
        text += separator + "    input " + id;
        separator = ",\n";
    }
    for (const std::string &id : outputs) {
        text += separator + "    output " + id;
        separator = ",\n";
    }
    return text + "\n);\n";
}

std::string WriteVerilog(const Minimal::Function &cover, const std::string &moduleName)
{
    // Has to run first: the loops below index each term's strings by name position without
    // checking lengths.
    CheckCover(cover);
    std::vector<std::string> inputs, outputs;
    std::set<std::string> seen;
    AddSignalIdentifiers(cover.inputNames, cover.outputNames, seen, inputs, outputs);
    std::string text = ModuleHeader(moduleName, inputs, outputs);

    // With inputs A and B, the terms "10" and "-1" of one output give "(A & ~B) | (B)".
    for (std::size_t j = 0; j < outputs.size(); ++j) {
        std::string sum;
        bool high = false;
        for (const Minimal::Cube &term : cover.onSet) {
            if (term.outputs[j] != '1')
                continue;
            std::string product;
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                if (term.inputs[i] == '-')
                    continue;
                // The std::string in the middle makes this a string concatenation; two bare
                // literals could not be added.
                product += (product.empty() ? "" : " & ") + std::string(term.inputs[i] == '0' ? "~" : "") + inputs[i];
            }
            // A term of dashes only is true for every input, so it decides the output and the
            // remaining terms need no reading.
            if (product.empty()) {
                high = true;
                break;
            }
            sum += (sum.empty() ? "" : " | ") + ("(" + product + ")");
        }
        // The flag keeps two cases apart that can both leave sum empty: a term without literals
        // (constant 1) and no term at all (constant 0). It also replaces a sum half built before
        // the break.
        if (high)
            sum = "1'b1";
        else if (sum.empty())
            sum = "1'b0";
        text += "    assign " + outputs[j] + " = " + sum + ";\n";
    }
    text += "endmodule\n";
    return text;
}

} // namespace Circuit
