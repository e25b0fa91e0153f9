// QuestionGenerator: the benchmark questions, sums of distinct random cubes
// over the variables X0, X1, ..., made from fixed seeds so that every run
// and every machine sees the same texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QuestionGenerator {

/// \brief What one question is made of.
struct QuestionShape {
    std::string Name;
    int Variables = 0;               // X0 .. X(Variables-1), at most 64
    int Cubes = 0;                   // number of product terms, all distinct
    int MinLiterals = 0;             // literal count of a cube, uniform in
    int MaxLiterals = 0;             // [MinLiterals, MaxLiterals]
    bool AllMintermsButOne = false;  // Cubes is 2^Variables - 1: every minterm but one, shuffled
    uint64_t Seed = 0;
};

/// \brief One product term: bit k of Care set when Xk occurs, bit k of Value
/// set when it occurs plain.
struct Cube {
    uint64_t Care = 0;
    uint64_t Value = 0;
};

/// \brief The questions c1 .. c6 of the benchmark, in this order.
const std::vector<QuestionShape> &StandardQuestions();

/// \brief The standard question named \p name, or nullptr.
const QuestionShape *FindQuestion(const std::string &name);

/// \brief The cubes of a question, in the order in which they are written.
std::vector<Cube> GenerateCubes(const QuestionShape &shape);

/// \brief Writes cubes as a sum of products: terms joined with "+",
/// literals with "*" in ascending variable order, "!" for a complemented one.
std::string QuestionText(const std::vector<Cube> &cubes, int variables);

/// \brief QuestionText of GenerateCubes.
std::string GenerateQuestion(const QuestionShape &shape);

/// \brief The names of a comma-separated list such as "c1,c3", empty ones
/// dropped: the lists of questions and files the benchmarks take on the
/// command line.
std::vector<std::string> SplitNames(const std::string &list);

} // namespace QuestionGenerator
