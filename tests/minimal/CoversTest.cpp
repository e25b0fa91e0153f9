// Every minimal cover and hazard-free sums against brute force over the
// primes of small functions, as point masks.
#include "minimal/AllMinimal.h"
#include "minimal/HazardFree.h"
#include "minimal/Minimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Minimal::Cube;
using Minimal::Function;

/// A function of up to 4 inputs: bit p of on / dc is point p, input k its bit k.
struct Small {
    int inputs = 0;
    std::uint32_t on = 0, dc = 0;
};

Function ToFunction(const Small &t)
{
    Function f;
    for (int k = 0; k < t.inputs; ++k)
        f.inputNames.push_back(std::string(1, static_cast<char>('A' + k)));
    f.outputNames = {"F"};
    for (int p = 0; p < (1 << t.inputs); ++p) {
        Cube c;
        for (int k = 0; k < t.inputs; ++k)
            c.inputs += ((p >> k) & 1) ? '1' : '0';
        c.outputs = "1";
        if ((t.on >> p) & 1)
            f.onSet.push_back(c);
        else if ((t.dc >> p) & 1)
            f.dcSet.push_back(c);
    }
    return f;
}

std::string Describe(const Small &t)
{
    return "inputs " + std::to_string(t.inputs) + " on " + std::to_string(t.on) + " dc " + std::to_string(t.dc);
}

/// A product as its points, the adjacent pairs it holds whole (pair k * 2^n + p
/// joins point p, whose bit k is 0, and p + 2^k), and its literals.
struct Product {
    std::uint32_t points = 0;
    std::uint64_t pairs = 0;
    int literals = 0;
    std::string inputs;
};

/// The cube of \p inputs as its points.
std::uint32_t PointsOf(const std::string &inputs)
{
    std::uint32_t points = 0;
    for (int p = 0; p < (1 << int(inputs.size())); ++p) {
        bool in = true;
        for (std::size_t k = 0; k < inputs.size() && in; ++k)
            in = inputs[k] == '-' || inputs[k] - '0' == ((p >> k) & 1);
        if (in)
            points |= 1u << p;
    }
    return points;
}

std::uint64_t PairsInside(int inputs, std::uint32_t points)
{
    std::uint64_t pairs = 0;
    for (int k = 0; k < inputs; ++k)
        for (int p = 0; p < (1 << inputs); ++p)
            if (!((p >> k) & 1) && ((points >> p) & 1) && ((points >> (p | (1 << k))) & 1))
                pairs |= std::uint64_t(1) << (k * (1 << inputs) + p);
    return pairs;
}

/// The primes of t that hold an on-set point, by trying every cube.
std::vector<Product> PrimesOf(const Small &t)
{
    std::vector<Product> implicants;
    int cubes = 1;
    for (int k = 0; k < t.inputs; ++k)
        cubes *= 3;
    for (int code = 0; code < cubes; ++code) {
        Product p;
        for (int k = 0, c = code; k < t.inputs; ++k, c /= 3) {
            p.inputs += "01-"[c % 3];
            p.literals += c % 3 != 2;
        }
        p.points = PointsOf(p.inputs);
        if ((p.points & ~(t.on | t.dc)) == 0)
            implicants.push_back(p);
    }
    std::vector<Product> primes;
    for (const Product &a : implicants) {
        bool maximal = (a.points & t.on) != 0;
        for (const Product &b : implicants)
            maximal = maximal && !(a.points != b.points && (a.points & ~b.points) == 0);
        if (maximal) {
            primes.push_back(a);
            primes.back().pairs = PairsInside(t.inputs, a.points);
        }
    }
    return primes;
}

/// Every set of primes of the fewest products meeting the need (the on-set,
/// and with \p pairs every adjacent on-set pair inside one product), each
/// as its sorted product texts with its literals.
std::vector<std::pair<int, std::vector<std::string>>> FewestProducts(const Small &t, bool pairs)
{
    const std::vector<Product> primes = PrimesOf(t);
    const std::uint64_t needPairs = pairs ? PairsInside(t.inputs, t.on) : 0;
    std::vector<std::pair<int, std::vector<std::string>>> found;
    std::vector<int> pick;
    for (int size = 0; size <= int(primes.size()) && found.empty(); ++size) {
        /* every subset of `size` primes, in order */
        auto walk = [&](auto &self, int from, std::uint32_t points, std::uint64_t held, int literals) -> void {
            if (int(pick.size()) == size) {
                if ((points & t.on) == t.on && (held & needPairs) == needPairs) {
                    std::vector<std::string> texts;
                    for (int i : pick)
                        texts.push_back(primes[i].inputs);
                    std::sort(texts.begin(), texts.end());
                    found.emplace_back(literals, texts);
                }
                return;
            }
            for (int i = from; i < int(primes.size()); ++i) {
                pick.push_back(i);
                self(self, i + 1, points | primes[i].points, held | primes[i].pairs, literals + primes[i].literals);
                pick.pop_back();
            }
        };
        walk(walk, 0, 0, 0, 0);
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> SortedInputs(const std::vector<Cube> &cover)
{
    std::vector<std::string> texts;
    for (const Cube &c : cover)
        texts.push_back(c.inputs);
    std::sort(texts.begin(), texts.end());
    return texts;
}

Minimal::Options SmallOptions()
{
    Minimal::Options options;
    options.threads = 1;
    options.timeLimitSeconds = 60;
    return options;
}

void ExpectAllMinimal(const Small &t)
{
    const auto brute = FewestProducts(t, false);
    const Function f = ToFunction(t);
    const Minimal::MinimalCovers listed = Minimal::ListMinimalCovers(f, SmallOptions());
    ASSERT_TRUE(listed.complete) << Describe(t);
    ASSERT_FALSE(listed.covers.empty()) << Describe(t);
    if (t.on == 0) { // the empty sum, the one cover
        EXPECT_EQ(listed.covers.size(), 1u);
        EXPECT_EQ(listed.covers[0].terms, 0u);
        return;
    }
    const std::size_t expected = std::min(brute.size(), Minimal::MostMinimalCovers);
    ASSERT_EQ(listed.covers.size(), expected) << Describe(t);
    ASSERT_EQ(listed.more, brute.size() > Minimal::MostMinimalCovers) << Describe(t);
    std::set<std::vector<std::string>> seen;
    const std::set<std::pair<int, std::vector<std::string>>> all(brute.begin(), brute.end());
    for (std::size_t i = 0; i < listed.covers.size(); ++i) {
        const Minimal::Result &r = listed.covers[i];
        const std::vector<std::string> texts = SortedInputs(r.cover);
        ASSERT_TRUE(seen.insert(texts).second) << Describe(t) << ": cover " << i << " listed twice";
        ASSERT_EQ(all.count({int(r.literals), texts}), 1u) << Describe(t) << ": cover " << i;
        ASSERT_EQ(r.terms, brute[0].second.size()) << Describe(t);
        /* fewest literals first: the i-th listed has the i-th fewest */
        ASSERT_EQ(int(r.literals), brute[i].first) << Describe(t) << ": cover " << i;
        ASSERT_TRUE(r.proven && r.verified) << Describe(t);
    }
}

/// Every function of three inputs with don't-cares, every one of four
/// without, then \p random functions of four with don't-cares.
void ForSmallFunctions(void (*expect)(const Small &), int random, std::uint32_t seed)
{
    for (int code = 0; code < 6561; ++code) {
        Small t{3};
        for (int p = 0, c = code; p < 8; ++p, c /= 3) {
            t.on |= std::uint32_t(c % 3 == 1) << p;
            t.dc |= std::uint32_t(c % 3 == 2) << p;
        }
        expect(t);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    for (std::uint32_t on = 0; on < 65536 && !::testing::Test::HasFatalFailure(); ++on)
        expect(Small{4, on, 0});
    std::mt19937 draw(seed);
    for (int i = 0; i < random && !::testing::Test::HasFatalFailure(); ++i) {
        const std::uint32_t a = std::uint32_t(draw()) & 0xFFFF, b = std::uint32_t(draw()) & 0xFFFF;
        expect(Small{4, a & ~b, b & std::uint32_t(draw())});
    }
}

TEST(AllMinimal, EverySmallFunctionAgainstBruteForce)
{
    ForSmallFunctions(ExpectAllMinimal, 3000, 24);
}

TEST(AllMinimal, FewerAskedForAreTheFewestLiteralsAndTheRestIsSaid)
{
    /* the parity of three inputs has one cover; !A*!B+... of a 4-cycle has two */
    const Function cycle = Minimal::FunctionFromQuestion("!A*!B+!A*B*C+A*B*C+A*!B*!C");
    const Minimal::MinimalCovers both = Minimal::ListMinimalCovers(cycle, SmallOptions());
    ASSERT_EQ(both.covers.size(), 2u);
    EXPECT_FALSE(both.more);
    const Minimal::MinimalCovers one = Minimal::ListMinimalCovers(cycle, SmallOptions(), 1);
    ASSERT_EQ(one.covers.size(), 1u);
    EXPECT_TRUE(one.more);
    EXPECT_TRUE(one.complete);
    EXPECT_EQ(Minimal::FormatCover(cycle, one.covers[0].cover), Minimal::FormatCover(cycle, both.covers[0].cover));

    Function wide;
    wide.inputNames.assign(17, "X");
    wide.outputNames = {"F"};
    EXPECT_THROW(Minimal::ListMinimalCovers(wide), std::invalid_argument);
    wide.inputNames.resize(2);
    wide.outputNames = {"F", "G"};
    EXPECT_THROW(Minimal::ListMinimalCovers(wide), std::invalid_argument);
    EXPECT_THROW(Minimal::ListMinimalCovers(cycle, {}, 0), std::invalid_argument);
    EXPECT_THROW(Minimal::ListMinimalCovers(cycle, {}, Minimal::MostMinimalCovers + 1), std::invalid_argument);
}

TEST(AllMinimal, CancelledListingKeepsVerifiedCovers)
{
    /* 16 inputs with many covers of the fewest products: the listing is
       still going when the flag is set */
    Function f;
    for (int k = 0; k < 16; ++k)
        f.inputNames.push_back("X" + std::to_string(k));
    f.outputNames = {"F"};
    std::mt19937 random(7);
    for (int i = 0; i < 60; ++i) {
        Cube c{std::string(16, '-'), "1"};
        for (int k = 0; k < 16; ++k)
            if (random() % 3 == 0)
                c.inputs[k] = "01"[random() % 2];
        f.onSet.push_back(c);
    }
    std::atomic<bool> cancel{false};
    Minimal::Options options = SmallOptions();
    options.cancel = &cancel;
    options.progress = [&](const std::string &phase, double) {
        if (phase == "listing covers")
            cancel = true;
    };
    const Minimal::MinimalCovers listed = Minimal::ListMinimalCovers(f, options);
    ASSERT_FALSE(listed.covers.empty());
    for (const Minimal::Result &r : listed.covers)
        EXPECT_TRUE(Minimal::VerifyCover(f, r.cover).equal);
    if (!listed.complete) {
        EXPECT_TRUE(listed.cancelled);
        EXPECT_FALSE(listed.note.empty());
    }
}

void ExpectHazardFree(const Small &t)
{
    const auto brute = FewestProducts(t, true);
    const Function f = ToFunction(t);
    const Minimal::HazardFreeResult h = Minimal::MinimizeHazardFree(f, SmallOptions());
    const Minimal::Result &r = h.result;
    ASSERT_TRUE(r.proven && r.verified) << Describe(t);
    ASSERT_EQ(h.added.size(), r.cover.size());
    /* every adjacent on-set pair inside one product, checked on the points */
    std::uint64_t held = 0;
    std::uint32_t points = 0;
    for (const Cube &c : r.cover) {
        ASSERT_EQ((PointsOf(c.inputs) & ~(t.on | t.dc)), 0u) << Describe(t);
        points |= PointsOf(c.inputs);
        held |= PairsInside(t.inputs, PointsOf(c.inputs));
    }
    ASSERT_EQ(points & t.on, t.on) << Describe(t);
    ASSERT_EQ(held & PairsInside(t.inputs, t.on), PairsInside(t.inputs, t.on)) << Describe(t);
    /* fewest products, then fewest literals, among such sums */
    if (t.on == 0) {
        EXPECT_EQ(r.terms, 0u);
        return;
    }
    ASSERT_EQ(r.terms, brute[0].second.size()) << Describe(t);
    ASSERT_EQ(int(r.literals), brute[0].first) << Describe(t);
    /* the cubes kept without the added ones still cover the on-set */
    std::uint32_t kept = 0;
    for (std::size_t i = 0; i < r.cover.size(); ++i)
        if (!h.added[i])
            kept |= PointsOf(r.cover[i].inputs);
    ASSERT_EQ(kept & t.on, t.on) << Describe(t);
}

TEST(HazardFree, EverySmallFunctionAgainstBruteForce)
{
    ForSmallFunctions(ExpectHazardFree, 3000, 42);
}

TEST(HazardFree, TheConsensusTermIsAddedAndMarked)
{
    /* A*B+!A*C glitches when A changes with B and C at 1: B*C joins them */
    const Function f = Minimal::FunctionFromQuestion("A*B+!A*C");
    const Minimal::HazardFreeResult h = Minimal::MinimizeHazardFree(f);
    EXPECT_EQ(Minimal::FormatCover(f, h.result.cover), "A*B+!A*C+B*C");
    EXPECT_EQ(h.added, (std::vector<char>{0, 0, 1}));
    EXPECT_TRUE(h.result.proven);

    Function two = f;
    two.outputNames.push_back("G");
    for (Cube &c : two.onSet)
        c.outputs += "0";
    EXPECT_THROW(Minimal::MinimizeHazardFree(two), std::invalid_argument);
}

} // namespace
