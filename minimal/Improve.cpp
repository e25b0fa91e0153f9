// Improve: the rounds of the loop, the last gasp, and the choice among
// every cube the loop has met.
#include "minimal/Improve.h"

#include <algorithm>
#include <random>
#include <unordered_set>

namespace Minimal::detail {

namespace {

/// Rounds without gain before the loop tries a last gasp.
constexpr int Patience = 3;
/// A round saving fewer than one term in this many counts as no gain: the
/// last gasp then gains more for its time.
constexpr std::size_t SmallGainPerTerms = 1000;
/// The most progress the rounds report before the loop ends, and the share
/// each round adds after the first expand and irredundant.
constexpr double RoundsProgressCap = 0.95, RoundProgress = 0.05;

} // namespace

std::vector<double> BitWeights(const CubeList &F, std::size_t bits, std::uint64_t seed)
{
    std::vector<double> weight(bits, 0);
    for (std::size_t i = 0; i < F.Size(); ++i)
        for (std::size_t b = 0; b < bits; ++b)
            if (TestBit(F[i], b))
                weight[b] += 1;
    std::mt19937_64 random(seed);
    if (seed)
        for (double &w : weight)
            w += std::uniform_real_distribution<double>(0, 0.9)(random);
    return weight;
}

void KeepPartialExpansion(const CubeList &expanded, const CubeList &F, const std::vector<char> &done, CubeList *partial)
{
    if (!partial)
        return;
    *partial = expanded;
    for (std::size_t j = 0; j < F.Size(); ++j)
        if (!done[j])
            partial->Add(F[j]);
}

void RunImproveLoop(const Layout &L, const CubeList &F, const Stop &stop, const HeuristicParams &params, CubeList &best,
                    const std::function<void(const CubeList &)> &onBetter, const std::function<void(double)> &progress,
                    const LoopSteps &steps)
{
    std::uint64_t bestCost = CoverCost(L, best);
    auto offer = [&](const CubeList &G) {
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
    CubeList partial(L.words);
    CubeList G(L.words);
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
    /* every cube met, once each: a choice among them may beat each cover */
    CubeList pool(L.words);
    std::unordered_set<std::vector<Word>, CubeHash> inPool;
    std::size_t poolChosen = 0; // the pool's size when a cover was last chosen from it
    auto addToPool = [&](const CubeList &C) {
        for (std::size_t i = 0; i < C.Size(); ++i)
            if (inPool.emplace(C[i], C[i] + L.words).second)
                pool.Add(C[i]);
    };
    auto choose = [&]() {
        poolChosen = pool.Size();
        return steps.subcover(pool);
    };
    addToPool(G);
    std::uint64_t seed = params.seed;
    int fails = 0;
    bool gasped = false;
    for (int round = 1;; ++round) {
        stop.CheckNow();
        if (fails >= Patience) {
            if (gasped)
                break;
            /* the loop is stuck: each cube reduced on its own, the reduced cubes
               expanded into primes that may hold several of them, and the cover
               chosen again among the old and the new primes, and among all */
            gasped = true;
            CubeList E = steps.expand(steps.reduceEach(G), seed, nullptr);
            addToPool(E);
            CubeList H = G;
            H.Append(E);
            RemoveDuplicates(L, H);
            H = steps.irredundant(H);
            CubeList S = choose();
            if (CoverCost(L, S) < CoverCost(L, H))
                H = std::move(S);
            if (CoverCost(L, H) < CoverCost(L, G)) {
                G = std::move(H);
                offer(G);
                fails = 0;
                gasped = false;
            }
            continue;
        }
        CubeList H = steps.reduce(G);
        H = steps.expand(H, seed, nullptr);
        H = steps.irredundant(H);
        addToPool(H);
        if (CoverCost(L, H) < CoverCost(L, G)) {
            /* a round that saves under a thousandth of the terms counts
               towards the last gasp, which then gains more for its time */
            const bool small = (G.Size() - H.Size()) * SmallGainPerTerms < G.Size();
            G = std::move(H);
            offer(G);
            fails = small ? fails + 1 : 0;
        } else {
            /* no gain: once more in another order before giving up */
            ++fails;
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        }
        if (progress)
            progress(std::min(RoundsProgressCap, 0.4 + RoundProgress * round));
    }
    if (pool.Size() > poolChosen)
        offer(choose());
    if (progress)
        progress(1.0);
}

} // namespace Minimal::detail
