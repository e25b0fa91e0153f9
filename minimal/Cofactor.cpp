// Cofactor: splitting on the most binate input for the tautology check
// and the complement, and the merge of the two halves.
#include "minimal/Cofactor.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace Minimal::detail {

namespace {

/// A cover of more cubes than this costs more to split than a reading of
/// the clock: the stop is read at once, not counted.
constexpr std::size_t ReadClockAbove = 256;
/// Merged complements below this many cubes are cleared of contained cubes
/// (a quadratic pass); larger ones are kept as they are, still correct.
constexpr std::size_t MostMergedToPrune = 2000;

/// Per input: in how many cubes it reads 0 (n0) and 1 (n1).
struct Columns {
    std::vector<std::size_t> n0, n1;
};

Columns CountColumns(const Layout &L, const CubeList &F)
{
    Columns c;
    c.n0.assign(L.inputs, 0);
    c.n1.assign(L.inputs, 0);
    for (std::size_t i = 0; i < F.Size(); ++i) {
        const Word *f = F[i];
        for (std::size_t w = 0; w < L.words; ++w) {
            const Word inp = f[w] & (L.lowBits[w] | (L.lowBits[w] << 1));
            /* pairs 01 (only "may be 0") and 10 */
            Word only0 = inp & ~(inp >> 1) & L.lowBits[w];
            Word only1 = (inp >> 1) & ~inp & L.lowBits[w];
            while (only0) {
                const std::size_t b = LowestBit(only0);
                ++c.n0[(w * 64 + b) / 2];
                only0 &= only0 - 1;
            }
            while (only1) {
                const std::size_t b = LowestBit(only1);
                ++c.n1[(w * 64 + b) / 2];
                only1 &= only1 - 1;
            }
        }
    }
    return c;
}

/// F cofactored by input k = value: cubes allowing the value, part k made full.
CubeList SplitCofactor(const Layout &L, const CubeList &F, std::size_t k, int value)
{
    CubeList r(L.words);
    r.Reserve(F.Size());
    const std::size_t bit = 2 * k + static_cast<std::size_t>(value);
    for (std::size_t i = 0; i < F.Size(); ++i) {
        const Word *f = F[i];
        if (!TestBit(f, bit))
            continue;
        r.Add(f);
        Word *c = r[r.Size() - 1];
        SetBit(c, 2 * k);
        SetBit(c, 2 * k + 1);
    }
    return r;
}

/// The input most worth splitting on: binate first, then most often bound;
/// -1 when no input is bound in any cube.
long SplitVariable(const Columns &c, bool &binate)
{
    long best = -1;
    std::size_t bestScore = 0;
    binate = false;
    for (std::size_t k = 0; k < c.n0.size(); ++k) {
        const std::size_t total = c.n0[k] + c.n1[k];
        if (total == 0)
            continue;
        const bool b = c.n0[k] && c.n1[k];
        const std::size_t score = total + (b ? (std::size_t(1) << 40) : 0);
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<long>(k);
            binate = binate || b;
        }
    }
    return best;
}

bool OutputsCovered(const Layout &L, const CubeList &F, bool onlyInputUniversal)
{
    std::vector<Word> acc(L.words, 0);
    for (std::size_t i = 0; i < F.Size(); ++i) {
        const Word *f = F[i];
        if (onlyInputUniversal) {
            bool universal = true;
            for (std::size_t w = 0; w < L.words && universal; ++w)
                universal = ((f[w] | L.outBits[w]) & L.full[w]) == L.full[w];
            if (!universal)
                continue;
        }
        for (std::size_t w = 0; w < L.words; ++w)
            acc[w] |= f[w];
    }
    for (std::size_t w = 0; w < L.words; ++w)
        if ((acc[w] & L.outBits[w]) != L.outBits[w])
            return false;
    return true;
}

bool TautologyRec(const Layout &L, const CubeList &F, const Stop &stop)
{
    if (F.Size() > ReadClockAbove)
        stop.CheckNow();
    else
        stop.Check();
    if (F.Empty())
        return false;
    std::vector<Word> acc(L.words, 0);
    for (std::size_t i = 0; i < F.Size(); ++i) {
        if (IsUniversal(L, F[i]))
            return true;
        for (std::size_t w = 0; w < L.words; ++w)
            acc[w] |= F[i][w];
    }
    for (std::size_t w = 0; w < L.words; ++w)
        if (acc[w] != L.full[w])
            return false;
    const Columns cols = CountColumns(L, F);
    bool binate = false;
    const long k = SplitVariable(cols, binate);
    if (k < 0)
        return true; // only the outputs vary, and together they cover all
    if (!binate)
        return OutputsCovered(L, F, true);
    /* unate reduction: where an input is read one way only, F is a
       tautology if and only if its cubes free in that input are */
    std::vector<Word> unate(L.words, 0);
    bool anyUnate = false;
    for (std::size_t v = 0; v < L.inputs; ++v)
        if ((cols.n0[v] == 0) != (cols.n1[v] == 0)) {
            SetBit(unate.data(), 2 * v);
            SetBit(unate.data(), 2 * v + 1);
            anyUnate = true;
        }
    if (anyUnate) {
        CubeList free(L.words);
        for (std::size_t i = 0; i < F.Size(); ++i) {
            bool bound = false;
            for (std::size_t w = 0; w < L.words && !bound; ++w)
                bound = (F[i][w] & unate[w]) != unate[w];
            if (!bound)
                free.Add(F[i]);
        }
        return TautologyRec(L, free, stop);
    }
    return TautologyRec(L, SplitCofactor(L, F, static_cast<std::size_t>(k), 0), stop) &&
           TautologyRec(L, SplitCofactor(L, F, static_cast<std::size_t>(k), 1), stop);
}

/// Adds to \p r the cube of every input point on the outputs \p a leaves
/// out, if any (\p c is scratch).
void AddOutputsLeft(const Layout &L, const Word *a, std::vector<Word> &c, CubeList &r)
{
    bool someOut = false;
    for (std::size_t w = 0; w < L.words; ++w) {
        c[w] = (L.full[w] & ~L.outBits[w]) | (~a[w] & L.outBits[w]);
        someOut = someOut || (~a[w] & L.outBits[w]);
    }
    if (someOut)
        r.Add(c.data());
}

CubeList ComplementRec(const Layout &L, const CubeList &F, const Stop &stop)
{
    if (F.Size() > ReadClockAbove)
        stop.CheckNow();
    else
        stop.Check();
    CubeList r(L.words);
    if (F.Empty()) {
        r.Add(L.full.data());
        return r;
    }
    for (std::size_t i = 0; i < F.Size(); ++i)
        if (IsUniversal(L, F[i]))
            return r;
    std::vector<Word> c(L.words);
    if (F.Size() == 1) {
        /* De Morgan on the one cube */
        const Word *f = F[0];
        for (std::size_t k = 0; k < L.inputs; ++k) {
            const bool b0 = TestBit(f, 2 * k), b1 = TestBit(f, 2 * k + 1);
            if (b0 && b1)
                continue;
            c = L.full;
            if (b0)
                ClearBit(c.data(), 2 * k);
            if (b1)
                ClearBit(c.data(), 2 * k + 1);
            r.Add(c.data());
        }
        AddOutputsLeft(L, f, c, r);
        return r;
    }
    const Columns cols = CountColumns(L, F);
    bool binate = false;
    const long kk = SplitVariable(cols, binate);
    if (kk < 0) {
        /* every cube spans all inputs: the complement is the missing outputs */
        std::vector<Word> acc(L.words, 0);
        for (std::size_t i = 0; i < F.Size(); ++i)
            for (std::size_t w = 0; w < L.words; ++w)
                acc[w] |= F[i][w];
        AddOutputsLeft(L, acc.data(), c, r);
        return r;
    }
    const std::size_t k = static_cast<std::size_t>(kk);
    CubeList c0 = ComplementRec(L, SplitCofactor(L, F, k, 0), stop);
    CubeList c1 = ComplementRec(L, SplitCofactor(L, F, k, 1), stop);
    /* merge: a cube found on both sides spans input k */
    std::unordered_map<std::vector<Word>, std::size_t, CubeHash> side1(c1.Size() * 2 + 1, CubeHash{});
    for (std::size_t i = 0; i < c1.Size(); ++i)
        side1.emplace(std::vector<Word>(c1[i], c1[i] + L.words), i);
    std::vector<char> used1(c1.Size(), 0);
    r.Reserve(c0.Size() + c1.Size());
    for (std::size_t i = 0; i < c0.Size(); ++i) {
        std::vector<Word> key(c0[i], c0[i] + L.words);
        auto it = side1.find(key);
        if (it != side1.end() && !used1[it->second]) {
            used1[it->second] = 1;
            r.Add(key.data());
        } else {
            ClearBit(key.data(), 2 * k + 1);
            r.Add(key.data());
        }
    }
    for (std::size_t i = 0; i < c1.Size(); ++i) {
        if (used1[i])
            continue;
        std::copy(c1[i], c1[i] + L.words, c.begin());
        ClearBit(c.data(), 2 * k);
        r.Add(c.data());
    }
    if (r.Size() < MostMergedToPrune)
        RemoveContained(L, r);
    return r;
}

} // namespace

CubeList Cofactor(const Layout &L, const CubeList &F, const Word *c)
{
    CubeList r(L.words);
    for (std::size_t i = 0; i < F.Size(); ++i) {
        const Word *f = F[i];
        if (Disjoint(L, f, c))
            continue;
        r.Add(f);
        Word *g = r[r.Size() - 1];
        for (std::size_t w = 0; w < L.words; ++w)
            g[w] = (g[w] | ~c[w]) & L.full[w];
    }
    return r;
}

bool CoversCube(const Layout &L, const CubeList &F, const Word *c, const Stop &stop)
{
    return TautologyRec(L, Cofactor(L, F, c), stop);
}

CubeList Complement(const Layout &L, const CubeList &F, const Stop &stop)
{
    if (L.outputs <= 1)
        return ComplementRec(L, F, stop);
    /* one output at a time: the outputs' cubes do not fragment each other;
       then the cubes equal on the inputs are joined across outputs */
    std::unordered_map<std::vector<Word>, std::size_t, CubeHash> index(F.Size() + 1, CubeHash{});
    CubeList joined(L.words);
    CubeList one(L.words);
    for (std::size_t j = 0; j < L.outputs; ++j) {
        one.Clear();
        for (std::size_t i = 0; i < F.Size(); ++i) {
            if (!TestBit(F[i], L.OutBit(j)))
                continue;
            one.Add(F[i]);
            Word *c = one[one.Size() - 1];
            for (std::size_t w = 0; w < L.words; ++w)
                c[w] |= L.outBits[w];
        }
        const CubeList part = ComplementRec(L, one, stop);
        for (std::size_t i = 0; i < part.Size(); ++i) {
            std::vector<Word> key(part[i], part[i] + L.words);
            for (std::size_t w = 0; w < L.words; ++w)
                key[w] &= ~L.outBits[w];
            auto it = index.find(key);
            if (it == index.end()) {
                it = index.emplace(key, joined.Size()).first;
                joined.Add(key.data());
            }
            SetBit(joined[it->second], L.OutBit(j));
        }
    }
    return joined;
}

CubeList OutsideOnSet(const Layout &L, const CubeList &F, const CubeList &D, const Stop &stop)
{
    CubeList out(L.words);
    std::vector<Word> x(L.words);
    for (std::size_t i = 0; i < D.Size(); ++i) {
        const CubeList onHere = Cofactor(L, F, D[i]);
        if (onHere.Empty()) {
            out.Add(D[i]);
            continue;
        }
        /* the points of D[i] outside F: the complement of F seen from D[i], within D[i] */
        const CubeList rest = Complement(L, onHere, stop);
        for (std::size_t r = 0; r < rest.Size(); ++r) {
            for (std::size_t w = 0; w < L.words; ++w)
                x[w] = rest[r][w] & D[i][w];
            if (!IsEmptyCube(L, x.data()))
                out.Add(x.data());
        }
    }
    return out;
}

void RemoveContained(const Layout &L, CubeList &F, const Stop *stop)
{
    const std::size_t n = F.Size();
    std::vector<std::size_t> order(n), size(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = i;
        for (std::size_t w = 0; w < L.words; ++w)
            size[i] += Popcount(F[i][w]);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return size[a] > size[b]; });
    CubeList kept(L.words);
    kept.Reserve(n);
    for (std::size_t i : order) {
        if (stop)
            stop->Check();
        bool inside = false;
        for (std::size_t j = 0; j < kept.Size() && !inside; ++j)
            inside = Contains(L, kept[j], F[i]);
        if (!inside)
            kept.Add(F[i]);
    }
    F = std::move(kept);
}

} // namespace Minimal::detail
