// Helpers shared by the engine tests: building tables by hand, random
// questions that carry their own meaning, and the truth tables of tables
// (TruthTable.h, shared with the fuzz targets).
#pragma once

#include "engine/BoolOperate.h"
#include "tests/support/TruthTable.h"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace EngineTest {

using namespace BoolOperate;
using namespace TruthTables;

inline SignalArray Signals(const std::vector<std::string> &names)
{
    SignalArray signals;
    for (const std::string &n : names)
        signals.push_back(SignalRec{n, true});
    return signals;
}

inline AndArray Term(const std::vector<int> &states, uint8_t kind = KindOrdinary)
{
    AndArray term;
    term.Kind = kind;
    for (int s : states)
        term.Inputs.push_back(static_cast<BoolValue>(s));
    return term;
}

inline OrTable Table(const std::vector<AndArray> &terms, uint8_t state = 0)
{
    OrTable table;
    table.Terms = terms;
    table.State = state;
    return table;
}

/// The states of every term, for compact comparisons.
inline std::vector<std::vector<int>> States(const OrTable &table)
{
    std::vector<std::vector<int>> out;
    for (const AndArray &t : table.Terms)
        out.emplace_back(t.Inputs.begin(), t.Inputs.end());
    return out;
}

/// A random question as text, with its own meaning kept beside it so that
/// the truth table does not depend on the engine's reading.
struct Question {
    std::string text;
    std::vector<std::string> variables; // upper-case names, index = variable
    // each term: literals (variable, plain?) and whether it is a negated product
    struct Literal {
        int variable;
        bool plain;
    };
    struct Product {
        std::vector<Literal> literals;
        bool negated = false;
    };
    std::vector<Product> products;

    bool Eval(const std::vector<bool> &values) const
    {
        for (const Product &p : products) {
            bool v = true;
            for (const Literal &l : p.literals)
                v = v && (values[static_cast<size_t>(l.variable)] == l.plain);
            if (p.negated)
                v = !v;
            if (v)
                return true;
        }
        return false;
    }
};

/// Random sums of products over up to \p maxVariables variables, with
/// repeated literals and terms, contradictions, mixed letter case, blanks and
/// a negated product as the last term now and then.
inline Question RandomQuestion(std::mt19937 &rng, int maxVariables = 6, int maxTerms = 8)
{
    static const std::vector<std::string> pool = {"A", "B", "C", "D", "E", "F", "G", "H",
                                                  "I", "J", "K", "L", "IN1", "X2"};
    auto pick = [&](int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    auto chance = [&](int percent) { return pick(100) < percent; };

    Question q;
    const int nvars = 1 + pick(maxVariables);
    for (int i = 0; i < nvars; ++i)
        q.variables.push_back(pool[static_cast<size_t>(i)]);

    const int nterms = 1 + pick(maxTerms);
    for (int t = 0; t < nterms; ++t) {
        Question::Product p;
        if (t > 0 && chance(10)) {
            p = q.products[static_cast<size_t>(pick(t))];
            p.negated = false;
        } else {
            const int nlits = 1 + pick(std::min(nvars, 4));
            for (int l = 0; l < nlits; ++l)
                p.literals.push_back({pick(nvars), !chance(45)});
        }
        q.products.push_back(p);
    }
    if (chance(20))
        q.products.back().negated = true;

    for (size_t t = 0; t < q.products.size(); ++t) {
        const Question::Product &p = q.products[t];
        if (t > 0)
            q.text += chance(10) ? " + " : "+";
        if (p.negated)
            q.text += "!(";
        for (size_t l = 0; l < p.literals.size(); ++l) {
            if (l > 0)
                q.text += "*";
            if (!p.literals[l].plain)
                q.text += "!";
            std::string name = q.variables[static_cast<size_t>(p.literals[l].variable)];
            if (chance(15))
                for (char &c : name)
                    if (c >= 'A' && c <= 'Z')
                        c = static_cast<char>(c - 'A' + 'a');
            q.text += name;
        }
        if (p.negated && chance(70))
            q.text += ")";
    }
    return q;
}

} // namespace EngineTest
