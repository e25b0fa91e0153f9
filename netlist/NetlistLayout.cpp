/*
 * Places a netlist on a grid and routes its wires as horizontal pieces joined by one vertical per
 * signal. LayOut first derives gate levels, then the x of columns and vertical tracks, then walks
 * the gates column by column, handing out rows from a running depth that only grows. Each
 * horizontal piece also records a tap on its signal's vertical; only when the gates, outputs and
 * input terminals have all added theirs does Vertical draw the wire and its dots.
 */
#include "netlist/NetlistLayout.h"

#include <algorithm>
#include <map>

namespace Netlist {

namespace {

constexpr int32_t Row = 20;
constexpr int32_t Half = Row / 2;
constexpr int32_t InputPitch = 2 * Row;
constexpr int32_t TermTop = 80;
constexpr int32_t GateWidth = 60;

Circuit::GateKind KindOf(Kind kind)
{
    switch (kind) {
    case Kind::Not: return Circuit::GateKind::Not;
    case Kind::And: return Circuit::GateKind::And;
    case Kind::Or: return Circuit::GateKind::Or;
    case Kind::Nand: return Circuit::GateKind::Nand;
    case Kind::Nor: return Circuit::GateKind::Nor;
    case Kind::Zero: return Circuit::GateKind::TieLow;
    case Kind::One: return Circuit::GateKind::TieHigh;
    }
    return Circuit::GateKind::And;
}

/// A horizontal piece leaving a vertical wire at a depth.
struct Tap {
    int32_t depth;
    // Zero stretches the vertical to this depth without adding a wire there.
    int pieces; ///< wire pieces meeting the vertical there besides the vertical itself
};

/// Draws a vertical wire through its taps and dots where three pieces meet.
void Vertical(Circuit::Net &net, int32_t x, std::vector<Tap> taps)
{
    if (taps.empty())
        return;
    int32_t low = taps[0].depth, high = taps[0].depth;
    for (const Tap &t : taps) {
        low = std::min(low, t.depth);
        high = std::max(high, t.depth);
    }
    // A signal tapped at a single depth runs straight through its track and needs no vertical.
    if (low != high)
        net.segments.push_back({{x, low}, {x, high}});
    // Pieces at the same depth are summed first, as a gate's output and the terminal wire leaving
    // along its row meet the track at one point.
    std::map<int32_t, int> meeting;
    for (const Tap &t : taps)
        meeting[t.depth] += t.pieces;
    // The vertical itself counts once for each direction it continues in. A single piece at the
    // end of the wire gives 1 + 1 = 2, a plain corner; the same piece midway gives 1 + 2 = 3 and a
    // dot.
    for (const auto &[depth, pieces] : meeting)
        if (pieces + (depth > low) + (depth < high) >= 3)
            net.dots.push_back({x, depth});
}

} // namespace

Circuit::CircuitLayout LayOut(const Netlist &netlist)
{
    // Must come first: the signals are used as indices from here on without further tests.
    Check(netlist);
    using Circuit::Point;
    const std::size_t inputs = netlist.inputNames.size();
    const std::size_t gates = netlist.gates.size();
    const std::size_t signals = inputs + gates;
    Circuit::CircuitLayout layout;
    layout.nets.resize(signals);

    /* levels and columns */
    std::vector<int> level(signals, 0);
    int columns = 0;
    for (std::size_t g = 0; g < gates; ++g) {
        int l = 0;
        for (int s : netlist.gates[g].inputs)
            l = std::max(l, level[static_cast<std::size_t>(s)]);
        // Every gate gets at least level 1, constants included, so column 0 stays empty and the
        // loops over columns start at 1.
        level[inputs + g] = l + 1;
        columns = std::max(columns, l + 1);
    }
    std::vector<std::vector<std::size_t>> column(static_cast<std::size_t>(columns) + 1);
    for (std::size_t g = 0; g < gates; ++g)
        column[static_cast<std::size_t>(level[inputs + g])].push_back(g);

    /* x of every column's gates and of every signal's track */
    std::vector<int32_t> trackX(signals, 0);
    for (std::size_t i = 0; i < inputs; ++i)
        trackX[i] = static_cast<int32_t>(i) * InputPitch;
    // With no inputs there is no last rail to measure from. With 3 inputs the rails stand at 0, 40
    // and 80, and the first gate column starts at 120.
    int32_t x = (inputs == 0 ? 0 : trackX[inputs - 1]) + 2 * Row;
    std::vector<int32_t> columnX(column.size(), 0);
    for (std::size_t c = 1; c < column.size(); ++c) {
        columnX[c] = x;
        x += GateWidth;
        // One track per gate, so verticals of different signals never share an x. Two gates in a
        // column at 120 end at 180, their tracks are 200 and 220, and the next column starts at
        // 260.
        for (std::size_t g : column[c]) {
            x += Row;
            trackX[inputs + g] = x;
        }
        x += 2 * Row;
    }
    const int32_t terminalX = x + Row;

    /* rows: gate by gate, column after column */
    std::vector<int32_t> outputDepth(signals, 0);
    std::vector<std::vector<Tap>> taps(signals);
    // Sized up front because the gates are filled in column order, which may differ from their
    // order in the netlist.
    layout.gates.resize(gates);
    int32_t depth = TermTop;
    for (std::size_t c = 1; c < column.size(); ++c) {
        for (std::size_t g : column[c]) {
            const Gate &gate = netlist.gates[g];
            // A constant has no pins but still takes one row.
            const int32_t pins = static_cast<int32_t>(std::max<std::size_t>(1, gate.inputs.size()));
            Circuit::Gate &drawn = layout.gates[g];
            drawn.kind = KindOf(gate.kind);
            const int32_t left = columnX[c];
            const bool constant = gate.inputs.empty();
            drawn.body = {left + (constant ? Row : 0), depth - Half, left + GateWidth, depth + (pins - 1) * Row + Half};
            for (std::size_t p = 0; p < gate.inputs.size(); ++p) {
                const int s = gate.inputs[p];
                const int32_t y = depth + static_cast<int32_t>(p) * Row;
                drawn.inputPins.push_back({left, y});
                drawn.inputNets.push_back(s);
                Circuit::Net &net = layout.nets[static_cast<std::size_t>(s)];
                net.segments.push_back({{trackX[static_cast<std::size_t>(s)], y}, {left, y}});
                taps[static_cast<std::size_t>(s)].push_back({y, 1});
            }
            // Midway between the first and last pin: two pins at 80 and 100 put the output at 90.
            const int32_t centre = depth + (pins - 1) * Half;
            const int signal = netlist.SignalOf(g);
            drawn.outputPin = {left + GateWidth, centre};
            drawn.outputNet = signal;
            layout.nets[static_cast<std::size_t>(signal)].driver = static_cast<int>(g);
            layout.nets[static_cast<std::size_t>(signal)].segments.push_back(
                    {{left + GateWidth, centre}, {trackX[static_cast<std::size_t>(signal)], centre}});
            taps[static_cast<std::size_t>(signal)].push_back({centre, 1});
            outputDepth[static_cast<std::size_t>(signal)] = centre;
            // One row is left free below the pins. A two-input gate at 80 has a body from 70 to
            // 110, and the next gate starts at 140, its body at 130.
            depth += pins * Row + Row;
        }
    }

    /* outputs: along their gate's row, or along a row of their own below */
    std::vector<bool> leaving(signals, false);
    // Marks the signals that already have an output wire, so that a second output of the same
    // signal doesn't run over the first.
    for (std::size_t j = 0; j < netlist.outputs.size(); ++j) {
        const int s = netlist.outputs[j];
        const auto k = static_cast<std::size_t>(s);
        int32_t y;
        if (netlist.GateOf(s) >= 0 && !leaving[k]) {
            y = outputDepth[k];
        } else {
            // A row is skipped before and after, keeping these wires apart from the gates and from
            // each other.
            depth += Row;
            y = depth;
            depth += Row;
        }
        leaving[k] = true;
        layout.nets[k].segments.push_back({{trackX[k], y}, {terminalX, y}});
        taps[k].push_back({y, 1});
        layout.outputs.push_back({netlist.outputNames[j], {terminalX, y}, s});
    }

    /* inputs: terminals at the top, rails down to their last tap */
    layout.railNets.assign(inputs, std::vector<int>(2, -1));
    for (std::size_t i = 0; i < inputs; ++i) {
        layout.inputs.push_back({netlist.inputNames[i], {trackX[i], 0}, static_cast<int>(i)});
        layout.railNets[i][1] = static_cast<int>(i);
        taps[i].push_back({0, 1});
        // Brings the rail down to just above the first gate row even when nothing reads the input;
        // with no pieces it can't cause a dot.
        taps[i].push_back({TermTop - Half, 0});
    }
    // Runs last because the extent of a vertical and its dots depend on the complete set of taps.
    for (std::size_t s = 0; s < signals; ++s)
        Vertical(layout.nets[s], trackX[s], taps[s]);

    // By now depth lies below every row handed out.
    Circuit::FinishLayout(layout, depth);
    return layout;
}

} // namespace Netlist
