/*
 * Turns a question's shape into a list of distinct product terms and then into text. GenerateCubes
 * checks the shape, seeds one Random from it, and either shuffles all minterms or draws random
 * cubes until enough different ones are found; QuestionText then writes them in that order. The
 * sequence of random draws is the shared state behind it all: adding, dropping or reordering a
 * draw changes the question that a seed stands for, and results measured before no longer compare.
 */
#include "bench/QuestionGenerator.h"

#include <cassert>
#include <sstream>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace QuestionGenerator {

namespace {

/// SplitMix64: small, fast and the same on every platform (unlike the
/// distributions of <random>, whose output the standard leaves open).
class Random {
public:
    explicit Random(uint64_t seed) : FState(seed) {}

    uint64_t Next()
    {
        uint64_t z = (FState += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    /// Uniform in [0, bound), without modulo bias.
    uint64_t Below(uint64_t bound)
    {
        assert(bound > 0);
        // limit is a multiple of bound, and draws at or above it are repeated. For bound 10 the
        // remainder of UINT64_MAX is 5, so the top six values are redrawn and each digit 0 to 9 is
        // equally likely.
        const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        uint64_t r = Next();
        while (r >= limit)
            r = Next();
        return r % bound;
    }

    bool Coin() { return (Next() >> 63) != 0; }

private:
    uint64_t FState;
};

// Hashes the same two fields that CubeEqual compares, so equal cubes get equal hashes as
// unordered_set requires.
struct CubeHash {
    size_t operator()(const Cube &c) const
    {
        return static_cast<size_t>(c.Care * 0x9e3779b97f4a7c15ULL ^ (c.Value + 0x632be59bd9b4e019ULL));
    }
};

struct CubeEqual {
    bool operator()(const Cube &a, const Cube &b) const { return a.Care == b.Care && a.Value == b.Value; }
};

uint64_t AllOnes(int variables)
{
    // Shifting a 64-bit value by 64 is undefined, hence the separate case. Four variables give 15,
    // the bits 0 to 3.
    return variables >= 64 ? ~0ULL : (1ULL << variables) - 1;
}

std::vector<Cube> Minterms(const QuestionShape &shape, Random &random)
{
    /* every minterm, shuffled; the last one after shuffling is left out */
    const uint64_t count = 1ULL << shape.Variables;
    std::vector<Cube> all(count);
    for (uint64_t m = 0; m < count; ++m)
        all[m] = Cube{AllOnes(shape.Variables), m};
    // Fisher-Yates shuffle from the end: place i takes any of the entries 0 to i, itself included,
    // which makes all orders equally likely.
    for (uint64_t i = count - 1; i > 0; --i)
        std::swap(all[i], all[random.Below(i + 1)]);
    // With 3 variables there are 8 minterms and Cubes is 7, so the cut drops exactly the one
    // shuffled to the end.
    all.resize(static_cast<size_t>(shape.Cubes));
    return all;
}

Cube RandomCube(const QuestionShape &shape, Random &random)
{
    // Both ends count: 12 to 16 literals give a span of 5, and Below(5) adds 0 to 4 to the
    // minimum.
    const int span = shape.MaxLiterals - shape.MinLiterals + 1;
    const int literals = shape.MinLiterals + static_cast<int>(random.Below(static_cast<uint64_t>(span)));

    /* a uniform subset of the variables: the first picks of a partial shuffle */
    std::vector<int> order(static_cast<size_t>(shape.Variables));
    for (int k = 0; k < shape.Variables; ++k)
        order[static_cast<size_t>(k)] = k;
    Cube cube;
    for (int i = 0; i < literals; ++i) {
        // Picks only among the places from i on, so no variable is taken twice in a cube.
        const size_t j = static_cast<size_t>(i) + random.Below(static_cast<uint64_t>(shape.Variables - i));
        std::swap(order[static_cast<size_t>(i)], order[j]);
        const uint64_t bit = 1ULL << order[static_cast<size_t>(i)];
        cube.Care |= bit;
        // Value gets a bit only where Care has it. Equal products therefore have equal fields, on
        // which the duplicate test in GenerateCubes relies.
        if (random.Coin())
            cube.Value |= bit;
    }
    return cube;
}

} // namespace

const std::vector<QuestionShape> &StandardQuestions()
{
    // Built once and kept until the program ends, so the pointers FindQuestion hands out stay
    // valid.
    static const std::vector<QuestionShape> questions = {
        {"c1", 8, 200, 6, 8, false, 0x6b61726e6f766101ULL},
        {"c2", 12, 2000, 10, 12, false, 0x6b61726e6f766102ULL},
        {"c3", 16, 20000, 14, 16, false, 0x6b61726e6f766103ULL},
        {"c4", 16, 65535, 16, 16, true, 0x6b61726e6f766104ULL},
        {"c5", 20, 20000, 12, 16, false, 0x6b61726e6f766105ULL},
        {"c6", 32, 5000, 8, 20, false, 0x6b61726e6f766106ULL},
    };
    return questions;
}

const QuestionShape *FindQuestion(const std::string &name)
{
    for (const QuestionShape &shape : StandardQuestions())
        if (shape.Name == name)
            return &shape;
    return nullptr;
}

std::vector<Cube> GenerateCubes(const QuestionShape &shape)
{
    // These bounds keep the shifts below 64 and the arguments of Below above zero in the functions
    // called from here.
    if (shape.Variables < 1 || shape.Variables > 64 || shape.MinLiterals < 1 ||
        shape.MinLiterals > shape.MaxLiterals || shape.MaxLiterals > shape.Variables || shape.Cubes < 1)
        throw std::invalid_argument("question " + shape.Name + ": impossible shape");

    Random random(shape.Seed);
    if (shape.AllMintermsButOne) {
        // The limit of 24 is tested first, which keeps the shift valid and the table at 2^24 cubes
        // or fewer. For c4, 2^16 - 1 is 65535.
        if (shape.Variables > 24 || static_cast<uint64_t>(shape.Cubes) != (1ULL << shape.Variables) - 1)
            throw std::invalid_argument("question " + shape.Name + ": every minterm but one is 2^n - 1 cubes");
        return Minterms(shape, random);
    }

    std::vector<Cube> cubes;
    cubes.reserve(static_cast<size_t>(shape.Cubes));
    // Serves only to spot duplicates; the order of the result comes from the vector, not from the
    // hash table.
    std::unordered_set<Cube, CubeHash, CubeEqual> seen;
    seen.reserve(static_cast<size_t>(shape.Cubes) * 2);
    /* a cap on draws, so that a shape with too few possible cubes ends */
    const uint64_t maxDraws = static_cast<uint64_t>(shape.Cubes) * 1000;
    for (uint64_t draws = 0; cubes.size() < static_cast<size_t>(shape.Cubes); ++draws) {
        // For c1 this allows 200 * 1000 = 200000 draws, repeated cubes included.
        if (draws == maxDraws)
            throw std::invalid_argument("question " + shape.Name + ": not enough distinct cubes");
        const Cube cube = RandomCube(shape, random);
        if (seen.insert(cube).second)
            cubes.push_back(cube);
    }
    return cubes;
}

std::string QuestionText(const std::vector<Cube> &cubes, int variables)
{
    std::vector<std::string> names;
    for (int k = 0; k < variables; ++k)
        names.push_back("X" + std::to_string(k));

    std::string text;
    text.reserve(cubes.size() * static_cast<size_t>(variables) * 4);
    for (size_t i = 0; i < cubes.size(); ++i) {
        if (i > 0)
            text += '+';
        bool first = true;
        for (int k = 0; k < variables; ++k) {
            const uint64_t bit = 1ULL << k;
            // A variable outside Care is left out of the term. Care 101 and Value 001 in binary
            // give "X0*!X2".
            if (!(cubes[i].Care & bit))
                continue;
            if (!first)
                text += '*';
            first = false;
            if (!(cubes[i].Value & bit))
                text += '!';
            text += names[static_cast<size_t>(k)];
        }
    }
    return text;
}

std::string GenerateQuestion(const QuestionShape &shape)
{
    return QuestionText(GenerateCubes(shape), shape.Variables);
}

std::vector<std::string> SplitNames(const std::string &list)
{
    std::vector<std::string> items;
    std::stringstream in(list);
    std::string item;
    // "c1,,c3" gives c1 and c3. Spaces are kept, so the second name of "c1, c3" is " c3", which
    // matches no question.
    while (std::getline(in, item, ','))
        if (!item.empty())
            items.push_back(item);
    return items;
}

} // namespace QuestionGenerator
