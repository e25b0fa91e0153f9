#include "Heuristic.h"

#include "Dense.h"
#include "Exact.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace Minimal::detail {

namespace {

std::size_t Bits(const Layout &L, const Word *c)
{
    std::size_t n = 0;
    for (std::size_t w = 0; w < L.words; ++w)
        n += Popcount(c[w]);
    return n;
}

/// The indices of F's cubes, the largest (most bits) first or the smallest first.
std::vector<std::size_t> BySize(const Layout &L, const Cover &F, bool largestFirst)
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
Cover CofactorOthers(const Layout &L, const Cover &F, std::size_t skip, const Cover &D, const Word *c,
                     const std::vector<char> &removed)
{
    Cover r(L.words);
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

/// Raises the bits of cube \p i of F, one at a time, while it meets no cube of R.
void ExpandOne(const Layout &L, const Cover &F, const Cover &R, const Stop &stop, const std::vector<double> &weight,
               std::size_t i, std::vector<Word> &c, std::vector<Word> &blocked, std::vector<Word> &part,
               std::vector<std::uint32_t> &dist)
{
    const std::size_t bits = 2 * L.inputs + L.outputs;
    stop.Check();
    std::copy(F[i], F[i] + L.words, c.begin());
    std::fill(blocked.begin(), blocked.end(), 0);
    for (std::size_t r = 0; r < R.Size(); ++r) {
        stop.Check();
        dist[r] = static_cast<std::uint32_t>(Distance2(L, c.data(), R[r]));
        if (dist[r] == 1)
            AddBlocking(L, c.data(), R[r], blocked);
    }
    for (;;) {
        /* the free bit of most weight */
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
        for (std::size_t r = 0; r < R.Size(); ++r) {
            if (dist[r] == 0 || !TestBit(R[r], b))
                continue;
            bool partEmpty = true;
            for (std::size_t w = 0; w < L.words && partEmpty; ++w)
                partEmpty = (c[w] & R[r][w] & part[w]) == 0;
            if (!partEmpty)
                continue;
            SetBit(c.data(), b);
            dist[r] = static_cast<std::uint32_t>(Distance2(L, c.data(), R[r]));
            if (dist[r] == 1)
                AddBlocking(L, c.data(), R[r], blocked);
            ClearBit(c.data(), b);
        }
        SetBit(c.data(), b);
    }
}

} // namespace

std::uint64_t CoverCost(const Layout &L, const Cover &F)
{
    std::uint64_t cost = 0;
    for (std::size_t i = 0; i < F.Size(); ++i)
        cost += TermWeight + InputLiterals(L, F[i]);
    return cost;
}

Cover Expand(const Layout &L, const Cover &F, const Cover &R, const Stop &stop, std::uint64_t seed, Cover *partial)
{
    const std::size_t n = F.Size();
    const std::size_t bits = 2 * L.inputs + L.outputs;
    /* how often each bit is set in F: raising towards common values first */
    std::vector<double> weight(bits, 0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t b = 0; b < bits; ++b)
            if (TestBit(F[i], b))
                weight[b] += 1;
    std::mt19937_64 random(seed);
    if (seed)
        for (double &w : weight)
            w += std::uniform_real_distribution<double>(0, 0.9)(random);

    const std::vector<std::size_t> order = BySize(L, F, true);
    std::vector<char> covered(n, 0);
    Cover out(L.words);
    std::vector<Word> c(L.words), blocked(L.words), part(L.words);
    std::vector<std::uint32_t> dist(R.Size());
    for (std::size_t i : order) {
        if (covered[i])
            continue;
        try {
            ExpandOne(L, F, R, stop, weight, i, c, blocked, part, dist);
        } catch (const Stop::StopSearch &) {
            if (partial) {
                /* what is expanded so far and the rest as it was: still a cover */
                *partial = out;
                for (std::size_t j = 0; j < n; ++j)
                    if (!covered[j])
                        partial->Add(F[j]);
            }
            throw;
        }
        out.Add(c.data());
        for (std::size_t j = 0; j < n; ++j)
            if (!covered[j] && Contains(L, c.data(), F[j]))
                covered[j] = 1;
    }
    RemoveContained(L, out, &stop);
    return out;
}

Cover Irredundant(const Layout &L, const Cover &F, const Cover &D, const Stop &stop)
{
    Cover G = F;
    /* try the smallest cubes first: they are the likeliest to be covered */
    const std::vector<std::size_t> order = BySize(L, G, false);
    std::vector<char> removed(G.Size(), 0);
    Cover others(L.words);
    for (std::size_t i : order) {
        stop.Check();
        others = D;
        for (std::size_t j = 0; j < G.Size(); ++j)
            if (j != i && !removed[j])
                others.Add(G[j]);
        if (CoversCube(L, others, G[i], stop))
            removed[i] = 1;
    }
    Cover out(L.words);
    for (std::size_t i = 0; i < G.Size(); ++i)
        if (!removed[i])
            out.Add(G[i]);
    return out;
}

Cover Reduce(const Layout &L, const Cover &F, const Cover &D, const Stop &stop)
{
    Cover G = F;
    const std::vector<std::size_t> order = BySize(L, G, true);
    std::vector<char> removed(G.Size(), 0);
    for (std::size_t i : order) {
        stop.Check();
        const Cover rest = CofactorOthers(L, G, i, D, G[i], removed);
        const Cover alone = Complement(L, rest, stop);
        if (alone.Empty()) {
            removed[i] = 1;
            continue;
        }
        const std::vector<Word> s = Supercube(L, alone);
        for (std::size_t w = 0; w < L.words; ++w)
            G[i][w] &= s[w];
    }
    Cover out(L.words);
    for (std::size_t i = 0; i < G.Size(); ++i)
        if (!removed[i])
            out.Add(G[i]);
    return out;
}

void RunHeuristic(const Layout &L, const Cover &F, const Cover &D, const Cover &R, const Stop &stop,
                  const HeuristicParams &params, Cover &best, const std::function<void(const Cover &)> &onBetter,
                  const std::function<void(double)> &progress)
{
    if (DenseFits(L)) {
        RunDenseHeuristic(L, F, D, stop, params, best, onBetter, progress);
        return;
    }
    RunImproveLoop(L, F, stop, params, best, onBetter, progress,
                   {[&](const Cover &G, std::uint64_t seed, Cover *partial) { return Expand(L, G, R, stop, seed, partial); },
                    [&](const Cover &G) { return Irredundant(L, G, D, stop); },
                    [&](const Cover &G) { return Reduce(L, G, D, stop); }});
}

void RunImproveLoop(const Layout &L, const Cover &F, const Stop &stop, const HeuristicParams &params, Cover &best,
                    const std::function<void(const Cover &)> &onBetter, const std::function<void(double)> &progress,
                    const LoopSteps &steps)
{
    std::uint64_t bestCost = CoverCost(L, best);
    auto offer = [&](const Cover &G) {
        const std::uint64_t cost = CoverCost(L, G);
        if (cost < bestCost) {
            bestCost = cost;
            best = G;
            if (onBetter)
                onBetter(best);
        }
    };
    if (progress)
        progress(0.0);
    Cover partial(L.words);
    Cover G(L.words);
    try {
        G = steps.expand(F, params.seed, &partial);
    } catch (const Stop::StopSearch &) {
        if (!partial.Empty())
            offer(partial);
        throw;
    }
    G = steps.irredundant(G);
    offer(G);
    if (progress)
        progress(0.4);
    Cover pool = G; // every cube met: a choice among them may beat each cover
    std::uint64_t seed = params.seed;
    int fails = 0;
    for (int round = 1; fails < 8; ++round) {
        Cover H = steps.reduce(G);
        H = steps.expand(H, seed, nullptr);
        H = steps.irredundant(H);
        pool.Append(H);
        if (CoverCost(L, H) < CoverCost(L, G)) {
            G = std::move(H);
            offer(G);
            fails = 0;
        } else {
            /* no gain: once more in another order before giving up */
            ++fails;
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        }
        if (progress)
            progress(std::min(0.95, 0.4 + 0.05 * round));
    }
    RemoveContained(L, pool, &stop);
    offer(BestSubcover(L, F, pool, stop));
    if (progress)
        progress(1.0);
}

} // namespace Minimal::detail
