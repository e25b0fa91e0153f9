// The minimiser against brute force, the verification of result texts, the
// PLA reader, and cancelling.
#include "engine/BoolOperate.h"
#include "minimal/BranchAndBound.h"
#include "minimal/Cofactor.h"
#include "minimal/Exact.h"
#include "minimal/Heuristic.h"
#include "minimal/Interface.h"
#include "minimal/LowerBound.h"
#include "minimal/Minimal.h"
#include "minimal/Primes.h"
#include "minimal/Sampled.h"
#include "minimal/SetCover.h"
#include "minimal/Signature.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <random>
#include <thread>

namespace {

using Minimal::Cube;
using Minimal::Function;

/// A function of up to 6 inputs and 3 outputs as truth tables: bit p of
/// on[j] / dc[j] is input point p of output j.
struct BitFunction {
    // Input k is bit k of a point's number, so with three inputs point 5 (binary 101) has inputs 0
    // and 2 at one and input 1 at zero.
    int inputs = 0;
    int outputs = 0;
    // One word per output. A word has 64 bits, which is why six inputs are the limit. Bits from
    // 2^inputs upwards must be clear: BruteForce would take such a bit for a point that no product
    // holds and find no cover at all.
    std::vector<std::uint64_t> on, dc;
};

Function ToFunction(const BitFunction &t)
{
    Function f;
    for (int k = 0; k < t.inputs; ++k)
        f.inputNames.push_back(std::string(1, static_cast<char>('A' + k)));
    for (int j = 0; j < t.outputs; ++j)
        f.outputNames.push_back("F" + std::to_string(j));
    for (int p = 0; p < (1 << t.inputs); ++p) {
        Cube on, dc;
        for (int k = 0; k < t.inputs; ++k)
            on.inputs += ((p >> k) & 1) ? '1' : '0';
        dc.inputs = on.inputs;
        bool anyOn = false, anyDc = false;
        for (int j = 0; j < t.outputs; ++j) {
            const bool isOn = (t.on[j] >> p) & 1, isDc = !isOn && ((t.dc[j] >> p) & 1);
            on.outputs += isOn ? '1' : '0';
            dc.outputs += isDc ? '1' : '0';
            anyOn |= isOn;
            anyDc |= isDc;
        }
        if (anyOn)
            f.onSet.push_back(on);
        if (anyDc)
            f.dcSet.push_back(dc);
    }
    return f;
}

/// The fewest products, then the fewest literals, by trying every cover made
/// of maximal implicants (input cube, set of outputs), smallest first.
struct BruteForce {
    const BitFunction &t;
    int bestTerms, bestLiterals;
    struct Implicant {
        // The points the input cube holds, numbered as in Table.
        std::uint64_t points;
        int outputs; // mask
        int literals;
    };
    std::vector<Implicant> primes;
    /// Searches for covers better than (terms, literals) only.
    BruteForce(const BitFunction &table, int terms, int literals) : t(table), bestTerms(terms), bestLiterals(literals)
    {
        const int cubes = static_cast<int>(std::pow(3, t.inputs));
        std::vector<Implicant> all;
        for (int code = 0; code < cubes; ++code) {
            std::uint64_t points = 0;
            int literals = 0, c = code;
            std::vector<int> digit(t.inputs);
            for (int k = 0; k < t.inputs; ++k, c /= 3) {
                digit[k] = c % 3;
                literals += digit[k] != 2;
            }
            for (int p = 0; p < (1 << t.inputs); ++p) {
                bool in = true;
                for (int k = 0; k < t.inputs && in; ++k)
                    in = digit[k] == 2 || digit[k] == ((p >> k) & 1);
                if (in)
                    points |= std::uint64_t(1) << p;
            }
            int outs = 0;
            for (int j = 0; j < t.outputs; ++j)
                if ((points & ~(t.on[j] | t.dc[j])) == 0)
                    outs |= 1 << j;
            for (int sub = outs; sub; sub = (sub - 1) & outs)
                all.push_back({points, sub, literals});
        }
        for (const Implicant &a : all) {
            bool maximal = true;
            for (const Implicant &b : all)
                if (&a != &b && (a.points & ~b.points) == 0 && (a.outputs & ~b.outputs) == 0 &&
                    (a.points != b.points || a.outputs != b.outputs))
                    maximal = false;
            if (maximal)
                primes.push_back(a);
        }
        std::vector<std::uint64_t> left(t.outputs);
        for (int j = 0; j < t.outputs; ++j)
            left[j] = t.on[j];
        Search(left, 0, 0);
    }

    // Depth-first search. It picks one uncovered point and tries each prime holding it; left has
    // one word of uncovered points per output and is not changed here, as each branch works on its
    // own copy.
    void Search(std::vector<std::uint64_t> &left, int terms, int literals)
    {
        // Both figures only grow on the way down, so a branch that has reached the best pair
        // cannot improve on it. With a best of (3, 8), a branch at (3, 7) goes on and one at (3,
        // 8) stops.
        if (terms > bestTerms || (terms == bestTerms && literals >= bestLiterals))
            return;
        /* the uncovered point that the fewest primes hold */
        int output = -1, fewest = 1 << 30;
        std::uint64_t point = 0;
        for (int j = 0; j < t.outputs; ++j)
            for (std::uint64_t bits = left[j]; bits; bits &= bits - 1) {
                // Isolates the lowest set bit: 12 gives 4, and the loop's step then clears it,
                // leaving 8. Each uncovered point is thus visited once per output.
                const std::uint64_t b = bits & (~bits + 1);
                int n = 0;
                for (const Implicant &p : primes)
                    n += (p.outputs >> j & 1) && (p.points & b);
                // The point with the fewest candidates gives the narrowest branching. If a point
                // has none, it is chosen and the loop over the primes finds nothing, which ends
                // the branch without a cover.
                if (n < fewest) {
                    fewest = n;
                    output = j;
                    point = b;
                }
            }
        // No uncovered point was found, so this is a complete cover. The test at the top has
        // already made sure that it beats the best, which can be overwritten without comparing
        // again.
        if (output < 0) {
            bestTerms = terms;
            bestLiterals = literals;
            return;
        }
        // At least one more product is needed. Equality has to pass, because a cover with as many
        // products may still have fewer literals.
        if (terms + 1 > bestTerms)
            return;
        // Every cover must contain some prime holding the chosen point, so trying just these
        // misses none.
        for (const Implicant &p : primes) {
            if (!(p.outputs >> output & 1) || !(p.points & point))
                continue;
            // A fresh copy per branch, so that the next prime starts from the same uncovered
            // points.
            std::vector<std::uint64_t> next = left;
            for (int j = 0; j < t.outputs; ++j)
                if (p.outputs >> j & 1)
                    next[j] &= ~p.points;
            Search(next, terms + 1, literals + p.literals);
        }
    }
};

/// Minimises the function of \p t (or \p given, the same function in other
/// cubes) and compares the result with the brute force.
void ExpectMinimal(const BitFunction &t, Minimal::Mode mode = Minimal::Mode::Exact, const Function *given = nullptr)
{
    const Function f = given ? *given : ToFunction(t);
    Minimal::Options options;
    options.mode = mode;
    options.timeLimitSeconds = 60;
    const Minimal::Result r = Minimal::Minimize(f, options);
    /* seeded with one literal more than the answer: a better cover, or an
       invalid answer, leaves a different figure */
    const BruteForce brute(t, static_cast<int>(r.terms), static_cast<int>(r.literals) + 1);
    std::string where = "on";
    for (auto w : t.on)
        where += " " + std::to_string(w);
    where += " dc";
    for (auto w : t.dc)
        where += " " + std::to_string(w);
    ASSERT_TRUE(r.proven) << where;
    ASSERT_EQ(r.terms, static_cast<std::size_t>(brute.bestTerms)) << where;
    ASSERT_EQ(r.literals, static_cast<std::size_t>(brute.bestLiterals)) << where;
    ASSERT_EQ(r.lowerBound, r.terms);
    const Minimal::Verification v = Minimal::VerifyCover(f, r.cover);
    ASSERT_TRUE(v.equal) << where << " " << v.counterexample;
    ASSERT_TRUE(r.verified) << where; // the minimiser's own check ran and held
    ASSERT_EQ(r.note.find("fault"), std::string::npos) << where << " " << r.note;
}

TEST(Minimality, EveryFunctionOfThreeInputsWithDontCares)
{
    /* every assignment of on / off / don't-care to the 8 points */
    for (int code = 0; code < 6561; ++code) {
        BitFunction t{3, 1, {0}, {0}};
        for (int p = 0, c = code; p < 8; ++p, c /= 3) {
            if (c % 3 == 1)
                t.on[0] |= 1ULL << p;
            if (c % 3 == 2)
                t.dc[0] |= 1ULL << p;
        }
        ExpectMinimal(t);
    }
}

TEST(Minimality, EveryFunctionOfFourInputs)
{
    /* two threads, each on every other function: also runs the minimiser concurrently */
    auto half = [](std::uint64_t first) {
        for (std::uint64_t on = first; on < 65536; on += 2)
            ExpectMinimal(BitFunction{4, 1, {on}, {0}});
    };
    std::thread other(half, 1);
    half(0);
    other.join();
}

TEST(Minimality, RandomFunctionsOfFiveAndSixInputsWithSeveralOutputs)
{
    std::mt19937_64 random(7);
    for (int round = 0; round < 40; ++round) {
        BitFunction t;
        t.inputs = 5 + round % 2;
        t.outputs = 1 + round % 3;
        const std::uint64_t mask = t.inputs == 6 ? ~0ULL : (1ULL << 32) - 1;
        for (int j = 0; j < t.outputs; ++j) {
            /* dense or sparse on-sets, with or without don't-cares */
            /* sparser on-sets at six inputs keep the brute force quick */
            std::uint64_t on = random() & mask;
            if (t.inputs == 6)
                on &= random() & random();
            std::uint64_t dc = round % 2 ? random() & random() & mask : 0;
            t.on.push_back(on);
            t.dc.push_back(dc & ~on);
        }
        ExpectMinimal(t, round % 5 == 0 ? Minimal::Mode::Auto : Minimal::Mode::Exact);
    }
}

/* a don't-care cube over on-set points leaves them on-set points: the search
   must not leave them to the don't-cares */
TEST(Minimality, DontCaresOverOnSetPointsStayOnSetPoints)
{
    /* one input: on at 1, don't-care everywhere: the constant 1 */
    Function one;
    one.inputNames = {"A"};
    one.outputNames = {"F"};
    one.onSet = {{"1", "1"}};
    one.dcSet = {{"-", "1"}};
    for (Minimal::Mode mode : {Minimal::Mode::Auto, Minimal::Mode::Exact, Minimal::Mode::Heuristic}) {
        Minimal::Options options;
        options.mode = mode;
        const Minimal::Result r = Minimal::Minimize(one, options);
        EXPECT_EQ(r.note, "") << static_cast<int>(mode);
        ASSERT_EQ(r.cover.size(), 1u);
        EXPECT_EQ(r.cover[0].inputs, "-");
        EXPECT_TRUE(r.proven);
        EXPECT_TRUE(r.verified);
    }
    /* random functions with don't-care cubes laid over their on-sets */
    std::mt19937_64 random(23);
    for (int round = 0; round < 30; ++round) {
        BitFunction t;
        t.inputs = 3 + round % 3;
        t.outputs = 1 + round % 3;
        const std::uint64_t mask = (1ULL << (1 << t.inputs)) - 1;
        for (int j = 0; j < t.outputs; ++j) {
            t.on.push_back(random() & random() & mask);
            t.dc.push_back(0);
        }
        Function f = ToFunction(t);
        for (int c = 0; c < 3; ++c) {
            Cube cube{std::string(static_cast<std::size_t>(t.inputs), '-'), std::string(static_cast<std::size_t>(t.outputs), '0')};
            for (char &ch : cube.inputs)
                ch = "01-"[random() % 2 ? 2 : random() % 2];
            cube.outputs[random() % static_cast<unsigned>(t.outputs)] = '1';
            f.dcSet.push_back(cube);
            for (int p = 0; p < (1 << t.inputs); ++p) {
                bool in = true;
                for (int k = 0; k < t.inputs; ++k)
                    in = in && (cube.inputs[static_cast<std::size_t>(k)] == '-' ||
                                cube.inputs[static_cast<std::size_t>(k)] - '0' == ((p >> k) & 1));
                for (int j = 0; j < t.outputs; ++j)
                    if (in && cube.outputs[static_cast<std::size_t>(j)] == '1')
                        t.dc[static_cast<std::size_t>(j)] |= (1ULL << p) & ~t.on[static_cast<std::size_t>(j)];
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectMinimal(t, round % 2 ? Minimal::Mode::Auto : Minimal::Mode::Exact, &f);
    }
}

TEST(Minimality, HeuristicCoversAreValidAndBounded)
{
    std::mt19937_64 random(11);
    for (int round = 0; round < 30; ++round) {
        BitFunction t{6, 2, {random() & random() & random(), random() & random() & random()}, {random() & random() & random(), 0}};
        t.dc[0] &= ~t.on[0];
        const Function f = ToFunction(t);
        Minimal::Options options;
        options.mode = Minimal::Mode::Heuristic;
        const Minimal::Result h = Minimal::Minimize(f, options);
        const BruteForce brute(t, static_cast<int>(h.terms), static_cast<int>(h.literals) + 1);
        EXPECT_GE(h.terms, static_cast<std::size_t>(brute.bestTerms));
        EXPECT_LE(h.lowerBound, static_cast<std::size_t>(brute.bestTerms));
        EXPECT_EQ(h.proven, h.terms == h.lowerBound);
        EXPECT_TRUE(Minimal::VerifyCover(f, h.cover).equal);
    }
}

/// Every output of every product of h is needed (dropping the product from
/// that output's sum makes the cover wrong), and raising any of its inputs
/// makes the cover wrong; connections counts the product-output pairs.
void ExpectSparseSums(const Function &f, const Minimal::Result &h)
{
    ASSERT_TRUE(Minimal::VerifyCover(f, h.cover).equal);
    EXPECT_EQ(h.note.find("fault"), std::string::npos) << h.note;
    std::size_t connections = 0;
    for (std::size_t i = 0; i < h.cover.size(); ++i) {
        std::vector<Cube> changed = h.cover;
        Cube &c = changed[i];
        for (std::string *part : {&c.inputs, &c.outputs})
            for (char &ch : *part) {
                const bool input = part == &c.inputs;
                connections += !input && ch == '1';
                if (ch == (input ? '-' : '0'))
                    continue;
                const char was = ch;
                ch = input ? '-' : '0';
                EXPECT_FALSE(Minimal::VerifyCover(f, changed).equal)
                    << (input ? "not raised " : "output not needed ") << h.cover[i].inputs << " "
                    << h.cover[i].outputs;
                ch = was;
            }
    }
    EXPECT_EQ(h.connections, connections);
}

/* the lower bound read off a cover (its essential cubes and points no two
   of which one product holds) never exceeds the true minimum, whatever valid
   cover it is read from: the on-set's own points, a first prime cover, the
   heuristic's answer */
TEST(Minimality, BoundsReadOffCoversNeverExceedTheMinimum)
{
    using namespace Minimal::detail;
    std::mt19937_64 random(5);
    const std::atomic<bool> never{false};
    const Stop stop(std::chrono::steady_clock::now() + std::chrono::hours(1), &never);
    for (int round = 0; round < 60; ++round) {
        BitFunction t;
        t.inputs = 4 + round % 2;
        t.outputs = 1 + round % 3;
        const std::uint64_t mask = t.inputs == 6 ? ~0ULL : (1ULL << (1 << t.inputs)) - 1;
        for (int j = 0; j < t.outputs; ++j) {
            const std::uint64_t on = random() & random() & mask;
            t.on.push_back(on);
            t.dc.push_back(round / 2 % 2 ? random() & random() & mask & ~on : 0);
        }
        const Function f = ToFunction(t);
        if (f.onSet.empty())
            continue;
        const Layout L(f.inputNames.size(), f.outputNames.size());
        const CubeList F = ToCubeList(L, f.onSet), D = ToCubeList(L, f.dcSet);
        CubeList FD = F;
        FD.Append(D);
        const CubeList R = Complement(L, FD, stop);
        Minimal::Options options;
        options.mode = Minimal::Mode::Heuristic;
        const Minimal::Result h = Minimal::Minimize(f, options);
        const BruteForce brute(t, static_cast<int>(h.terms), static_cast<int>(h.literals) + 1);
        const std::size_t minimum = static_cast<std::size_t>(brute.bestTerms);
        const CubeList covers[] = {F, Irredundant(L, Expand(L, F, R, stop, 0), D, stop), ToCubeList(L, h.cover)};
        for (const CubeList &C : covers)
            EXPECT_LE(LowerBoundOfCover(L, C, D, R, stop).bound, minimum) << "round " << round;
    }
}

/// The cubes of a cover in order, to compare covers as sets.
std::vector<std::vector<Minimal::detail::Word>> SortedCubes(const Minimal::detail::CubeList &C)
{
    std::vector<std::vector<Minimal::detail::Word>> v;
    for (std::size_t i = 0; i < C.Size(); ++i)
        v.emplace_back(C[i], C[i] + C.Words());
    std::sort(v.begin(), v.end());
    return v;
}

/* the primes by splitting the on-set and don't-cares agree with the primes
   multiplied out of the off-set, several outputs included */
/* a cover holds a cube exactly when it holds each of the cube's points:
   random covers of 3 to 7 inputs and up to 3 outputs, many of whose inputs
   are read one way only (the unate reduction) or not at all, and random
   cubes, against every point */
TEST(Tautology, CoversCubeAgreesWithEveryPoint)
{
    using namespace Minimal::detail;
    std::mt19937_64 random(22);
    const Stop stop(std::chrono::steady_clock::now() + std::chrono::hours(1), nullptr);
    auto randomCube = [&](std::size_t inputs, std::size_t outputs, unsigned freeIn8, const std::string &ways) {
        Cube c;
        for (std::size_t k = 0; k < inputs; ++k)
            c.inputs += random() % 8 < freeIn8 ? '-' : ways[k] == '2' ? "01"[random() % 2] : ways[k];
        for (std::size_t j = 0; j < outputs; ++j)
            c.outputs += random() % 2 ? '1' : '0';
        if (c.outputs.find('1') == std::string::npos)
            c.outputs[random() % outputs] = '1';
        return c;
    };
    for (int round = 0; round < 300; ++round) {
        const std::size_t inputs = 3 + round % 5, outputs = 1 + round % 3;
        std::string ways; // per input: '0' or '1' read one way only, '2' both
        for (std::size_t k = 0; k < inputs; ++k)
            ways += "0122"[random() % 4];
        std::vector<Cube> cover;
        for (std::size_t n = 4 + random() % 24; n > 0; --n)
            cover.push_back(randomCube(inputs, outputs, 3 + round % 4, ways));
        const Layout L(inputs, outputs);
        const CubeList F = ToCubeList(L, cover);
        for (int q = 0; q < 8; ++q) {
            const Cube c = randomCube(inputs, outputs, 2 + q % 6, std::string(inputs, '2'));
            bool holds = true;
            for (std::uint32_t p = 0; p < (1u << inputs) && holds; ++p) {
                bool inC = true;
                for (std::size_t k = 0; k < inputs && inC; ++k)
                    inC = c.inputs[k] == '-' || c.inputs[k] - '0' == int((p >> k) & 1);
                if (!inC)
                    continue;
                for (std::size_t j = 0; j < outputs && holds; ++j) {
                    if (c.outputs[j] != '1')
                        continue;
                    bool held = false;
                    for (const Cube &f : cover) {
                        bool in = f.outputs[j] == '1';
                        for (std::size_t k = 0; k < inputs && in; ++k)
                            in = f.inputs[k] == '-' || f.inputs[k] - '0' == int((p >> k) & 1);
                        held = held || in;
                    }
                    holds = held;
                }
            }
            const CubeList C = ToCubeList(L, {c});
            EXPECT_EQ(CoversCube(L, F, C[0], stop), holds) << "round " << round << ", cube " << c.inputs << " "
                                                         << c.outputs;
        }
    }
}

TEST(Minimality, PrimesFromBothSidesAgree)
{
    using namespace Minimal::detail;
    std::mt19937_64 random(9);
    const std::atomic<bool> never{false};
    const Stop stop(std::chrono::steady_clock::now() + std::chrono::hours(1), &never);
    for (int round = 0; round < 60; ++round) {
        BitFunction t;
        t.inputs = 3 + round % 4;
        t.outputs = 1 + round % 3;
        const std::uint64_t mask = t.inputs == 6 ? ~0ULL : (1ULL << (1 << t.inputs)) - 1;
        for (int j = 0; j < t.outputs; ++j) {
            const std::uint64_t on = random() & mask;
            t.on.push_back(on);
            t.dc.push_back(round % 2 ? random() & random() & mask & ~on : 0);
        }
        const Function f = ToFunction(t);
        const Layout L(f.inputNames.size(), f.outputNames.size());
        CubeList FD = ToCubeList(L, f.onSet);
        FD.Append(ToCubeList(L, f.dcSet));
        const CubeList R = Complement(L, FD, stop);
        EXPECT_EQ(SortedCubes(PrimesOf(L, FD, stop, 1 << 20)), SortedCubes(Primes(L, R, stop))) << "round " << round;
    }
}

/* a random function of 3 to 6 inputs and 1 to 3 outputs, with don't-cares
   on odd rounds, and its on-set, don't-care and off-set covers */
struct SmallFunction {
    BitFunction t;
    Function f;
    Minimal::detail::Layout L;
    Minimal::detail::CubeList F, D, R;
    SmallFunction(std::mt19937_64 &random, int round, int fewestInputs, const Minimal::detail::Stop &stop)
    {
        using namespace Minimal::detail;
        t.inputs = fewestInputs + round % (7 - fewestInputs);
        t.outputs = 1 + round % 3;
        const std::uint64_t mask = t.inputs == 6 ? ~0ULL : (1ULL << (1 << t.inputs)) - 1;
        for (int j = 0; j < t.outputs; ++j) {
            std::uint64_t on = random() & mask;
            if (t.inputs == 6)
                on &= random() & random(); // sparser, for the brute force
            t.on.push_back(on);
            t.dc.push_back(round % 2 ? random() & random() & mask & ~on : 0);
        }
        f = ToFunction(t);
        L = Layout(f.inputNames.size(), f.outputNames.size());
        F = ToCubeList(L, f.onSet);
        D = ToCubeList(L, f.dcSet);
        CubeList FD = F;
        FD.Append(D);
        R = Complement(L, FD, stop);
    }
};

/// Whether every cover of \p t has at least \p bound products: the brute
/// force finds no cover of fewer.
bool NoCoverHasFewer(const BitFunction &t, std::size_t bound)
{
    if (bound == 0)
        return true;
    const BruteForce brute(t, static_cast<int>(bound) - 1, INT_MAX);
    return brute.bestLiterals == INT_MAX;
}

/// The signature cubes' bound of \p t, read off its on-set's own cubes and
/// off a first prime cover, the function given by either, with the off-set
/// and without it (by tautology checks), never above the fewest products;
/// the largest of them.
std::size_t ExpectSignatureBoundsValid(const BitFunction &t, const std::string &where)
{
    using namespace Minimal::detail;
    const Stop stop(std::chrono::steady_clock::now() + std::chrono::hours(1), nullptr);
    const Function f = ToFunction(t);
    if (f.onSet.empty())
        return 0;
    const Sets s = MakeSets(f, stop);
    const CubeList first = Irredundant(s.L, Expand(s.L, s.F, s.R, stop, 0), s.D, stop);
    const std::pair<const CubeList *, const CubeList *> readings[] = {{&s.F, &s.F}, {&first, &s.F}, {&s.F, &first}};
    std::vector<std::pair<std::size_t, std::string>> bounds;
    for (const auto &[C, given] : readings)
        for (const CubeList *R : {&s.R, static_cast<const CubeList *>(nullptr)})
            bounds.emplace_back(SignatureBound(s.L, *C, *given, s.D, R, stop),
                                std::string(C == &s.F ? " from the on-set" : " from a prime cover") +
                                    (given == &s.F ? " given as points" : " given as primes") +
                                    (R ? " with the off-set" : " without it"));
    /* the brute force once, for the largest; each one where that fails */
    const std::size_t most = std::max_element(bounds.begin(), bounds.end())->first;
    if (!NoCoverHasFewer(t, most)) {
        for (const auto &[bound, how] : bounds) {
            EXPECT_TRUE(NoCoverHasFewer(t, bound)) << where << ": " << bound << how;
        }
    }
    return most;
}

/* the signature cubes' bound never exceeds the fewest products: every
   function of up to four inputs (with don't-cares up to three), random ones
   of five and six inputs with several outputs; on a cover of primes all
   essential it is the cover's size */
TEST(Signature, BoundNeverExceedsTheMinimum)
{
    for (int inputs = 1; inputs <= 3; ++inputs) {
        int codes = 1;
        for (int p = 0; p < (1 << inputs); ++p)
            codes *= 3;
        for (int code = 0; code < codes; ++code) {
            BitFunction t{inputs, 1, {0}, {0}};
            for (int p = 0, c = code; p < (1 << inputs); ++p, c /= 3) {
                if (c % 3 == 1)
                    t.on[0] |= 1ULL << p;
                if (c % 3 == 2)
                    t.dc[0] |= 1ULL << p;
            }
            ExpectSignatureBoundsValid(t, std::to_string(inputs) + " inputs, code " + std::to_string(code));
        }
    }
    for (std::uint64_t on = 0; on < 65536; ++on)
        ExpectSignatureBoundsValid(BitFunction{4, 1, {on}, {0}}, "4 inputs, on " + std::to_string(on));
    std::mt19937_64 random(23);
    const Minimal::detail::Stop stop(std::chrono::steady_clock::now() + std::chrono::hours(1), nullptr);
    for (int round = 0; round < 60; ++round) {
        const SmallFunction s(random, round, 5, stop);
        ExpectSignatureBoundsValid(s.t, "round " + std::to_string(round));
    }
    /* the checkerboard of four inputs: eight points no two of which one
       product holds, each its own essential prime */
    EXPECT_EQ(ExpectSignatureBoundsValid(BitFunction{4, 1, {0x6996}, {0}}, "parity"), 8u);
}

/* where the off-set is far too large to list (x0*x1 + x2*x3 + ... has 2^n
   cubes), the on-set's own points prove it minimal */
TEST(Signature, OnSetWhoseOffSetIsTooLargeIsProvenByItsOwnPoints)
{
    Function f;
    const int pairs = 40;
    for (int k = 0; k < 2 * pairs; ++k)
        f.inputNames.push_back("X" + std::to_string(k));
    f.outputNames = {"F"};
    for (int k = 0; k < pairs; ++k) {
        Cube c{std::string(2 * pairs, '-'), "1"};
        c.inputs[k] = c.inputs[2 * pairs - 1 - k] = '1';
        f.onSet.push_back(c);
    }
    Minimal::Options options;
    options.timeLimitSeconds = 2;
    const Minimal::Result r = Minimal::Minimize(f, options);
    EXPECT_EQ(r.terms, static_cast<std::size_t>(pairs));
    EXPECT_TRUE(r.proven) << r.lowerBound << " " << r.note;
    EXPECT_TRUE(r.verified);
}

/* the primes through a point are the primes holding it; kept to those
   holding the most of some points, every prime holding it is matched by a
   kept one holding as many of the points (with no more literals, when
   literals count) */
TEST(Sampled, PrimesThroughAPointAreThePrimesHoldingIt)
{
    using namespace Minimal::detail;
    std::mt19937_64 random(11);
    const std::atomic<bool> never{false};
    const Stop stop(std::chrono::steady_clock::now() + std::chrono::hours(1), &never);
    for (int round = 0; round < 40; ++round) {
        const SmallFunction s(random, round, 3, stop);
        if (s.F.Empty())
            continue;
        const CubeList all = Primes(s.L, s.R, stop);
        std::vector<std::vector<Word>> points;
        PointSet set(s.L);
        std::vector<Word> x(s.L.words);
        std::uint64_t draw = static_cast<std::uint64_t>(round);
        for (std::size_t i = 0; i < s.F.Size(); i += 2) {
            PointOf(s.L, s.F[i], x, 2, draw);
            points.push_back(x);
            set.Add(x);
        }
        for (const auto &p : points) {
            CubeList holding(s.L.words), through(s.L.words);
            for (std::size_t i = 0; i < all.Size(); ++i)
                if (Contains(s.L, all[i], p.data()))
                    holding.Add(all[i]);
            ASSERT_TRUE(PrimesThrough(s.L, s.R, p.data(), stop, ThroughLimits{}, through)) << "round " << round;
            EXPECT_EQ(SortedCubes(through), SortedCubes(holding)) << "round " << round;
            for (bool literals : {false, true}) {
                CubeList kept(s.L.words);
                ASSERT_TRUE(PrimesThrough(s.L, s.R, p.data(), stop, ThroughLimits{}, kept, &set, literals));
                auto held = [&](const Word *c) {
                    std::vector<bool> h;
                    for (const auto &q : points)
                        h.push_back(Contains(s.L, c, q.data()));
                    return h;
                };
                for (std::size_t i = 0; i < holding.Size(); ++i) {
                    const auto need = held(holding[i]);
                    bool matched = false;
                    for (std::size_t k = 0; k < kept.Size() && !matched; ++k) {
                        const auto have = held(kept[k]);
                        bool inside = !literals || InputLiterals(s.L, kept[k]) <= InputLiterals(s.L, holding[i]);
                        for (std::size_t q = 0; q < points.size() && inside; ++q)
                            inside = !need[q] || have[q];
                        matched = inside;
                    }
                    EXPECT_TRUE(matched) << "round " << round << " literals " << literals;
                }
            }
        }
    }
}

/// A first prime cover, its bound and sampled points, and its essential cubes.
struct FirstCover {
    Minimal::detail::CubeList first, E;
    Minimal::detail::CoverBound bound;
    FirstCover(const Minimal::detail::Layout &L, const Minimal::detail::CubeList &F, const Minimal::detail::CubeList &D,
               const Minimal::detail::CubeList &R, const Minimal::detail::Stop &stop)
        : first(Minimal::detail::Irredundant(L, Minimal::detail::Expand(L, F, R, stop, 0), D, stop)), E(L.words),
          bound(Minimal::detail::LowerBoundOfCover(L, first, D, R, stop))
    {
        for (std::size_t i = 0; i < first.Size(); ++i)
            if (bound.essential[i])
                E.Add(first[i]);
    }
};

/* covering sampled points, and the points each better cover leaves out,
   ends at the brute-force minimum: products, and literals when they count */
TEST(Sampled, CoversOfSampledPointsReachTheMinimum)
{
    using namespace Minimal::detail;
    std::mt19937_64 random(13);
    const std::atomic<bool> never{false};
    const Stop stop(std::chrono::steady_clock::now() + std::chrono::hours(1), &never);
    // Being const, this stays at the largest 64-bit value, which no cost can exceed.
    const std::atomic<std::uint64_t> noShared{UINT64_MAX};
    for (int round = 0; round < 40; ++round) {
        const SmallFunction s(random, round, 4, stop);
        if (s.F.Empty())
            continue;
        const FirstCover c(s.L, s.F, s.D, s.R, stop);
        ExactOutcome result[2]; // products only, then literals too
        for (bool productsOnly : {true, false}) {
            ExactOutcome &out = result[productsOnly ? 0 : 1];
            // The solver is handed a valid cover and its bound to start from, and leaves its
            // answer in the same object.
            out.cover = c.first;
            out.lowerBound = c.bound.bound;
            // Odd rounds use two threads, even rounds one; the demands are the same for both.
            const unsigned threads = 1 + round % 2; // the primes through new points listed on one thread or two
            ExactParams params;
            params.productsOnly = productsOnly;
            params.threads = threads;
            ASSERT_TRUE(SolveBySampledPoints(s.L, s.F, s.D, s.R, stop, noShared, c.E, c.bound.points, out, params));
            EXPECT_TRUE(out.finished);
            EXPECT_FALSE(out.beatenByBound);
            // Size and bound meeting is what makes the answer a proven minimum and not just a good
            // cover.
            EXPECT_EQ(out.lowerBound, out.cover.Size()) << "round " << round;
            EXPECT_TRUE(Minimal::VerifyCover(s.f, ToCubes(s.L, out.cover)).equal) << "round " << round;
        }
        // Literals are counted on the second run only. The first was asked for the fewest
        // products, so its literals are not compared with anything.
        std::size_t literals = 0;
        for (std::size_t i = 0; i < result[1].cover.Size(); ++i)
            literals += InputLiterals(s.L, result[1].cover[i]);
        /* seeded with one literal more than the answer: a better cover, or an
           invalid answer, leaves a different figure */
        const BruteForce brute(s.t, static_cast<int>(result[1].cover.Size()), static_cast<int>(literals) + 1);
        // Both runs must reach the same number of products: counting literals may choose among the
        // smallest covers but must not cost a product.
        EXPECT_EQ(result[0].cover.Size(), static_cast<std::size_t>(brute.bestTerms)) << "round " << round;
        EXPECT_EQ(result[1].cover.Size(), static_cast<std::size_t>(brute.bestTerms)) << "round " << round;
        EXPECT_EQ(literals, static_cast<std::size_t>(brute.bestLiterals)) << "round " << round;
    }
}

/* on nine inputs a point lies in many primes, and only those holding a
   largest set of the points are kept: on one thread or two, the fewest
   products still equal those found over every prime */
TEST(Sampled, KeptPrimesReachTheFewestProducts)
{
    using namespace Minimal::detail;
    std::mt19937_64 random(17);
    const std::atomic<bool> never{false};
    const Stop stop(std::chrono::steady_clock::now() + std::chrono::hours(1), &never);
    const std::atomic<std::uint64_t> noShared{UINT64_MAX};
    for (int round = 0; round < 12; ++round) {
        Function f;
        for (int k = 0; k < 9; ++k)
            f.inputNames.push_back(std::string(1, static_cast<char>('A' + k)));
        for (int j = 0; j < 1 + round % 3; ++j)
            f.outputNames.push_back("F" + std::to_string(j));
        for (int c = 0; c < 120; ++c) {
            Cube cube;
            for (int k = 0; k < 9; ++k)
                cube.inputs += "0101-"[random() % 5];
            for (std::size_t j = 0; j < f.outputNames.size(); ++j)
                cube.outputs += j == random() % f.outputNames.size() || random() % 3 == 0 ? '1' : '0';
            f.onSet.push_back(cube);
        }
        const Layout L(f.inputNames.size(), f.outputNames.size());
        const CubeList F = ToCubeList(L, f.onSet), D(L.words);
        const CubeList R = Complement(L, F, stop);
        const ExactOutcome every = SolveExact(L, F, D, R, stop, noShared, ExactParams{});
        ASSERT_TRUE(every.finished) << "round " << round;

        const FirstCover c(L, F, D, R, stop);
        ExactOutcome kept;
        kept.cover = c.first;
        kept.lowerBound = c.bound.bound;
        ExactParams sampledParams;
        sampledParams.productsOnly = true;
        sampledParams.threads = 1 + round % 2;
        ASSERT_TRUE(
            SolveBySampledPoints(L, F, D, R, stop, noShared, c.E, c.bound.points, kept, sampledParams));
        EXPECT_TRUE(kept.finished);
        EXPECT_EQ(kept.cover.Size(), every.cover.Size()) << "round " << round;
        EXPECT_EQ(kept.lowerBound, kept.cover.Size()) << "round " << round;
        EXPECT_TRUE(Minimal::VerifyCover(f, ToCubes(L, kept.cover)).equal) << "round " << round;
    }
}

/* one output, three to ten inputs: the truth-table loop, on both sides of a
   word's 64 points; several outputs: the cube loop, where a product may also
   gain outputs, and the sparse step after it. Every product it keeps must be
   needed by each of its outputs, its inputs raised as far as they allow */
TEST(Minimality, HeuristicGivesIrredundantSumsOfRaisedProducts)
{
    std::mt19937_64 random(5);
    struct Shape {
        std::size_t inputs, outputs;
    };
    std::vector<Shape> shapes;
    for (std::size_t n = 3; n <= 10; ++n)
        shapes.push_back({n, 1});
    for (std::size_t n : {4, 6, 9})
        shapes.push_back({n, 3});
    for (const Shape &shape : shapes) {
        const std::size_t n = shape.inputs;
        for (int round = 0; round < 6; ++round) {
            Function f;
            for (std::size_t k = 0; k < n; ++k)
                f.inputNames.push_back("x" + std::to_string(k));
            for (std::size_t j = 0; j < shape.outputs; ++j)
                f.outputNames.push_back("y" + std::to_string(j));
            for (int c = 0; c < 40; ++c) {
                Cube cube{std::string(n, '-'), std::string(shape.outputs, '0')};
                for (char &ch : cube.inputs)
                    ch = "01-"[random() % 3 ? random() % 2 : 2];
                for (char &ch : cube.outputs)
                    ch = random() % 2 ? '1' : '0';
                cube.outputs[random() % shape.outputs] = '1';
                (c % 4 ? f.onSet : f.dcSet).push_back(cube);
            }
            Minimal::Options options;
            options.mode = Minimal::Mode::Heuristic;
            const Minimal::Result h = Minimal::Minimize(f, options);
            SCOPED_TRACE(std::to_string(n) + " inputs, " + std::to_string(shape.outputs) + " outputs");
            ExpectSparseSums(f, h);
        }
    }
}

/// A random function of \p inputs (at most 6) and \p outputs: on-sets of
/// about half the points, a quarter from five inputs on (the brute force
/// stays quick), and with \p dontCares about a quarter of the rest.
BitFunction RandomBitFunction(std::mt19937_64 &random, int inputs, int outputs, bool dontCares)
{
    BitFunction t{inputs, outputs, {}, {}};
    const std::uint64_t mask = inputs == 6 ? ~0ULL : (1ULL << (1 << inputs)) - 1;
    for (int j = 0; j < outputs; ++j) {
        const std::uint64_t on = random() & mask & (inputs >= 5 ? random() : ~0ULL);
        t.on.push_back(on);
        t.dc.push_back(dontCares ? random() & random() & mask & ~on : 0);
    }
    return t;
}

/* every mode, on random functions of up to six inputs and three outputs:
   each output's sum is its function and needs each of its products, and
   the exact modes' products and literals are as few as the brute force finds */
TEST(Sparse, EverySumIsItsFunctionAndNeedsEachOfItsProducts)
{
    std::mt19937_64 random(29);
    for (int round = 0; round < 24; ++round) {
        const BitFunction t = RandomBitFunction(random, 3 + round % 4, 1 + round % 3, round / 4 % 2);
        const Function f = ToFunction(t);
        SCOPED_TRACE("round " + std::to_string(round));
        for (Minimal::Mode mode : {Minimal::Mode::Heuristic, Minimal::Mode::Exact, Minimal::Mode::Auto}) {
            Minimal::Options options;
            options.mode = mode;
            options.timeLimitSeconds = 60;
            const Minimal::Result r = Minimal::Minimize(f, options);
            ExpectSparseSums(f, r);
            if (mode == Minimal::Mode::Heuristic)
                continue;
            const BruteForce brute(t, static_cast<int>(r.terms), static_cast<int>(r.literals) + 1);
            EXPECT_EQ(r.terms, static_cast<std::size_t>(brute.bestTerms));
            EXPECT_EQ(r.literals, static_cast<std::size_t>(brute.bestLiterals));
        }
    }
}

/* a product shared by two outputs feeds only the one whose sum needs it */
TEST(Sparse, AContainedProductLeavesTheSumThatHasItsContainer)
{
    Function f;
    f.inputNames = {"X0", "X1", "X2", "X3", "X4"};
    f.outputNames = {"Y0", "Y1"};
    f.onSet = {{"1111-", "10"}, {"11111", "11"}};
    for (Minimal::Mode mode : {Minimal::Mode::Auto, Minimal::Mode::Exact, Minimal::Mode::Heuristic}) {
        Minimal::Options options;
        options.mode = mode;
        const Minimal::Result r = Minimal::Minimize(f, options);
        EXPECT_EQ(Minimal::FormatCover(f, r.cover, 0), "X0*X1*X2*X3");
        EXPECT_EQ(Minimal::FormatCover(f, r.cover, 1), "X0*X1*X2*X3*X4");
        EXPECT_EQ(r.terms, 2u);
        EXPECT_EQ(r.literals, 9u);
        EXPECT_EQ(r.connections, 2u);
        EXPECT_TRUE(r.proven);
    }
}

/* the priced cover of a covering table: every row some column covers is
   covered, and no chosen column could be left out */
TEST(Minimality, PricedCoverCoversWithoutRedundantColumns)
{
    std::mt19937_64 random(3);
    const Minimal::detail::Stop stop(std::chrono::steady_clock::now() + std::chrono::hours(1), nullptr);
    for (int round = 0; round < 30; ++round) {
        const std::size_t rows = 5 + random() % 60, columns = 3 + random() % 40;
        std::vector<std::vector<std::uint32_t>> table(columns);
        Minimal::detail::CoveringTable t;
        t.rows.resize(rows);
        t.cost.resize(columns);
        for (std::size_t j = 0; j < columns; ++j) {
            for (std::uint32_t r = 0; r < rows; ++r)
                if (random() % 5 == 0) {
                    table[j].push_back(r);
                    t.rows[r].push_back(static_cast<std::uint32_t>(j));
                }
            t.cost[j] = Minimal::detail::TermWeight * (round % 2 ? 1 : 1 + random() % 4);
        }
        const std::vector<std::uint32_t> chosen = Minimal::detail::PricedCover(t, table, stop);
        std::vector<int> times(rows, 0), coverable(rows, 0);
        for (const auto &column : table)
            for (std::uint32_t r : column)
                coverable[r] = 1;
        for (std::uint32_t j : chosen)
            for (std::uint32_t r : table[j])
                ++times[r];
        for (std::size_t r = 0; r < rows; ++r)
            EXPECT_EQ(times[r] > 0, coverable[r] == 1) << "row " << r;
        for (std::uint32_t j : chosen) {
            bool needed = false;
            for (std::uint32_t r : table[j])
                needed = needed || times[r] == 1;
            EXPECT_TRUE(needed) << "column " << j;
        }
    }
}

/// A covering table of unit costs: \p rows rows, each held by each of
/// \p columns columns with chance 1 in \p sparse, and by one at least.
Minimal::detail::CoveringTable RandomTable(std::mt19937_64 &random, std::size_t rows, std::size_t columns, unsigned sparse)
{
    // Stored by row, each row listing its columns in ascending order. sparse is a divisor and must
    // not be zero.
    Minimal::detail::CoveringTable t;
    t.cost.assign(columns, Minimal::detail::TermWeight);
    t.rows.resize(rows);
    for (auto &row : t.rows) {
        for (std::uint32_t c = 0; c < columns; ++c)
            if (random() % sparse == 0)
                row.push_back(c);
        // A row without columns would leave the table with no cover at all.
        if (row.empty())
            row.push_back(static_cast<std::uint32_t>(random() % columns));
    }
    return t;
}

/* the local search only ever reports covers, each smaller than the last,
   and on small tables comes down to the fewest columns the branch and
   bound proves */
TEST(Covering, LocalSearchComesDownToTheFewestColumns)
{
    using namespace Minimal::detail;
    std::mt19937_64 random(29);
    const std::atomic<std::uint64_t> noShared{UINT64_MAX};
    for (int round = 0; round < 20; ++round) {
        const Minimal::detail::CoveringTable t = RandomTable(random, 20 + random() % 30, 10 + random() % 30, 3 + random() % 5);
        const Stop stop(std::chrono::steady_clock::now() + std::chrono::hours(1), nullptr);
        // This search proves the fewest columns first, so that the local search has a known goal.
        Search exact(t, stop, noShared, 0);
        exact.Run();
        const std::size_t fewest = exact.best.size();

        const std::vector<std::uint32_t> greedy = GreedyCover(t);
        std::size_t last = greedy.size();
        // True from the start if the greedy cover is already as small as possible. The improvement
        // then has nothing left to find, and the final check still holds.
        std::atomic<bool> reached{last == fewest};
        // Holds the address of reached, so setting that flag in the callback ends the search. The
        // 20 seconds only matter if the goal is not reached.
        const Stop search(std::chrono::steady_clock::now() + std::chrono::seconds(20), &reached);
        try {
            ImproveCover(t, greedy, search, round, [&](const std::vector<std::uint32_t> &cover) {
                // last begins at the greedy size, so even the first reported cover has to improve
                // on the starting one.
                EXPECT_LT(cover.size(), last) << "round " << round;
                last = cover.size();
                // Rebuilds the coverage from the table instead of relying on the search's own
                // record: a row is covered if any of its columns is in the reported cover.
                std::vector<char> covered(t.rows.size(), 0);
                for (std::size_t r = 0; r < t.rows.size(); ++r)
                    for (std::uint32_t c : t.rows[r])
                        covered[r] |= std::find(cover.begin(), cover.end(), c) != cover.end();
                EXPECT_EQ(std::count(covered.begin(), covered.end(), 0), 0) << "round " << round;
                // Going below the proven minimum would mean that one of the two searches is wrong.
                EXPECT_GE(cover.size(), fewest) << "round " << round;
                if (cover.size() == fewest)
                    reached = true;
            });
        } catch (const Stop::StopSearch &) {
        }
        // A stop by exception and a plain return are both accepted above; what counts is whether
        // the goal was met before the time ran out.
        EXPECT_TRUE(reached) << "round " << round << ": " << last << " columns, " << fewest << " would do";
    }
}

/* on several threads, each handing the children it has left to a thread
   out of work, the search ends at the cost one thread proves minimal */
TEST(Covering, SearchOnSeveralThreadsEndsAtTheSameMinimum)
{
    using namespace Minimal::detail;
    std::mt19937_64 random(37);
    const std::atomic<std::uint64_t> noShared{UINT64_MAX};
    const Stop stop(std::chrono::steady_clock::now() + std::chrono::hours(1), nullptr);
    for (int round = 0; round < 30; ++round) {
        Minimal::detail::CoveringTable t = RandomTable(random, 60 + random() % 60, 40 + random() % 40, 6 + random() % 5);
        // Odd rounds add 1 to 6 to each column's cost, so columns are no longer interchangeable;
        // even rounds keep them equal.
        if (round % 2) // products, then literals
            for (std::uint64_t &c : t.cost)
                c += 1 + random() % 6;
        std::uint64_t fewest = 0;
        // One thread has to come first: its cost is the reference for the runs with two and three.
        for (unsigned threads : {1u, 2u, 3u}) {
            Search search(t, stop, noShared, 0);
            search.Run(threads);
            // Adds the cost up again from the chosen columns, so that a bestCost out of step with
            // best is noticed.
            std::uint64_t cost = 0;
            std::vector<char> covered(t.rows.size(), 0);
            for (std::uint32_t c : search.best) {
                cost += t.cost[c];
                for (std::size_t r = 0; r < t.rows.size(); ++r)
                    covered[r] |= std::find(t.rows[r].begin(), t.rows[r].end(), c) != t.rows[r].end();
            }
            EXPECT_EQ(cost, search.bestCost) << "round " << round << ", " << threads << " threads";
            EXPECT_EQ(std::count(covered.begin(), covered.end(), 0), 0) << "round " << round;
            if (threads == 1)
                fewest = cost;
            // Only the cost is compared. Covers of equal cost may differ, and which one is met
            // first can depend on how the threads run.
            EXPECT_EQ(cost, fewest) << "round " << round << ", " << threads << " threads";
        }
    }
}

/* allowed to, a search gives up on a tree far too large for its time,
   and never on one it can finish */
TEST(Covering, SearchGivesUpOnlyOnTreesTooLargeForItsTime)
{
    using namespace Minimal::detail;
    std::mt19937_64 random(31);
    const std::atomic<std::uint64_t> noShared{UINT64_MAX};
    /* the second takes a tenth of its time or so, long enough to be judged */
    const Minimal::detail::CoveringTable large = RandomTable(random, 400, 300, 40), small = RandomTable(random, 120, 80, 8);
    // On average a row of the large table has 7 or 8 of the 300 columns, and a row of the small
    // one 10 of the 80.
    for (const Minimal::detail::CoveringTable *t : {&large, &small}) {
        // Made anew for each table, so the second gets its full four seconds however long the
        // first took.
        const Stop stop(std::chrono::steady_clock::now() + std::chrono::seconds(4), nullptr);
        Search search(*t, stop, noShared, 0);
        // Has to be set before Run, as the search decides during the run.
        search.mayGiveUp = true;
        // Becomes true only if Run returns; a stop by exception skips the assignment.
        bool finished = false;
        try {
            search.Run();
            finished = true;
        } catch (const Stop::StopSearch &) {
        }
        EXPECT_EQ(finished, t == &small);
        // Running out of time would also leave finished false. This tells giving up apart from
        // merely hitting the deadline.
        EXPECT_EQ(search.gaveUp, t == &large);
    }
}

std::string RandomQuestion(std::mt19937_64 &random)
{
    // Few names and mixed case make repeats likely, so a product may well hold a variable twice,
    // or both plain and negated.
    const char *names[] = {"a", "B", "c", "Dd", "E1", "f"};
    std::string text;
    const int terms = 1 + static_cast<int>(random() % 6);
    for (int t = 0; t < terms; ++t) {
        // One separator in five has spaces around it, so that the parser meets both spellings.
        if (t)
            text += random() % 5 ? "+" : " + ";
        const bool negated = random() % 5 == 0;
        if (negated)
            text += "!(";
        // A negated product is filled by the same loop as a plain one, giving texts such as
        // "a*!B+!(c*f)".
        const int literals = 1 + static_cast<int>(random() % 4);
        for (int l = 0; l < literals; ++l) {
            if (l)
                text += "*";
            if (random() % 2)
                text += "!";
            text += names[random() % 6];
        }
        if (negated) {
            text += ")";
            /* the parser takes no "+" after a negated product */
            break;
        }
    }
    return text;
}

TEST(Equivalence, RandomQuestionsAndEveryResultForm)
{
    std::mt19937_64 random(3);
    for (int round = 0; round < 400; ++round) {
        const std::string question = RandomQuestion(random);
        const Function f = Minimal::FunctionFromQuestion(question);
        const Minimal::Result r = Minimal::Minimize(f);
        const std::string text = Minimal::FormatCover(f, r.cover);
        // Compares texts rather than covers, so that writing the cover out and reading it back are
        // tested along with the minimiser.
        const Minimal::Verification mine = Minimal::VerifyTexts(question, text);
        ASSERT_TRUE(mine.equal) << question << " -> " << text << " " << mine.error << mine.counterexample;
        /* Simplify and its rewrites */
        BoolOperate::SimplifyExpression(question);
        // The conversions take no argument and work from what the call before left in BoolOperate.
        // Their order therefore matters, and each text is fetched before the next call replaces
        // it.
        const std::string simplified = BoolOperate::GetResultText();
        BoolOperate::ConvertToNand();
        const std::string nand = BoolOperate::GetResultText();
        BoolOperate::ConvertToOrs();
        const std::string ors = BoolOperate::GetResultText();
        for (const std::string &result : {simplified, nand, ors}) {
            const Minimal::Verification v = Minimal::VerifyTexts(question, result);
            ASSERT_TRUE(v.equal) << question << " -> " << result << " " << v.error << v.counterexample;
        }
    }
}

TEST(Equivalence, ConstantsNegationsAndFaults)
{
    struct Case {
        // The result may use variables that the question lacks. "A*B" against "A*B*C" differs at A
        // = B = 1, C = 0, while the extra product in "A*B+C*!C" is zero everywhere and changes
        // nothing.
        const char *question, *result;
        bool equal;
    } cases[] = {
        {"A+!A", "All_True, +X+!X", true},
        {"A*B+!A+!B", "All_True, !A+X+!X", true},
        {"A*!A", "All_False, A*!A", true},
        {"A*!A+B*!B", "All_False, A*!A", true},
        {"!(A*!A)", "All_True, +X+!X", true},
        {"A*B", "!(!A+!B)", true},
        {"!(A*B*!C)", "!A+!B+C", true},
        {"!(A*B*!C)", "!(A*B*!C)", true},
        {"a*b+a*!b", "A", true},
        {"A*B", "A", false},
        {"A", "All_True, +X+!X", false},
        {"A", "All_False, A*!A", false},
        {"A*B", "A*B*C", false},
        {"A*B", "A*B+C*!C", true},
    };
    for (const Case &c : cases) {
        const Minimal::Verification v = Minimal::VerifyTexts(c.question, c.result);
        // Unequal and unreadable are separate outcomes: error must be empty even for the pairs
        // that differ, and those must name a counterexample instead.
        EXPECT_TRUE(v.error.empty()) << c.question << " / " << c.result << ": " << v.error;
        EXPECT_EQ(v.equal, c.equal) << c.question << " / " << c.result;
        EXPECT_EQ(v.counterexample.empty(), c.equal) << c.question << " / " << c.result;
    }
    // A text that cannot be read is reported in error, whichever of the two it is, whereas an
    // empty question given to FunctionFromQuestion throws.
    EXPECT_FALSE(Minimal::VerifyTexts("A*", "A").error.empty());
    EXPECT_FALSE(Minimal::VerifyTexts("A", "A+").error.empty());
    EXPECT_THROW(Minimal::FunctionFromQuestion(""), BoolOperate::EAssertionFailed);
}

/* the truth-table check agrees with reading every point, for functions
   wide enough that cubes span many words, with don't-cares or an off-set */
TEST(Equivalence, TruthTableAgreesWithEveryPoint)
{
    std::mt19937_64 random(41);
    for (int round = 0; round < 60; ++round) {
        // Eleven inputs have 2048 points, or 32 words of 64; five or fewer leave part of a single
        // word unused.
        const std::size_t n = 1 + random() % 11, m = 1 + random() % 2;
        Function f;
        for (std::size_t k = 0; k < n; ++k)
            f.inputNames.push_back("x" + std::to_string(k));
        for (std::size_t j = 0; j < m; ++j)
            f.outputNames.push_back("F" + std::to_string(j));
        auto randomCube = [&] {
            Cube c;
            for (std::size_t k = 0; k < n; ++k)
                c.inputs += "01--"[random() % 4];
            for (std::size_t j = 0; j < m; ++j)
                c.outputs += random() % 3 ? '1' : '0';
            return c;
        };
        for (int i = 0; i < 6; ++i)
            f.onSet.push_back(randomCube());
        // Every third round gives an off-set in place of don't-cares. Points listed in neither set
        // are then the free ones.
        f.offSetGiven = round % 3 == 0;
        for (int i = 0; i < 2; ++i)
            (f.offSetGiven ? f.offSet : f.dcSet).push_back(randomCube());
        if (f.offSetGiven) // the off-set away from the on-set
            for (Cube &c : f.offSet)
                c.inputs[0] = '0', f.onSet[0].inputs[0] = '1';
        /* the on-set itself, one cube fewer, one more, or one literal freed */
        std::vector<Cube> cover = f.onSet;
        // The round does not fix the expected answer: dropping a redundant cube, or adding one
        // inside the on-set, leaves the cover equal. That is why the answer is worked out point by
        // point below.
        switch (round % 4) {
        case 1: cover.erase(cover.begin() + static_cast<long>(random() % cover.size())); break;
        case 2: cover.push_back(randomCube()); break;
        case 3: cover[random() % cover.size()].inputs[random() % n] = '-'; break;
        }
        // Reads the cube texts directly: true if some cube has output j and agrees with point p at
        // each input that is not '-'. Nothing is shared with the check under test.
        auto holds = [&](const std::vector<Cube> &cubes, std::size_t p, std::size_t j) {
            for (const Cube &c : cubes) {
                bool in = c.outputs[j] == '1';
                for (std::size_t k = 0; k < n && in; ++k)
                    in = c.inputs[k] == '-' || c.inputs[k] == (((p >> k) & 1) ? '1' : '0');
                if (in)
                    return true;
            }
            return false;
        };
        bool equal = true;
        for (std::size_t p = 0; p < (std::size_t(1) << n) && equal; ++p)
            for (std::size_t j = 0; j < m && equal; ++j) {
                // A point counts as on even if a don't-care cube holds it too, so the cover has to
                // hold it. Only points that are not on can be free.
                const bool on = holds(f.onSet, p, j), c = holds(cover, p, j);
                const bool free = (!f.offSetGiven && holds(f.dcSet, p, j)) ||
                                  (f.offSetGiven && !on && !holds(f.offSet, p, j));
                equal = (on && c) || (!on && (!c || free));
            }
        const Minimal::Verification v = Minimal::VerifyCover(f, cover);
        // Makes sure that it really was the truth-table method that answered.
        EXPECT_EQ(v.method, "truth table");
        EXPECT_EQ(v.equal, equal) << "round " << round;
        EXPECT_EQ(v.counterexample.empty(), equal) << "round " << round;
    }
}

TEST(Equivalence, ResultTextsAreReadByOneReader)
{
    struct Case {
        const char *text;
        std::vector<std::string> names;
        std::vector<std::string> cubes;
        bool negated;
    } cases[] = {
        {"A*!B+C", {"A", "B", "C"}, {"10-", "--1"}, false},
        {"A*B+!(C*!D)", {"A", "B", "C", "D"}, {"11--", "--0-", "---1"}, false},
        {"B * A + a", {"B", "A", "a"}, {"11-", "--1"}, false},
        {"All_True, +X+!X", {}, {""}, false},
        {"All_True, !A+C+X+!X", {"A", "C"}, {"--"}, false},
        {"All_False, A*!A", {"A"}, {}, false},
        {"", {}, {}, false},
        {"A*B*!A+C", {"A", "B", "C"}, {"--1"}, false},
        {"!(!A+B)", {"A", "B"}, {"0-", "-1"}, true},
        {"All_True", {"All_True"}, {"1"}, false},
    };
    for (const Case &c : cases) {
        const Minimal::ResultFunction read = Minimal::FunctionFromResult(c.text);
        EXPECT_EQ(read.function.inputNames, c.names) << c.text;
        EXPECT_EQ(read.function.outputNames, std::vector<std::string>{"F"}) << c.text;
        std::vector<std::string> cubes;
        for (const Cube &cube : read.function.onSet) {
            EXPECT_EQ(cube.outputs, "1") << c.text;
            cubes.push_back(cube.inputs);
        }
        EXPECT_EQ(cubes, c.cubes) << c.text;
        EXPECT_EQ(read.negated, c.negated) << c.text;
    }
    for (const char *bad : {"A+", "+A", "A*+B", "A**B", "!(A*B", "A!B", "(A)", "!!A", "A*B)"}) {
        EXPECT_THROW(Minimal::FunctionFromResult(bad), std::invalid_argument) << bad;
        EXPECT_FALSE(Minimal::VerifyTexts("A", bad).error.empty()) << bad;
    }
}

// Compares only the first nine characters, which is the length of "All_True," and of "All_False".
// The rest of the text may name different variables and is checked by meaning instead.
TEST(Equivalence, FormatWritesConstantsAsSimplifyDoes)
{
    for (const char *q : {"A+!A", "A*!A", "A*B+!A*B+A*!B+!A*!B"}) {
        const Function f = Minimal::FunctionFromQuestion(q);
        const std::string text = Minimal::FormatCover(f, Minimal::Minimize(f).cover);
        BoolOperate::SimplifyExpression(q);
        EXPECT_EQ(text.substr(0, 9), BoolOperate::GetResultText().substr(0, 9)) << q;
        EXPECT_TRUE(Minimal::VerifyTexts(q, text).equal) << q << " -> " << text;
    }
}

TEST(Equivalence, AResultLeftUncheckedIsCheckedFromItsCover)
{
    const Function f = Minimal::FunctionFromQuestion("A*B+!A*C+B*C");
    Minimal::Result r = Minimal::Minimize(f);
    ASSERT_TRUE(r.verified);
    EXPECT_TRUE(Minimal::VerifyResult(f, r).equal);
    /* a result the minimiser could not check in time is checked here */
    r.verified = false;
    EXPECT_TRUE(Minimal::VerifyResult(f, r).equal);
    r.cover.pop_back();
    const Minimal::Verification v = Minimal::VerifyResult(f, r);
    EXPECT_FALSE(v.equal);
    EXPECT_FALSE(v.counterexample.empty());
}

TEST(Equivalence, TermTextWritesLiteralsInInputOrder)
{
    const std::vector<std::string> names = {"A", "B", "In1"};
    struct Case {
        const char *inputs, *join;
        bool complemented;
        const char *text;
    } cases[] = {
            {"10-", "*", false, "A*!B"},   {"-01", "*", false, "!B*In1"}, {"---", "*", false, ""},
            {"10-", "+", true, "!A+B"},    {"1-1", "*", true, "!A*!In1"}, {"0", "*", false, "!A"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Minimal::TermText(names, c.inputs, c.join, c.complemented), c.text) << c.inputs;
}

TEST(Cancel, MidRunKeepsAVerifiedCover)
{
    /* a random function of 14 inputs, far too large to finish at once */
    std::mt19937_64 random(5);
    Function f;
    for (int k = 0; k < 14; ++k)
        f.inputNames.push_back("X" + std::to_string(k));
    f.outputNames = {"F"};
    // Each input is fixed with chance 7/8, so a cube has about 12 of 14 literals and holds only a
    // few of the 16384 points. The result is a scattered on-set with no simple structure.
    for (int i = 0; i < 3000; ++i) {
        Cube c{std::string(14, '-'), "1"};
        for (int k = 0; k < 14; ++k)
            if (random() % 8)
                c.inputs[k] = random() % 2 ? '1' : '0';
        f.onSet.push_back(c);
    }
    for (Minimal::Mode mode : {Minimal::Mode::Auto, Minimal::Mode::Heuristic}) {
        // A new flag for each mode, declared before the options and the thread that point to it.
        std::atomic<bool> cancel{false};
        Minimal::Options options;
        options.mode = mode;
        options.cancel = &cancel;
        // Far beyond the 300 ms after which the flag is set, so that it is the cancel and not the
        // time limit that ends the run.
        options.timeLimitSeconds = 120;
        // Atomic, so that the count holds whichever thread the callback is called on.
        std::atomic<int> calls{0};
        options.progress = [&](const std::string &, double fraction) {
            EXPECT_GE(fraction, 0.0);
            EXPECT_LE(fraction, 1.0);
            ++calls;
        };
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cancel = true;
        });
        const Minimal::Result r = Minimal::Minimize(f, options);
        // Must come before the end of the loop body: destroying a thread that was not joined ends
        // the program, and the thread still writes to this round's flag.
        canceller.join();
        EXPECT_TRUE(r.cancelled);
        EXPECT_FALSE(r.proven);
        EXPECT_GT(calls.load(), 0);
        // However early the run is cut short, the answer must not be larger than the cover it was
        // given.
        EXPECT_LE(r.terms, f.onSet.size());
        EXPECT_TRUE(Minimal::VerifyCover(f, r.cover).equal);
    }
}

} // namespace

namespace {

TEST(Threads, ConcurrentRunsAgreeWithASingleRun)
{
    /* the module keeps no state: runs on several threads give the answer of one */
    const std::string question = "A*B*!C+!A*!B*C+A*!B*D+!A*B*!D+C*D*!E+!C*!D*E+A*E+!B*!E*C";
    const Function f = Minimal::FunctionFromQuestion(question);
    const std::string alone = Minimal::FormatCover(f, Minimal::Minimize(f).cover);
    // Given its full size in advance, so each thread writes to its own element and no lock is
    // needed.
    std::vector<std::string> texts(4);
    std::vector<std::thread> threads;
    // The index is captured by value because it changes while the threads run; the rest is shared
    // by reference and outlives them through the joins below.
    for (std::size_t i = 0; i < texts.size(); ++i)
        threads.emplace_back([&, i] {
            const Function g = Minimal::FunctionFromQuestion(question);
            texts[i] = Minimal::FormatCover(g, Minimal::Minimize(g).cover);
            // Stands in for a failed check: this text cannot equal the single run's answer, so the
            // comparison at the end reports it.
            if (!Minimal::VerifyTexts(question, texts[i]).equal)
                texts[i] = "not verified";
        });
    // The texts may only be read once every thread has finished writing.
    for (std::thread &t : threads)
        t.join();
    // Asks for the identical text, which is stricter than an equivalent formula: the run must be
    // repeatable down to the order of the products.
    for (const std::string &t : texts)
        EXPECT_EQ(t, alone);
}

} // namespace
