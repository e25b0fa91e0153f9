// Fuzz target: the reader of result texts (Minimal::FunctionFromResult), on
// the whole input as the text of a result field.
//
// Properties checked beside the absence of memory errors and undefined
// behaviour:
// - any bytes give a function or a std::invalid_argument, nothing else;
// - the function has one output, names that are not empty, are given once
//   and hold no blank and none of ! * + ( ), and a cube of one character
//   per name for each product;
// - a negated sum reads as the sum inside its "!(" ... ")";
// - the function written back as a result (Minimal::FormatCover, constant
//   marks included) reads into the same function, for at most MaxCompared
//   names.
#include "FuzzSupport.h"

#include "minimal/Minimal.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

using namespace FuzzSupport;

namespace {

constexpr std::size_t MaxCompared = 10;

/// The value of \p f at the point \p values gives its names (a name \p
/// values does not hold is 0).
bool Value(const Minimal::Function &f, const std::map<std::string, bool> &values)
{
    for (const Minimal::Cube &c : f.onSet) {
        bool in = true;
        for (std::size_t k = 0; k < c.inputs.size() && in; ++k) {
            const auto at = values.find(f.inputNames[k]);
            const bool value = at != values.end() && at->second;
            in = c.inputs[k] == '-' || (c.inputs[k] == '1') == value;
        }
        if (in)
            return true;
    }
    return false;
}

void RequireSame(const Minimal::Function &read, const Minimal::Function &again, const std::string &what)
{
    /* a function of no names is written as a constant over the name X */
    for (const std::string &name : again.inputNames)
        FUZZ_REQUIRE(read.inputNames.empty() ||
                         std::find(read.inputNames.begin(), read.inputNames.end(), name) != read.inputNames.end(),
                     "a name '" + Excerpt(name) + "' appears in " + what);
    const std::size_t n = read.inputNames.size();
    for (std::size_t row = 0; row < (std::size_t(1) << n); ++row) {
        std::map<std::string, bool> values;
        for (std::size_t i = 0; i < n; ++i)
            values[read.inputNames[i]] = (row >> i) & 1;
        FUZZ_REQUIRE(Value(read, values) == Value(again, values),
                     "the function changes at row " + std::to_string(row) + " in " + what);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    Minimal::ResultFunction read;
    try {
        read = Minimal::FunctionFromResult(text);
    } catch (const std::invalid_argument &e) {
        FUZZ_REQUIRE(e.what()[0] != '\0', Excerpt(text));
        return 0;
    }
    const Minimal::Function &f = read.function;
    FUZZ_REQUIRE(f.outputNames.size() == 1, Excerpt(text));
    FUZZ_REQUIRE(f.dcSet.empty() && f.offSet.empty() && !f.offSetGiven, Excerpt(text));
    std::set<std::string> names;
    for (const std::string &name : f.inputNames) {
        FUZZ_REQUIRE(!name.empty() && name.find_first_of(" !*+()") == std::string::npos,
                     "the name '" + Excerpt(name) + "' of " + Excerpt(text));
        FUZZ_REQUIRE(names.insert(name).second, "the name '" + Excerpt(name) + "' twice in " + Excerpt(text));
    }
    for (const Minimal::Cube &c : f.onSet)
        FUZZ_REQUIRE(c.inputs.size() == f.inputNames.size() && c.outputs == "1" &&
                         c.inputs.find_first_not_of("01-") == std::string::npos,
                     "a cube " + Excerpt(c.inputs) + " of " + Excerpt(text));
    if (read.negated) {
        /* the sum inside, blanks aside: the text from its "!(" on */
        std::string inner = text;
        inner.erase(std::remove(inner.begin(), inner.end(), ' '), inner.end());
        const Minimal::ResultFunction sum = Minimal::FunctionFromResult(inner.substr(2, inner.size() - 3));
        FUZZ_REQUIRE(!sum.negated && sum.function.inputNames == f.inputNames && sum.function.onSet.size() == f.onSet.size(),
                     "the sum inside " + Excerpt(text));
        return 0;
    }
    if (f.inputNames.size() > MaxCompared)
        return 0;
    const std::string written = Minimal::FormatCover(f, f.onSet);
    Minimal::ResultFunction again;
    try {
        again = Minimal::FunctionFromResult(written);
    } catch (const std::invalid_argument &e) {
        FUZZ_REQUIRE(false, "the text written, " + Excerpt(written) + ", is refused: " + e.what());
    }
    FUZZ_REQUIRE(!again.negated, Excerpt(written));
    RequireSame(f, again.function, "the text written, " + Excerpt(written));
    return 0;
}
