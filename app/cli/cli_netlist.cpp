/*
 * Reads the netlist options into a NetlistRequest and turns a minimal cover into the text of a
 * Verilog module, with a line of figures on its size. WriteNetlist has NetlistVerilog build the
 * text in memory, then stores it in the requested file and reports failures on the error stream.
 * Style names and fan-in are checked as they are read, and the later steps rely on that.
 */
#include "app/cli/cli_netlist.h"

#include "netlist/Complement.h"
#include "exchange/Exchange.h"
#include "netlist/Factor.h"
#include "netlist/NetlistVerilog.h"
#include "netlist/Styles.h"

#include <stdexcept>

const char *const NetlistHelp =
    "  --write-verilog FILE write the cover as a gate netlist, a Verilog module\n"
    "  --gates STYLE        the netlist's gates: and-or (default), nand (NAND-NAND),\n"
    "                       nor (NOR-NOR, from the minimal product of sums),\n"
    "                       nand2 or nor2 (NAND or NOR gates of two inputs only),\n"
    "                       factored (shared sub-expressions, AND/OR/NOT gates;\n"
    "                       the factored form is written at the top of the file)\n"
    "  --fan-in K           at most K inputs per gate (2, 3 or 4); wider gates\n"
    "                       become balanced trees\n"
    "  --tied-inverters     nand2, nor2: inverters as gates with both inputs tied\n"
    "                       (default: one-input gates)\n";

int ReadNetlistOption(int argc, char **argv, int &i, NetlistRequest &request, std::string &error)
{
    const std::string arg = argv[i];
    const bool valued = arg == "--write-verilog" || arg == "--gates" || arg == "--fan-in";
    if (!valued && arg != "--tied-inverters")
        return 0;
    // Set before the value is looked at, so given is true even when the value turns out missing or
    // bad.
    request.given = true;
    if (arg == "--tied-inverters") {
        request.tiedInverters = true;
        return 1;
    }
    if (i + 1 >= argc) {
        error = arg + " needs a value";
        return -1;
    }
    const std::string value = argv[++i];
    if (arg == "--write-verilog") {
        request.writeVerilog = value;
    } else if (arg == "--gates") {
        Netlist::Family family;
        // family serves only to test the name; the request keeps the name itself, and
        // NetlistVerilog looks it up again.
        if (!Netlist::FamilyOfName(value, family)) {
            error = "--gates takes and-or, nand, nor, nand2, nor2 or factored, not '" + value + "'";
            return -1;
        }
        request.gates = value;
    } else {
        // Comparing whole strings refuses "03" and "3x" and leaves a single digit, so that "3"
        // becomes 3 by the subtraction below.
        if (value != "2" && value != "3" && value != "4") {
            error = "--fan-in takes 2, 3 or 4, not '" + value + "'";
            return -1;
        }
        request.fanIn = value[0] - '0';
    }
    return 1;
}

std::string NetlistVerilog(const NetlistRequest &request, const Minimal::Function &function,
                           const std::vector<Minimal::Cube> &cover, const std::string &module, std::string &figures)
{
    Netlist::StyleOptions style;
    Netlist::FamilyOfName(request.gates, style.family);
    style.fanIn = request.fanIn;
    style.tiedInverters = request.tiedInverters;
    Netlist::Source source;
    source.sop.inputNames = function.inputNames;
    source.sop.outputNames = function.outputNames;
    source.sop.onSet = cover;
    // The complement is derived from source.sop, so the names and the on-set must be filled in
    // first. It is computed only for families that need it.
    if (Netlist::NeedsComplement(style.family))
        source.complement = Netlist::ComplementCover(source.sop);
    const Netlist::Netlist net = Netlist::Build(source, style);
    std::string text;
    if (style.family == Netlist::Family::Factored) {
        /* the factored form, as comment lines (a name never holds a line break) */
        const std::string factored = Netlist::FactoredText(Netlist::Factor(source.sop));
        std::string line;
        // A line gets its comment prefix when its line break is reached, so two lines of factored
        // text give two comment lines ahead of the module.
        for (char c : factored) {
            if (c == '\n') {
                text += "// " + line + "\n";
                line.clear();
            } else {
                line += c;
            }
        }
    }
    text += Netlist::WriteVerilog(net, module);
    const Netlist::Stats stats = Netlist::Measure(net);
    figures = std::string(Netlist::FamilyTitle(style.family)) + ": " + std::to_string(stats.gates) + " gates, "
              + std::to_string(stats.gateInputs) + " gate inputs, " + std::to_string(stats.levels) + " levels";
    return text;
}

bool WriteNetlist(const NetlistRequest &request, const Minimal::Function &function,
                  const std::vector<Minimal::Cube> &cover, std::ostream &err, const char *command)
{
    if (request.writeVerilog.empty())
        return true;
    try {
        std::string figures;
        // The whole text exists before the file is written, so a failure while building it never
        // gets as far as the file.
        const std::string text =
                NetlistVerilog(request, function, cover, Exchange::ModelName(request.writeVerilog), figures);
        Exchange::WriteText(request.writeVerilog, text);
        err << figures << '\n';
        return true;
    } catch (const Exchange::Error &e) {
        // Handlers are tried in order: bad_alloc is a std::exception, so its handler must stand
        // before the general one, or running out of memory would be reported here too. This
        // message goes out without the file name, which the general handler adds.
        err << command << ": " << e.what() << '\n';
    } catch (const std::bad_alloc &) {
        throw; // reported once, by the command's guard
    } catch (const std::exception &e) {
        err << command << ": " << request.writeVerilog << ": " << e.what() << '\n';
    }
    return false;
}
