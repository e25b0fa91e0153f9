/*
 * Builds a sum of products for each output's complement. The recursive Complement fixes one input
 * at a time, to 1 in one branch and to 0 in the other, so the cubes it collects never overlap.
 * ComplementCover runs it on the terms of one output after another, minimises what comes back and
 * gathers the terms in a single function.
 */
#include "netlist/Complement.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Netlist {

namespace {

/// Appends the complement of \p cubes (within \p prefix) to \p out.
void Complement(const std::vector<std::string> &cubes, std::string prefix, std::vector<std::string> &out)
{
    // With no cube left the function is 0 here, so the whole prefix belongs to the complement. An
    // output without terms gets the all-dash cube this way.
    if (cubes.empty()) {
        out.push_back(prefix);
        return;
    }
    for (const std::string &c : cubes)
        if (c.find_first_not_of('-') == std::string::npos)
            return; // a tautology: nothing left
    if (out.size() > MaxComplementCubes)
        throw std::invalid_argument("The complement holds more than " + std::to_string(MaxComplementCubes) + " cubes.");
    /* split on the variable most cubes take */
    std::vector<int> count(prefix.size(), 0);
    for (const std::string &c : cubes)
        for (std::size_t i = 0; i < c.size(); ++i)
            count[i] += c[i] != '-';
    // Every cube has a literal at this point, so each split removes an input in use and the
    // recursion ends. For {"1-", "-1"} input 0 is split: the 1 branch is a tautology, the 0 branch
    // goes on to input 1 and leaves "00".
    const std::size_t v = static_cast<std::size_t>(std::max_element(count.begin(), count.end()) - count.begin());
    for (char value : {'1', '0'}) {
        std::vector<std::string> cofactor;
        for (const std::string &c : cubes)
            if (c[v] == '-' || c[v] == value) {
                cofactor.push_back(c);
                cofactor.back()[v] = '-';
            }
        std::string branch = prefix;
        branch[v] = value;
        Complement(cofactor, branch, out);
    }
}

} // namespace

Minimal::Function ComplementCover(const Minimal::Function &cover, const Minimal::Options &options)
{
    Circuit::CheckCover(cover);
    const std::size_t inputs = cover.inputNames.size();
    const std::size_t outputs = cover.outputNames.size();
    Minimal::Function result;
    result.inputNames = cover.inputNames;
    result.outputNames = cover.outputNames;
    for (std::size_t j = 0; j < outputs; ++j) {
        std::vector<std::string> cubes;
        for (const Minimal::Cube &t : cover.onSet)
            if (t.outputs[j] == '1')
                cubes.push_back(t.inputs);
        std::vector<std::string> complement;
        Complement(cubes, std::string(inputs, '-'), complement);
        // An output that is constant 1 leaves no cubes; it keeps its name but gets no term.
        if (complement.empty())
            continue;
        Minimal::Function f;
        f.inputNames = cover.inputNames;
        f.outputNames = {cover.outputNames[j]};
        for (const std::string &c : complement)
            f.onSet.push_back({c, "1"});
        const Minimal::Result r = Minimal::Minimize(f, options);
        std::string only(outputs, '0');
        only[j] = '1';
        for (const Minimal::Cube &c : r.cover)
            result.onSet.push_back({c.inputs, only});
    }
    return result;
}

} // namespace Netlist
