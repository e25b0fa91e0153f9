/*
 * Hands out the layout, netlist or Verilog of one cover in a chosen style. Layouts of the
 * two-level styles without a limit go straight from the cover to the Circuit code; the others pass
 * through NetlistOf, which maps the factored form or builds from the sums. SourceFor and
 * FactoredForm fill their caches on first use, so Prepare merely calls them ahead of time.
 */
#include "netlist/Drawing.h"

#include "netlist/Complement.h"
#include "netlist/NetlistLayout.h"
#include "netlist/NetlistVerilog.h"

#include "diagram/Verilog.h"

#include <algorithm>

namespace Netlist {

namespace {

bool TwoLevel(const StyleOptions &options)
{
    return options.fanIn == 0 && (options.family == Family::AndOr || options.family == Family::NandNand);
}

} // namespace

Drawing::Drawing(Minimal::Function cover, Circuit::Form form) : FCover(std::move(cover)), FForm(form)
{
    // Copied from the member, since the parameter has been moved from.
    FSource.sop = FCover;
}

bool Drawing::Ready(const StyleOptions &options) const
{
    if (options.family == Family::Factored)
        return FFactored.has_value();
    return !NeedsComplement(options.family) || FHasComplement;
}

void Drawing::Prepare(const StyleOptions &options)
{
    if (options.family == Family::Factored)
        FactoredForm();
    else
        SourceFor(options.family);
}

const Source &Drawing::SourceFor(Family family)
{
    if (NeedsComplement(family) && !FHasComplement) {
        Minimal::Options options;
        options.mode = Minimal::Mode::Heuristic;
        options.timeLimitSeconds = complementSeconds;
        FSource.complement = ComplementCover(FCover, options);
        // Set only after ComplementCover returns, so a throw leaves the flag clear and the next
        // call tries again.
        FHasComplement = true;
    }
    return FSource;
}

const Factored &Drawing::FactoredForm()
{
    if (!FFactored) {
        FactorParams params;
        params.maxSeconds = factorSeconds;
        FFactored = Factor(FCover, params);
    }
    return *FFactored;
}

Netlist Drawing::NetlistOf(const StyleOptions &options)
{
    if (options.family == Family::Factored) {
        const int fanIn = options.fanIn;
        return Map(FactoredNetwork(FactoredForm()), Target::AndOr, Inverters::Not, fanIn);
    }
    return Build(SourceFor(options.family), options);
}

Circuit::CircuitLayout Drawing::LayOut(const StyleOptions &options)
{
    if (TwoLevel(options))
        return Circuit::LayOut(FCover, options.family == Family::NandNand ? Circuit::Form::Nand : FForm);
    // The leading :: is needed: inside this namespace Netlist names the type, and a plain LayOut
    // would find this member function.
    return ::Netlist::LayOut(NetlistOf(options));
}

std::string Drawing::Verilog(const StyleOptions &options, const std::string &moduleName)
{
    if (options.family == Family::AndOr && options.fanIn == 0)
        return Circuit::WriteVerilog(FCover, moduleName);
    return WriteVerilog(NetlistOf(options), moduleName);
}

std::string Drawing::FactoredFormText()
{
    return FactoredText(FactoredForm());
}

Stats MeasureLayout(const Circuit::CircuitLayout &layout)
{
    Stats stats;
    std::vector<std::size_t> depth(layout.nets.size(), 0);
    for (const Circuit::Gate &gate : layout.gates) {
        if (gate.kind == Circuit::GateKind::TieHigh || gate.kind == Circuit::GateKind::TieLow)
            continue;
        std::size_t d = 0;
        // Depths come from gates already visited, so a net's driver must be listed ahead of its
        // readers or the path comes out too short. Inputs at depths 0 and 2 put the output net at
        // 3.
        for (int net : gate.inputNets)
            d = std::max(d, depth[static_cast<std::size_t>(net)]);
        if (gate.outputNet >= 0)
            depth[static_cast<std::size_t>(gate.outputNet)] = d + 1;
        ++stats.gates;
        stats.gateInputs += gate.inputNets.size();
        stats.maxFanIn = std::max(stats.maxFanIn, gate.inputNets.size());
    }
    // A gate that leads to no output is in the gate figures but adds no level.
    for (const Circuit::Terminal &t : layout.outputs)
        if (t.net >= 0)
            stats.levels = std::max(stats.levels, depth[static_cast<std::size_t>(t.net)]);
    return stats;
}

} // namespace Netlist
