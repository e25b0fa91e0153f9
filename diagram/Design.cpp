/*
 * Turns typed design text into one minimised cover that all outputs share, and reads a finished
 * result text back into a one-output cover. SplitEquations yields name and expression pairs;
 * MinimiseEquations reads each expression alone, maps its variables onto one merged list and
 * minimises all the cubes together. CoverFromResult is a separate path that does no minimising.
 * The engine's refusal and the result reader's invalid_argument are rethrown as DesignError with
 * the text at fault quoted. Nothing is kept between calls.
 */
#include "diagram/Design.h"

#include "engine/BoolOperate.h"
#include "minimal/Minimal.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Design {

namespace {

std::string Trim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

/// An output name: no blank and none of the operator characters.
bool IsName(const std::string &name)
{
    return !name.empty() && name.find_first_of(" \t!*+()=;") == std::string::npos;
}

// Changes only ASCII a to z, in place, so the outcome does not depend on the locale.
void UpperCase(std::string &text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

} // namespace

std::vector<Equation> SplitEquations(const std::string &text)
{
    std::vector<Equation> equations;
    std::size_t start = 0;
    std::size_t part = 0;
    // The bound includes text.size() so that start = end + 1 alone ends the loop: for "X=A;Y=B"
    // start goes 0, 4, 8 and stops. A closing separator only adds one empty piece, which is
    // skipped.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(";\n\r", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = Trim(text.substr(start, end - start));
        start = end + 1;
        if (piece.empty())
            continue;
        // Only parts with content are counted, so a blank line or the gap inside "\r\n" does not
        // shift the number in a message: in "X=A;;Y=B" the second equation is output 2.
        ++part;
        const auto equals = piece.find('=');
        if (equals == std::string::npos) {
            // Two parts without "=" both become "F", which MinimiseEquations then refuses as a
            // name given twice.
            equations.push_back({"F", piece});
            continue;
        }
        if (piece.find('=', equals + 1) != std::string::npos)
            throw DesignError("Output " + std::to_string(part) + " \"" + piece + "\" holds more than one \"=\".");
        const std::string name = Trim(piece.substr(0, equals));
        if (!IsName(name))
            throw DesignError("Output " + std::to_string(part) + " \"" + piece + "\": \"" + name
                              + "\" is no output name. Write NAME = EXPRESSION.");
        equations.push_back({name, Trim(piece.substr(equals + 1))});
    }
    return equations;
}

Minimal::Function MinimiseEquations(const std::vector<Equation> &equations, const std::atomic<bool> *cancel)
{
    if (equations.empty())
        throw DesignError("No output: type NAME = EXPRESSION, outputs separated by \";\".");
    if (equations.size() > MaxOutputs)
        throw DesignError("The design has " + std::to_string(equations.size()) + " outputs; the chip has "
                          + std::to_string(MaxOutputs) + " (B0-B11). The output beyond is \""
                          + equations[MaxOutputs].name + "\".");
    // Names are compared exactly as typed, case included. As k is below j, the message gives the
    // earlier place first, counted from 1.
    for (std::size_t j = 0; j < equations.size(); ++j)
        for (std::size_t k = 0; k < j; ++k)
            if (equations[j].name == equations[k].name)
                throw DesignError("The output name \"" + equations[j].name + "\" is given twice (outputs "
                                  + std::to_string(k + 1) + " and " + std::to_string(j + 1) + ").");

    /* each output read alone, its variables merged into one list */
    Minimal::Function function;
    for (std::size_t j = 0; j < equations.size(); ++j) {
        const Equation &equation = equations[j];
        function.outputNames.push_back(equation.name);
        std::string text = equation.expression;
        UpperCase(text);
        Minimal::Function one;
        try {
            one = Minimal::FunctionFromQuestion(text);
        } catch (const BoolOperate::EAssertionFailed &failure) {
            throw DesignError("Output \"" + equation.name + "\" = " + equation.expression + " is refused:\n\n"
                              + failure.what());
        }
        // places[p] is the column of this output's variable p in the merged list. If the first
        // output brought A, B and this one reads B, C, places is {1, 2} and its cube "10" is
        // widened to "-10".
        std::vector<std::size_t> places;
        for (const std::string &name : one.inputNames) {
            auto at = std::find(function.inputNames.begin(), function.inputNames.end(), name);
            // The iterator is taken from insert because growing the vector can invalidate the old
            // one.
            if (at == function.inputNames.end())
                at = function.inputNames.insert(function.inputNames.end(), name);
            places.push_back(static_cast<std::size_t>(at - function.inputNames.begin()));
        }
        // Must come before the cubes are widened: they have MaxInputs columns, and a place beyond
        // them would write past the string's end.
        if (function.inputNames.size() > MaxInputs)
            throw DesignError("The design has more than " + std::to_string(MaxInputs) + " variables; the chip has "
                              + std::to_string(MaxInputs) + " inputs (A0-A15). Output \"" + equation.name
                              + "\" brings the variable \"" + function.inputNames[MaxInputs] + "\".");
        for (const Minimal::Cube &cube : one.onSet) {
            // Later outputs may still add variables, so the inputs get the full MaxInputs width
            // for now; the number of outputs is already known.
            Minimal::Cube wide{std::string(MaxInputs, '-'), std::string(equations.size(), '0')};
            for (std::size_t p = 0; p < places.size(); ++p)
                wide.inputs[places[p]] = cube.inputs[p];
            wide.outputs[j] = '1';
            function.onSet.push_back(wide);
        }
    }
    // Waits until every expression is read, since a later output can bring a variable that equals
    // an earlier output's name.
    for (const std::string &name : function.outputNames)
        if (std::find(function.inputNames.begin(), function.inputNames.end(), name) != function.inputNames.end())
            throw DesignError("The output name \"" + name + "\" is also a variable of the design.");
    // Cuts the columns no variable claimed. They hold only '-', because every place written is
    // below inputNames.size().
    for (Minimal::Cube &cube : function.onSet)
        cube.inputs.resize(function.inputNames.size());

    /* minimised together: a product of several outputs stands once */
    Minimal::Options options;
    options.timeLimitSeconds = 5.0;
    options.threads = 1;
    options.cancel = cancel;
    const Minimal::Result result = Minimal::Minimize(function, options);
    Minimal::Function cover;
    // The result supplies just the cubes, so the names are carried over from the merged function,
    // whose column order they describe.
    cover.inputNames = function.inputNames;
    cover.outputNames = function.outputNames;
    cover.onSet = result.cover;
    return cover;
}

Minimal::Function CoverFromResult(const std::string &result, const std::string &outputName)
{
    if (Trim(result).empty())
        return Minimal::Function();
    Minimal::ResultFunction read;
    try {
        read = Minimal::FunctionFromResult(result);
    } catch (const std::invalid_argument &failure) {
        throw DesignError("The result \"" + result + "\" cannot be drawn: " + failure.what());
    }
    if (read.negated)
        throw DesignError("The result \"" + result + "\" cannot be drawn: a negated sum.");
    read.function.outputNames = {outputName};
    // The move is spelled out because a member of a local object is not moved implicitly on
    // return.
    return std::move(read.function);
}

} // namespace Design
