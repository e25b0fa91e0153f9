/*
 * Chooses a format by name or extension, passes text to that format's reader or writer, and moves
 * whole files to and from the disk. ReadFile loads the bytes and hands them to Read, which checks
 * them before a format's reader runs. WriteFile has Write build the complete text before WriteText
 * opens anything, so a function the format cannot hold leaves the old file alone. The detail
 * functions split text, check names and sizes, and make on-sets and don't-care sets disjoint. They
 * keep no state between calls, and refuse input by raising Error with the file's name and, where
 * known, the line.
 */
#include "exchange/Exchange.h"
#include "exchange/Formats.h"

#include "truthtable/TruthTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

namespace Exchange {

namespace {

std::string Describe(const std::string &file, std::size_t line, const std::string &message)
{
    return file + (line ? ":" + std::to_string(line) : std::string()) + ": " + message;
}

// Only A to Z change, whatever the locale; other bytes pass through as they are.
std::string Lower(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

} // namespace

// The parts are kept beside the joined what() text, so a caller can get the line or the bare
// message without parsing it.
Error::Error(const std::string &file, std::size_t line, const std::string &message)
    : std::runtime_error(Describe(file, line, message)), FFile(file), FLine(line), FMessage(message)
{
}

// Case does not matter. On false, format keeps the value it had, so the caller must test the
// result before using it.
bool FormatOfName(const std::string &name, Format &format)
{
    const std::string n = Lower(name);
    if (n == "csv")
        format = Format::Csv;
    else if (n == "pla")
        format = Format::Pla;
    else if (n == "blif")
        format = Format::Blif;
    else if (n == "verilog" || n == "v")
        format = Format::Verilog;
    else
        return false;
    return true;
}

bool FormatOfPath(const std::string &path, Format &format)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "runs.v/table" has no extension and is
    // refused. Only the last extension counts, so "table.csv.bak" is looked up as "bak".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    return FormatOfName(path.substr(dot + 1), format);
}

const char *FormatName(Format format)
{
    switch (format) {
    case Format::Csv:
        return "csv";
    case Format::Pla:
        return "pla";
    case Format::Blif:
        return "blif";
    case Format::Verilog:
        break;
    }
    // Verilog leaves the switch and returns here, so that every path through the function ends in
    // a return. Write does the same.
    return "verilog";
}

Reading Read(Format format, const std::string &text, const std::string &name)
{
    // The check runs before any reader, so none of them meets a NUL or another refused control
    // byte.
    detail::CheckBytes(text, name);
    Reading read;
    switch (format) {
    case Format::Csv:
        read.function = detail::ReadCsv(text, name);
        break;
    case Format::Pla:
        read.function = detail::ReadPla(text, name, read.warnings);
        break;
    case Format::Blif:
        read.function = detail::ReadBlif(text, name);
        break;
    case Format::Verilog:
        read.function = detail::ReadVerilog(text, name);
        break;
    }
    return read;
}

std::string Write(Format format, const Minimal::Function &function, const std::string &model, const std::string &name)
{
    switch (format) {
    case Format::Csv:
        return detail::WriteCsv(function, name);
    case Format::Pla:
        return detail::WritePla(function, name);
    case Format::Blif:
        return detail::WriteBlif(function, model, name);
    case Format::Verilog:
        break;
    }
    return detail::WriteVerilog(function, model, name);
}

Reading ReadFile(const std::string &path, Format format)
{
    // Binary mode keeps line ends untranslated, so the size found by seeking equals the number of
    // bytes read.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(path, 0, "cannot be opened");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || std::size_t(size) > MaxFileBytes)
        throw Error(path, 0, "larger than " + std::to_string(MaxFileBytes) + " bytes");
    in.seekg(0, std::ios::beg);
    std::string text(std::size_t(size), '\0');
    // A file that became shorter since its size was taken fails here. For an empty file this reads
    // zero bytes, with text[0] being the string's terminator, and the format's reader decides what
    // an empty text means.
    if (!in.read(&text[0], size))
        throw Error(path, 0, "cannot be read");
    return Read(format, text, path);
}

void WriteFile(const std::string &path, Format format, const Minimal::Function &function)
{
    WriteText(path, Write(format, function, ModelName(path), path));
}

void WriteText(const std::string &path, const std::string &text)
{
    // The temporary file sits beside the target because rename cannot move a file across file
    // systems.
    const std::string temporary = path + ".part";
    auto fail = [&](int fd) {
        // The reason is taken first, since close and remove may overwrite errno. The lambda always
        // throws, so the code after a call to it does not run.
        const std::string reason = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        std::remove(temporary.c_str());
        throw Error(path, 0, "cannot be written: " + reason);
    };
    // O_TRUNC empties a temporary file left by an interrupted run. The process's umask narrows the
    // 0666 permissions.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(fd);
    // write may take fewer bytes than offered, so the loop goes on from where it stopped. An empty
    // text skips the loop and still produces an empty file.
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        // A signal arrived before any byte was written, so the same range is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(fd);
        at += std::size_t(n);
    }
    /* the data on the disk before the name points at it */
    if (::fsync(fd) != 0)
        fail(fd);
    // Some file systems report a failed write only at close. The -1 keeps fail from closing the
    // descriptor a second time.
    if (::close(fd) != 0)
        fail(-1);
    // The rename replaces an existing file in one step, so another program opening path finds the
    // old content or the new, not a part of it.
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        fail(-1);
}

// For "out/7 seg.v2.blif" the stem is "7 seg", the blank becomes '_', and the leading digit brings
// the prefix: "m_7_seg". The stem ends at the first dot, unlike the extension in FormatOfPath,
// which starts at the last. A name such as ".csv" has an empty stem and gives "m_".
std::string ModelName(const std::string &path)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = stem.find('.');
    if (dot != std::string::npos)
        stem.resize(dot);
    std::string model;
    for (char c : stem) {
        // The test is made byte by byte, so a UTF-8 letter of two bytes turns into two
        // underscores.
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        model += word ? c : '_';
    }
    if (model.empty() || (model[0] >= '0' && model[0] <= '9'))
        model = "m_" + model;
    return model;
}

namespace detail {

std::string Warning(const std::string &file, std::size_t line, const std::string &message)
{
    return Describe(file, line, "warning: " + message);
}

// A line end closes a line and does not open another: "a\n\nb\n" gives "a", "" and "b", numbered 1
// to 3. Empty lines are kept so that the numbers match the file.
std::vector<Line> SplitLines(const std::string &text)
{
    std::vector<Line> lines;
    std::size_t start = 0, number = 1;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // One CR is dropped, and only at the end of the line; a CR elsewhere stays in the text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back({std::move(line), number++});
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> Words(const std::string &text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t')
            ++end;
        // Blanks at the end of the text leave end equal to i, and no empty word is added for them.
        if (end > i)
            words.push_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

std::string Trim(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    // Without this return a text of blanks alone would pass npos to substr, which throws.
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

void CheckBytes(const std::string &text, const std::string &file)
{
    std::size_t line = 1;
    // As unsigned values, bytes from 0x80 up lie above the control range, so UTF-8 text passes; as
    // negative chars they would fall below 0x20.
    for (unsigned char c : text) {
        if (c == '\n') {
            ++line;
        } else if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02x", unsigned(c));
            throw Error(file, line, std::string("binary byte ") + hex + ": not a text file");
        }
    }
}

void CheckName(const std::string &name, const std::string &file, std::size_t line)
{
    if (name.empty())
        throw Error(file, line, "an empty name");
    for (unsigned char c : name) {
        // Bytes from 0x80 up are accepted, so names may hold UTF-8 letters.
        if (c <= 0x20 || c == 0x7f || std::string("!*+()@,|#;=\\\"'").find(char(c)) != std::string::npos)
            throw Error(file, line, "the name '" + name + "' cannot stand in an expression");
    }
}

void CheckTableSize(std::size_t inputs, std::size_t outputs, const std::string &file, std::size_t line)
{
    // This test must precede the shift below, which is undefined once inputs reaches the width of
    // size_t. The exception object is made only for its text.
    if (inputs > TruthTable::MaxInputs)
        throw Error(file, line, TruthTable::TooManyInputs(inputs).what());
    const std::size_t rows = std::size_t(1) << inputs;
    // Dividing the limit avoids a product that could overflow. With 20 inputs the quotient is 2^26
    // / 2^20 = 64, so 64 outputs pass and 65 are refused.
    if (outputs > MaxTableCells / rows)
        throw Error(file, line,
                    "a truth table of " + std::to_string(inputs) + " inputs and " + std::to_string(outputs) +
                        " outputs: more than " + std::to_string(MaxTableCells) + " cells");
}

void CheckCubeCells(std::size_t cubes, std::size_t inputs, std::size_t outputs, const std::string &file,
                    std::size_t line)
{
    const std::size_t width = inputs + outputs;
    // The test for zero width guards the division. At 256 characters a cube, 2^27 / 256 allows
    // 2^19 cubes.
    if (width && cubes > MaxCubeCells / width)
        throw Error(file, line,
                    std::to_string(cubes) + " products of " + std::to_string(inputs) + " inputs and " +
                        std::to_string(outputs) + " outputs: more than " + std::to_string(MaxCubeCells) +
                        " cells in all");
}

void CheckUnique(const std::vector<std::string> &inputs, const std::vector<std::string> &outputs,
                 const std::string &file, std::size_t line)
{
    // One set serves both lists, so a name used for an input and again for an output is refused
    // too.
    std::set<std::string> seen;
    for (const auto *names : {&inputs, &outputs}) {
        for (const std::string &n : *names) {
            if (!seen.insert(n).second)
                throw Error(file, line, "the name '" + n + "' is given twice");
        }
    }
}

std::vector<Minimal::Cube> CubesWithout(const Minimal::Function &function, const std::vector<Minimal::Cube> &cubes,
                                        const std::vector<Minimal::Cube> &minus, std::size_t others,
                                        const std::string &file, const std::string &what)
{
    // With nothing to cut, the cubes go back unchanged and no limit is applied to them.
    if (cubes.empty() || minus.empty())
        return cubes;
    const std::size_t inputs = function.inputNames.size(), outputs = function.outputNames.size();
    // The tighter of the two limits holds: up to 128 characters a cube it is MaxRows, 2^20, and at
    // 256 it is the 2^19 cubes that the cells allow. The max keeps a function without names from
    // dividing by zero.
    const std::size_t room = std::min(MaxRows, MaxCubeCells / std::max<std::size_t>(1, inputs + outputs));
    Minimal::CubeWork work;
    // Sizes are unsigned, so when others already fills the room the difference would wrap to a
    // huge allowance; it is held at 0.
    work.mostCubes = room > others ? room - others : 0;
    work.mostSteps = MaxOverlapSteps;
    try {
        return Minimal::CubesWithout(inputs, outputs, cubes, minus, work);
    } catch (const std::length_error &e) {
        throw Error(file, 0, what + " takes " + e.what());
    }
}

// An on-set alone is returned as it is. Don't-cares without an off-set are cut cube by cube when
// the inputs exceed a table's limit; other functions go through a truth table, where each point of
// an output has one value, so the sets that come out are disjoint.
Minimal::Function OnAndDontCare(const Minimal::Function &function, const std::string &file)
{
    if (!function.offSetGiven && function.dcSet.empty())
        return function;
    /* above a table's size the don't-cares lose the on-set's points (a
       point of both is an on-set point), so that every format reads them
       so, whichever of the two wins in it */
    if (!function.offSetGiven && function.inputNames.size() > TruthTable::MaxInputs) {
        Minimal::Function plain = function;
        plain.dcSet = CubesWithout(function, function.dcSet, function.onSet, function.onSet.size(), file,
                                   "the don't-cares without the on-set");
        return plain;
    }
    // Only a function with an off-set gets here with too many inputs. It skips this check so that
    // the catch below can report it with the added note on why a table is needed.
    if (function.inputNames.size() <= TruthTable::MaxInputs)
        CheckTableSize(function.inputNames.size(), function.outputNames.size(), file, 0);
    try {
        return TruthTable::FunctionTable::FromFunction(function).ToFunction();
    } catch (const TruthTable::TooManyInputs &e) {
        throw Error(file, 0, std::string(e.what()) + " (don't-cares and off-sets are written through a truth table)");
    }
}

} // namespace detail

} // namespace Exchange
