#include "Design.h"

#include <BoolOperate.h>

#include <algorithm>
#include <map>

namespace Design {

namespace {

const std::string AllTrueMark = "All_True, ";
const std::string AllTrueTail = "+X+!X";
const std::string AllFalseMark = "All_False, ";

std::string Trim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool StartsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

/// An output name: no blank and none of the operator characters.
bool IsName(const std::string &name)
{
    return !name.empty() && name.find_first_of(" \t!*+()=;") == std::string::npos;
}

void UpperCase(std::string &text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

/// The variables of a table in a shared list: index of each place there.
std::vector<std::size_t> Places(const BoolOperate::SignalArray &signals, std::vector<std::string> &names)
{
    std::vector<std::size_t> places;
    for (const BoolOperate::SignalRec &signal : signals) {
        auto at = std::find(names.begin(), names.end(), signal.Name);
        if (at == names.end())
            at = names.insert(names.end(), signal.Name);
        places.push_back(static_cast<std::size_t>(at - names.begin()));
    }
    return places;
}

/// The product terms of a result table, over the places given; an always
/// true table gives one empty term.
std::vector<std::string> Products(const BoolOperate::OrTable &table, const std::vector<std::size_t> &places,
                                  std::size_t width)
{
    std::vector<std::string> products;
    if (table.State == BoolOperate::StateAllTrue) {
        products.push_back(std::string(width, '-'));
        return products;
    }
    for (const BoolOperate::AndArray &term : table.Terms) {
        if (term.Kind == BoolOperate::KindContradiction)
            continue;
        if (term.Kind == BoolOperate::KindNegated) {
            /* !(a*b) is !a + !b: one single literal each */
            for (std::size_t p = 0; p < term.Inputs.size(); ++p) {
                if (term.Inputs[p] == BoolOperate::StateAbsent)
                    continue;
                std::string product(width, '-');
                product[places[p]] = term.Inputs[p] == BoolOperate::StatePlain ? '0' : '1';
                products.push_back(product);
            }
            continue;
        }
        std::string product(width, '-');
        bool contradiction = false;
        for (std::size_t p = 0; p < term.Inputs.size(); ++p) {
            switch (term.Inputs[p]) {
            case BoolOperate::StatePlain: product[places[p]] = '1'; break;
            case BoolOperate::StateComplemented: product[places[p]] = '0'; break;
            case BoolOperate::StateBoth: contradiction = true; break;
            default: break;
            }
        }
        if (!contradiction)
            products.push_back(product);
    }
    return products;
}

/// Widens every product to \p width inputs (names added later are absent in earlier terms).
void Widen(std::vector<Circuit::Term> &terms, std::size_t width)
{
    for (Circuit::Term &term : terms)
        term.inputs.resize(width, '-');
}

} // namespace

std::vector<Equation> SplitEquations(const std::string &text)
{
    std::vector<Equation> equations;
    std::size_t start = 0;
    std::size_t part = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(";\n\r", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = Trim(text.substr(start, end - start));
        start = end + 1;
        if (piece.empty())
            continue;
        ++part;
        const auto equals = piece.find('=');
        if (equals == std::string::npos) {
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

Circuit::Cover MinimiseEquations(const std::vector<Equation> &equations)
{
    if (equations.empty())
        throw DesignError("No output: type NAME = EXPRESSION, outputs separated by \";\".");
    if (equations.size() > MaxOutputs)
        throw DesignError("The design has " + std::to_string(equations.size()) + " outputs; the chip has "
                          + std::to_string(MaxOutputs) + " (B0-B11). The output beyond is \""
                          + equations[MaxOutputs].name + "\".");
    for (std::size_t j = 0; j < equations.size(); ++j)
        for (std::size_t k = 0; k < j; ++k)
            if (equations[j].name == equations[k].name)
                throw DesignError("The output name \"" + equations[j].name + "\" is given twice (outputs "
                                  + std::to_string(k + 1) + " and " + std::to_string(j + 1) + ").");

    Circuit::Cover cover;
    std::map<std::string, std::size_t> termIndex; // product -> term
    for (std::size_t j = 0; j < equations.size(); ++j) {
        const Equation &equation = equations[j];
        cover.outputNames.push_back(equation.name);
        std::string text = equation.expression;
        UpperCase(text);
        BoolOperate::BoolTable table;
        BoolOperate::SignalArray signals;
        try {
            BoolOperate::SimplifyInto(text, table, signals);
        } catch (const BoolOperate::EAssertionFailed &failure) {
            throw DesignError("Output \"" + equation.name + "\" = " + equation.expression + " is refused:\n\n"
                              + failure.what());
        }
        const std::vector<std::size_t> places = Places(signals, cover.inputNames);
        if (cover.inputNames.size() > MaxInputs)
            throw DesignError("The design has more than " + std::to_string(MaxInputs)
                              + " variables; the chip has " + std::to_string(MaxInputs) + " inputs (A0-A15). Output \""
                              + equation.name + "\" brings the variable \"" + cover.inputNames[MaxInputs] + "\".");
        for (const std::string &product : Products(table.Result, places, cover.inputNames.size())) {
            std::string key = product;
            key.resize(MaxInputs, '-');
            auto found = termIndex.find(key);
            if (found == termIndex.end()) {
                found = termIndex.emplace(key, cover.terms.size()).first;
                cover.terms.push_back({product, std::string()});
            }
            Circuit::Term &term = cover.terms[found->second];
            term.outputs.resize(equations.size(), '0');
            term.outputs[j] = '1';
        }
    }
    for (const std::string &name : cover.outputNames)
        if (std::find(cover.inputNames.begin(), cover.inputNames.end(), name) != cover.inputNames.end())
            throw DesignError("The output name \"" + name + "\" is also a variable of the design.");
    Widen(cover.terms, cover.inputNames.size());
    for (Circuit::Term &term : cover.terms)
        term.outputs.resize(equations.size(), '0');
    return cover;
}

Circuit::Cover CoverFromResult(const std::string &result, const std::string &outputName)
{
    Circuit::Cover cover;
    std::string text = result;
    if (Trim(text).empty())
        return cover;
    cover.outputNames.push_back(outputName);

    /* the constant marks: the terms between them name the variables only */
    int constant = -1;
    if (StartsWith(text, AllTrueMark)) {
        constant = 1;
        text = text.substr(AllTrueMark.size());
        if (text.size() >= AllTrueTail.size() && text.compare(text.size() - AllTrueTail.size(), AllTrueTail.size(), AllTrueTail) == 0)
            text.resize(text.size() - AllTrueTail.size());
    } else if (StartsWith(text, AllFalseMark)) {
        constant = 0;
        text = text.substr(AllFalseMark.size());
    }
    BoolOperate::RemoveBlanks(text);

    /* the formatter's syntax: terms joined by "+", literals by "*", a
       negated product "!(" ... ")" standing for its complemented literals */
    std::vector<std::vector<std::pair<std::string, bool>>> products; // (name, plain)
    const auto refuse = [&result](const std::string &why) {
        throw DesignError("The result \"" + result + "\" cannot be drawn: " + why);
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        int depth = 0;
        while (end < text.size() && (text[end] != '+' || depth > 0)) {
            depth += text[end] == '(' ? 1 : text[end] == ')' ? -1 : 0;
            ++end;
        }
        std::string term = text.substr(pos, end - pos);
        pos = end + 1;
        bool negated = false;
        if (StartsWith(term, "!(")) {
            if (term.back() != ')')
                refuse("a negated product without its \")\".");
            negated = true;
            term = term.substr(2, term.size() - 3);
        }
        std::vector<std::pair<std::string, bool>> literals;
        std::size_t at = 0;
        while (at <= term.size()) {
            std::size_t stop = term.find('*', at);
            if (stop == std::string::npos)
                stop = term.size();
            std::string literal = term.substr(at, stop - at);
            at = stop + 1;
            bool plain = true;
            if (!literal.empty() && literal[0] == '!') {
                plain = false;
                literal.erase(0, 1);
            }
            if (literal.empty() || literal.find_first_of("!*+()") != std::string::npos)
                refuse("\"" + term + "\" is no product term.");
            literals.push_back({literal, plain});
        }
        if (negated) {
            for (const auto &literal : literals)
                products.push_back({{literal.first, !literal.second}});
        } else {
            products.push_back(literals);
        }
    }

    for (const auto &product : products)
        for (const auto &literal : product)
            if (std::find(cover.inputNames.begin(), cover.inputNames.end(), literal.first) == cover.inputNames.end())
                cover.inputNames.push_back(literal.first);
    const std::size_t width = cover.inputNames.size();
    if (constant == 1) {
        cover.terms.push_back({std::string(width, '-'), "1"});
    } else if (constant == -1) {
        for (const auto &product : products) {
            std::string inputs(width, '-');
            bool contradiction = false;
            for (const auto &literal : product) {
                char &mark = inputs[static_cast<std::size_t>(
                        std::find(cover.inputNames.begin(), cover.inputNames.end(), literal.first) - cover.inputNames.begin())];
                const char wanted = literal.second ? '1' : '0';
                contradiction = contradiction || (mark != '-' && mark != wanted);
                mark = wanted;
            }
            if (!contradiction)
                cover.terms.push_back({inputs, "1"});
        }
    }
    return cover;
}

} // namespace Design
