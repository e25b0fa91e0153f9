// NetlistLayout: a netlist laid out for the logic diagram, as a
// Circuit::CircuitLayout the diagram draws and evaluates like the two-level one.
//
// The gates stand in columns by their level (the longest path from an input);
// every gate has rows of its own across the whole picture, the gates of one
// column below those of the column before, so a wire running along a gate's
// rows meets no other gate. Each input runs down a rail at the left from its
// terminal at the top; each gate's output runs right to a vertical track of
// its own in the channel after its column, and from the track right again
// along the rows of every pin it feeds. An output driven by a gate leaves
// along that gate's output row to its terminal at the right; an output that
// is an input, a constant or the same signal as an earlier output leaves
// along a row of its own below the gates. Dots mark where three or more
// pieces of one wire meet.
//
// Coordinates as in Circuit.h: world units, Y pointing up.
//
// Plain C++17; no Qt, no module state.
#pragma once

#include "netlist/Netlist.h"

#include "diagram/Circuit.h"

namespace Netlist {

/// \brief The layout of \p netlist: net s is signal s, gate g is gate g, the
/// terminals in the netlist's order. Throws std::invalid_argument for an
/// inconsistent netlist.
Circuit::CircuitLayout LayOut(const Netlist &netlist);

} // namespace Netlist
