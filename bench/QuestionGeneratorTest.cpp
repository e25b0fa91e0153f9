// The benchmark questions have the shapes that the benchmark promises: the
// counts of variables and cubes, literal counts in range, distinct cubes,
// every minterm but one for c4, and texts that read back into the same cubes.
#include "bench/QuestionGenerator.h"

#include <gtest/gtest.h>

#include <bitset>
#include <set>
#include <sstream>
#include <utility>

using namespace QuestionGenerator;

namespace {

/// Reads a generated text back into cubes, independently of the generator.
std::vector<Cube> ReadCubes(const std::string &text, int variables, std::string &problem)
{
    // A cube is two bit masks: Care marks the variables that occur, Value those that occur without
    // '!'. "X0*!X2" sets bits 0 and 2 of Care (5) and bit 0 of Value (1). An empty text yields no
    // terms and so no cubes.
    std::vector<Cube> cubes;
    std::stringstream terms(text);
    std::string term;
    while (std::getline(terms, term, '+')) {
        Cube cube;
        std::stringstream literals(term);
        std::string literal;
        // Starting at -1 admits X0 first. Indices must then rise strictly, which also rejects a
        // variable that occurs twice in a term, such as "X3*X3".
        int previous = -1;
        while (std::getline(literals, literal, '*')) {
            const bool complemented = !literal.empty() && literal[0] == '!';
            const std::string name = literal.substr(complemented ? 1 : 0);
            // The size test comes first, so name[0] is never read from an empty name. Accepting
            // digits alone keeps signs and spaces away from std::stoi, which would take them.
            if (name.size() < 2 || name[0] != 'X' || name.find_first_not_of("0123456789", 1) != std::string::npos) {
                problem = "bad literal '" + literal + "'";
                return {};
            }
            const int k = std::stoi(name.substr(1));
            if (k >= variables || k <= previous) {
                problem = "variable out of range or order: " + literal;
                return {};
            }
            previous = k;
            cube.Care |= 1ULL << k;
            if (!complemented)
                cube.Value |= 1ULL << k;
        }
        cubes.push_back(cube);
    }
    return cubes;
}

int Literals(const Cube &c)
{
    return static_cast<int>(std::bitset<64>(c.Care).count());
}

// 64-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^64. The
// unsigned char keeps bytes above 127 from being sign-extended on platforms where char is signed.
uint64_t Fnv1a(const std::string &text)
{
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}

} // namespace

// The expected values are spelled out here a second time, so an edit to the generator's own table
// fails the test instead of passing unnoticed.
struct Shape {
    const char *name;
    int variables;
    int cubes;
    int minLiterals;
    int maxLiterals;
    bool everyMintermButOne;
};

class QuestionShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(QuestionShapes, MatchTheirDescription)
{
    const Shape &shape = GetParam();
    const QuestionShape *described = FindQuestion(shape.name);
    // Fatal, because the pointer is dereferenced right below.
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->Variables, shape.variables);
    EXPECT_EQ(described->Cubes, shape.cubes);
    EXPECT_EQ(described->MinLiterals, shape.minLiterals);
    EXPECT_EQ(described->MaxLiterals, shape.maxLiterals);
    EXPECT_EQ(described->AllMintermsButOne, shape.everyMintermButOne);

    const std::vector<Cube> cubes = GenerateCubes(*described);
    ASSERT_EQ(cubes.size(), static_cast<size_t>(shape.cubes));

    // One bit per variable: 8 variables give 255. Shifting a 64-bit value by 64 is undefined,
    // hence the separate case.
    const uint64_t all = shape.variables == 64 ? ~0ULL : (1ULL << shape.variables) - 1;
    std::set<std::pair<uint64_t, uint64_t>> distinct;
    std::set<int> counts;
    uint64_t usedVariables = 0;
    size_t plain = 0;
    size_t literals = 0;
    for (const Cube &c : cubes) {
        ASSERT_EQ(c.Care & ~all, 0u);
        // A Value bit without its Care bit would let two equal cubes look different, and the set
        // of pairs below would miss the repeat.
        ASSERT_EQ(c.Value & ~c.Care, 0u);
        const int n = Literals(c);
        // These bounds must hold for the later check on the size of counts: with each count inside
        // the range, as many different counts as the range has numbers (three for 6 to 8) means
        // that each one occurs.
        ASSERT_GE(n, shape.minLiterals);
        ASSERT_LE(n, shape.maxLiterals);
        counts.insert(n);
        distinct.emplace(c.Care, c.Value);
        usedVariables |= c.Care;
        plain += std::bitset<64>(c.Value).count();
        literals += static_cast<size_t>(n);
    }
    EXPECT_EQ(distinct.size(), cubes.size()) << "cubes repeat";
    EXPECT_EQ(usedVariables, all) << "some variable never occurs";
    EXPECT_EQ(counts.size(), static_cast<size_t>(shape.maxLiterals - shape.minLiterals + 1))
        << "some literal count in the range never occurs";
    // About half of the literals are plain. For c4 this follows from the shape: over all minterms
    // each variable is plain in exactly half, and leaving one out of 65,536 hardly moves the
    // share.
    EXPECT_NEAR(static_cast<double>(plain) / static_cast<double>(literals), 0.5, 0.05);

    /* the text reads back into the same cubes, in the same order */
    const std::string text = GenerateQuestion(*described);
    std::string problem;
    const std::vector<Cube> read = ReadCubes(text, shape.variables, problem);
    // Checked before the size, since a failed read returns no cubes and the message tells more
    // than a wrong count.
    ASSERT_TRUE(problem.empty()) << problem;
    ASSERT_EQ(read.size(), cubes.size());
    for (size_t i = 0; i < cubes.size(); ++i) {
        ASSERT_EQ(read[i].Care, cubes[i].Care) << "term " << i;
        ASSERT_EQ(read[i].Value, cubes[i].Value) << "term " << i;
    }
    EXPECT_EQ(text.find_first_of(" ()@"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Bench, QuestionShapes,
                         ::testing::Values(Shape{"c1", 8, 200, 6, 8, false}, Shape{"c2", 12, 2000, 10, 12, false},
                                           Shape{"c3", 16, 20000, 14, 16, false},
                                           Shape{"c4", 16, 65535, 16, 16, true},
                                           Shape{"c5", 20, 20000, 12, 16, false},
                                           Shape{"c6", 32, 5000, 8, 20, false}),
                         [](const ::testing::TestParamInfo<Shape> &info) { return std::string(info.param.name); });

TEST(Questions, MintermsOfC4AreShuffled)
{
    const std::vector<Cube> cubes = GenerateCubes(*FindQuestion("c4"));
    size_t ascending = 0;
    // Each cube of c4 has all 16 variables, so Value alone identifies it and neighbours are never
    // equal. The 65,534 steps would all rise in sorted order and none in reverse; the bounds are
    // 26,214 and 39,321.
    for (size_t i = 1; i < cubes.size(); ++i)
        ascending += cubes[i].Value > cubes[i - 1].Value;
    /* a random order rises about half of the time */
    EXPECT_GT(ascending, cubes.size() * 4 / 10);
    EXPECT_LT(ascending, cubes.size() * 6 / 10);
}

TEST(Questions, SeedsAreFixed)
{
    /* the same texts on every run and machine, so that timings stay comparable;
       a deliberate change of the questions updates these fingerprints */
    const std::vector<std::pair<const char *, uint64_t>> fingerprints = {
        {"c1", 0xeed0104394fc06fdULL}, {"c2", 0x162266c9ffdd3b49ULL}, {"c3", 0xbe8ba97eea1424a5ULL},
        {"c4", 0xf49d53aeb7ffa25eULL}, {"c5", 0xa76a4e0e2b9e9f22ULL}, {"c6", 0xb74ba438c49ebdafULL},
    };
    for (const auto &f : fingerprints) {
        const std::string text = GenerateQuestion(*FindQuestion(f.first));
        // Generating twice in one process shows that no state carries over between calls; the
        // fingerprint then compares with other runs. On a mismatch the message prints the new hash
        // in hexadecimal.
        EXPECT_EQ(text, GenerateQuestion(*FindQuestion(f.first))) << f.first;
        EXPECT_EQ(Fnv1a(text), f.second) << f.first << std::hex << " 0x" << Fnv1a(text);
    }
}

TEST(Questions, ImpossibleShapesAreRefused)
{
    QuestionShape tooMany{"x", 3, 100, 3, 3, false, 1}; // only 8 cubes of 3 literals over 3 variables
    EXPECT_THROW(GenerateCubes(tooMany), std::invalid_argument);
    // With the flag for all minterms but one, 4 variables give 15 cubes, not 10.
    QuestionShape wrongCount{"y", 4, 10, 4, 4, true, 1};
    EXPECT_THROW(GenerateCubes(wrongCount), std::invalid_argument);
    // One cube would be easy to supply with 2 literals, so the upper bound of 5 over 4 variables
    // is what must be refused.
    QuestionShape literalsBeyondVariables{"z", 4, 1, 2, 5, false, 1};
    EXPECT_THROW(GenerateCubes(literalsBeyondVariables), std::invalid_argument);
}
