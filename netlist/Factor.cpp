/*
 * Turns a cover into a factored form with shared nodes, and that form into text or a gate network.
 * Factor keeps one vector of sums, the outputs first and the nodes behind them, where node k is
 * read as variable inputs + k. Extractor moves common divisors from these sums into new nodes,
 * FactorSop makes an expression tree of each sum, and a last pass puts nodes read once back in
 * place and numbers the rest so that a node reads lower-numbered nodes only. FactoredNetwork
 * relies on that order.
 */
#include "netlist/Factor.h"

#include "netlist/GateSet.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace Netlist {

namespace {

/* A literal is 2 * variable + 1 when complemented; a cube, in the form the
   algebraic division works on, a sorted set of literals (LiteralSet); a sum
   of products a list of distinct cubes. */
using LiteralSet = std::vector<int>;
using Sop = std::vector<LiteralSet>;

int Var(int literal) { return literal / 2; }

// Both sets must be sorted, here and in the set operations below, or the standard algorithms give
// wrong results. An empty part is held by every cube.
bool Holds(const LiteralSet &cube, const LiteralSet &part)
{
    return std::includes(cube.begin(), cube.end(), part.begin(), part.end());
}

LiteralSet Minus(const LiteralSet &cube, const LiteralSet &part)
{
    LiteralSet rest;
    std::set_difference(cube.begin(), cube.end(), part.begin(), part.end(), std::back_inserter(rest));
    return rest;
}

LiteralSet Union(const LiteralSet &a, const LiteralSet &b)
{
    LiteralSet u;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(u));
    return u;
}

LiteralSet Common(const Sop &f)
{
    if (f.empty())
        return {};
    LiteralSet common = f[0];
    for (const LiteralSet &c : f) {
        LiteralSet next;
        std::set_intersection(common.begin(), common.end(), c.begin(), c.end(), std::back_inserter(next));
        common.swap(next);
    }
    return common;
}

void Normalise(Sop &f)
{
    std::sort(f.begin(), f.end());
    f.erase(std::unique(f.begin(), f.end()), f.end());
}

/// Removes the cubes that another cube of \p f holds (a cube with more
/// literals than one it contains adds nothing) and joins two cubes that differ
/// only in the sign of one input (c*a + c*!a is c), until neither applies.
/// Both keep the function as it is.
void Clean(Sop &f)
{
    // Each joining leaves one cube fewer, so the loop ends. With a as literal 0 and c as literal
    // 4, a*c + !a*c is {0,4} and {1,4}: the differences 0 and 1 are opposite signs, and {4} stays.
    // a + !a shrinks to the empty cube, which stands for constant 1.
    for (bool changed = true; changed;) {
        changed = false;
        // Shorter cubes come first, so only a later cube can contain an earlier one and a single
        // forward scan finds each case.
        std::sort(f.begin(), f.end(), [](const LiteralSet &a, const LiteralSet &b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        f.erase(std::unique(f.begin(), f.end()), f.end());
        std::vector<bool> gone(f.size(), false);
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (gone[i])
                continue;
            for (std::size_t j = i + 1; j < f.size(); ++j) {
                if (gone[j])
                    continue;
                if (Holds(f[j], f[i])) {
                    gone[j] = true;
                    continue;
                }
                if (f[i].size() != f[j].size())
                    continue;
                LiteralSet a = Minus(f[i], f[j]), b = Minus(f[j], f[i]);
                if (a.size() == 1 && b.size() == 1 && (a[0] ^ 1) == b[0]) {
                    f[i] = Minus(f[i], a);
                    gone[j] = true;
                    // The joined cube is now shorter than its place in the order allows for, so
                    // another round sorts again and looks for cubes it makes redundant.
                    changed = true;
                }
            }
        }
        Sop kept;
        for (std::size_t i = 0; i < f.size(); ++i)
            if (!gone[i])
                kept.push_back(std::move(f[i]));
        f.swap(kept);
    }
    // Back to plain set order, which Update needs for its set differences.
    std::sort(f.begin(), f.end());
}

// ---------------------------------------------------------------------------
// fast extraction

std::string Key(const LiteralSet &a, const LiteralSet &b)
{
    std::string key;
    key.reserve(2 * (a.size() + b.size()) + 2);
    const auto put = [&key](int v) {
        key += static_cast<char>(v & 0xff);
        key += static_cast<char>((v >> 8) & 0xff);
    };
    for (int l : a)
        put(l);
    // The separator keeps {1},{2,3} apart from {1,2},{3}, which would otherwise give the same
    // bytes.
    put(0xffff);
    for (int l : b)
        put(l);
    return key;
}

struct Candidate {
    LiteralSet first, second; // a double-cube divisor; second empty for a single-cube one
    long gain = 0;
};

class Extractor {
public:
    Extractor(std::vector<Sop> &functions, int variables, const FactorParams &params)
        : FFunctions(functions), FVariables(variables), FParams(params)
    {
    }

    /// Extracts while a divisor saves literals; returns the number extracted.
    std::size_t Run()
    {
        // The first count of all sums runs on the clock too. The limit is tested between
        // extractions, so one that has begun is finished, and the sums still stand for the same
        // functions when the loop stops.
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t k = 0; k < FFunctions.size(); ++k)
            Recount(k);
        std::size_t extracted = 0;
        for (;;) {
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (elapsed > FParams.maxSeconds)
                break;
            const Candidate best = Best();
            if (best.gain <= 0 || !Apply(best))
                break;
            ++extracted;
        }
        return extracted;
    }

private:
    struct Count {
        // pairs is how many pairs of cubes yield the divisor, base the summed number of literals
        // that the two cubes of each pair have in common.
        long pairs = 0, base = 0;
        LiteralSet first, second;
    };
    /// The double-cube divisors and the pairs of literals of every function.
    struct Counts {
        std::unordered_map<std::string, Count> doubles;
        std::unordered_map<std::uint64_t, long> singles; ///< literal pair a < b as a << 32 | b
    };

    /// Adds (sign 1) or takes away (sign -1) the divisor of cubes \p a and \p b of one function.
    void CountPair(const LiteralSet &a, const LiteralSet &b, long sign)
    {
        LiteralSet base;
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(base));
        LiteralSet d1 = Minus(a, base), d2 = Minus(b, base);
        // An empty difference means one cube contains the other, and two single opposite literals
        // make a + !a, which is 1; neither is a divisor worth a node.
        if (d1.empty() || d2.empty() || (d1.size() == 1 && d2.size() == 1 && (d1[0] ^ 1) == d2[0]))
            return;
        if (d2 < d1)
            d1.swap(d2);
        const std::string key = Key(d1, d2);
        Count &c = FTotal.doubles[key];
        if (c.pairs == 0) {
            c.first = std::move(d1);
            c.second = std::move(d2);
        }
        c.pairs += sign;
        c.base += sign * static_cast<long>(base.size());
        if (c.pairs == 0)
            FTotal.doubles.erase(key);
        else
            FDoubleHeap.emplace(Gain(c), key);
    }

    static long Gain(const Count &c)
    {
        // A pair with b common literals costs 2b + size before and b + 1 after, so it saves b +
        // size - 1; the node itself costs size once. For a*c + b*c and a*d + b*d the divisor a + b
        // has 2 pairs and base 2, so the gain is 2 + 2*1 - 2 = 2: 8 literals become 6.
        const long size = static_cast<long>(c.first.size() + c.second.size());
        return c.base + c.pairs * (size - 1) - size;
    }

    /// Adds or takes away the pairs of literals of cube \p a.
    void CountCube(const LiteralSet &a, long sign)
    {
        for (std::size_t p = 0; p < a.size(); ++p)
            for (std::size_t q = p + 1; q < a.size(); ++q) {
                const std::uint64_t key = static_cast<std::uint64_t>(a[p]) << 32 | static_cast<std::uint32_t>(a[q]);
                long &n = FTotal.singles[key];
                n += sign;
                // A count that changes and stays above zero pushes a fresh heap entry, which is
                // why Best may drop stale ones without losing the pair. Each of n cubes swaps two
                // literals for one and the node costs 2, so the gain is n - 2: 3 cubes save 1.
                if (n == 0)
                    FTotal.singles.erase(key);
                else
                    FSingleHeap.emplace(n - 2, key);
            }
    }

    /// Renews the counts for a function that was \p before and is \p after
    /// (both sorted): only the pairs with a cube that went or came change.
    void Update(const Sop &before, const Sop &after)
    {
        Sop gone, came, kept;
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(came));
        std::set_intersection(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(kept));
        for (long sign : {-1L, 1L}) {
            const Sop &changed = sign < 0 ? gone : came;
            for (std::size_t i = 0; i < changed.size(); ++i) {
                CountCube(changed[i], sign);
                for (const LiteralSet &c : kept)
                    CountPair(changed[i], c, sign);
                for (std::size_t j = i + 1; j < changed.size(); ++j)
                    CountPair(changed[i], changed[j], sign);
            }
        }
    }

    /// Counts function \p k for the first time.
    void Recount(std::size_t k)
    {
        Update({}, FFunctions[k]);
    }

    /* the divisor saving the most literals: the tops of the heaps, stale entries dropped */
    Candidate Best()
    {
        Candidate best;
        while (!FDoubleHeap.empty()) {
            const auto &[gain, key] = FDoubleHeap.top();
            const auto found = FTotal.doubles.find(key);
            // An entry counts only while its divisor exists and still has the gain it was pushed
            // with. The one that passes stays in the heap: once the divisor is divided out its
            // counts change, and the entry turns stale by itself.
            if (found == FTotal.doubles.end() || Gain(found->second) != gain || FRefused.count(key)) {
                FDoubleHeap.pop();
                continue;
            }
            best.gain = gain;
            best.first = found->second.first;
            best.second = found->second.second;
            break;
        }
        while (!FSingleHeap.empty()) {
            const auto [gain, key] = FSingleHeap.top();
            const auto found = FTotal.singles.find(key);
            if (found == FTotal.singles.end() || found->second - 2 != gain) {
                FSingleHeap.pop();
                continue;
            }
            // The test is strict, so a double-cube divisor wins a tie. The upper half of the key
            // is the lower literal, so the cube comes out sorted.
            if (gain > best.gain) {
                best.gain = gain;
                best.first = {static_cast<int>(key >> 32), static_cast<int>(key & 0xffffffffu)};
                best.second.clear();
            }
            break;
        }
        return best;
    }

    /* the new node, divided out of every function; false when it took nothing */
    bool Apply(const Candidate &d)
    {
        // The new node goes to the end of FFunctions, so its number is the present size less the
        // outputs, counted on from the inputs: with 4 inputs, 2 outputs and 5 sums it is variable
        // 7, literal 14. Being even, the literal is uncomplemented, and no older literal is as
        // high.
        const int x = 2 * (FVariables + static_cast<int>(FFunctions.size()) - Outputs());
        long taken = 0;
        for (std::size_t k = 0; k < FFunctions.size(); ++k) {
            Sop &f = FFunctions[k];
            const long before = taken;
            Sop next;
            if (d.second.empty()) {
                for (const LiteralSet &c : f) {
                    if (Holds(c, d.first)) {
                        next.push_back(Union(Minus(c, d.first), {x}));
                        ++taken;
                    } else {
                        next.push_back(c);
                    }
                }
            } else {
                if (std::none_of(f.begin(), f.end(), [&](const LiteralSet &c) { return Holds(c, d.first); }))
                    continue;
                std::map<LiteralSet, std::size_t> index;
                for (std::size_t i = 0; i < f.size(); ++i)
                    index[f[i]] = i;
                std::vector<bool> used(f.size(), false);
                for (std::size_t i = 0; i < f.size(); ++i) {
                    if (used[i] || !Holds(f[i], d.first))
                        continue;
                    const LiteralSet base = Minus(f[i], d.first);
                    // The base and the second cube must share no variable; else their union would
                    // merge a literal or hold an input in both signs, and the division would not
                    // be an algebraic one.
                    if (!std::all_of(d.second.begin(), d.second.end(), [&](int l) {
                            return std::none_of(base.begin(), base.end(), [&](int m) { return Var(m) == Var(l); });
                        }))
                        continue;
                    // The pair is complete only if the partner cube is in the sum and not spent
                    // already. With the divisor a + b, a*c has the base c, looks up b*c, and both
                    // give way to x*c.
                    const auto other = index.find(Union(base, d.second));
                    if (other == index.end() || used[other->second] || other->second == i)
                        continue;
                    used[i] = used[other->second] = true;
                    next.push_back(Union(base, {x}));
                    ++taken;
                }
                for (std::size_t i = 0; i < f.size(); ++i)
                    if (!used[i])
                        next.push_back(f[i]);
            }
            if (taken == before)
                continue;
            // Clean may shorten the sum further and leaves it in the order Update needs. Update
            // has to run before the swap, while f still holds the old cubes.
            Clean(next);
            Update(f, next);
            f.swap(next);
        }
        if (taken == 0) {
            // A refused key makes Best pass over this double-cube divisor, so true lets Run carry
            // on. Best has no such filter for a literal pair and would offer it again, so false
            // ends the loop.
            FRefused.insert(Key(d.first, d.second));
            return !d.second.empty();
        }
        Sop node = {d.first};
        if (!d.second.empty())
            node.push_back(d.second);
        Normalise(node);
        FFunctions.push_back(std::move(node));
        // The node's own cubes are counted as well, so later divisors can be taken out of nodes,
        // and an earlier node may come to read a later one.
        Recount(FFunctions.size() - 1);
        return true;
    }

    int Outputs() const { return FOutputs; }

public:
    // Has to be set before Run, since Apply numbers new nodes from it.
    int FOutputs = 0;

private:
    std::vector<Sop> &FFunctions;
    int FVariables;
    const FactorParams &FParams;
    std::set<std::string> FRefused;
    Counts FTotal; ///< over every function
    /// Divisors by gain; an entry whose gain no longer holds is dropped when met.
    std::priority_queue<std::pair<long, std::string>> FDoubleHeap;
    std::priority_queue<std::pair<long, std::uint64_t>> FSingleHeap;
};

// ---------------------------------------------------------------------------
// expressions

Expr Lit(int literal)
{
    Expr e;
    e.type = Expr::Type::Literal;
    e.var = Var(literal);
    e.negated = literal % 2 == 1;
    return e;
}

/// The AND (or OR) of \p parts, nested operations of the same type flattened.
Expr Combine(Expr::Type type, std::vector<Expr> parts)
{
    Expr e;
    e.type = type;
    // The parts come flattened already, so one level is enough. An AND without operands stands for
    // 1 and vanishes within an AND, as an empty OR, which is 0, does within an OR.
    for (Expr &p : parts) {
        if (p.type == type) {
            for (Expr &q : p.operands)
                e.operands.push_back(std::move(q));
        } else {
            e.operands.push_back(std::move(p));
        }
    }
    if (e.operands.size() == 1) {
        Expr only = std::move(e.operands[0]);
        return only;
    }
    return e;
}

Expr Product(const LiteralSet &cube)
{
    std::vector<Expr> parts;
    for (int l : cube)
        parts.push_back(Lit(l));
    return Combine(Expr::Type::And, std::move(parts));
}

/// Algebraic division of \p f by \p d: the quotient; \p rest gets the remainder.
Sop Divide(const Sop &f, const Sop &d, Sop &rest)
{
    // A quotient cube must appear with every cube of the divisor, hence the intersection. When a*c
    // + a*d + b*c + b*d + e is divided by c + d, both c and d leave {a, b}; the products cover
    // four cubes, and the rest is e.
    std::set<LiteralSet> quotient;
    bool first = true;
    for (const LiteralSet &dc : d) {
        std::set<LiteralSet> q;
        for (const LiteralSet &c : f)
            if (Holds(c, dc))
                q.insert(Minus(c, dc));
        if (first) {
            quotient = std::move(q);
            first = false;
        } else {
            std::set<LiteralSet> both;
            std::set_intersection(quotient.begin(), quotient.end(), q.begin(), q.end(),
                                  std::inserter(both, both.begin()));
            quotient = std::move(both);
        }
    }
    std::set<LiteralSet> products;
    for (const LiteralSet &q : quotient)
        for (const LiteralSet &dc : d)
            products.insert(Union(q, dc));
    rest.clear();
    for (const LiteralSet &c : f)
        if (!products.count(c))
            rest.push_back(c);
    return Sop(quotient.begin(), quotient.end());
}

/// The literal in most cubes of \p f, and how many.
std::pair<int, int> MostFrequent(const Sop &f)
{
    std::map<int, int> count;
    for (const LiteralSet &c : f)
        for (int l : c)
            ++count[l];
    // The map runs in literal order and only a higher count replaces the best, so a tie goes to
    // the lowest literal. Without literals the result is {-1, 0}.
    std::pair<int, int> best{-1, 0};
    for (const auto &[l, n] : count)
        if (n > best.second)
            best = {l, n};
    return best;
}

Sop CubeFree(Sop f)
{
    const LiteralSet common = Common(f);
    if (!common.empty())
        for (LiteralSet &c : f)
            c = Minus(c, common);
    Normalise(f);
    return f;
}

Expr FactorSop(Sop f)
{
    Normalise(f);
    // An empty sum is 0, an OR without operands; a sum holding the empty cube is 1 whatever else
    // it holds, as when Clean has joined a + !a.
    if (f.empty())
        return Combine(Expr::Type::Or, {});
    if (std::any_of(f.begin(), f.end(), [](const LiteralSet &c) { return c.empty(); }))
        return Combine(Expr::Type::And, {});
    if (f.size() == 1)
        return Product(f[0]);
    /* common cube */
    const LiteralSet common = Common(f);
    // The cubes are distinct, so at least two are left once the common part is out, with nothing
    // common to them; the recursive call therefore does not enter this branch again.
    if (!common.empty()) {
        std::vector<Expr> parts;
        for (int l : common)
            parts.push_back(Lit(l));
        parts.push_back(FactorSop(CubeFree(f)));
        return Combine(Expr::Type::And, std::move(parts));
    }
    if (MostFrequent(f).second < 2) {
        std::vector<Expr> parts;
        for (const LiteralSet &c : f)
            parts.push_back(Product(c));
        return Combine(Expr::Type::Or, std::move(parts));
    }
    /* a level-0 kernel: divide by the most frequent literal while one repeats */
    Sop kernel = f;
    // Each round keeps the cubes with the commonest literal, at least two, and strips it with
    // whatever else they share. For a*c + a*d + b*c + b*d + e the literal a is picked, c + d is
    // left, no literal repeats, and that is the kernel.
    for (;;) {
        const auto [l, n] = MostFrequent(kernel);
        if (n < 2)
            break;
        Sop next;
        for (const LiteralSet &c : kernel)
            if (std::binary_search(c.begin(), c.end(), l))
                next.push_back(Minus(c, {l}));
        kernel = CubeFree(next);
    }
    Sop rest;
    Sop quotient = Divide(f, kernel, rest);
    // In the same example the quotient is a + b, and dividing by it gives c + d with e as rest, so
    // the result is (a+b)*(c+d) + e. Literals common to the whole quotient move over to the
    // divisor, which is how that grows.
    if (quotient.size() >= 2) {
        /* divide by the quotient made cube-free: the divisor grows back to its widest */
        quotient = CubeFree(quotient);
        kernel = Divide(f, quotient, rest);
    }
    std::vector<Expr> sum;
    sum.push_back(Combine(Expr::Type::And, {FactorSop(quotient), FactorSop(kernel)}));
    if (!rest.empty())
        sum.push_back(FactorSop(rest));
    return Combine(Expr::Type::Or, std::move(sum));
}

void CountUses(const Expr &e, int inputs, std::vector<int> &uses)
{
    if (e.type == Expr::Type::Literal) {
        if (e.var >= inputs)
            ++uses[static_cast<std::size_t>(e.var - inputs)];
        return;
    }
    for (const Expr &o : e.operands)
        CountUses(o, inputs, uses);
}

std::size_t Leaves(const Expr &e)
{
    if (e.type == Expr::Type::Literal)
        return 1;
    std::size_t n = 0;
    for (const Expr &o : e.operands)
        n += Leaves(o);
    return n;
}

std::size_t Operators(const Expr &e)
{
    if (e.type == Expr::Type::Literal)
        return 0;
    // An operation on n operands takes n - 1 two-input gates, so a*b*c counts 2. Inverters are not
    // counted, and a constant counts 0.
    std::size_t n = e.operands.empty() ? 0 : e.operands.size() - 1;
    for (const Expr &o : e.operands)
        n += Operators(o);
    return n;
}

/// The sum of \p count over the expressions of the nodes and of the outputs.
std::size_t SumOverExpressions(const Factored &factored, std::size_t (*count)(const Expr &))
{
    std::size_t n = 0;
    for (const std::vector<Expr> *list : {&factored.nodes, &factored.outputs})
        for (const Expr &e : *list)
            n += count(e);
    return n;
}

} // namespace

Factored Factor(const Minimal::Function &cover, const FactorParams &params, FactorStats *stats)
{
    Circuit::CheckCover(cover);
    const int inputs = static_cast<int>(cover.inputNames.size());
    const std::size_t outputs = cover.outputNames.size();
    Factored result;
    result.inputNames = cover.inputNames;
    result.outputNames = cover.outputNames;

    /* the outputs' sums; an output holding the empty product is constant 1 */
    std::vector<Sop> functions(outputs);
    std::vector<bool> one(outputs, false);
    for (const Minimal::Cube &term : cover.onSet) {
        LiteralSet cube;
        // Walking the inputs upward gives a sorted cube, as the set operations need: "1-0" becomes
        // {0, 5}.
        for (int i = 0; i < inputs; ++i)
            if (term.inputs[static_cast<std::size_t>(i)] != '-')
                cube.push_back(2 * i + (term.inputs[static_cast<std::size_t>(i)] == '0' ? 1 : 0));
        for (std::size_t j = 0; j < outputs; ++j)
            if (term.outputs[j] == '1') {
                if (cube.empty())
                    one[j] = true;
                functions[j].push_back(cube);
            }
    }
    for (std::size_t j = 0; j < outputs; ++j) {
        // The sum is emptied to keep the extraction out of it; the flag alone then says the output
        // is 1, not the 0 an empty sum stands for.
        if (one[j])
            functions[j].clear();
        Clean(functions[j]);
    }

    /* where the outputs' sums are long, a product of several outputs is a
       shared node from the start: far fewer literals to count, so the
       extraction ends in time, at some cost in the literals it finds */
    std::size_t flat = 0;
    for (const Sop &f : functions)
        for (const LiteralSet &c : f)
            flat += c.size();
    std::map<LiteralSet, std::size_t> shared;
    for (const Minimal::Cube &term : cover.onSet) {
        LiteralSet cube;
        for (int i = 0; i < inputs; ++i)
            if (term.inputs[static_cast<std::size_t>(i)] != '-')
                cube.push_back(2 * i + (term.inputs[static_cast<std::size_t>(i)] == '0' ? 1 : 0));
        std::size_t users = 0;
        for (std::size_t j = 0; j < outputs; ++j)
            users += term.outputs[j] == '1' && !one[j];
        if (flat > params.shareProductsAbove && cube.size() >= 2 && users >= 2 && !shared.count(cube)) {
            shared[cube] = functions.size();
            functions.push_back({cube});
        }
    }
    for (std::size_t j = 0; j < outputs; ++j) {
        // Clean may have joined or removed a product, so cubes not found stay as they are. With 4
        // inputs and 2 outputs, the product at position 3 is variable 5 and becomes {10}.
        for (LiteralSet &c : functions[j]) {
            const auto found = shared.find(c);
            if (found != shared.end())
                c = {2 * (inputs + static_cast<int>(found->second - outputs))};
        }
        // The new literals upset the order of the cubes, and the first count in Run needs them
        // sorted.
        Normalise(functions[j]);
    }

    Extractor extractor(functions, inputs, params);
    extractor.FOutputs = static_cast<int>(outputs);
    const std::size_t extracted = extractor.Run();

    /* factor every sum; node k is variable inputs + k */
    std::vector<Expr> nodes;
    for (std::size_t k = outputs; k < functions.size(); ++k)
        nodes.push_back(FactorSop(functions[k]));
    for (std::size_t j = 0; j < outputs; ++j)
        result.outputs.push_back(one[j] ? Combine(Expr::Type::And, {}) : FactorSop(functions[j]));

    /* a node used once goes back into its reader; the rest keep their order of need */
    std::vector<int> uses(nodes.size(), 0);
    // Uses are counted after factoring, which may have brought several occurrences of a node's
    // literal down to one.
    for (const Expr &e : nodes)
        CountUses(e, inputs, uses);
    for (const Expr &e : result.outputs)
        CountUses(e, inputs, uses);
    std::vector<int> renamed(nodes.size(), -1);
    std::vector<int> state(nodes.size(), 0); // 0 new, 1 being rewritten, 2 done
    std::function<void(Expr &)> rewrite = [&](Expr &e) {
        if (e.type != Expr::Type::Literal) {
            std::vector<Expr> parts;
            for (Expr &o : e.operands) {
                rewrite(o);
                parts.push_back(std::move(o));
            }
            // A node put back may be of the same type as the operation that read it, so the parts
            // are combined afresh: b*x with x = a*c turns into one AND of three.
            e = Combine(e.type, std::move(parts));
            return;
        }
        if (e.var < inputs)
            return;
        const std::size_t k = static_cast<std::size_t>(e.var - inputs);
        if (state[k] == 0) {
            state[k] = 1;
            // The node is rewritten before it gets its number, so the nodes it reads enter the
            // result first. A node no output leads to is never visited and stays out.
            rewrite(nodes[k]);
            if (uses[k] >= 2) {
                renamed[k] = inputs + static_cast<int>(result.nodes.size());
                result.nodes.push_back(nodes[k]);
            }
            state[k] = 2;
        }
        // Node literals are made uncomplemented, so copying the expression over the literal loses
        // no sign.
        if (uses[k] >= 2)
            e.var = renamed[k];
        else
            e = nodes[k];
    };
    for (Expr &e : result.outputs)
        rewrite(e);
    if (stats) {
        stats->extracted = extracted;
        stats->literals = Literals(result);
    }
    return result;
}

std::size_t Literals(const Factored &factored)
{
    return SumOverExpressions(factored, Leaves);
}

std::size_t TwoInputGates(const Factored &factored)
{
    return SumOverExpressions(factored, Operators);
}

std::vector<std::string> NodeNames(const Factored &factored)
{
    std::set<std::string> taken(factored.inputNames.begin(), factored.inputNames.end());
    taken.insert(factored.outputNames.begin(), factored.outputNames.end());
    std::string prefix = "_";
    for (;;) {
        // One clash lengthens the prefix for all nodes: with an input named _2 and three nodes the
        // names are __1, __2 and __3, unless those are taken too.
        bool clash = false;
        for (std::size_t k = 0; k < factored.nodes.size() && !clash; ++k)
            clash = taken.count(prefix + std::to_string(k + 1)) > 0;
        if (!clash)
            break;
        prefix += '_';
    }
    std::vector<std::string> names;
    for (std::size_t k = 0; k < factored.nodes.size(); ++k)
        names.push_back(prefix + std::to_string(k + 1));
    return names;
}

namespace {

/// The lowest variable an expression names.
int FirstVar(const Expr &e)
{
    if (e.type == Expr::Type::Literal)
        return e.var;
    // A constant names no variable and keeps this maximum, which sorts it behind the other groups.
    int first = std::numeric_limits<int>::max();
    for (const Expr &o : e.operands)
        first = std::min(first, FirstVar(o));
    return first;
}

void Write(const Expr &e, const Factored &f, const std::vector<std::string> &nodeNames, bool top, std::string &out)
{
    const int inputs = static_cast<int>(f.inputNames.size());
    switch (e.type) {
    case Expr::Type::Literal:
        if (e.negated)
            out += '!';
        out += e.var < inputs ? f.inputNames[static_cast<std::size_t>(e.var)]
                              : nodeNames[static_cast<std::size_t>(e.var - inputs)];
        return;
    case Expr::Type::And: {
        if (e.operands.empty()) {
            out += '1';
            return;
        }
        /* literals first, then the groups, each in the order of the variables */
        std::vector<const Expr *> order;
        for (const Expr &o : e.operands)
            order.push_back(&o);
        std::stable_sort(order.begin(), order.end(), [](const Expr *a, const Expr *b) {
            const bool la = a->type == Expr::Type::Literal, lb = b->type == Expr::Type::Literal;
            return la != lb ? la : FirstVar(*a) < FirstVar(*b);
        });
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i)
                out += '*';
            const bool group = order[i]->type == Expr::Type::Or;
            if (group)
                out += '(';
            Write(*order[i], f, nodeNames, false, out);
            if (group)
                out += ')';
        }
        return;
    }
    case Expr::Type::Or:
        if (e.operands.empty()) {
            out += '0';
            return;
        }
        for (std::size_t i = 0; i < e.operands.size(); ++i) {
            if (i)
                out += top ? " + " : "+";
            Write(e.operands[i], f, nodeNames, false, out);
        }
        return;
    }
}

int Build(const Expr &e, const std::vector<int> &nodeSignals, int inputs, detail::GateSet &gates)
{
    if (e.type == Expr::Type::Literal) {
        // An input's signal has the number of its variable; a node's signal must be in nodeSignals
        // by now.
        const int s = e.var < inputs ? e.var : nodeSignals[static_cast<std::size_t>(e.var - inputs)];
        return e.negated ? gates.Add(Kind::Not, {s}) : s;
    }
    std::vector<int> parts;
    for (const Expr &o : e.operands)
        parts.push_back(Build(o, nodeSignals, inputs, gates));
    return gates.Join(e.type == Expr::Type::And ? Kind::And : Kind::Or, std::move(parts));
}

} // namespace

std::string FactoredText(const Factored &factored)
{
    const std::vector<std::string> names = NodeNames(factored);
    std::string text;
    for (std::size_t k = 0; k < factored.nodes.size(); ++k) {
        text += names[k] + " = ";
        Write(factored.nodes[k], factored, names, true, text);
        text += '\n';
    }
    for (std::size_t j = 0; j < factored.outputs.size(); ++j) {
        text += factored.outputNames[j] + " = ";
        Write(factored.outputs[j], factored, names, true, text);
        text += '\n';
    }
    return text;
}

Netlist FactoredNetwork(const Factored &factored)
{
    Netlist network;
    network.inputNames = factored.inputNames;
    network.outputNames = factored.outputNames;
    detail::GateSet gates(network);
    const int inputs = network.Inputs();
    std::vector<int> nodeSignals;
    // nodeSignals is read while it grows: a node finds the signals of the nodes before it, which
    // is enough because Factor stores a node after those it reads.
    for (const Expr &e : factored.nodes)
        nodeSignals.push_back(Build(e, nodeSignals, inputs, gates));
    for (const Expr &e : factored.outputs)
        network.outputs.push_back(Build(e, nodeSignals, inputs, gates));
    return network;
}

} // namespace Netlist
