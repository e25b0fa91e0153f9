// The laid-out circuit: its geometry holds together and it computes the
// functions of its cover.
#include "diagram/Circuit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace Circuit;
using Minimal::Cube;
using Minimal::Function;

namespace {

/// A random cover: some shared terms, some single literals, now and then an
/// empty (always true) term or an output without terms.
Function RandomCover(std::mt19937 &random, std::size_t inputs, std::size_t outputs, std::size_t terms)
{
    Function cover;
    for (std::size_t i = 0; i < inputs; ++i)
        cover.inputNames.push_back("X" + std::to_string(i));
    for (std::size_t j = 0; j < outputs; ++j)
        cover.outputNames.push_back("F" + std::to_string(j));
    std::uniform_int_distribution<int> mark(0, 5);
    for (std::size_t k = 0; k < terms; ++k) {
        Cube term{std::string(inputs, '-'), std::string(outputs, '0')};
        const int shape = mark(random);
        // Without inputs there is no position to pick, and inputs - 1 would wrap round to a huge
        // index; the check sends that case to the next branch, whose loop does nothing.
        if (shape == 0 && inputs > 0) {
            term.inputs[std::uniform_int_distribution<std::size_t>(0, inputs - 1)(random)] = mark(random) < 3 ? '0' : '1';
        } else if (shape != 5 || random() % 8 != 0) {
            for (char &c : term.inputs)
                c = "01--"[random() % 4];
        }
        for (char &c : term.outputs)
            c = random() % 3 == 0 ? '1' : '0';
        // Three times in four at least one output takes the term. The remaining terms may feed no
        // output at all, a case CheckLayout has to pass over.
        if (outputs > 0 && random() % 4 != 0)
            term.outputs[random() % outputs] = '1';
        cover.onSet.push_back(term);
    }
    return cover;
}

// Ends count as on the segment. Segments are expected to run parallel to an axis, where the
// bounding box is the segment itself.
bool OnSegment(Point p, const Segment &s)
{
    return std::min(s.a.x, s.b.x) <= p.x && p.x <= std::max(s.a.x, s.b.x) && std::min(s.a.y, s.b.y) <= p.y
           && p.y <= std::max(s.a.y, s.b.y) && (s.a.x == s.b.x ? p.x == s.a.x : p.y == s.a.y);
}

bool OnNet(Point p, const Net &net)
{
    // A net without segments contains no point.
    return std::any_of(net.segments.begin(), net.segments.end(), [p](const Segment &s) { return OnSegment(p, s); });
}

/// Whether two segments share a piece of positive length.
bool Overlap(const Segment &s, const Segment &t)
{
    const bool sv = s.a.x == s.b.x, tv = t.a.x == t.b.x;
    const bool sh = s.a.y == s.b.y, th = t.a.y == t.b.y;
    // The strict comparison lets two pieces meet end to end: on one line, 0..10 and 10..20 give 10
    // > 10, which is false. Pieces that cross at a right angle never overlap.
    if (sv && tv && s.a.x == t.a.x)
        return std::min(std::max(s.a.y, s.b.y), std::max(t.a.y, t.b.y))
               > std::max(std::min(s.a.y, s.b.y), std::min(t.a.y, t.b.y));
    if (sh && th && s.a.y == t.a.y)
        return std::min(std::max(s.a.x, s.b.x), std::max(t.a.x, t.b.x))
               > std::max(std::min(s.a.x, s.b.x), std::min(t.a.x, t.b.x));
    return false;
}

/// Whether a segment runs through the inside of a rectangle.
bool Through(const Segment &s, const Rect &r)
{
    const int32_t x1 = std::min(s.a.x, s.b.x), x2 = std::max(s.a.x, s.b.x);
    const int32_t y1 = std::min(s.a.y, s.b.y), y2 = std::max(s.a.y, s.b.y);
    // Strict on all four sides, so a wire may run along the border or end on it. With a body from
    // x = 0 to 40, a wire from 40 to 60 fails x1 < r.x2 and is accepted.
    return x1 < r.x2 && x2 > r.x1 && y1 < r.y2 && y2 > r.y1;
}

bool Inside(Point p, const Rect &r)
{
    return r.x1 <= p.x && p.x <= r.x2 && r.y1 <= p.y && p.y <= r.y2;
}

bool Wired(const Gate &g)
{
    // These kinds have no solid body in the checks: wires may pass through them, and their input
    // pins lie on the output net too.
    return g.kind == GateKind::WiredAnd || g.kind == GateKind::WiredOr;
}

std::vector<int> Sorted(std::vector<int> v)
{
    // Net lists are compared without regard to order, but duplicates are kept, so a net listed
    // twice must appear twice on both sides.
    std::sort(v.begin(), v.end());
    return v;
}

/// Every check of the geometry and of the wiring against the cover.
void CheckLayout(const Function &cover, const CircuitLayout &layout, Form form)
{
    const std::size_t inputs = cover.inputNames.size();
    ASSERT_EQ(layout.inputs.size(), inputs);
    ASSERT_EQ(layout.outputs.size(), cover.outputNames.size());

    /* pins on their nets and on no other; pins on the body's border */
    for (std::size_t g = 0; g < layout.gates.size(); ++g) {
        const Gate &gate = layout.gates[g];
        // An ASSERT because the loop below uses one index for both vectors.
        ASSERT_EQ(gate.inputPins.size(), gate.inputNets.size());
        for (std::size_t p = 0; p < gate.inputPins.size(); ++p) {
            const Point pin = gate.inputPins[p];
            for (std::size_t n = 0; n < layout.nets.size(); ++n) {
                const bool own = static_cast<int>(n) == gate.inputNets[p]
                                 || (Wired(gate) && static_cast<int>(n) == gate.outputNet);
                // Works in both directions: the pin must touch its own net and must not touch a
                // foreign one. A wired gate's pin sits where an input wire meets the output wire,
                // so there two nets are right.
                EXPECT_EQ(OnNet(pin, layout.nets[n]), own) << "gate " << g << " pin " << p << " net " << n;
            }
            if (!Wired(gate)) {
                const Rect &b = gate.body;
                EXPECT_TRUE(Inside(pin, b) && !(pin.x > b.x1 && pin.x < b.x2 && pin.y > b.y1 && pin.y < b.y2))
                        << "gate " << g << " pin " << p << " off the border";
            }
        }
        // Must stop here on -1, which would turn into a huge index in the casts below.
        ASSERT_GE(gate.outputNet, 0);
        EXPECT_TRUE(OnNet(gate.outputPin, layout.nets[static_cast<std::size_t>(gate.outputNet)])) << "gate " << g;
        EXPECT_EQ(layout.nets[static_cast<std::size_t>(gate.outputNet)].driver, static_cast<int>(g));
    }
    for (const Terminal &t : layout.inputs)
        EXPECT_TRUE(OnNet(t.at, layout.nets[static_cast<std::size_t>(t.net)])) << t.name;
    for (const Terminal &t : layout.outputs)
        EXPECT_TRUE(OnNet(t.at, layout.nets[static_cast<std::size_t>(t.net)])) << t.name;

    /* wires of different nets: no shared track, no end on another wire */
    for (std::size_t n = 0; n < layout.nets.size(); ++n)
        for (std::size_t m = n + 1; m < layout.nets.size(); ++m)
            for (const Segment &s : layout.nets[n].segments)
                for (const Segment &t : layout.nets[m].segments) {
                    EXPECT_FALSE(Overlap(s, t)) << "nets " << n << " and " << m;
                    // Different nets may cross, but an end of one lying on the other would look
                    // like a junction. That is why ends are tested in addition to overlaps.
                    EXPECT_FALSE(OnSegment(s.a, t) || OnSegment(s.b, t) || OnSegment(t.a, s) || OnSegment(t.b, s))
                            << "nets " << n << " and " << m << " touch: (" << s.a.x << "," << s.a.y << ")-(" << s.b.x << "," << s.b.y << ") vs (" << t.a.x << "," << t.a.y << ")-(" << t.b.x << "," << t.b.y << ")";
                }

    /* every net is one connected wire */
    for (std::size_t n = 0; n < layout.nets.size(); ++n) {
        const std::vector<Segment> &segments = layout.nets[n].segments;
        if (segments.empty())
            continue;
        // A union-find over the segments: each starts as its own root, segments that meet are
        // merged, and at the end a single root must remain.
        std::vector<std::size_t> parent(segments.size());
        std::iota(parent.begin(), parent.end(), 0);
        const auto root = [&parent](std::size_t i) {
            while (parent[i] != i)
                i = parent[i] = parent[parent[i]];
            return i;
        };
        for (std::size_t a = 0; a < segments.size(); ++a)
            for (std::size_t b = 0; b < segments.size(); ++b)
                if (OnSegment(segments[a].a, segments[b]) || OnSegment(segments[a].b, segments[b]))
                    parent[root(a)] = root(b);
        for (std::size_t a = 0; a < segments.size(); ++a)
            EXPECT_EQ(root(a), root(0)) << "net " << n << " falls apart";
    }

    /* no wire through a gate; everything inside the bounds */
    for (const Net &net : layout.nets)
        for (const Segment &s : net.segments) {
            EXPECT_TRUE(Inside(s.a, layout.bounds) && Inside(s.b, layout.bounds));
            for (const Gate &gate : layout.gates)
                if (!Wired(gate)) {
                    EXPECT_FALSE(Through(s, gate.body));
                }
        }
    for (const Gate &gate : layout.gates) {
        EXPECT_TRUE(Inside({gate.body.x1, gate.body.y1}, layout.bounds));
        EXPECT_TRUE(Inside({gate.body.x2, gate.body.y2}, layout.bounds));
    }
    for (const Terminal &t : layout.inputs)
        EXPECT_TRUE(Inside(t.at, layout.bounds));
    for (const Terminal &t : layout.outputs)
        EXPECT_TRUE(Inside(t.at, layout.bounds));

    /* the wiring against the cover */
    std::vector<bool> tiedHigh(cover.outputNames.size(), false);
    // A term without literals is always true and makes its outputs constant 1. This needs a pass
    // of its own, since such a term may come after others for the same output.
    for (const Cube &term : cover.onSet)
        if (term.inputs.find_first_not_of('-') == std::string::npos)
            for (std::size_t j = 0; j < term.outputs.size(); ++j)
                tiedHigh[j] = tiedHigh[j] || term.outputs[j] == '1';
    std::vector<std::vector<int>> feeds(cover.outputNames.size());
    for (std::size_t k = 0; k < cover.onSet.size(); ++k) {
        const Cube &term = cover.onSet[k];
        std::vector<int> rails;
        for (std::size_t i = 0; i < inputs; ++i)
            if (term.inputs[i] != '-')
                rails.push_back(layout.railNets[i][term.inputs[i] == '1' ? 1 : 0]);
        bool used = false;
        // Outputs tied high take no other term, so a term counts as used only if it feeds some
        // output that is not constant.
        for (std::size_t j = 0; j < term.outputs.size(); ++j)
            if (term.outputs[j] == '1' && !tiedHigh[j] && !rails.empty()) {
                used = true;
                feeds[j].push_back(layout.termNets[k]);
            }
        if (!used)
            continue;
        // Outside the matrix a single literal needs no gate and its rail serves as the term's net.
        // In the matrix it still gets a gate of its own.
        if (rails.size() == 1 && !layout.matrix) {
            const std::size_t i = term.inputs.find_first_not_of('-');
            // In NAND form the output gate inverts its inputs, NAND(!a, !b) = a + b, so a lone
            // literal must arrive complemented: '1' uses rail 0 and '0' uses rail 1.
            const bool plain = (term.inputs[i] == '1') != (form == Form::Nand);
            EXPECT_EQ(layout.termNets[k], layout.railNets[i][plain ? 1 : 0]) << "term " << k;
            EXPECT_EQ(layout.termGates[k], -1);
        } else {
            ASSERT_GE(layout.termGates[k], 0) << "term " << k;
            const Gate &gate = layout.gates[static_cast<std::size_t>(layout.termGates[k])];
            EXPECT_EQ(Sorted(gate.inputNets), Sorted(rails)) << "term " << k;
            EXPECT_EQ(gate.outputNet, layout.termNets[k]);
        }
    }
    for (std::size_t j = 0; j < cover.outputNames.size(); ++j) {
        const int g = layout.outputGates[j];
        // Nothing feeds the output, either because an always true term ties it high or because no
        // usable term names it, which ties it low.
        if (feeds[j].empty()) {
            ASSERT_GE(g, 0);
            EXPECT_EQ(layout.gates[static_cast<std::size_t>(g)].kind, tiedHigh[j] ? GateKind::TieHigh : GateKind::TieLow);
        } else if (g < 0) {
            EXPECT_EQ(feeds[j].size(), 1u);
            EXPECT_EQ(form, Form::AndOr);
            EXPECT_EQ(layout.outputs[j].net, feeds[j][0]);
        } else {
            EXPECT_EQ(Sorted(layout.gates[static_cast<std::size_t>(g)].inputNets), Sorted(feeds[j])) << "output " << j;
            EXPECT_EQ(layout.outputs[j].net, layout.gates[static_cast<std::size_t>(g)].outputNet);
        }
    }
}

std::vector<bool> RandomLevels(std::mt19937 &random, std::size_t n)
{
    std::vector<bool> levels(n);
    for (std::size_t i = 0; i < n; ++i)
        levels[i] = random() % 2 == 1;
    return levels;
}

// One way of drawing to run the random covers through; the name only labels failures.
struct Shape {
    const char *name;
    Form form;
    GateLimits limits;
};

// Limits of 0 and 0 send a cover with at least one input or term to the matrix. A cover with
// neither stays outside it, as 0 > 0 is false.
const Shape Shapes[] = {
    {"gates", Form::AndOr, {}},
    {"nand", Form::Nand, {}},
    {"matrix", Form::AndOr, {0, 0}},
};

} // namespace

TEST(CircuitLayout, RandomCoversHoldTheInvariantsAndTheirTruthTables)
{
    // The fixed seed repeats the same covers on each run with the same standard library. The
    // generator carries on from shape to shape, so the shapes see different covers.
    std::mt19937 random(20261216);
    for (const Shape &shape : Shapes) {
        for (int round = 0; round < 150; ++round) {
            // The ranges include the edge cases of no inputs and no terms: 0 to 8 inputs, 1 to 5
            // outputs and 0 to 19 terms.
            const std::size_t inputs = random() % 9;
            const std::size_t outputs = 1 + random() % 5;
            const std::size_t terms = random() % 20;
            const Function cover = RandomCover(random, inputs, outputs, terms);
            SCOPED_TRACE(std::string(shape.name) + " round " + std::to_string(round));
            const CircuitLayout layout = LayOut(cover, shape.form, shape.limits);
            EXPECT_EQ(layout.matrix, inputs > shape.limits.inputs || terms > shape.limits.terms);
            CheckLayout(cover, layout, shape.form);
            // A failed ASSERT leaves only CheckLayout, not this test. Stopping here keeps Evaluate
            // off a broken layout and the output down to the first bad cover.
            if (::testing::Test::HasFailure())
                return;
            for (int trial = 0; trial < 40; ++trial) {
                const std::vector<bool> levels = RandomLevels(random, inputs);
                // Compares the levels computed through the laid-out gates with those read directly
                // from the cover, so the two calculations check each other.
                EXPECT_EQ(OutputLevels(layout, Evaluate(layout, levels)), EvaluateCover(cover, levels));
            }
        }
    }
}

TEST(CircuitLayout, LargeCoversSwitchToTheMatrix)
{
    std::mt19937 random(7);
    // Pins the default limits from both sides: 17 inputs or 61 terms alone bring the matrix, while
    // exactly 16 inputs and 60 terms are still drawn as gates.
    const Function wide = RandomCover(random, 17, 2, 10);
    EXPECT_TRUE(LayOut(wide).matrix);
    const Function many = RandomCover(random, 6, 3, 61);
    EXPECT_TRUE(LayOut(many).matrix);
    const Function small = RandomCover(random, 16, 12, 60);
    const CircuitLayout layout = LayOut(small);
    EXPECT_FALSE(layout.matrix);
    CheckLayout(small, layout, Form::AndOr);
}

TEST(CircuitLayout, WorkedCircuit)
{
    // F = A*B + !A*C, G = A*B + C: the term A*B is drawn once for both.
    const Function cover{{"A", "B", "C"}, {"F", "G"}, {{"11-", "11"}, {"0-1", "10"}, {"--1", "01"}}};
    const CircuitLayout layout = LayOut(cover);
    ASSERT_GE(layout.termGates[0], 0);
    EXPECT_EQ(layout.gates[static_cast<std::size_t>(layout.termGates[0])].kind, GateKind::And);
    EXPECT_EQ(layout.termGates[2], -1); // C runs straight to G's gate
    EXPECT_EQ(layout.termNets[2], layout.railNets[2][1]);
    const Gate &f = layout.gates[static_cast<std::size_t>(layout.outputGates[0])];
    const Gate &g = layout.gates[static_cast<std::size_t>(layout.outputGates[1])];
    EXPECT_EQ(f.kind, GateKind::Or);
    EXPECT_EQ(g.kind, GateKind::Or);
    EXPECT_EQ(Sorted(f.inputNets), Sorted({layout.termNets[0], layout.termNets[1]}));
    // The second input is the rail of C itself, since a single literal has no AND gate in between.
    EXPECT_EQ(Sorted(g.inputNets), Sorted({layout.termNets[0], layout.railNets[2][1]}));

    // Rows are indexed by A, B, C as a binary number with A highest. Row 5 is A = 1, B = 0, C = 1:
    // F = 0 as neither term holds, G = 1 through C.
    const int truth[8][2] = {{0, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 0}, {0, 1}, {1, 1}, {1, 1}};
    for (int p = 0; p < 8; ++p) {
        const std::vector<bool> in = {(p & 4) != 0, (p & 2) != 0, (p & 1) != 0};
        for (Form form : {Form::AndOr, Form::Nand}) {
            const CircuitLayout l = LayOut(cover, form);
            const std::vector<bool> out = OutputLevels(l, Evaluate(l, in));
            EXPECT_EQ(out[0], truth[p][0] == 1) << p;
            EXPECT_EQ(out[1], truth[p][1] == 1) << p;
        }
    }
}

TEST(CircuitLayout, ConstantsAndRefusedCovers)
{
    // ONE has both an always true term and the term A, and the constant wins; ZERO has no term;
    // SAME is A alone and needs no gate.
    const Function cover{{"A"}, {"ONE", "ZERO", "SAME"}, {{"-", "100"}, {"1", "101"}}};
    const CircuitLayout layout = LayOut(cover);
    EXPECT_EQ(layout.gates[static_cast<std::size_t>(layout.outputGates[0])].kind, GateKind::TieHigh);
    EXPECT_EQ(layout.gates[static_cast<std::size_t>(layout.outputGates[1])].kind, GateKind::TieLow);
    EXPECT_EQ(layout.outputGates[2], -1);
    EXPECT_EQ(layout.outputs[2].net, layout.railNets[0][1]);
    for (bool a : {false, true})
        EXPECT_EQ(OutputLevels(layout, Evaluate(layout, {a})), (std::vector<bool>{true, false, a}));

    // The refused covers are, in turn, two input marks for one input, a mark other than 0, 1 or -,
    // and two output marks for one output.
    EXPECT_THROW(LayOut(Function{{"A"}, {"F"}, {{"1-", "1"}}}), std::invalid_argument);
    EXPECT_THROW(LayOut(Function{{"A"}, {"F"}, {{"x", "1"}}}), std::invalid_argument);
    EXPECT_THROW(LayOut(Function{{"A"}, {"F"}, {{"1", "10"}}}), std::invalid_argument);
    // One level per input is required, and this layout has one input.
    EXPECT_THROW(Evaluate(layout, {}), std::invalid_argument);
}
