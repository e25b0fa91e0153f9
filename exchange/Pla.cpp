#include "exchange/Pla.h"
#include "exchange/Formats.h"

#include <sstream>

namespace Exchange {

using Minimal::Cube;
using Minimal::Function;

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

/// The words of a directive line: split at any blank, CR included.
std::vector<std::string> DirectiveWords(const std::string &line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

/// A count directive's number: digits only, at most \p limit.
std::size_t Count(const std::vector<std::string> &words, std::size_t limit, const std::string &what,
                  const std::string &file, std::size_t line)
{
    if (words.size() != 2)
        throw Error(file, line, words[0] + " takes one number");
    const std::string &w = words[1];
    if (w.empty() || w.size() > 9 || w.find_first_not_of("0123456789") != std::string::npos)
        throw Error(file, line, words[0] + " takes one number, not '" + w + "'");
    const std::size_t n = std::stoul(w);
    if (n > limit)
        throw Error(file, line,
                    words[0] + " " + w + ": at most " + std::to_string(limit) + " " + what + " are supported");
    return n;
}

enum class Type { F, FD, FR, FDR };

} // namespace

namespace detail {

Function ReadPla(const std::string &text, const std::string &file)
{
    Function f;
    std::size_t inputs = 0, outputs = 0;
    bool haveInputs = false, haveOutputs = false, rowsSeen = false;
    Type type = Type::FD;
    std::size_t lineNo = 0, rowLine = 0;
    std::string pending; // the characters of a row not yet complete
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::size_t first = 0;
        while (first < line.size() && IsBlank(line[first]))
            ++first;
        if (first == line.size())
            continue;
        if (line[first] == '.') {
            if (!pending.empty())
                throw Error(file, rowLine, "the row ends before its " + std::to_string(inputs + outputs) +
                                               " characters");
            const std::vector<std::string> words = DirectiveWords(line.substr(first));
            const std::string &d = words[0];
            if (d == ".e" || d == ".end")
                break;
            if (d == ".i" || d == ".o") {
                if (rowsSeen)
                    throw Error(file, lineNo, d + " after the first row");
                if (d == ".i") {
                    if (haveInputs)
                        throw Error(file, lineNo, ".i given twice");
                    inputs = Count(words, MaxPlaInputs, "inputs", file, lineNo);
                    haveInputs = true;
                } else {
                    if (haveOutputs)
                        throw Error(file, lineNo, ".o given twice");
                    outputs = Count(words, MaxPlaOutputs, "outputs", file, lineNo);
                    haveOutputs = true;
                }
            } else if (d == ".ilb" || d == ".ob") {
                const bool in = d == ".ilb";
                if (in ? !haveInputs : !haveOutputs)
                    throw Error(file, lineNo, d + (in ? " before .i" : " before .o"));
                const std::size_t want = in ? inputs : outputs;
                if (words.size() - 1 != want)
                    throw Error(file, lineNo,
                                d + " gives " + std::to_string(words.size() - 1) + " names for " +
                                    std::to_string(want) + (in ? " inputs" : " outputs"));
                (in ? f.inputNames : f.outputNames).assign(words.begin() + 1, words.end());
            } else if (d == ".p") {
                Count(words, 999999999, "rows", file, lineNo);
            } else if (d == ".type") {
                if (words.size() != 2)
                    throw Error(file, lineNo, ".type takes one of f, fd, fr, fdr");
                const std::string &t = words[1];
                if (t == "f")
                    type = Type::F;
                else if (t == "fd")
                    type = Type::FD;
                else if (t == "fr")
                    type = Type::FR;
                else if (t == "fdr")
                    type = Type::FDR;
                else
                    throw Error(file, lineNo, "unknown .type '" + t + "' (f, fd, fr or fdr)");
            } else {
                throw Error(file, lineNo, "unknown directive '" + d + "'");
            }
            continue;
        }
        /* a row; its characters may run on over the following lines */
        if (!haveInputs || !haveOutputs)
            throw Error(file, lineNo, "a row before .i and .o");
        rowsSeen = true;
        if (pending.empty())
            rowLine = lineNo;
        for (std::size_t k = first; k < line.size(); ++k)
            if (!IsBlank(line[k]) && line[k] != '|')
                pending += line[k];
        if (pending.size() < inputs + outputs)
            continue;
        if (pending.size() > inputs + outputs)
            throw Error(file, rowLine,
                        "the row has " + std::to_string(pending.size()) + " characters; " +
                            std::to_string(inputs) + " inputs and " + std::to_string(outputs) +
                            " outputs make " + std::to_string(inputs + outputs));
        std::string chars;
        chars.swap(pending);
        const std::size_t here = lineNo;
        lineNo = rowLine;
        Cube on, dc, off;
        on.inputs = chars.substr(0, inputs);
        for (std::size_t k = 0; k < inputs; ++k) {
            const char c = on.inputs[k];
            if (c == '2')
                on.inputs[k] = '-';
            else if (c != '0' && c != '1' && c != '-')
                throw Error(file, lineNo,
                            std::string("bad input character '") + c + "' in column " + std::to_string(k + 1));
        }
        on.outputs.assign(outputs, '0');
        dc.outputs = off.outputs = on.outputs;
        bool anyOn = false, anyDc = false, anyOff = false;
        for (std::size_t k = 0; k < outputs; ++k) {
            const char c = chars[inputs + k];
            if (c == '1' || c == '4') {
                on.outputs[k] = '1';
                anyOn = true;
            } else if (c == '-' || c == '2') {
                if (type == Type::FD || type == Type::FDR) {
                    dc.outputs[k] = '1';
                    anyDc = true;
                }
            } else if (c == '0' || c == '3') {
                if (type == Type::FR || type == Type::FDR) {
                    off.outputs[k] = '1';
                    anyOff = true;
                }
            } else if (c != '~') {
                throw Error(file, lineNo,
                            std::string("bad output character '") + c + "' in column " +
                                std::to_string(inputs + k + 1));
            }
        }
        if (anyOn)
            f.onSet.push_back(on);
        if (anyDc) {
            dc.inputs = on.inputs;
            f.dcSet.push_back(std::move(dc));
        }
        if (anyOff) {
            off.inputs = on.inputs;
            f.offSet.push_back(std::move(off));
        }
        lineNo = here;
    }
    if (!pending.empty())
        throw Error(file, rowLine,
                    "the row has " + std::to_string(pending.size()) + " characters; " + std::to_string(inputs) +
                        " inputs and " + std::to_string(outputs) + " outputs make " +
                        std::to_string(inputs + outputs));
    if (!haveInputs)
        throw Error(file, 0, "no .i line");
    if (!haveOutputs)
        throw Error(file, 0, "no .o line");
    if (outputs == 0)
        throw Error(file, 0, ".o 0: no output");
    f.offSetGiven = type == Type::FR || type == Type::FDR;
    if (f.inputNames.empty())
        for (std::size_t k = 0; k < inputs; ++k)
            f.inputNames.push_back("X" + std::to_string(k));
    if (f.outputNames.empty())
        for (std::size_t k = 0; k < outputs; ++k)
            f.outputNames.push_back("Y" + std::to_string(k));
    if (f.onSet.size() + f.dcSet.size() + f.offSet.size() > MaxRows)
        throw Error(file, 0, "more than " + std::to_string(MaxRows) + " rows");
    for (const std::string &n : f.inputNames)
        CheckName(n, file, 0);
    for (const std::string &n : f.outputNames)
        CheckName(n, file, 0);
    CheckUnique(f.inputNames, f.outputNames, file, 0);
    return f;
}

std::string WritePla(const Function &function, const std::string &file)
{
    if (function.offSetGiven) {
        const Function plain = OnAndDontCare(function, file);
        return PlaText(plain, plain.onSet, plain.dcSet);
    }
    return PlaText(function, function.onSet, function.dcSet);
}

} // namespace detail

std::string PlaText(const Function &function, const std::vector<Cube> &cover, const std::vector<Cube> &dcSet)
{
    std::string out;
    out += ".i " + std::to_string(function.inputNames.size()) + "\n";
    out += ".o " + std::to_string(function.outputNames.size()) + "\n";
    if (!function.inputNames.empty()) {
        out += ".ilb";
        for (const std::string &n : function.inputNames)
            out += " " + n;
        out += "\n";
    }
    out += ".ob";
    for (const std::string &n : function.outputNames)
        out += " " + n;
    out += "\n";
    out += dcSet.empty() ? ".type f\n" : ".type fd\n";
    out += ".p " + std::to_string(cover.size() + dcSet.size()) + "\n";
    for (const Cube &c : cover)
        out += c.inputs + " " + c.outputs + "\n";
    for (const Cube &c : dcSet) {
        std::string o = c.outputs;
        for (char &ch : o)
            ch = ch == '1' ? '-' : '~';
        out += c.inputs + " " + o + "\n";
    }
    out += ".e\n";
    return out;
}

} // namespace Exchange
