// Heuristic: expand (joining cubes, then raising bits), irredundant and
// reduce on positional cubes, and the choice between the two loops.
#include "minimal/Heuristic.h"

#include "minimal/Cofactor.h"
#include "minimal/Dense.h"
#include "minimal/Subcover.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace Minimal::detail {

namespace {

/// The most cubes expand compares when choosing which to join.
constexpr std::size_t LookAhead = 256;

std::size_t Bits(const Layout &L, const Word *c)
{
    std::size_t n = 0;
    for (std::size_t w = 0; w < L.words; ++w)
        n += Popcount(c[w]);
    return n;
}

/// The indices of F's cubes, the largest (most bits) first or the smallest first.
std::vector<std::size_t> BySize(const Layout &L, const CubeList &F, bool largestFirst)
{
    std::vector<std::size_t> order(F.Size()), size(F.Size());
    std::iota(order.begin(), order.end(), 0);
    for (std::size_t i = 0; i < F.Size(); ++i)
        size[i] = Bits(L, F[i]);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return largestFirst ? size[a] > size[b] : size[a] < size[b];
    });
    return order;
}

/// The bits of part \p p (input p, or the outputs when p == inputs).
void PartMask(const Layout &L, std::size_t p, std::vector<Word> &mask)
{
    std::fill(mask.begin(), mask.end(), 0);
    if (p < L.inputs) {
        SetBit(mask.data(), 2 * p);
        SetBit(mask.data(), 2 * p + 1);
    } else {
        mask = L.outBits;
    }
}

std::size_t PartOfBit(const Layout &L, std::size_t b) { return b < 2 * L.inputs ? b / 2 : L.inputs; }

/// The only part in which c and r do not meet; r's bits there go into \p blocked.
void AddBlocking(const Layout &L, const Word *c, const Word *r, std::vector<Word> &blocked)
{
    for (std::size_t w = 0; w < L.words; ++w) {
        const Word x = c[w] & r[w];
        Word emptyLow = L.lowBits[w] & ~(x | (x >> 1));
        if (emptyLow) {
            const Word pair = emptyLow | (emptyLow << 1);
            blocked[w] |= r[w] & pair;
            return;
        }
    }
    for (std::size_t w = 0; w < L.words; ++w)
        blocked[w] |= r[w] & L.outBits[w];
}

/// F without cube \p skip, then D, cofactored by c.
CubeList CofactorOthers(const Layout &L, const CubeList &F, std::size_t skip, const CubeList &D, const Word *c,
                     const std::vector<char> &removed)
{
    CubeList r(L.words);
    std::vector<Word> g(L.words);
    auto add = [&](const Word *f) {
        if (Disjoint(L, f, c))
            return;
        for (std::size_t w = 0; w < L.words; ++w)
            g[w] = (f[w] | ~c[w]) & L.full[w];
        r.Add(g.data());
    };
    for (std::size_t i = 0; i < F.Size(); ++i)
        if (i != skip && !removed[i])
            add(F[i]);
    for (std::size_t i = 0; i < D.Size(); ++i)
        add(D[i]);
    return r;
}

/// Whether cube \p c meets no cube of R among \p active.
bool MeetsNone(const Layout &L, const Word *c, const CubeList &R, const std::vector<std::uint32_t> &active)
{
    for (std::uint32_t r : active)
        if (!Disjoint(L, c, R[r]))
            return false;
    return true;
}

/// The scratch space of ExpandOne, kept between cubes.
/// Also the off-set turned on its side: for each bit of a cube, the set of
/// the off-set's cubes that have it, one bit per cube; and sets of as many
/// bits for the active cubes and the parts they miss.
struct ExpandScratch {
    std::vector<Word> c, blocked, part, room, sc;
    std::vector<std::uint32_t> dist, active, candidates, feasible;
    std::size_t rw; ///< words of one set of off-set cubes
    std::vector<Word> byBit, on, one, two, miss;
    ExpandScratch(const Layout &L, const CubeList &R)
        : c(L.words), blocked(L.words), part(L.words), room(L.words), sc(L.words), dist(R.Size()),
          rw((R.Size() + 63) / 64), byBit((2 * L.inputs + L.outputs) * rw, 0), on(rw), one(rw), two(rw), miss(rw)
    {
        for (std::size_t r = 0; r < R.Size(); ++r)
            for (std::size_t w = 0; w < L.words; ++w)
                for (Word m = R[r][w] & L.full[w]; m; m &= m - 1)
                    byBit[(w * 64 + LowestBit(m)) * rw + r / 64] |= Word(1) << (r % 64);
    }
    const Word *Having(std::size_t bit) const { return byBit.data() + bit * rw; }
};

/// Into \p out, the cubes of \p on (a set of off-set cubes) that miss the
/// cube \p x in part \p p (input p, or the outputs when p == inputs);
/// false when there are none.
bool MissingPart(const Layout &L, const ExpandScratch &s, const Word *x, std::size_t p, std::vector<Word> &out)
{
    if (p < L.inputs) {
        const bool b0 = TestBit(x, 2 * p), b1 = TestBit(x, 2 * p + 1);
        if (b0 && b1)
            return false; // every cube meets a free input
        Word any = 0;
        for (std::size_t w = 0; w < s.rw; ++w) {
            const Word meets = (b0 ? s.Having(2 * p)[w] : 0) | (b1 ? s.Having(2 * p + 1)[w] : 0);
            out[w] = s.on[w] & ~meets;
            any |= out[w];
        }
        return any != 0;
    }
    std::copy(s.on.begin(), s.on.end(), out.begin());
    for (std::size_t w = 0; w < L.words; ++w)
        for (Word m = x[w] & L.outBits[w]; m; m &= m - 1) {
            const Word *h = s.Having(w * 64 + LowestBit(m));
            for (std::size_t v = 0; v < s.rw; ++v)
                out[v] &= ~h[v];
        }
    Word any = 0;
    for (std::size_t w = 0; w < s.rw; ++w)
        any |= out[w];
    return any != 0;
}

/// Raises cube \p i of F to a prime that meets no cube of R. First, while
/// some other cube of F not yet \p covered can join it without meeting R,
/// it is raised to the smallest cube holding both (choosing the cube whose
/// joining holds most other such cubes); then the remaining bits are raised
/// one at a time, the bits of most weight first.
void ExpandOne(const Layout &L, const CubeList &F, const CubeList &R, const Stop &stop,
               const std::vector<double> &weight, std::size_t i, const std::vector<char> &covered, ExpandScratch &s)
{
    const std::size_t bits = 2 * L.inputs + L.outputs;
    std::vector<Word> &c = s.c, &blocked = s.blocked, &part = s.part;
    stop.Check();
    std::copy(F[i], F[i] + L.words, c.begin());

    /* bits that can never be raised: an off-set cube c misses in one part
       only; they stay blocked for this cube, as the cubes behind them leave
       the active list */
    std::fill(blocked.begin(), blocked.end(), 0);
    /* all active cubes at once, a bit each: those missing c in one part
       (one) and in two or more (two); a cube missing c in one part only
       blocks its bits there */
    auto lowerEssential = [&]() {
        std::fill(s.one.begin(), s.one.end(), 0);
        std::fill(s.two.begin(), s.two.end(), 0);
        for (std::size_t p = 0; p <= L.inputs; ++p) {
            if (p == L.inputs && L.outputs == 0)
                break;
            if (!MissingPart(L, s, c.data(), p, s.miss))
                continue;
            for (std::size_t w = 0; w < s.rw; ++w) {
                s.two[w] |= s.one[w] & s.miss[w];
                s.one[w] |= s.miss[w];
            }
        }
        bool anyNear = false;
        for (std::size_t w = 0; w < s.rw; ++w) {
            s.one[w] &= ~s.two[w]; // exactly one part
            anyNear = anyNear || s.one[w];
        }
        for (std::size_t p = 0; p <= L.inputs && anyNear; ++p) {
            if (p == L.inputs && L.outputs == 0)
                break;
            if (!MissingPart(L, s, c.data(), p, s.miss))
                continue;
            for (std::size_t w = 0; w < s.rw; ++w)
                s.miss[w] &= s.one[w];
            PartMask(L, p, part);
            for (std::size_t w = 0; w < L.words; ++w)
                for (Word m = part[w] & ~blocked[w]; m; m &= m - 1) {
                    const std::size_t b = w * 64 + LowestBit(m);
                    const Word *h = s.Having(b);
                    for (std::size_t v = 0; v < s.rw; ++v)
                        if (h[v] & s.miss[v]) {
                            SetBit(blocked.data(), b);
                            break;
                        }
                }
        }
        for (std::size_t w = 0; w < L.words; ++w)
            s.room[w] = (c[w] | ~blocked[w]) & L.full[w];
        /* off-set cubes the widest reachable cube misses cannot block any more */
        for (std::size_t p = 0; p <= L.inputs; ++p) {
            if (p == L.inputs && L.outputs == 0)
                break;
            if (!MissingPart(L, s, s.room.data(), p, s.miss))
                continue;
            for (std::size_t w = 0; w < s.rw; ++w)
                s.on[w] &= ~s.miss[w];
        }
        /* the rest, in order: those meeting c (none, for an implicant) and
           those missing it in two parts or more */
        s.active.clear();
        for (std::size_t w = 0; w < s.rw; ++w)
            for (Word m = s.on[w]; m; m &= m - 1) {
                const std::uint32_t r = static_cast<std::uint32_t>(w * 64 + LowestBit(m));
                s.active.push_back(r);
                s.dist[r] = (s.two[w] >> (r % 64)) & 1 ? 2 : 0;
            }
    };
    std::fill(s.on.begin(), s.on.end(), 0);
    for (std::size_t r = 0; r < R.Size(); ++r)
        s.on[r / 64] |= Word(1) << (r % 64);
    lowerEssential();

    /* cubes of F that could still join c */
    s.candidates.clear();
    for (std::size_t j = 0; j < F.Size(); ++j)
        if (j != i && !covered[j] && Contains(L, s.room.data(), F[j]) && !Contains(L, c.data(), F[j]))
            s.candidates.push_back(static_cast<std::uint32_t>(j));
    while (!s.candidates.empty()) {
        stop.Check();
        s.feasible.clear();
        for (std::uint32_t j : s.candidates) {
            stop.Check();
            for (std::size_t w = 0; w < L.words; ++w)
                s.sc[w] = c[w] | F[j][w];
            if (MeetsNone(L, s.sc.data(), R, s.active))
                s.feasible.push_back(j);
        }
        if (s.feasible.empty())
            break;
        /* the feasible cube whose joining holds most of the other feasible cubes,
           then the one that raises fewest bits (among the first few hundred) */
        if (s.feasible.size() > LookAhead)
            s.feasible.resize(LookAhead);
        long pick = -1;
        std::size_t bestHeld = 0, bestBits = 0;
        for (std::uint32_t j : s.feasible) {
            stop.Check();
            std::size_t raisedBits = 0;
            for (std::size_t w = 0; w < L.words; ++w) {
                s.sc[w] = c[w] | F[j][w];
                raisedBits += Popcount(s.sc[w] & ~c[w]);
            }
            std::size_t held = 0;
            for (std::uint32_t g : s.feasible)
                held += Contains(L, s.sc.data(), F[g]);
            if (pick < 0 || held > bestHeld || (held == bestHeld && raisedBits < bestBits)) {
                pick = j;
                bestHeld = held;
                bestBits = raisedBits;
            }
        }
        for (std::size_t w = 0; w < L.words; ++w)
            c[w] |= F[static_cast<std::size_t>(pick)][w];
        lowerEssential();
        std::size_t k = 0;
        for (std::uint32_t j : s.candidates)
            if (Contains(L, s.room.data(), F[j]) && !Contains(L, c.data(), F[j]))
                s.candidates[k++] = j;
        s.candidates.resize(k);
    }

    /* the rest one bit at a time */
    for (;;) {
        long pick = -1;
        double best = -1;
        for (std::size_t b = 0; b < bits; ++b) {
            if (TestBit(c.data(), b) || TestBit(blocked.data(), b))
                continue;
            if (weight[b] > best) {
                best = weight[b];
                pick = static_cast<long>(b);
            }
        }
        if (pick < 0)
            break;
        const std::size_t b = static_cast<std::size_t>(pick);
        PartMask(L, PartOfBit(L, b), part);
        for (std::uint32_t r : s.active) {
            if (s.dist[r] == 0 || !TestBit(R[r], b))
                continue;
            bool partEmpty = true;
            for (std::size_t w = 0; w < L.words && partEmpty; ++w)
                partEmpty = (c[w] & R[r][w] & part[w]) == 0;
            if (!partEmpty)
                continue;
            SetBit(c.data(), b);
            s.dist[r] = static_cast<std::uint32_t>(Distance2(L, c.data(), R[r]));
            if (s.dist[r] == 1)
                AddBlocking(L, c.data(), R[r], blocked);
            ClearBit(c.data(), b);
        }
        SetBit(c.data(), b);
    }
}

/// The scratch space of UncoveredSupercube: the counts of the inputs'
/// literals, and a list of cubes and a cube for each depth of its recursion.
struct SupercubeScratch {
    std::vector<std::size_t> n0, n1;
    std::vector<CubeList> sides;
    std::vector<std::vector<Word>> halves;
    SupercubeScratch(const Layout &L)
        : n0(L.inputs, 0), n1(L.inputs, 0), sides(L.inputs + 2, CubeList(L.words)),
          halves(L.inputs + 2, std::vector<Word>(L.words))
    {
    }
};

/// \brief The smallest cube (input parts only) holding the input points no
/// cube of F holds, F's outputs left aside; false when F holds every point.
/// Each depth of the recursion splits an input bound in F, which is free in
/// both halves, so the depth never passes the number of inputs.
bool UncoveredSupercube(const Layout &L, const CubeList &F, std::vector<Word> &sc, const Stop &stop,
                        SupercubeScratch &scratch, std::size_t depth = 0)
{
    stop.Check();
    std::fill(sc.begin(), sc.end(), 0);
    const auto inputPart = [&](std::size_t w) { return L.full[w] & ~L.outBits[w]; };
    if (F.Empty()) {
        for (std::size_t w = 0; w < L.words; ++w)
            sc[w] = inputPart(w);
        return true;
    }
    /* a cube free in every input holds all; else the input of most bound
       cubes, preferring one bound both ways, is split on. The literals are
       counted a word at a time, each bound input found by its bit. */
    std::vector<std::size_t> &n0 = scratch.n0, &n1 = scratch.n1;
    std::fill(n0.begin(), n0.end(), 0);
    std::fill(n1.begin(), n1.end(), 0);
    for (std::size_t i = 0; i < F.Size(); ++i) {
        const Word *f = F[i];
        bool universal = true;
        for (std::size_t w = 0; w < L.words; ++w) {
            const Word x = f[w], low = L.lowBits[w];
            if ((x & (x >> 1) & low) != low)
                universal = false;
            for (Word m = x & ~(x >> 1) & low; m; m &= m - 1)
                ++n0[(w * 64 + LowestBit(m)) / 2];
            for (Word m = (x >> 1) & ~x & low; m; m &= m - 1)
                ++n1[(w * 64 + LowestBit(m)) / 2];
        }
        if (universal)
            return false;
    }
    if (F.Size() == 1) {
        /* the complement of one cube is one literal per bound input: its
           supercube is everything unless a single input is bound */
        std::size_t bound = 0, at = 0;
        for (std::size_t k = 0; k < L.inputs; ++k)
            if (n0[k] + n1[k]) {
                ++bound;
                at = k;
            }
        for (std::size_t w = 0; w < L.words; ++w)
            sc[w] = inputPart(w);
        if (bound == 1)
            ClearBit(sc.data(), n0[at] ? 2 * at : 2 * at + 1);
        return true;
    }
    std::size_t k = 0, best = 0;
    for (std::size_t v = 0; v < L.inputs; ++v) {
        const std::size_t score = (n0[v] + n1[v]) + (n0[v] && n1[v] ? F.Size() + 1 : 0);
        if (score > best) {
            best = score;
            k = v;
        }
    }
    std::vector<Word> &half = scratch.halves[depth];
    CubeList &side = scratch.sides[depth];
    bool any = false;
    for (int value = 0; value < 2; ++value) {
        const std::size_t bit = 2 * k + static_cast<std::size_t>(value);
        side.Clear();
        for (std::size_t i = 0; i < F.Size(); ++i)
            if (TestBit(F[i], bit)) {
                side.Add(F[i]);
                SetBit(side[side.Size() - 1], 2 * k);
                SetBit(side[side.Size() - 1], 2 * k + 1);
            }
        if (!UncoveredSupercube(L, side, half, stop, scratch, depth + 1))
            continue;
        ClearBit(half.data(), 2 * k);
        ClearBit(half.data(), 2 * k + 1);
        SetBit(half.data(), bit);
        for (std::size_t w = 0; w < L.words; ++w)
            sc[w] |= half[w];
        any = true;
    }
    return any;
}

} // namespace

CubeList Expand(const Layout &L, const CubeList &F, const CubeList &R, const Stop &stop, std::uint64_t seed,
                CubeList *partial)
{
    const std::size_t n = F.Size();
    const std::size_t bits = 2 * L.inputs + L.outputs;
    /* raising towards common values first */
    std::vector<double> weight = BitWeights(F, bits, seed);
    /* odd seeds raise the outputs before any input: the products then serve
       more outputs at once, at the price of larger input parts */
    if (seed & 1)
        for (std::size_t b = 2 * L.inputs; b < bits; ++b)
            weight[b] += double(n);

    const std::vector<std::size_t> order = BySize(L, F, true);
    std::vector<char> covered(n, 0);
    CubeList out(L.words);
    ExpandScratch scratch(L, R);
    const std::vector<Word> &c = scratch.c;
    for (std::size_t i : order) {
        if (covered[i])
            continue;
        try {
            ExpandOne(L, F, R, stop, weight, i, covered, scratch);
        } catch (const Stop::StopSearch &) {
            KeepPartialExpansion(out, F, covered, partial);
            throw;
        }
        out.Add(c.data());
        for (std::size_t j = 0; j < n; ++j)
            if (!covered[j] && Contains(L, c.data(), F[j]))
                covered[j] = 1;
    }
    RemoveDuplicates(L, out);
    return out;
}

CubeList Irredundant(const Layout &L, const CubeList &F, const CubeList &D, const Stop &stop)
{
    CubeList G = F;
    /* try the smallest cubes first: they are the likeliest to be covered */
    const std::vector<std::size_t> order = BySize(L, G, false);
    std::vector<char> removed(G.Size(), 0);
    CubeList others(L.words);
    for (std::size_t i : order) {
        stop.Check();
        /* only the cubes that meet it can cover it */
        others.Clear();
        for (std::size_t j = 0; j < D.Size(); ++j)
            if (!Disjoint(L, D[j], G[i]))
                others.Add(D[j]);
        for (std::size_t j = 0; j < G.Size(); ++j)
            if (j != i && !removed[j] && !Disjoint(L, G[j], G[i]))
                others.Add(G[j]);
        if (CoversCube(L, others, G[i], stop))
            removed[i] = 1;
    }
    CubeList out(L.words);
    for (std::size_t i = 0; i < G.Size(); ++i)
        if (!removed[i])
            out.Add(G[i]);
    return out;
}

CubeList Reduce(const Layout &L, const CubeList &F, const CubeList &D, const Stop &stop, bool each)
{
    CubeList G = F;
    const std::vector<std::size_t> order = BySize(L, G, true);
    std::vector<char> removed(G.Size(), 0);
    std::vector<Word> s(L.words), part(L.words);
    CubeList one(L.words);
    SupercubeScratch scratch(L);
    for (std::size_t i : order) {
        stop.Check();
        const CubeList rest = CofactorOthers(L, each ? F : G, i, D, G[i], removed);
        /* per output of the cube: the smallest cube of the points the rest
           leaves to it there */
        std::fill(s.begin(), s.end(), 0);
        bool any = false;
        for (std::size_t j = 0; j < L.outputs; ++j) {
            if (!TestBit(G[i], L.OutBit(j)))
                continue;
            one.Clear();
            for (std::size_t r = 0; r < rest.Size(); ++r)
                if (TestBit(rest[r], L.OutBit(j)))
                    one.Add(rest[r]);
            if (!UncoveredSupercube(L, one, part, stop, scratch))
                continue;
            any = true;
            for (std::size_t w = 0; w < L.words; ++w)
                s[w] |= part[w];
            SetBit(s.data(), L.OutBit(j));
        }
        if (!any) {
            removed[i] = 1;
            continue;
        }
        for (std::size_t w = 0; w < L.words; ++w)
            G[i][w] &= s[w];
    }
    CubeList out(L.words);
    for (std::size_t i = 0; i < G.Size(); ++i)
        if (!removed[i])
            out.Add(G[i]);
    return out;
}

void RunHeuristic(const Layout &L, const CubeList &F, const CubeList &D, const CubeList &R, const Stop &stop,
                  const HeuristicParams &params, CubeList &best, const std::function<void(const CubeList &)> &onBetter,
                  const std::function<void(double)> &progress)
{
    if (DenseFits(L)) {
        RunDenseHeuristic(L, F, D, stop, params, best, onBetter, progress);
        return;
    }
    RunImproveLoop(L, F, stop, params, best, onBetter, progress,
                   {[&](const CubeList &G, std::uint64_t seed, CubeList *partial) { return Expand(L, G, R, stop, seed, partial); },
                    [&](const CubeList &G) { return Irredundant(L, G, D, stop); },
                    [&](const CubeList &G) { return Reduce(L, G, D, stop); },
                    [&](const CubeList &G) { return Reduce(L, G, D, stop, true); },
                    [&](const CubeList &pool) { return BestSubcover(L, F, pool, stop); }});
}

} // namespace Minimal::detail
