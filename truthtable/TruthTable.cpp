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

bool CubeContains(const std::string &cubeInputs, std::size_t row)
{
    const std::size_t n = cubeInputs.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = cubeInputs[i];
        const bool bit = (row >> (n - 1 - i)) & 1u;
        if ((c == '1' && !bit) || (c == '0' && bit))
            return false;
    }
    return true;
}

FunctionTable::FunctionTable(std::vector<std::string> inputNames, std::vector<std::string> outputNames)
    : FInputNames(std::move(inputNames)), FOutputNames(std::move(outputNames))
{
    if (FInputNames.size() > MaxInputs)
        throw TooManyInputs(FInputNames.size());
    FOn.assign(Outputs(), std::vector<uint64_t>(Words(), 0));
    FDc.assign(Outputs(), std::vector<uint64_t>(Words(), 0));
}

void FunctionTable::FillCube(std::vector<uint64_t> &bits, const std::string &inputs)
{
    const std::size_t n = Inputs();
    if (inputs.size() != n)
        throw std::invalid_argument("a cube has " + std::to_string(inputs.size()) + " inputs, the function " +
                                    std::to_string(n));
    /* the cube as fixed bits and free bits of the row number */
    uint64_t fixedMask = 0, fixedValue = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t bit = uint64_t(1) << (n - 1 - i);
        if (inputs[i] == '1') {
            fixedMask |= bit;
            fixedValue |= bit;
        } else if (inputs[i] == '0') {
            fixedMask |= bit;
        } else if (inputs[i] != '-') {
            throw std::invalid_argument(std::string("a cube holds the character '") + inputs[i] + "'");
        }
    }
    /* the rows of one word the cube holds, then every word it reaches */
    const uint64_t rowsInWord = std::min<uint64_t>(64, Rows());
    uint64_t pattern = 0;
    for (uint64_t j = 0; j < rowsInWord; ++j) {
        if ((j & fixedMask & 63) == (fixedValue & 63))
            pattern |= uint64_t(1) << j;
    }
    const uint64_t highFree = ~fixedMask & ~uint64_t(63) & (Rows() - 1);
    const uint64_t highValue = fixedValue & ~uint64_t(63);
    uint64_t s = 0;
    do {
        bits[(highValue | s) >> 6] |= pattern;
        s = (s - highFree) & highFree;
    } while (s != 0);
}

FunctionTable FunctionTable::FromFunction(const Minimal::Function &function)
{
    FunctionTable table(function.inputNames, function.outputNames);
    const std::size_t outputs = table.Outputs();
    auto fill = [&table, outputs](std::vector<std::vector<uint64_t>> &sets, const std::vector<Minimal::Cube> &cubes) {
        std::vector<uint64_t> cube(table.Words());
        for (const Minimal::Cube &c : cubes) {
            if (c.outputs.size() != outputs)
                throw std::invalid_argument("a cube has " + std::to_string(c.outputs.size()) +
                                            " outputs, the function " + std::to_string(outputs));
            std::fill(cube.begin(), cube.end(), 0);
            table.FillCube(cube, c.inputs);
            for (std::size_t k = 0; k < outputs; ++k) {
                if (c.outputs[k] != '1')
                    continue;
                for (std::size_t w = 0; w < cube.size(); ++w)
                    sets[k][w] |= cube[w];
            }
        }
    };
    fill(table.FOn, function.onSet);
    fill(table.FDc, function.dcSet);
    const uint64_t lastMask = table.Rows() >= 64 ? ~uint64_t(0) : (uint64_t(1) << table.Rows()) - 1;
    if (function.offSetGiven) {
        std::vector<std::vector<uint64_t>> off(outputs, std::vector<uint64_t>(table.Words(), 0));
        fill(off, function.offSet);
        for (std::size_t k = 0; k < outputs; ++k) {
            for (std::size_t w = 0; w < table.Words(); ++w)
                table.FDc[k][w] |= ~(table.FOn[k][w] | off[k][w]);
        }
    }
    for (std::size_t k = 0; k < outputs; ++k) {
        for (std::size_t w = 0; w < table.Words(); ++w)
            table.FDc[k][w] &= ~table.FOn[k][w];
        table.FDc[k].back() &= lastMask;
    }
    return table;
}

namespace {

/// Whether every row in [first, first + count) has its bit equal to \p ones.
bool Uniform(const std::vector<uint64_t> &bits, std::size_t first, std::size_t count, bool ones)
{
    if (count < 64) {
        const uint64_t mask = ((uint64_t(1) << count) - 1) << (first & 63);
        const uint64_t word = bits[first >> 6] & mask;
        return ones ? word == mask : word == 0;
    }
    const uint64_t want = ones ? ~uint64_t(0) : 0;
    for (std::size_t w = first >> 6; w < (first + count) >> 6; ++w) {
        if (bits[w] != want)
            return false;
    }
    return true;
}

/// Appends disjoint cubes covering exactly the set rows of \p bits in the
/// block [first, first + 2^(n - depth)), splitting on input \p depth.
void Split(const std::vector<uint64_t> &bits, std::size_t n, std::size_t depth, std::size_t first,
           std::vector<std::string> &cubes)
{
    const std::size_t count = std::size_t(1) << (n - depth);
    if (Uniform(bits, first, count, false))
        return;
    if (Uniform(bits, first, count, true)) {
        std::string cube(n, '-');
        for (std::size_t i = 0; i < depth; ++i)
            cube[i] = ((first >> (n - 1 - i)) & 1u) ? '1' : '0';
        cubes.push_back(std::move(cube));
        return;
    }
    assert(depth < n);
    Split(bits, n, depth + 1, first, cubes);
    Split(bits, n, depth + 1, first + count / 2, cubes);
}

void AppendShared(const std::vector<std::vector<uint64_t>> &sets, std::size_t n, std::vector<Minimal::Cube> &out)
{
    std::unordered_map<std::string, std::size_t> where;
    for (std::size_t k = 0; k < sets.size(); ++k) {
        std::vector<std::string> cubes;
        Split(sets[k], n, 0, 0, cubes);
        for (std::string &inputs : cubes) {
            auto found = where.find(inputs);
            if (found == where.end()) {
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
    const uint64_t lastMask = Rows() >= 64 ? ~uint64_t(0) : (uint64_t(1) << Rows()) - 1;
    for (std::size_t k = 0; k < Outputs(); ++k) {
        table.FDc[k] = FDc[k];
        for (std::size_t w = 0; w < Words(); ++w)
            table.FOn[k][w] = ~(FOn[k][w] | FDc[k][w]);
        table.FOn[k].back() &= lastMask;
    }
    return table;
}

Value FunctionTable::Get(std::size_t row, std::size_t output) const
{
    assert(row < Rows() && output < Outputs());
    const uint64_t bit = uint64_t(1) << (row & 63);
    if (FOn[output][row >> 6] & bit)
        return Value::One;
    if (FDc[output][row >> 6] & bit)
        return Value::DontCare;
    return Value::Zero;
}

void FunctionTable::Set(std::size_t row, std::size_t output, Value value)
{
    assert(row < Rows() && output < Outputs());
    const uint64_t bit = uint64_t(1) << (row & 63);
    uint64_t &on = FOn[output][row >> 6];
    uint64_t &dc = FDc[output][row >> 6];
    on = value == Value::One ? on | bit : on & ~bit;
    dc = value == Value::DontCare ? dc | bit : dc & ~bit;
}

bool FunctionTable::operator==(const FunctionTable &that) const
{
    return FInputNames == that.FInputNames && FOutputNames == that.FOutputNames && FOn == that.FOn &&
           FDc == that.FDc;
}

} // namespace TruthTable
