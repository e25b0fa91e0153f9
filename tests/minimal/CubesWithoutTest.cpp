// The points of cubes outside others, and the first two cubes that meet,
// against brute force over every point and output, with their bounds.
#include "minimal/Minimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Minimal::Cube;

bool Holds(const Cube &c, std::size_t point, std::size_t output)
{
    const std::size_t n = c.inputs.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char bit = (point >> i) & 1 ? '1' : '0';
        if (c.inputs[i] != '-' && c.inputs[i] != bit)
            return false;
    }
    return c.outputs[output] == '1';
}

bool AnyHolds(const std::vector<Cube> &cubes, std::size_t point, std::size_t output)
{
    for (const Cube &c : cubes)
        if (Holds(c, point, output))
            return true;
    return false;
}

std::vector<Cube> RandomCubes(std::mt19937 &random, std::size_t n, std::size_t m, std::size_t count)
{
    std::vector<Cube> cubes(count);
    for (Cube &c : cubes) {
        for (std::size_t i = 0; i < n; ++i)
            c.inputs += "01--"[random() % 4];
        for (std::size_t k = 0; k < m; ++k)
            c.outputs += random() % 2 ? '1' : '0';
        c.outputs[random() % m] = '1'; // a cube of no output holds no point: left out
    }
    return cubes;
}

const Minimal::CubeWork Ample{1000000, 100000000};

} // namespace

TEST(CubesWithout, EveryPointAndOutputAgainstBruteForce)
{
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const std::size_t n = random() % 6, m = 1 + random() % 3;
        const std::vector<Cube> cubes = RandomCubes(random, n, m, random() % 5);
        const std::vector<Cube> minus = RandomCubes(random, n, m, random() % 5);
        const std::vector<Cube> rest = Minimal::CubesWithout(n, m, cubes, minus, Ample);
        const std::pair<std::size_t, std::size_t> meet = Minimal::FirstMeeting(n, m, cubes, minus, Ample);
        bool met = false;
        for (std::size_t p = 0; p < (std::size_t(1) << n); ++p) {
            for (std::size_t k = 0; k < m; ++k) {
                const bool in = AnyHolds(cubes, p, k), out = AnyHolds(minus, p, k);
                EXPECT_EQ(AnyHolds(rest, p, k), in && !out) << round << ": point " << p << ", output " << k;
                met = met || (in && out);
            }
        }
        ASSERT_EQ(meet.first < cubes.size(), met) << round;
        if (met) {
            /* the first cube that meets any, with the first it meets */
            const Cube &a = cubes[meet.first], &b = minus[meet.second];
            bool shared = false;
            for (std::size_t p = 0; p < (std::size_t(1) << n); ++p)
                for (std::size_t k = 0; k < m; ++k)
                    shared = shared || (Holds(a, p, k) && Holds(b, p, k));
            EXPECT_TRUE(shared) << round;
            EXPECT_EQ(Minimal::FirstMeeting(n, m, {cubes.begin(), cubes.begin() + meet.first}, minus, Ample).first,
                      meet.first)
                << round;
        } else {
            EXPECT_EQ(meet.second, minus.size());
            EXPECT_EQ(rest.size(), cubes.size()); // nothing cut: every cube as it was
        }
    }
}

TEST(CubesWithout, KeepsItsBoundsOnCubesAndSteps)
{
    /* a free cube less k cubes, each fixing two other inputs: 2^k pieces */
    const std::size_t n = 24;
    const std::vector<Cube> all{{std::string(n, '-'), "1"}};
    std::vector<Cube> pairs;
    for (std::size_t j = 0; j < n / 2; ++j)
        pairs.push_back({std::string(2 * j, '-') + "11" + std::string(n - 2 - 2 * j, '-'), "1"});
    EXPECT_EQ(Minimal::CubesWithout(n, 1, all, pairs, Ample).size(), std::size_t(1) << (n / 2));
    EXPECT_THROW(Minimal::CubesWithout(n, 1, all, pairs, {1000, Ample.mostSteps}), std::length_error);
    EXPECT_THROW(Minimal::CubesWithout(n, 1, all, pairs, {Ample.mostCubes, 1000}), std::length_error);
    /* a thousand cubes against a thousand that none meets */
    const std::vector<Cube> ones(1000, {std::string(n, '1'), "1"}), zeros(1000, {std::string(n, '0'), "1"});
    EXPECT_EQ(Minimal::FirstMeeting(n, 1, ones, zeros, Ample), std::make_pair(ones.size(), zeros.size()));
    EXPECT_THROW(Minimal::FirstMeeting(n, 1, ones, zeros, {0, 100000}), std::length_error);
}
