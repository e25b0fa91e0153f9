// Circuit: the two-level circuit of a multi-output sum of products, laid out
// in world coordinates, and its evaluation for given input levels.
//
// Coordinate conventions: world coordinates are signed 32-bit integers with
// the Y axis pointing up, as on the world-coordinate paint box. A rectangle's
// (x1, y1) is its lower left corner. Every wire is a chain of horizontal and
// vertical segments.
//
// Gate form (readable up to GateLimits): the inputs enter at the top, each
// variable with a true rail and, where some term takes its complement, a
// complemented rail (through an inverter), both running down the left of
// the picture. One AND gate per product term
// stands right of the rails, its inputs wired across from the rails; a
// single-literal term has no gate and its rail is wired straight on. A
// routing channel follows, one vertical track per term, and then one OR gate
// per output, whose output runs to the output's terminal at the right. A
// term of several outputs is drawn once and fans out on its track. An output
// of one term has no OR gate; an output without terms is tied low, one with
// an empty term (always true) is tied high. In NAND form both levels are
// NAND gates: single literals come from the opposite rail and every output
// has its gate (one input: drawn as an inverter).
//
// Wires lie on a grid of tracks: rail-to-gate wires and OR inputs on even
// rows, term outputs on odd rows, so wires of different nets never share a
// piece of track, never meet end-on-line, and none runs through a gate.
//
// Matrix form (beyond GateLimits): a PLA picture. The rails run down as
// before; every term is one horizontal line with a dot where it takes a rail;
// every output is a vertical line with a dot where it takes a term, ending
// in the output's terminal at the bottom.
//
// Plain C++17; no Qt, no module state.
#pragma once

#include "minimal/Minimal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Circuit {

// A circuit draws the sum of products in a function's `onSet`: one
// Minimal::Cube per product term, a term of several outputs standing once.
// Its `dcSet` and `offSet` are not read.

/// \brief Throws std::invalid_argument when a term's strings do not fit the names.
void CheckCover(const Minimal::Function &cover);

/// \brief The levels of the outputs of \p cover for \p inputs, straight from its terms.
std::vector<bool> EvaluateCover(const Minimal::Function &cover, const std::vector<bool> &inputs);

struct Point {
    int32_t x = 0, y = 0;
    bool operator==(const Point &o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point &o) const { return !(*this == o); }
};

struct Rect {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0; ///< lower left, upper right
};

/// An axis-parallel piece of wire.
struct Segment {
    Point a, b;
};

enum class Form { AndOr, Nand };

enum class GateKind {
    Not,      ///< the inverter of a complemented rail, or a one-input NAND
    And,
    Or,
    Nand,
    Nor,
    TieHigh,  ///< a constant 1 source
    TieLow,   ///< a constant 0 source
    WiredAnd, ///< a term line of the matrix form (no body)
    WiredOr,  ///< an output line of the matrix form (no body)
};

/// \brief A gate. `body` is its outline; `facing` says where its output
/// points: 'r' right, 'd' down. Input pins lie on the body's border
/// (`inputPins[i]` takes net `inputNets[i]`); the output pin drives `outputNet`.
struct Gate {
    GateKind kind = GateKind::And;
    Rect body;
    char facing = 'r';
    std::vector<Point> inputPins;
    std::vector<int> inputNets;
    Point outputPin;
    int outputNet = -1;
};

/// \brief A net: the wire of one signal, its junction dots, and its driver
/// (a gate index, or -1 for a circuit input).
struct Net {
    std::vector<Segment> segments;
    std::vector<Point> dots;
    int driver = -1;
};

/// \brief A circuit input or output: its name, where its terminal stands, its net.
struct Terminal {
    std::string name;
    Point at;
    int net = -1;
};

struct CircuitLayout {
    Form form = Form::AndOr;
    bool matrix = false;
    Rect bounds;                  ///< everything drawn lies inside
    std::vector<Gate> gates;      ///< in an order that evaluates front to back
    std::vector<Net> nets;
    std::vector<Terminal> inputs; ///< one per input, in cover order
    std::vector<Terminal> outputs;
    /// Net of input i's true rail, [i][1], and complemented rail, [i][0]
    /// (-1 where no term takes the complemented literal: no rail, no inverter).
    std::vector<std::vector<int>> railNets;
    /// Gate of each term, or -1 (a single-literal term in gate form; a constant).
    std::vector<int> termGates;
    /// Net each term drives onward (its gate's output, or a rail).
    std::vector<int> termNets;
    /// Gate of each output, or -1 when the output is a plain wire.
    std::vector<int> outputGates;
    /// Order in which the terms stand, top to bottom.
    std::vector<int> termOrder;
};

/// The sizes up to which the gate form is drawn; beyond, the matrix form.
struct GateLimits {
    std::size_t inputs = 16;
    std::size_t terms = 60;
};

/// \brief Lays out \p cover. Throws std::invalid_argument for an inconsistent cover.
CircuitLayout LayOut(const Minimal::Function &cover, Form form = Form::AndOr, GateLimits limits = {});

/// \brief Turns a layout built in depths (y counting down from the top,
/// \p bottom the lowest) into world coordinates and sets its bounds.
void FinishLayout(CircuitLayout &layout, int32_t bottom);

/// \brief The level of every net of \p layout for the given input levels.
std::vector<bool> Evaluate(const CircuitLayout &layout, const std::vector<bool> &inputs);

/// \brief The output levels among the net levels \p netLevels.
std::vector<bool> OutputLevels(const CircuitLayout &layout, const std::vector<bool> &netLevels);

} // namespace Circuit
