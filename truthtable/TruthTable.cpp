/*
 * Keeps two bitmaps of points for each output, the on-set and the don't-care set, and converts
 * them from and to lists of cubes. Access by row goes through PointOfRow, while FromFunction and
 * Complement combine whole 64-bit words. FromFunction paints cubes into the bitmaps, and
 * ToFunction splits the bitmaps into disjoint cubes again. The two sets of an output never
 * overlap, and the code that inverts words masks the result, because equality compares the sets
 * themselves.
 */
#include "truthtable/TruthTable.h"

#include <cassert>
#include <unordered_map>

namespace TruthTable {

char ValueChar(Value value)
{
    switch (value) {
    case Value::Zero:
        return '0';
    case Value::One:
        return '1';
    case Value::DontCare:
        break;
    }
    return 'X';
}

Value NextValue(Value value)
{
    switch (value) {
    case Value::Zero:
        return Value::One;
    case Value::One:
        return Value::DontCare;
    case Value::DontCare:
        break;
    }
    return Value::Zero;
}

TooManyInputs::TooManyInputs(std::size_t inputs)
    : std::length_error("a truth table holds at most " + std::to_string(MaxInputs) + " inputs, this function has " +
                        std::to_string(inputs)),
      FInputs(inputs)
{
}

namespace {

/// Every byte with its bits in the other order.
struct ReversedBytes {
    // Has to start zeroed, as the constructor only ORs bits in. Byte 0x01 becomes 0x80.
    uint8_t of[256];
    constexpr ReversedBytes() : of()
    {
        for (unsigned b = 0; b < 256; ++b)
            for (unsigned i = 0; i < 8; ++i)
                of[b] = static_cast<uint8_t>(of[b] | (((b >> i) & 1u) << (7 - i)));
    }
};
constexpr ReversedBytes Reversed;

} // namespace

std::size_t PointOfRow(std::size_t row, std::size_t inputs)
{
    static_assert(MaxInputs <= 32, "a row's bits are turned as 32 bits");
    assert(inputs <= MaxInputs && row >> inputs == 0);
    // Without inputs the final shift would be by 32, which is undefined for a 32-bit value.
    if (inputs == 0)
        return 0;
    const uint32_t r = static_cast<uint32_t>(row);
    // Reversing all 32 bits leaves the wanted ones at the top, and the shift brings them down. Row
    // 6 (110) of 3 inputs becomes point 3 (011): inputs 0 and 1 are set, input 2 is not.
    const uint32_t turned = uint32_t(Reversed.of[r & 0xff]) << 24 | uint32_t(Reversed.of[(r >> 8) & 0xff]) << 16 |
                            uint32_t(Reversed.of[(r >> 16) & 0xff]) << 8 | uint32_t(Reversed.of[r >> 24]);
    return turned >> (32 - inputs);
}

bool CubeContains(const std::string &cubeInputs, std::size_t row)
{
    // In the point, input i is bit i, so one index serves both the string and the bits. A '-'
    // matches either value: "1-0" contains row 6 (110).
    const std::size_t point = PointOfRow(row, cubeInputs.size());
    for (std::size_t i = 0; i < cubeInputs.size(); ++i) {
        const char c = cubeInputs[i];
        const bool bit = (point >> i) & 1u;
        if ((c == '1' && !bit) || (c == '0' && bit))
            return false;
    }
    return true;
}

FunctionTable::FunctionTable(std::vector<std::string> inputNames, std::vector<std::string> outputNames)
    : FInputNames(std::move(inputNames)), FOutputNames(std::move(outputNames))
{
    // Checked before the sets are allocated, since their size doubles with each input.
    if (FInputNames.size() > MaxInputs)
        throw TooManyInputs(FInputNames.size());
    FOn.assign(Outputs(), Minimal::TruthTable(Inputs()));
    FDc.assign(Outputs(), Minimal::TruthTable(Inputs()));
}

FunctionTable FunctionTable::FromFunction(const Minimal::Function &function)
{
    FunctionTable table(function.inputNames, function.outputNames);
    const std::size_t inputs = table.Inputs(), outputs = table.Outputs();
    auto fill = [inputs, outputs](std::vector<Minimal::TruthTable> &sets, const std::vector<Minimal::Cube> &cubes) {
        // One scratch table serves all cubes of a list, so it must be cleared before each Paint or
        // earlier cubes would leak into later ones.
        Minimal::TruthTable cube(inputs);
        for (const Minimal::Cube &c : cubes) {
            // The lengths and marks are checked before the cube is painted and its outputs are
            // indexed. A throw discards the local table, so no partly filled one gets out.
            if (c.outputs.size() != outputs)
                throw std::invalid_argument("a cube has " + std::to_string(c.outputs.size()) +
                                            " outputs, the function " + std::to_string(outputs));
            if (c.inputs.size() != inputs)
                throw std::invalid_argument("a cube has " + std::to_string(c.inputs.size()) + " inputs, the function " +
                                            std::to_string(inputs));
            for (const char mark : c.inputs)
                if (mark != '0' && mark != '1' && mark != '-')
                    throw std::invalid_argument(std::string("a cube holds the character '") + mark + "'");
            cube.Clear();
            cube.Paint(c.inputs);
            for (std::size_t k = 0; k < outputs; ++k) {
                // Only '1' adds the cube to this output's set; with any other character the output
                // ignores it, whichever list the cube is in.
                if (c.outputs[k] != '1')
                    continue;
                for (std::size_t w = 0; w < cube.Words(); ++w)
                    sets[k].Bits()[w] |= cube.Bits()[w];
            }
        }
    };
    fill(table.FOn, function.onSet);
    fill(table.FDc, function.dcSet);
    const uint64_t valid = Minimal::ValidBits(inputs);
    std::vector<Minimal::TruthTable> off;
    if (function.offSetGiven) {
        off.assign(outputs, Minimal::TruthTable(inputs));
        fill(off, function.offSet);
    }
    for (std::size_t k = 0; k < outputs; ++k) {
        std::vector<uint64_t> &on = table.FOn[k].Bits(), &dc = table.FDc[k].Bits();
        for (std::size_t w = 0; w < dc.size(); ++w) {
            // When an off-set is given, points in no list become don't-cares; otherwise they stay
            // 0.
            if (function.offSetGiven)
                dc[w] |= ~(on[w] | off[k].Bits()[w]);
            // Must come last: it settles overlaps in favour of the on-set and drops bits past the
            // table's points, which the inversion above may have set. With on 0011 and don't-care
            // 0110, the don't-care set becomes 0100.
            dc[w] &= ~on[w] & valid;
        }
    }
    return table;
}

namespace {

/// Appends disjoint cubes covering exactly the set points of \p bits in the
/// block \p cube (its first \p depth inputs fixed, the others '-'; \p words
/// its points), splitting on input \p depth: the rows of the block in table
/// order, the half with the input 0 first.
void Split(const Minimal::TruthTable &bits, std::size_t depth, std::string &cube, const Minimal::CubeWords &words,
           std::vector<std::string> &cubes)
{
    // An empty block yields no cube, a full one yields itself, and a mixed one is halved. A single
    // point is always uniform, so the recursion ends before depth passes the last input. For the
    // OR of two inputs, "--" is mixed, "0-" is mixed and leaves "01", and "1-" is full: the result
    // is "01" and "1-".
    if (bits.Uniform(words, false))
        return;
    if (bits.Uniform(words, true)) {
        cubes.push_back(cube);
        return;
    }
    assert(depth < cube.size());
    for (const bool half : {false, true}) {
        cube[depth] = half ? '1' : '0';
        Split(bits, depth + 1, cube, words.Half(depth, half), cubes);
    }
    // The string is shared by all levels of the recursion, so the mark is restored before the
    // caller goes on to its other half.
    cube[depth] = '-';
}

void AppendShared(const std::vector<Minimal::TruthTable> &sets, std::size_t n, std::vector<Minimal::Cube> &out)
{
    // Maps a cube's inputs to its index in out, so outputs whose splits give the same block share
    // one entry. If two outputs both yield "1-", there is one cube with outputs "11". Indices stay
    // valid while out grows, where pointers might not.
    std::unordered_map<std::string, std::size_t> where;
    for (std::size_t k = 0; k < sets.size(); ++k) {
        std::vector<std::string> cubes;
        std::string block(n, '-');
        Split(sets[k], 0, block, Minimal::WordsOfCube(block), cubes);
        for (std::string &inputs : cubes) {
            auto found = where.find(inputs);
            if (found == where.end()) {
                // The key is copied and the index taken before the next line moves the string away
                // and lengthens out.
                found = where.emplace(inputs, out.size()).first;
                out.push_back({std::move(inputs), std::string(sets.size(), '0')});
            }
            out[found->second].outputs[k] = '1';
        }
    }
}

} // namespace

Minimal::Function FunctionTable::ToFunction() const
{
    Minimal::Function function;
    function.inputNames = FInputNames;
    function.outputNames = FOutputNames;
    AppendShared(FOn, Inputs(), function.onSet);
    AppendShared(FDc, Inputs(), function.dcSet);
    return function;
}

FunctionTable FunctionTable::Complement() const
{
    FunctionTable table(FInputNames, FOutputNames);
    const uint64_t valid = Minimal::ValidBits(Inputs());
    for (std::size_t k = 0; k < Outputs(); ++k) {
        table.FDc[k] = FDc[k];
        std::vector<uint64_t> &on = table.FOn[k].Bits();
        // A point is 1 in the result only if it was in neither set. As the sets are disjoint,
        // complementing twice gives the first table back.
        for (std::size_t w = 0; w < on.size(); ++w)
            on[w] = ~(FOn[k].Bits()[w] | FDc[k].Bits()[w]) & valid;
    }
    return table;
}

FunctionTable FunctionTable::Output(std::size_t output) const
{
    assert(output < Outputs());
    FunctionTable one(FInputNames, {FOutputNames[output]});
    one.FOn[0] = FOn[output];
    one.FDc[0] = FDc[output];
    return one;
}

Value FunctionTable::Get(std::size_t row, std::size_t output) const
{
    assert(row < Rows() && output < Outputs());
    const std::size_t point = PointOfRow(row, Inputs());
    // The sets are disjoint, so at most one of the two tests succeeds; a point in neither is 0.
    if (FOn[output].Get(point))
        return Value::One;
    if (FDc[output].Get(point))
        return Value::DontCare;
    return Value::Zero;
}

void FunctionTable::Set(std::size_t row, std::size_t output, Value value)
{
    assert(row < Rows() && output < Outputs());
    const std::size_t point = PointOfRow(row, Inputs());
    // Both sets are written whatever the value, which clears the old one: going from One to
    // DontCare removes the on-bit, and Zero clears both.
    FOn[output].Set(point, value == Value::One);
    FDc[output].Set(point, value == Value::DontCare);
}

bool FunctionTable::operator==(const FunctionTable &that) const
{
    // Names count too, including their order, so equal functions with differently named inputs
    // compare unequal.
    return FInputNames == that.FInputNames && FOutputNames == that.FOutputNames && FOn == that.FOn &&
           FDc == that.FDc;
}

} // namespace TruthTable
