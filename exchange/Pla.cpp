#include "exchange/Pla.h"
#include "exchange/Formats.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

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

/// Whether \p line (from \p first on) could be a row: only the characters
/// of rows, blanks and '|'.
bool RowLike(const std::string &line, std::size_t first)
{
    return line.find_first_not_of("01-~234| \t\r\f\v", first) == std::string::npos;
}

/// The name of the first output that cubes \p a and \p b both belong to.
const std::string &SharedOutput(const Function &f, const Cube &a, const Cube &b)
{
    std::size_t k = 0;
    while (k + 1 < a.outputs.size() && !(a.outputs[k] == '1' && b.outputs[k] == '1'))
        ++k;
    return f.outputNames[k];
}

/// Raises Error when a cube of \p a (rows at \p aLines) and one of \p b (at
/// \p bLines) share a point of an output: \p aSet and \p bSet name the sets.
void RefuseMeeting(const Function &f, const std::vector<Cube> &a, const std::vector<std::size_t> &aLines,
                   const char *aSet, const std::vector<Cube> &b, const std::vector<std::size_t> &bLines,
                   const char *bSet, const char *type, const std::string &file)
{
    if (a.empty() || b.empty())
        return;
    std::pair<std::size_t, std::size_t> meet;
    try {
        meet = Minimal::FirstMeeting(f.inputNames.size(), f.outputNames.size(), a, b,
                                     {0, MaxOverlapSteps});
    } catch (const std::length_error &e) {
        throw Error(file, 0, std::string("checking the ") + aSet + " against the " + bSet + " takes " + e.what());
    }
    if (meet.first == a.size())
        return;
    const Cube &x = a[meet.first], &y = b[meet.second];
    throw Error(file, aLines[meet.first],
                std::string("the row's ") + aSet + " and the " + bSet + " of line " +
                    std::to_string(bLines[meet.second]) + " share a point of output " + SharedOutput(f, x, y) +
                    ": no point may be in both (.type " + type + ")");
}

} // namespace

namespace detail {

Function ReadPla(const std::string &text, const std::string &file, std::vector<std::string> &warnings)
{
    Function f;
    std::vector<std::size_t> onLines, dcLines, offLines; // each cube's row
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
                const std::size_t want = in ? inputs : outputs, given = words.size() - 1;
                const std::string counted = d + " gives " + std::to_string(given) + (given == 1 ? " name" : " names") +
                                            " for " + std::to_string(want) + (in ? " inputs" : " outputs");
                /* more names than places: which ones belong is anyone's guess */
                if (given > want)
                    throw Error(file, lineNo, counted);
                std::vector<std::string> &names = in ? f.inputNames : f.outputNames;
                names.assign(words.begin() + 1, words.end());
                /* fewer: the rest are named as in a file without the line */
                if (given < want) {
                    const std::string letter = in ? "X" : "Y", kind = in ? "input" : "output";
                    for (std::size_t k = given; k < want; ++k)
                        names.push_back(letter + std::to_string(k));
                    warnings.push_back(Warning(
                        file, lineNo,
                        counted + ": " +
                            (given + 1 == want ? kind + " " + std::to_string(want) + " is named " + names.back()
                                               : kind + "s " + std::to_string(given + 1) + " to " +
                                                     std::to_string(want) + " are named " + names[given] + " to " +
                                                     names.back())));
                }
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
        /* a title before the declarations, as some tools write: not a row */
        if (!haveInputs && !RowLike(line, first)) {
            warnings.push_back(Warning(file, lineNo, "ignored a line before .i"));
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
        if (anyOn) {
            f.onSet.push_back(on);
            onLines.push_back(rowLine);
        }
        if (anyDc) {
            dc.inputs = on.inputs;
            f.dcSet.push_back(std::move(dc));
            dcLines.push_back(rowLine);
        }
        if (anyOff) {
            off.inputs = on.inputs;
            f.offSet.push_back(std::move(off));
            offLines.push_back(rowLine);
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
    /* The sets' overlaps as the format's documentation gives them: the on-,
       don't-care and off-sets share no point; with .type fd (and fdr) a point
       of both the on-set and the don't-care set is a don't-care; with fr and
       fdr a point of both the on-set and the off-set is an error, and so,
       having no meaning given, is one of both the don't-care set and the
       off-set (fdr). */
    const char *typeName = type == Type::FR ? "fr" : "fdr";
    if (f.offSetGiven)
        RefuseMeeting(f, f.onSet, onLines, "on-set", f.offSet, offLines, "off-set", typeName, file);
    if (type == Type::FDR)
        RefuseMeeting(f, f.dcSet, dcLines, "don't-care set", f.offSet, offLines, "off-set", typeName, file);
    /* Minimal::Function keeps a point of both in the on-set: the on-set is
       handed over without the don't-cares, cut by them output by output */
    f.onSet = CubesWithout(f, f.onSet, f.dcSet, f.dcSet.size() + f.offSet.size(), file,
                           "the on-set without its don't-cares");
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
    /* a point of both is a don't-care in the file: the don't-cares written
       leave out the on-set, which the function keeps such points in */
    return PlaText(function, function.onSet,
                   CubesWithout(function, function.dcSet, function.onSet, function.onSet.size(), file,
                                "the don't-cares without the on-set"));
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
