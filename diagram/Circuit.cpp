/*
 * Turns a sum-of-products cover into a drawable netlist and computes the levels on it. LayOut()
 * checks the cover and hands it to a Builder, which drops terms that need no drawing, places the
 * input rails, then draws either separate gates or a matrix of crossing lines. Everything is
 * placed in depths that grow downwards until FinishLayout() flips them into world Y. Nets and
 * gates refer to each other by index, and gates are added in signal order (inverters, terms,
 * outputs), which lets Evaluate() settle all levels in one pass.
 */
#include "diagram/Circuit.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace Circuit {

namespace {

/* The grid. Depths count downwards from the top terminals; the layout is
   built in depths and turned into world Y (pointing up) at the end. */
constexpr int32_t Row = 20;          // distance between neighbouring tracks
// Gates() puts pins on multiples of Row and the terms' outputs on the odd rows halfway between. A
// term's wire into the channel therefore never lies on top of a run from a track to a pin.
constexpr int32_t Half = Row / 2;
constexpr int32_t RailGap = 30;      // true rail to complemented rail
constexpr int32_t RailPitch = 60;    // one variable's pair of rails to the next
constexpr int32_t StubDepth = 20;    // the inverter's input stub
constexpr int32_t InverterLength = 30;
constexpr int32_t TermTop = 80;      // first row of the term area
constexpr int32_t GateWidth = 60;
constexpr int32_t Margin = 40;

// A '-' means that the term does not depend on the input, so it takes no pin and no tap.
bool IsLiteral(char c) { return c == '0' || c == '1'; }

std::size_t LiteralCount(const Minimal::Cube &term)
{
    return static_cast<std::size_t>(std::count_if(term.inputs.begin(), term.inputs.end(), IsLiteral));
}

/// Builds the layout in depths; each point's y is a depth until Finish().
class Builder {
public:
    // The matrix is chosen only above a limit: with limits.inputs at 8, eight inputs still give
    // gates and nine give the matrix. Terms are counted as they stand in the cover, including
    // those that SortOutTerms() then leaves out. An index of -1 marks a term or output without a
    // gate of its own.
    Builder(const Minimal::Function &cover, Form form, GateLimits limits)
        : FCover(cover)
        , FForm(form)
        , FInputs(cover.inputNames.size())
        , FOutputs(cover.outputNames.size())
    {
        FLayout.form = form;
        FLayout.matrix = FInputs > limits.inputs || cover.onSet.size() > limits.terms;
        FLayout.termGates.assign(cover.onSet.size(), -1);
        FLayout.termNets.assign(cover.onSet.size(), -1);
        FLayout.outputGates.assign(FOutputs, -1);
        FTermStart.resize(cover.onSet.size());
        FPins.resize(cover.onSet.size());
        SortOutTerms();
    }

    // Rails() comes first because terms look up its nets, and Finish() last because all placing is
    // done in depths. The layout is moved out, so a Builder serves for one call.
    CircuitLayout Build()
    {
        Rails();
        if (FLayout.matrix)
            Matrix();
        else
            Gates();
        Finish();
        return std::move(FLayout);
    }

private:
    // Hands out an index, not a reference: later nets can reallocate the vector, and an index
    // stays valid.
    int NewNet(int driver = -1)
    {
        FLayout.nets.push_back(Net{});
        FLayout.nets.back().driver = driver;
        return static_cast<int>(FLayout.nets.size()) - 1;
    }

    // Wires run straight across or straight down. A run of no length is dropped, so callers need
    // not test whether two points coincide, as when a track has nothing to span.
    void Wire(int net, Point a, Point b)
    {
        assert(a.x == b.x || a.y == b.y);
        if (a != b)
            FLayout.nets[static_cast<std::size_t>(net)].segments.push_back({a, b});
    }

    // Also records the gate as the driver of its output net, so that net must exist before the
    // call. The order of the calls is the order in which Evaluate() computes the gates: a gate may
    // be added only after those that drive its inputs.
    int AddGate(Gate gate)
    {
        FLayout.gates.push_back(std::move(gate));
        const int index = static_cast<int>(FLayout.gates.size()) - 1;
        const Gate &g = FLayout.gates.back();
        if (g.outputNet >= 0)
            FLayout.nets[static_cast<std::size_t>(g.outputNet)].driver = index;
        return index;
    }

    int32_t TrueRailX(std::size_t input) const { return static_cast<int32_t>(input) * RailPitch; }
    int32_t RailX(std::size_t input, bool plain) const
    {
        return TrueRailX(input) + (plain ? 0 : RailGap);
    }
    // Counts the last input's complemented rail even when that rail is not drawn, so the columns
    // to the right do not depend on which inverters exist. Two inputs give 60 + 30 = 90.
    int32_t RailsRight() const
    {
        return FInputs == 0 ? 0 : RailX(FInputs - 1, false);
    }

    /* which outputs are tied, which terms are drawn and in what order */
    void SortOutTerms()
    {
        FTiedHigh.assign(FOutputs, false);
        // A term without literals is constantly 1 and so fixes each output it feeds. This pass has
        // to be complete before the next loop, since such a term may come after others that feed
        // the same output.
        for (const Minimal::Cube &term : FCover.onSet)
            if (LiteralCount(term) == 0)
                for (std::size_t j = 0; j < FOutputs; ++j)
                    if (term.outputs[j] == '1')
                        FTiedHigh[j] = true;

        FTermOutputs.assign(FCover.onSet.size(), {});
        std::vector<double> barycentre(FCover.onSet.size(), 0.0);
        for (std::size_t k = 0; k < FCover.onSet.size(); ++k) {
            const Minimal::Cube &term = FCover.onSet[k];
            if (LiteralCount(term) == 0)
                continue;
            // Outputs already tied to 1 need no further terms. With the terms "--" to "10", "1-"
            // to "10" and "01" to "11", output 0 is tied, the second term has nothing left to feed
            // and is not drawn, and the third feeds output 1 alone.
            for (std::size_t j = 0; j < FOutputs; ++j)
                if (term.outputs[j] == '1' && !FTiedHigh[j])
                    FTermOutputs[k].push_back(j);
            if (FTermOutputs[k].empty())
                continue;
            FDrawn.push_back(static_cast<int>(k));
            // The mean index of the outputs fed: a term for outputs 0 and 3 gets 1.5 and is placed
            // between the terms for output 1 and those for output 2. Equal means go by the first
            // output, then by the order in the cover.
            barycentre[k] = std::accumulate(FTermOutputs[k].begin(), FTermOutputs[k].end(), 0.0)
                            / static_cast<double>(FTermOutputs[k].size());
        }
        /* terms near the outputs they feed: fewer crossings in the channel */
        std::stable_sort(FDrawn.begin(), FDrawn.end(), [&](int a, int b) {
            const auto ka = static_cast<std::size_t>(a);
            const auto kb = static_cast<std::size_t>(b);
            if (barycentre[ka] != barycentre[kb])
                return barycentre[ka] < barycentre[kb];
            return FTermOutputs[ka].front() < FTermOutputs[kb].front();
        });
        FLayout.termOrder = FDrawn;

        // Filled in drawing order, so each output lists its terms from top to bottom.
        FOutputTerms.assign(FOutputs, {});
        for (int k : FDrawn)
            for (std::size_t j : FTermOutputs[static_cast<std::size_t>(k)])
                FOutputTerms[j].push_back(k);
    }

    /* input terminals, true rails, inverters, complemented rails */
    void Rails()
    {
        // The second index is 1 for the true rail and 0 for the complemented one, which stays -1
        // when no drawn term takes it.
        FLayout.railNets.assign(FInputs, std::vector<int>(2, -1));
        for (std::size_t i = 0; i < FInputs; ++i) {
            const int plain = NewNet();
            FLayout.railNets[i][1] = plain;
            FLayout.inputs.push_back({FCover.inputNames[i], {TrueRailX(i), 0}, plain});
        }
        /* a complemented rail, and its inverter, only where some drawn term takes it */
        std::vector<bool> taken(FInputs, false);
        for (int k : FDrawn) {
            const Minimal::Cube &term = FCover.onSet[static_cast<std::size_t>(k)];
            // In NAND form a lone literal skips the first gate level and enters the output gate
            // directly, so it must arrive inverted: ab + c is NAND(NAND(a, b), not c). There a '1'
            // takes the complemented rail and a '0' the true one. The matrix uses the plain
            // polarity in both forms. Gates() has to choose the same way, or it would look up a
            // rail that was never made.
            const bool single = LiteralCount(term) == 1 && !FLayout.matrix;
            for (std::size_t i = 0; i < FInputs; ++i)
                if (IsLiteral(term.inputs[i]))
                    taken[i] = taken[i] || ((term.inputs[i] == '1') == (single && FForm == Form::Nand));
        }
        for (std::size_t i = 0; i < FInputs; ++i) {
            if (!taken[i])
                continue;
            const int plain = FLayout.railNets[i][1];
            const int complemented = NewNet();
            FLayout.railNets[i][0] = complemented;
            const int32_t xt = RailX(i, true);
            const int32_t xc = RailX(i, false);
            // The branch leaves the true rail below the terminal and needs a dot, because the rail
            // itself runs on down.
            Wire(plain, {xt, StubDepth}, {xc, StubDepth});
            FLayout.nets[static_cast<std::size_t>(plain)].dots.push_back({xt, StubDepth});
            Gate inverter;
            inverter.kind = GateKind::Not;
            inverter.facing = 'd';
            inverter.body = {xc - Half, StubDepth, xc + Half, StubDepth + InverterLength};
            inverter.inputPins = {{xc, StubDepth}};
            inverter.inputNets = {plain};
            inverter.outputPin = {xc, StubDepth + InverterLength};
            inverter.outputNet = complemented;
            AddGate(std::move(inverter));
        }
        FRailEnd.assign(FInputs, std::vector<int32_t>(2, 0));
        FRailTaps.assign(FInputs, std::vector<std::vector<int32_t>>(2));
    }

    /// Marks a tap of rail (input, plain) at depth; the rail is drawn down to its last tap.
    void Tap(std::size_t input, bool plain, int32_t depth)
    {
        // The bool serves as index, 1 for the true rail, to match railNets. Taps may come in any
        // order, since the deepest one is kept.
        FRailEnd[input][plain] = std::max(FRailEnd[input][plain], depth);
        FRailTaps[input][plain].push_back(depth);
    }

    // Runs after all the taps are marked, because the rail's length and its dots come from them.
    // In gate form the last tap is a mere corner and gets no dot; in the matrix the rails run on
    // past it, and a dot is what tells a connection from a crossing.
    void DrawRails(bool dotsAtEveryTap)
    {
        for (std::size_t i = 0; i < FInputs; ++i) {
            for (int plain = 0; plain < 2; ++plain) {
                const int net = FLayout.railNets[i][static_cast<std::size_t>(plain)];
                if (net < 0)
                    continue;
                const int32_t x = RailX(i, plain == 1);
                const int32_t top = plain == 1 ? 0 : StubDepth + InverterLength;
                // A rail without taps still reaches depth 70, just above the term area.
                const int32_t end = std::max(FRailEnd[i][static_cast<std::size_t>(plain)], TermTop - Half);
                Wire(net, {x, top}, {x, end});
                for (int32_t depth : FRailTaps[i][static_cast<std::size_t>(plain)])
                    if (dotsAtEveryTap || depth != end)
                        FLayout.nets[static_cast<std::size_t>(net)].dots.push_back({x, depth});
            }
        }
    }

    /* gate form */
    void Gates()
    {
        // Columns from left to right: rails, term gates, a channel with one track per drawn term,
        // output gates, terminals. Two inputs and three terms give andX 130, channelX 190, tracks
        // at 210, 230 and 250, orX 270 and terminalX 370.
        const int32_t andX = RailsRight() + 2 * Row;
        const int32_t channelX = andX + GateWidth;
        const std::size_t tracks = FDrawn.size();
        const int32_t orX = channelX + static_cast<int32_t>(tracks + 1) * Row;
        const int32_t terminalX = orX + GateWidth + 2 * Row;

        /* terms, top to bottom: gates (or straight wires) and their depths */
        std::vector<int32_t> termDepth(FCover.onSet.size(), 0);
        int32_t depth = TermTop;
        for (int k : FDrawn) {
            const Minimal::Cube &term = FCover.onSet[static_cast<std::size_t>(k)];
            const std::size_t literals = LiteralCount(term);
            if (literals == 1) {
                /* a single literal: wired straight on, on an odd row */
                const std::size_t i = static_cast<std::size_t>(
                        std::find_if(term.inputs.begin(), term.inputs.end(), IsLiteral) - term.inputs.begin());
                // Same choice of rail as in Rails(). The term has no gate, so its net is the
                // rail's own net and its track and pin wires are added to that net.
                bool plain = term.inputs[i] == '1';
                if (FForm == Form::Nand)
                    plain = !plain;
                const int net = FLayout.railNets[i][plain ? 1 : 0];
                termDepth[static_cast<std::size_t>(k)] = depth + Half;
                Tap(i, plain, depth + Half);
                FLayout.termNets[static_cast<std::size_t>(k)] = net;
                FTermStart[static_cast<std::size_t>(k)] = {RailX(i, plain), depth + Half};
                depth += 2 * Row;
                continue;
            }
            // Rounded up to an even number so that the output falls on an odd row. Three literals
            // take four rows: from depth 80 the pins are at 80, 100 and 120, the last row stays
            // empty, and the output is at 80 + 40 - 10 = 110.
            const int32_t rows = static_cast<int32_t>((literals + 1) / 2 * 2);
            const int out = NewNet();
            Gate gate;
            gate.kind = FForm == Form::Nand ? GateKind::Nand : GateKind::And;
            gate.body = {andX, depth - Half, andX + GateWidth, depth + rows * Row - Half};
            int32_t pin = depth;
            for (std::size_t i = 0; i < FInputs; ++i) {
                if (!IsLiteral(term.inputs[i]))
                    continue;
                const bool plain = term.inputs[i] == '1';
                const int net = FLayout.railNets[i][plain ? 1 : 0];
                gate.inputPins.push_back({andX, pin});
                gate.inputNets.push_back(net);
                Wire(net, {RailX(i, plain), pin}, {andX, pin});
                Tap(i, plain, pin);
                pin += Row;
            }
            const int32_t centre = depth + rows * Half - Half;
            assert(centre % Row == Half);
            gate.outputPin = {andX + GateWidth, centre};
            gate.outputNet = out;
            FLayout.termGates[static_cast<std::size_t>(k)] = AddGate(std::move(gate));
            FLayout.termNets[static_cast<std::size_t>(k)] = out;
            termDepth[static_cast<std::size_t>(k)] = centre;
            FTermStart[static_cast<std::size_t>(k)] = {andX + GateWidth, centre};
            depth += rows * Row + Row;
        }
        const int32_t termBottom = depth;

        /* outputs: each slot as near its terms as the slots above allow */
        std::vector<int32_t> firstPin(FOutputs, 0);
        std::vector<int32_t> slotBottom(FOutputs, 0);
        // The first depth that is still open; it only grows, so the slots follow the order of the
        // outputs and cannot overlap.
        int32_t free = TermTop;
        for (std::size_t j = 0; j < FOutputs; ++j) {
            const std::size_t n = FOutputTerms[j].size();
            const int32_t span = static_cast<int32_t>(n == 0 ? 0 : n - 1) * Row;
            int32_t wanted = free;
            if (n > 0) {
                double mean = 0;
                for (int k : FOutputTerms[j])
                    mean += termDepth[static_cast<std::size_t>(k)];
                mean /= static_cast<double>(n);
                // Centres the pins on the mean depth of the terms. Terms at 90 and 150 have the
                // mean 120; less half the span of 20 that is 110, cut down to 100, so the pins are
                // at 100 and 120.
                const auto rounded = static_cast<int32_t>((mean - span / 2.0) / Row) * Row;
                wanted = std::max(wanted, rounded);
            }
            const int32_t above = n >= 2 ? Half : 2 * Half; // room between the slot's top and its first pin
            firstPin[j] = std::max(wanted, free + above);
            // Rounds up, never down, so the pin returns to a multiple of Row without entering the
            // slot above.
            firstPin[j] = (firstPin[j] + Row - 1) / Row * Row;
            slotBottom[j] = firstPin[j] + span + above;
            free = slotBottom[j] + Row;
        }

        for (std::size_t j = 0; j < FOutputs; ++j) {
            const std::vector<int> &terms = FOutputTerms[j];
            const std::size_t n = terms.size();
            const int32_t p0 = firstPin[j];
            const int32_t centre = p0 + static_cast<int32_t>(n == 0 ? 0 : n - 1) * Half;
            Gate gate;
            int outNet = -1;
            if (n == 0) {
                /* constant: a tie cell */
                outNet = NewNet();
                gate.kind = FTiedHigh[j] ? GateKind::TieHigh : GateKind::TieLow;
                gate.body = {orX + Row, p0 - Half, orX + GateWidth, p0 + Half};
                gate.outputPin = {orX + GateWidth, p0};
                gate.outputNet = outNet;
                FLayout.outputGates[j] = AddGate(std::move(gate));
                Wire(outNet, {orX + GateWidth, p0}, {terminalX, p0});
            } else if (n == 1 && FForm == Form::AndOr) {
                /* one term: the term's own wire runs on to the terminal */
                outNet = FLayout.termNets[static_cast<std::size_t>(terms[0])];
                FPins[static_cast<std::size_t>(terms[0])].push_back({terminalX, p0});
            } else {
                outNet = NewNet();
                // In NAND form the term's net is the inverse of the term, so a single term needs
                // an inverter to restore it, while several meet in a NAND, which inverts and sums
                // them at once.
                gate.kind = n == 1 ? GateKind::Not : (FForm == Form::Nand ? GateKind::Nand : GateKind::Or);
                gate.body = {orX, p0 - (n == 1 ? Row : Half), orX + GateWidth,
                             p0 + static_cast<int32_t>(n - 1) * Row + (n == 1 ? Row : Half)};
                /* pins in the order of the terms' depths: no crossing at the gate */
                std::vector<int> sorted = terms;
                std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
                    return termDepth[static_cast<std::size_t>(a)] < termDepth[static_cast<std::size_t>(b)];
                });
                int32_t pin = p0;
                for (int k : sorted) {
                    gate.inputPins.push_back({orX, pin});
                    gate.inputNets.push_back(FLayout.termNets[static_cast<std::size_t>(k)]);
                    FPins[static_cast<std::size_t>(k)].push_back({orX, pin});
                    pin += Row;
                }
                gate.outputPin = {orX + GateWidth, centre};
                gate.outputNet = outNet;
                FLayout.outputGates[j] = AddGate(std::move(gate));
                Wire(outNet, {orX + GateWidth, centre}, {terminalX, centre});
            }
            FLayout.outputs.push_back({FCover.outputNames[j], {terminalX, centre}, outNet});
        }

        /* tracks: each drawn term runs right to its own track, down or up
           it, and right again to every pin it feeds */
        int32_t bottom = std::max(termBottom, free);
        for (std::size_t t = 0; t < FDrawn.size(); ++t) {
            const int k = FDrawn[t];
            const int net = FLayout.termNets[static_cast<std::size_t>(k)];
            // One track per term keeps the vertical runs of different nets from overlapping; where
            // a horizontal wire crosses a track without a dot there is no connection.
            const int32_t trackX = channelX + static_cast<int32_t>(t + 1) * Row;
            const Point start = FTermStart[static_cast<std::size_t>(k)];
            Wire(net, start, {trackX, start.y});
            int32_t low = start.y, high = start.y;
            for (const Point &pin : FPins[static_cast<std::size_t>(k)]) {
                Wire(net, {trackX, pin.y}, pin);
                low = std::min(low, pin.y);
                high = std::max(high, pin.y);
            }
            Wire(net, {trackX, low}, {trackX, high});
            Net &n = FLayout.nets[static_cast<std::size_t>(net)];
            // A dot goes only where three wires meet; at either end of the track the wire just
            // turns. With the start at 90 and pins at 100 and 140, the track spans 90 to 140 and
            // only 100 gets a dot.
            if (start.y != low && start.y != high)
                n.dots.push_back({trackX, start.y});
            for (const Point &pin : FPins[static_cast<std::size_t>(k)])
                if (pin.y != low && pin.y != high)
                    n.dots.push_back({trackX, pin.y});
            bottom = std::max(bottom, high);
        }
        DrawRails(false);
        FBottom = bottom;
    }

    /* matrix form */
    void Matrix()
    {
        // Each drawn term is a horizontal line and each output a vertical one. Three terms have
        // their lines at depths 90, 110 and 130, which makes last 150 and terminalDepth 190.
        const int32_t firstColumn = RailsRight() + 3 * Row;
        const int32_t lineLeft = -Row;
        const int32_t lineRight = firstColumn + static_cast<int32_t>(FOutputs) * Row;
        const int32_t last = TermTop + Half + static_cast<int32_t>(FDrawn.size()) * Row;
        const int32_t terminalDepth = last + 2 * Row;

        for (std::size_t t = 0; t < FDrawn.size(); ++t) {
            const std::size_t k = static_cast<std::size_t>(FDrawn[t]);
            const Minimal::Cube &term = FCover.onSet[k];
            const int32_t depth = TermTop + Half + static_cast<int32_t>(t) * Row;
            const int net = NewNet();
            Wire(net, {lineLeft, depth}, {lineRight, depth});
            Gate gate;
            // The line itself is the gate: its body has no height, and its pins are the points
            // where it crosses the rails of its literals.
            gate.kind = GateKind::WiredAnd;
            for (std::size_t i = 0; i < FInputs; ++i) {
                if (!IsLiteral(term.inputs[i]))
                    continue;
                const bool plain = term.inputs[i] == '1';
                gate.inputPins.push_back({RailX(i, plain), depth});
                gate.inputNets.push_back(FLayout.railNets[i][plain ? 1 : 0]);
                Tap(i, plain, depth);
            }
            gate.body = {lineLeft, depth, lineRight, depth};
            gate.outputPin = {lineRight, depth};
            gate.outputNet = net;
            FLayout.termGates[k] = AddGate(std::move(gate));
            FLayout.termNets[k] = net;
        }
        for (std::size_t j = 0; j < FOutputs; ++j) {
            const int32_t x = firstColumn + static_cast<int32_t>(j) * Row;
            const int net = NewNet();
            Gate gate;
            if (FOutputTerms[j].empty()) {
                gate.kind = FTiedHigh[j] ? GateKind::TieHigh : GateKind::TieLow;
                gate.facing = 'd';
                gate.body = {x - Half + 2, TermTop - 2 * Row, x + Half - 2, TermTop - Row};
                gate.outputPin = {x, TermTop - Row};
                Wire(net, gate.outputPin, {x, terminalDepth});
            } else {
                gate.kind = GateKind::WiredOr;
                gate.facing = 'd';
                // Reads depths back from the term gates, so the rows must be placed first and the
                // layout must not be flipped yet. The dots belong to the term's net, not to the
                // column's.
                for (int k : FOutputTerms[j]) {
                    const int32_t depth = FLayout.gates[static_cast<std::size_t>(
                            FLayout.termGates[static_cast<std::size_t>(k)])].outputPin.y;
                    gate.inputPins.push_back({x, depth});
                    gate.inputNets.push_back(FLayout.termNets[static_cast<std::size_t>(k)]);
                    FLayout.nets[static_cast<std::size_t>(FLayout.termNets[static_cast<std::size_t>(k)])]
                            .dots.push_back({x, depth});
                }
                gate.body = {x, TermTop, x, last};
                gate.outputPin = {x, terminalDepth};
                Wire(net, {x, TermTop}, {x, terminalDepth});
            }
            gate.outputNet = net;
            FLayout.outputGates[j] = AddGate(std::move(gate));
            FLayout.outputs.push_back({FCover.outputNames[j], {x, terminalDepth}, net});
        }
        // Replaces the ends that the taps left, so all drawn rails stop at one depth below the
        // last line. The taps themselves are kept for the dots.
        for (std::size_t i = 0; i < FInputs; ++i)
            for (int plain = 0; plain < 2; ++plain)
                FRailEnd[i][static_cast<std::size_t>(plain)] = last + Row - Half;
        DrawRails(true);
        FBottom = terminalDepth;
    }

    /* depths to world Y, the bounds */
    void Finish() { FinishLayout(FLayout, FBottom); }

    // A reference, not a copy: the cover must outlive the Builder, as it does within LayOut().
    const Minimal::Function &FCover;
    Form FForm;
    std::size_t FInputs;
    std::size_t FOutputs;
    CircuitLayout FLayout;
    std::vector<bool> FTiedHigh;
    std::vector<std::vector<std::size_t>> FTermOutputs; // outputs each term feeds
    std::vector<std::vector<int>> FOutputTerms;         // drawn terms of each output
    std::vector<int> FDrawn;                            // drawn terms, top to bottom
    // Indexed by input, then by 1 for the true rail and 0 for the complemented one; FRailTaps
    // likewise.
    std::vector<std::vector<int32_t>> FRailEnd;
    std::vector<std::vector<std::vector<int32_t>>> FRailTaps;
    std::vector<Point> FTermStart;                     // where each term's wire leaves its gate
    std::vector<std::vector<Point>> FPins;             // the pins each term feeds
    int32_t FBottom = 0;
};

} // namespace

// Mirrors the layout about the given depth and computes its bounds. It must run once on a layout
// still in depths, since a second run would turn it upside down again. The dots are flipped but
// not counted in the bounds; those the Builder sets lie on wires that are.
void FinishLayout(CircuitLayout &layout, int32_t bottom)
{
    const auto flip = [bottom](Point &p) { p.y = bottom - p.y; };
    Rect bounds{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    const auto grow = [&bounds](Point p) {
        bounds.x1 = std::min(bounds.x1, p.x);
        bounds.y1 = std::min(bounds.y1, p.y);
        bounds.x2 = std::max(bounds.x2, p.x);
        bounds.y2 = std::max(bounds.y2, p.y);
    };
    for (Gate &gate : layout.gates) {
        // The flip exchanges top and bottom, so the edges trade places to keep y1 <= y2. With
        // bottom at 300, a body from 70 to 110 becomes 190 to 230.
        const int32_t top = bottom - gate.body.y1;
        gate.body.y1 = bottom - gate.body.y2;
        gate.body.y2 = top;
        for (Point &p : gate.inputPins)
            flip(p);
        flip(gate.outputPin);
        grow({gate.body.x1, gate.body.y1});
        grow({gate.body.x2, gate.body.y2});
    }
    for (Net &net : layout.nets) {
        for (Segment &s : net.segments) {
            flip(s.a);
            flip(s.b);
            grow(s.a);
            grow(s.b);
        }
        for (Point &p : net.dots)
            flip(p);
    }
    for (Terminal &t : layout.inputs) {
        flip(t.at);
        grow(t.at);
    }
    for (Terminal &t : layout.outputs) {
        flip(t.at);
        grow(t.at);
    }
    // Nothing was counted, so the bounds still hold their inverted start values; adding the
    // margins to those would overflow.
    if (bounds.x1 > bounds.x2)
        bounds = {0, 0, 0, 0};
    /* room for the terminals and their names */
    layout.bounds = {bounds.x1 - Margin, bounds.y1 - Margin, bounds.x2 + 3 * Margin, bounds.y2 + Margin};
}

// Builder indexes the marks by input and output without checks and relies on this. The messages
// count terms from 1, and the first fault found ends the check.
void CheckCover(const Minimal::Function &cover)
{
    for (std::size_t k = 0; k < cover.onSet.size(); ++k) {
        const Minimal::Cube &term = cover.onSet[k];
        if (term.inputs.size() != cover.inputNames.size() || term.outputs.size() != cover.outputNames.size())
            throw std::invalid_argument("Term " + std::to_string(k + 1) + " does not fit the names of the cover.");
        for (char c : term.inputs)
            if (c != '0' && c != '1' && c != '-')
                throw std::invalid_argument("Term " + std::to_string(k + 1) + " holds an unknown input mark.");
        for (char c : term.outputs)
            if (c != '0' && c != '1')
                throw std::invalid_argument("Term " + std::to_string(k + 1) + " holds an unknown output mark.");
    }
}

// Works from the cover alone, without a layout. A term without literals stays on, and a term stops
// at its first literal that fails. Too few input levels throw std::out_of_range once a literal
// asks for a missing one; the cover's own sizes are taken as given.
std::vector<bool> EvaluateCover(const Minimal::Function &cover, const std::vector<bool> &inputs)
{
    std::vector<bool> outputs(cover.outputNames.size(), false);
    for (const Minimal::Cube &term : cover.onSet) {
        bool on = true;
        for (std::size_t i = 0; i < term.inputs.size() && on; ++i)
            if (IsLiteral(term.inputs[i]))
                on = inputs.at(i) == (term.inputs[i] == '1');
        if (!on)
            continue;
        for (std::size_t j = 0; j < outputs.size(); ++j)
            if (term.outputs[j] == '1')
                outputs[j] = true;
    }
    return outputs;
}

// A cover that does not fit throws std::invalid_argument here, before anything is built.
CircuitLayout LayOut(const Minimal::Function &cover, Form form, GateLimits limits)
{
    CheckCover(cover);
    return Builder(cover, form, limits).Build();
}

// Returns one level per net, with the inputs in the order of the layout's terminals. A wrong
// number of inputs throws rather than being filled up or cut.
std::vector<bool> Evaluate(const CircuitLayout &layout, const std::vector<bool> &inputs)
{
    if (inputs.size() != layout.inputs.size())
        throw std::invalid_argument("The circuit has " + std::to_string(layout.inputs.size()) + " inputs.");
    std::vector<bool> level(layout.nets.size(), false);
    for (std::size_t i = 0; i < inputs.size(); ++i)
        level[static_cast<std::size_t>(layout.inputs[i].net)] = inputs[i];
    // A single pass is enough because each gate follows the drivers of its inputs; in another
    // order a gate would read the false that nets start with. The gate needs a valid output net,
    // and an inverter at least one input.
    for (const Gate &gate : layout.gates) {
        const auto in = [&](std::size_t p) { return level[static_cast<std::size_t>(gate.inputNets[p])]; };
        bool all = true, any = false;
        for (std::size_t p = 0; p < gate.inputNets.size(); ++p) {
            all = all && in(p);
            any = any || in(p);
        }
        bool out = false;
        switch (gate.kind) {
        case GateKind::Not: out = !in(0); break;
        case GateKind::And:
        case GateKind::WiredAnd: out = all; break;
        case GateKind::Or:
        case GateKind::WiredOr: out = any; break;
        case GateKind::Nand: out = !all; break;
        case GateKind::Nor: out = !any; break;
        case GateKind::TieHigh: out = true; break;
        case GateKind::TieLow: out = false; break;
        }
        level[static_cast<std::size_t>(gate.outputNet)] = out;
    }
    return level;
}

// The levels must come from Evaluate() on the same layout, as the nets index them unchecked.
// Outputs that share a net, such as two fed by the same single term in AND-OR form, read the same
// entry.
std::vector<bool> OutputLevels(const CircuitLayout &layout, const std::vector<bool> &netLevels)
{
    std::vector<bool> out;
    out.reserve(layout.outputs.size());
    for (const Terminal &t : layout.outputs)
        out.push_back(netLevels[static_cast<std::size_t>(t.net)]);
    return out;
}

} // namespace Circuit
