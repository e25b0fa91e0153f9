// Helpers of the truth-table and exchange tests: random functions and an
// evaluator of expression text that shares no code with the formatters.
#pragma once

#include "minimal/Minimal.h"
#include "truthtable/TruthTable.h"

#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace TestSupport {

/// A table of \p inputs inputs and \p outputs outputs, each cell 0, 1 or X
/// (X with probability \p dontCares).
inline TruthTable::FunctionTable RandomTable(std::mt19937 &random, std::size_t inputs, std::size_t outputs,
                                     double dontCares = 0.2, double ones = 0.4)
{
    std::vector<std::string> in, out;
    for (std::size_t i = 0; i < inputs; ++i)
        in.push_back("X" + std::to_string(i));
    for (std::size_t k = 0; k < outputs; ++k)
        out.push_back("F" + std::to_string(k));
    TruthTable::FunctionTable table(in, out);
    std::uniform_real_distribution<double> u(0, 1);
    for (std::size_t r = 0; r < table.Rows(); ++r) {
        for (std::size_t k = 0; k < outputs; ++k) {
            const double x = u(random);
            table.Set(r, k, x < dontCares ? TruthTable::Value::DontCare
                            : x < dontCares + ones ? TruthTable::Value::One
                                                   : TruthTable::Value::Zero);
        }
    }
    return table;
}

/// Evaluates expression text of names, "!", "*", "+" and parentheses
/// (Simplify's syntax, with parenthesised sums) at one point. The constant
/// marks "All_True, ..." and "All_False, ..." read as 1 and 0.
class Evaluator {
public:
    Evaluator(const std::string &text, const std::map<std::string, bool> &values) : FText(text), FValues(values) {}

    bool Value()
    {
        if (FText.rfind("All_True, ", 0) == 0)
            return true;
        if (FText.rfind("All_False, ", 0) == 0)
            return false;
        const bool v = Sum();
        if (FAt != FText.size())
            throw std::runtime_error("unread text at " + std::to_string(FAt) + " in " + FText);
        return v;
    }

private:
    bool Sum()
    {
        bool v = Product();
        while (FAt < FText.size() && FText[FAt] == '+') {
            ++FAt;
            v = Product() || v;
        }
        return v;
    }
    bool Product()
    {
        bool v = Factor();
        while (FAt < FText.size() && FText[FAt] == '*') {
            ++FAt;
            v = Factor() && v;
        }
        return v;
    }
    bool Factor()
    {
        if (FAt < FText.size() && FText[FAt] == '!') {
            ++FAt;
            return !Factor();
        }
        if (FAt < FText.size() && FText[FAt] == '(') {
            ++FAt;
            const bool v = Sum();
            if (FAt >= FText.size() || FText[FAt] != ')')
                throw std::runtime_error("no ) in " + FText);
            ++FAt;
            return v;
        }
        const std::size_t start = FAt;
        while (FAt < FText.size() && std::string("!*+()").find(FText[FAt]) == std::string::npos)
            ++FAt;
        const auto found = FValues.find(FText.substr(start, FAt - start));
        if (found == FValues.end())
            throw std::runtime_error("unknown name '" + FText.substr(start, FAt - start) + "' in " + FText);
        return found->second;
    }

    const std::string &FText;
    const std::map<std::string, bool> &FValues;
    std::size_t FAt = 0;
};

/// Whether \p text equals output \p output of \p table on every row that is
/// not a don't-care; \p where gets the first row that differs.
inline bool TextMatches(const std::string &text, const TruthTable::FunctionTable &table, std::size_t output, std::size_t &where)
{
    std::map<std::string, bool> values;
    for (std::size_t r = 0; r < table.Rows(); ++r) {
        const TruthTable::Value want = table.Get(r, output);
        if (want == TruthTable::Value::DontCare)
            continue;
        for (std::size_t i = 0; i < table.Inputs(); ++i)
            values[table.InputNames()[i]] = table.InputBit(r, i);
        if (Evaluator(text, values).Value() != (want == TruthTable::Value::One)) {
            where = r;
            return false;
        }
    }
    return true;
}

} // namespace TestSupport
