// Fuzz target: the chip's design text (`F = A*B + !C; G = ...`), on the
// whole input as the text typed.
//
// Properties checked beside the absence of memory errors and undefined
// behaviour:
// - any bytes give the outputs or a Design::DesignError, nothing else;
// - the outputs written back as `NAME = EXPRESSION;` lines split into the
//   same outputs;
// - the cover the outputs minimise into (the search cancelled from the start,
//   so that the first cover is kept) gives every output the value of its
//   expression at every point, for at most MaxCompared variables;
// - that cover written back as design text, where every output has a product,
//   every product a literal and no variable a blank or control byte in its
//   name, reads and minimises into a cover of the same function.
#include "FuzzSupport.h"

#include "engine/BoolOperate.h"
#include "diagram/Design.h"
#include "minimal/Minimal.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using namespace FuzzSupport;

namespace {

constexpr std::size_t MaxCompared = 10;

bool Contains(const std::string &cube, const std::vector<bool> &point)
{
    for (std::size_t i = 0; i < cube.size(); ++i) {
        if ((cube[i] == '1' && !point[i]) || (cube[i] == '0' && point[i]))
            return false;
    }
    return true;
}

/// The value of output \p k of \p cover at the point \p values gives its
/// variables by name (a variable not named is 0).
bool CoverValue(const Minimal::Function &cover, std::size_t k, const std::map<std::string, bool> &values)
{
    std::vector<bool> point;
    for (const std::string &name : cover.inputNames) {
        const auto v = values.find(name);
        point.push_back(v != values.end() && v->second);
    }
    return Circuit::EvaluateCover(cover, point)[k];
}

std::string Upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

/// The cover as design text; \p writable is false where the text cannot
/// stand for it: an output without products, a product without literals, or
/// a variable whose name holds a blank or a control byte (the engine takes
/// a tab as a name, the design text trims it off an expression's end).
std::string DesignText(const Minimal::Function &cover, bool &writable)
{
    std::string text;
    writable = true;
    for (const std::string &name : cover.inputNames)
        for (const char c : name)
            writable = writable && static_cast<unsigned char>(c) > 0x20 && c != 0x7f;
    for (std::size_t k = 0; k < cover.outputNames.size(); ++k) {
        std::string sum;
        for (const Minimal::Cube &t : cover.onSet) {
            if (t.outputs[k] != '1')
                continue;
            const std::string product = Minimal::TermText(cover.inputNames, t.inputs);
            writable = writable && !product.empty();
            sum += (sum.empty() ? "" : "+") + product;
        }
        writable = writable && !sum.empty();
        text += cover.outputNames[k] + " = " + sum + ";\n";
    }
    return text;
}

Minimal::Function Minimised(const std::vector<Design::Equation> &equations)
{
    const std::atomic<bool> cancelled{true};
    return Design::MinimiseEquations(equations, &cancelled);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<Design::Equation> equations;
    try {
        equations = Design::SplitEquations(text);
    } catch (const Design::DesignError &) {
        return 0;
    }
    std::string written;
    for (const Design::Equation &e : equations)
        written += e.name + " = " + e.expression + ";\n";
    const std::vector<Design::Equation> again = Design::SplitEquations(written);
    FUZZ_REQUIRE(again.size() == equations.size(), Excerpt(written));
    for (std::size_t j = 0; j < again.size(); ++j)
        FUZZ_REQUIRE(again[j].name == equations[j].name && again[j].expression == equations[j].expression,
                     "output " + std::to_string(j) + " changes through\n" + Excerpt(written));

    Minimal::Function cover;
    try {
        cover = Minimised(equations);
    } catch (const Design::DesignError &) {
        return 0;
    }
    Circuit::CheckCover(cover);
    if (cover.inputNames.size() > MaxCompared)
        return 0;

    /* each output against its own expression, read alone */
    std::vector<Minimal::Function> functions;
    for (const Design::Equation &e : equations)
        functions.push_back(Minimal::FunctionFromQuestion(Upper(e.expression)));
    bool writable = false;
    const std::string designText = DesignText(cover, writable);
    Minimal::Function reread;
    if (writable)
        reread = Minimised(Design::SplitEquations(designText));
    const std::size_t n = cover.inputNames.size();
    for (std::size_t row = 0; row < (std::size_t(1) << n); ++row) {
        std::map<std::string, bool> values;
        for (std::size_t i = 0; i < n; ++i)
            values[cover.inputNames[i]] = (row >> i) & 1;
        for (std::size_t k = 0; k < equations.size(); ++k) {
            const Minimal::Function &f = functions[k];
            std::vector<bool> point;
            for (const std::string &name : f.inputNames)
                point.push_back(values[name]);
            const bool expected = std::any_of(f.onSet.begin(), f.onSet.end(),
                                              [&](const Minimal::Cube &c) { return Contains(c.inputs, point); });
            FUZZ_REQUIRE(CoverValue(cover, k, values) == expected,
                         "output " + equations[k].name + " differs from its expression at row " +
                             std::to_string(row) + " of " + Excerpt(text));
            if (writable)
                FUZZ_REQUIRE(CoverValue(reread, k, values) == expected,
                             "output " + equations[k].name + " changes when written as\n" + Excerpt(designText));
        }
    }
    return 0;
}
