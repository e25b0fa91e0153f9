// Fuzz target: one reader of the exchange formats (the format is chosen at
// build time: fuzz_pla, fuzz_csv, fuzz_blif, fuzz_verilog), on the whole
// input as the bytes of a file.
//
// Properties checked beside the absence of memory errors, undefined
// behaviour, exhausted stacks and memory:
// - any bytes give a function or an Exchange::Error; the error names the file
//   and either a line of the input or none ("FILE: message");
// - a function read has one character per input and output in every cube;
// - what is read and written back in the same format reads again without an
//   error (the writer may refuse a function its format cannot hold, with an
//   Error) and is the same function: the same names, and for at most
//   MaxCompared inputs the same truth table, don't-cares included.
#include "FuzzSupport.h"

#include "exchange/Exchange.h"
#include "truthtable/TruthTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace FuzzSupport;

namespace {

constexpr Exchange::Format Format = Exchange::Format::KARNOVA_FUZZ_FORMAT;
/// Truth tables are compared for at most this many inputs.
constexpr std::size_t MaxCompared = 12;

void RequireNamed(const Exchange::Error &e, const std::string &file, const std::string &text)
{
    std::size_t lines = 1;
    for (char c : text)
        lines += c == '\n';
    FUZZ_REQUIRE(e.File() == file, e.what());
    FUZZ_REQUIRE(e.Line() <= lines, std::string(e.what()) + " past the last line " + std::to_string(lines));
    const std::string where = e.Line() ? file + ":" + std::to_string(e.Line()) + ": " : file + ": ";
    FUZZ_REQUIRE(std::string(e.what()).rfind(where, 0) == 0, e.what());
    FUZZ_REQUIRE(!e.Message().empty(), e.what());
}

void RequireShaped(const Minimal::Function &f, const std::string &where)
{
    for (const auto *set : {&f.onSet, &f.dcSet, &f.offSet}) {
        for (const Minimal::Cube &c : *set) {
            FUZZ_REQUIRE(c.inputs.size() == f.inputNames.size() && c.outputs.size() == f.outputNames.size(),
                         where + ": a cube " + c.inputs + " " + c.outputs + " does not fit the names");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    Minimal::Function read;
    try {
        read = Exchange::Read(Format, bytes, "fuzz.in").function;
    } catch (const Exchange::Error &e) {
        RequireNamed(e, "fuzz.in", bytes);
        return 0;
    }
    RequireShaped(read, "read");

    /* written back and read again */
    std::string written;
    try {
        written = Exchange::Write(Format, read, "m", "fuzz.out");
    } catch (const Exchange::Error &e) {
        FUZZ_REQUIRE(e.File() == "fuzz.out", e.what());
        return 0;
    }
    Minimal::Function again;
    try {
        again = Exchange::Read(Format, written, "fuzz.out").function;
    } catch (const Exchange::Error &e) {
        Fail(__FILE__, __LINE__, std::string("what was written cannot be read: ") + e.what() + "\n" + Excerpt(written, 2000));
    }
    RequireShaped(again, "read again");
    FUZZ_REQUIRE(again.inputNames == read.inputNames && again.outputNames == read.outputNames,
                 "the names change through\n" + Excerpt(written, 2000));
    if (read.inputNames.size() <= MaxCompared) {
        FUZZ_REQUIRE(TruthTable::FunctionTable::FromFunction(again) == TruthTable::FunctionTable::FromFunction(read),
                     "another function after writing\n" + Excerpt(written, 2000));
    }
    return 0;
}
