/*
 * Builds a netlist for a gate family in two stages. A cover first becomes an AND/OR/NOT network,
 * either two-level through AddTwoLevels or factored, and Mapper then rebuilds that network in the
 * target gates. Mapper starts at the outputs and recurses towards the inputs, asking for each
 * signal plain or complemented, so that inversions are absorbed by the gates where possible. Build
 * picks the cover, target, inverter form and fan-in for each family.
 */
#include "netlist/Styles.h"

#include "netlist/Factor.h"
#include "netlist/GateSet.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <stdexcept>

namespace Netlist {

namespace {

using detail::GateSet;

struct FamilyInfo {
    Family family;
    const char *name;
    const char *title;
};

// FamilyName, FamilyTitle and FamilyOfName all search this table. A family without a row gets an
// empty name and title and cannot be found by name.
constexpr FamilyInfo Families[] = {
    {Family::AndOr, "and-or", "AND-OR"},       {Family::NandNand, "nand", "NAND-NAND"},
    {Family::NorNor, "nor", "NOR-NOR"},        {Family::NandOnly, "nand2", "NAND only (2 inputs)"},
    {Family::NorOnly, "nor2", "NOR only (2 inputs)"}, {Family::Factored, "factored", "Factored"},
};

// Any other character in a cube means that the cube does not depend on that input.
bool IsLiteral(char c) { return c == '0' || c == '1'; }

/// The literal of input i in the network: the input, or its inverter.
int Literal(GateSet &gates, std::size_t i, bool plain)
{
    // Inputs come first in the signal numbering, so the index of an input is also its signal
    // number.
    const int input = static_cast<int>(i);
    return plain ? input : gates.Add(Kind::Not, {input});
}

/// Adds two levels to \p network: each cube of \p cubes an \p inner gate of
/// its literals (plain where the cube's input is \p plain), each output an
/// \p outer gate of the inner gates of its cubes.
void AddTwoLevels(Netlist &network, const Minimal::Function &cubes, Kind inner, Kind outer, char plain)
{
    GateSet gates(network);
    std::vector<std::vector<int>> groups(network.outputNames.size());
    for (const Minimal::Cube &term : cubes.onSet) {
        std::vector<int> literals;
        // With plain '1', the cube "10" gives the literals a and NOT b for an AND. With plain '0'
        // the same cube gives NOT a and b for an OR, which is the complement of a*!b.
        for (std::size_t i = 0; i < term.inputs.size(); ++i)
            if (IsLiteral(term.inputs[i]))
                literals.push_back(Literal(gates, i, term.inputs[i] == plain));
        // The gate is made once per cube, before the outputs are scanned, so a cube listed for
        // several outputs puts the same signal into each of their groups.
        const int gate = gates.Join(inner, literals);
        for (std::size_t j = 0; j < term.outputs.size(); ++j)
            if (term.outputs[j] == '1')
                groups[j].push_back(gate);
    }
    for (std::vector<int> &group : groups)
        network.outputs.push_back(gates.Join(outer, group));
}

/// Maps one network into another gate by gate.
class Mapper {
public:
    // The network is held by reference and must outlive the Mapper; Map builds and runs it within
    // one expression.
    Mapper(const Netlist &network, Target target, Inverters inverters, int fanIn)
        : FIn(network), FTarget(target), FInverters(inverters), FFanIn(fanIn), FGates(FOut)
    {
        FOut.inputNames = network.inputNames;
        FOut.outputNames = network.outputNames;
        const std::size_t signals = network.inputNames.size() + network.gates.size();
        FDone[0].assign(signals, -1);
        FDone[1].assign(signals, -1);
    }

    Netlist Run()
    {
        // Inverter can step back over an existing inverter and leave that gate without a reader,
        // so the result goes through Prune before it is returned.
        for (int s : FIn.outputs)
            FOut.outputs.push_back(Get(s, true));
        return Prune(FOut);
    }

private:
    int Inverter(int s)
    {
        /* two inverters in a row cancel */
        const int g = FOut.GateOf(s);
        // A negative g means that s is an input, which has no gate to look through.
        if (g >= 0) {
            const Gate &gate = FOut.gates[static_cast<std::size_t>(g)];
            // A NAND or NOR with one input, or with the same signal on both, acts as an inverter.
            // Its input is then already the complement of s, and no gate is added.
            const bool inverter = gate.kind == Kind::Not
                                  || ((gate.kind == Kind::Nand || gate.kind == Kind::Nor)
                                      && (gate.inputs.size() == 1 || (gate.inputs.size() == 2 && gate.inputs[0] == gate.inputs[1])));
            if (inverter)
                return gate.inputs[0];
            if (gate.kind == Kind::Zero)
                return FGates.Add(Kind::One, {});
            if (gate.kind == Kind::One)
                return FGates.Add(Kind::Zero, {});
        }
        // The kind matters only for OneInput and Tied. With Inverters::Not, NAND and NOR targets
        // get NOT gates too.
        const Kind kind = FTarget == Target::Nand ? Kind::Nand : FTarget == Target::Nor ? Kind::Nor : Kind::Not;
        switch (FInverters) {
        case Inverters::Not: return FGates.Add(Kind::Not, {s});
        case Inverters::OneInput: return FGates.Add(kind == Kind::Not ? Kind::Not : kind, {s});
        case Inverters::Tied: return FGates.Add(kind == Kind::Not ? Kind::Not : kind, {s, s});
        }
        return s;
    }

    /// A gate of \p kind (And, Or, Nand, Nor) over \p inputs, as a balanced tree within the fan-in.
    int Tree(Kind kind, std::vector<int> inputs)
    {
        if (FFanIn == 0 || inputs.size() <= static_cast<std::size_t>(FFanIn))
            return FGates.Add(kind, std::move(inputs));
        /* parts as even as possible: as few as hold the inputs in gates of k, at most k;
           each part is the plain function */
        const Kind plain = kind == Kind::Nand ? Kind::And : kind == Kind::Nor ? Kind::Or : kind;
        const std::size_t k = static_cast<std::size_t>(FFanIn);
        // Five inputs with k = 4 give min(4, 2) = 2 parts, of 2 and 3 inputs. As there are more
        // than k inputs and k is at least 2, there are at least two parts, each smaller than the
        // whole, so the recursion ends.
        const std::size_t count = std::min(k, (inputs.size() + k - 1) / k);
        std::vector<int> parts;
        std::size_t at = 0;
        for (std::size_t p = 0; p < count; ++p) {
            const std::size_t size = (inputs.size() - at) / (count - p);
            std::vector<int> part(inputs.begin() + static_cast<std::ptrdiff_t>(at),
                                  inputs.begin() + static_cast<std::ptrdiff_t>(at + size));
            at += size;
            // NAND and NOR are not associative, so only the top gate inverts. A NAND of a, b, c, d
            // with k = 2 is the NAND of a*b and c*d, and in a NAND target each of these is a NAND
            // followed by an inverter.
            parts.push_back(part.size() == 1 ? part[0] : PlainTree(plain, std::move(part)));
        }
        return FGates.Add(kind, std::move(parts));
    }

    /// The plain AND or OR of \p inputs in the target's gates.
    int PlainTree(Kind plain, std::vector<int> inputs)
    {
        if (FTarget == Target::AndOr)
            return Tree(plain, std::move(inputs));
        const bool natural = (FTarget == Target::Nand) == (plain == Kind::And);
        const Kind gate = FTarget == Target::Nand ? Kind::Nand : Kind::Nor;
        if (natural)
            return Inverter(Tree(gate, std::move(inputs))); // AND = NOT NAND, OR = NOT NOR
        for (int &s : inputs)
            s = Inverter(s); // OR = NAND of complements, AND = NOR of complements
        return Tree(gate, std::move(inputs));
    }

    /// Signal \p s of the network in polarity \p plain.
    int Get(int s, bool plain)
    {
        // The reference stays valid through the recursion because FDone is sized once, in the
        // constructor.
        int &done = FDone[plain ? 1 : 0][static_cast<std::size_t>(s)];
        if (done >= 0)
            return done;
        const int g = FIn.GateOf(s);
        int result = -1;
        if (g < 0) {
            // Inputs keep their numbers in FOut, since the input names are copied unchanged.
            result = plain ? s : Inverter(s);
        } else {
            const Gate &gate = FIn.gates[static_cast<std::size_t>(g)];
            switch (gate.kind) {
            // A NOT produces no gate here; it only flips the polarity asked of its input.
            case Kind::Not: result = Get(gate.inputs[0], !plain); break;
            case Kind::Zero:
            case Kind::One: {
                // A constant asked for in complement is the other constant: One with plain false
                // gives Zero.
                const bool one = (gate.kind == Kind::One) == plain;
                result = FGates.Add(one ? Kind::One : Kind::Zero, {});
                break;
            }
            case Kind::And:
            case Kind::Or:
            case Kind::Nand:
            case Kind::Nor: {
                const bool isAnd = gate.kind == Kind::And || gate.kind == Kind::Nand;
                const bool negated = gate.kind == Kind::Nand || gate.kind == Kind::Nor;
                // A Nand asked for plain is an And asked for in complement, and the reverse; Nor
                // and Or pair the same way.
                result = Node(isAnd, plain != negated, gate.inputs);
                break;
            }
            }
        }
        FDone[plain ? 1 : 0][static_cast<std::size_t>(s)] = result;
        return result;
    }

    /// The AND (or OR) of \p inputs, or its complement when !plain.
    int Node(bool isAnd, bool plain, const std::vector<int> &inputs)
    {
        // An AND or OR of one input is that input, so only the polarity is passed on.
        if (inputs.size() == 1)
            return Get(inputs[0], plain);
        std::vector<int> mapped;
        if (FTarget == Target::AndOr) {
            for (int s : inputs)
                mapped.push_back(Get(s, true));
            const int node = Tree(isAnd ? Kind::And : Kind::Or, std::move(mapped));
            return plain ? node : Inverter(node);
        }
        /* NAND(x) = !AND(x), NAND(!x) = OR(x); NOR dual */
        const bool nand = FTarget == Target::Nand;
        // For a NAND target, a*b + c*d asks each product for its complement, which is a bare NAND.
        // The result is NAND(NAND(a, b), NAND(c, d)), with no inverter between the levels.
        const bool inputsPlain = nand == isAnd;
        for (int s : inputs)
            mapped.push_back(Get(s, inputsPlain));
        const int node = Tree(nand ? Kind::Nand : Kind::Nor, std::move(mapped));
        /* the gate gives !AND / !OR for its natural function, else the function itself */
        const bool givesPlain = nand ? !isAnd : isAnd;
        return plain == givesPlain ? node : Inverter(node);
    }

    const Netlist &FIn;
    Target FTarget;
    Inverters FInverters;
    int FFanIn;
    // FOut must stay declared before FGates, which is constructed from it.
    Netlist FOut;
    GateSet FGates;
    // Signal numbers in FOut by signal of FIn: [1] plain, [0] complemented, -1 while not yet
    // built. This is what keeps a gate with several readers from being mapped again.
    std::vector<int> FDone[2];
};

} // namespace

const char *FamilyName(Family family)
{
    for (const FamilyInfo &f : Families)
        if (f.family == family)
            return f.name;
    return "";
}

const char *FamilyTitle(Family family)
{
    for (const FamilyInfo &f : Families)
        if (f.family == family)
            return f.title;
    return "";
}

// The match is exact, including case; family is left unchanged when nothing matches.
bool FamilyOfName(const std::string &name, Family &family)
{
    for (const FamilyInfo &f : Families)
        if (name == f.name) {
            family = f.family;
            return true;
        }
    return false;
}

// Must name the same families for which Build reads source.complement.
bool NeedsComplement(Family family)
{
    return family == Family::NorNor || family == Family::NorOnly;
}

Netlist SumOfProducts(const Minimal::Function &cover)
{
    Circuit::CheckCover(cover);
    Netlist network;
    network.inputNames = cover.inputNames;
    network.outputNames = cover.outputNames;
    AddTwoLevels(network, cover, Kind::And, Kind::Or, '1');
    return network;
}

Netlist ProductOfSums(const Minimal::Function &complement, const std::vector<std::string> &inputNames,
                      const std::vector<std::string> &outputNames)
{
    Circuit::CheckCover(complement);
    // Only the counts are compared; the network takes the names passed in. AddTwoLevels sizes its
    // groups by these names and indexes them by the cube's outputs, so the check comes first.
    if (complement.inputNames.size() != inputNames.size() || complement.outputNames.size() != outputNames.size())
        throw std::invalid_argument("The complement's names do not fit the cover.");
    Netlist network;
    network.inputNames = inputNames;
    network.outputNames = outputNames;
    /* a product of the complement is a sum of the opposite literals */
    AddTwoLevels(network, complement, Kind::Or, Kind::And, '0');
    return network;
}

Netlist Map(const Netlist &network, Target target, Inverters inverters, int fanIn)
{
    Check(network);
    // A limit of 1 would make Tree hand all its inputs on as a single part, without end.
    if (fanIn != 0 && (fanIn < 2 || fanIn > 4))
        throw std::invalid_argument("The fan-in limit is 2, 3 or 4.");
    return Mapper(network, target, inverters, fanIn).Run();
}

Netlist Build(const Source &source, const StyleOptions &options)
{
    const Minimal::Function &sop = source.sop;
    // Read only by the two-input families, which pass a fixed fan-in of 2 instead of
    // options.fanIn.
    const Inverters only = options.tiedInverters ? Inverters::Tied : Inverters::OneInput;
    switch (options.family) {
    case Family::AndOr: return Map(SumOfProducts(sop), Target::AndOr, Inverters::Not, options.fanIn);
    case Family::NandNand: return Map(SumOfProducts(sop), Target::Nand, Inverters::Not, options.fanIn);
    // A product of sums suits NOR as a sum of products suits NAND: (a+b)*(c+d) becomes NOR(NOR(a,
    // b), NOR(c, d)).
    case Family::NorNor:
        return Map(ProductOfSums(source.complement, sop.inputNames, sop.outputNames), Target::Nor, Inverters::Not,
                   options.fanIn);
    case Family::NandOnly: return Map(SumOfProducts(sop), Target::Nand, only, 2);
    case Family::NorOnly:
        return Map(ProductOfSums(source.complement, sop.inputNames, sop.outputNames), Target::Nor, only, 2);
    case Family::Factored: return Map(FactoredNetwork(Factor(sop)), Target::AndOr, Inverters::Not, options.fanIn);
    }
    // Reached only when the family is none of the enumerators.
    throw std::invalid_argument("Unknown gate style.");
}

} // namespace Netlist
