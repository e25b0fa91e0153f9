// LowerBound: essential cubes, the points kept apart by the off-set, and
// the swaps that add to them.
#include "minimal/LowerBound.h"

#include "minimal/Cofactor.h"

#include <algorithm>
#include <chrono>
#include <numeric>

namespace Minimal::detail {

namespace {

/// The time one cube's essential check may take: a cube left unmarked is
/// always safe, and where checks run long the cube is nearly always covered.
constexpr std::chrono::milliseconds EssentialCheckTime{2};
/// Candidate points kept apart, in all and per cube: every pair of them
/// costs a pass over the off-set.
constexpr std::size_t MostApartPoints = 2048, MostPointsPerCube = 16;
/// Points per cube handed on for the sampled-points search to start from.
constexpr std::size_t SampledPointsPerCube = 8;
/// The pairs of points may take one this-many-th of the time left, at
/// least PairsLeast: past that only the leading points' pairs are read.
constexpr unsigned PairsShare = 100;
constexpr std::chrono::milliseconds PairsLeast{50};
/// The points IndependentPoints compares at most, each against all kept.
constexpr std::size_t MostIndependentPoints = 4096;

} // namespace

namespace {

/// Appends to H the part of p that some implicant other than a subcube of p
/// also holds because of g: for each part v in which g reaches beyond p and
/// meets p in every other part, p ∩ g with part v of p. (The cube p ∩ g with
/// part v widened to p_v ∪ g_v lies in p ∪ g, so it is an implicant that p
/// does not contain.)
void AddOverlaps(const Layout &L, const Word *p, const Word *g, CubeList &H, std::vector<Word> &h)
{
    std::size_t misses = 0;
    long missed = -1; // the part where g misses p; L.inputs stands for the outputs
    Word outs = 0;
    for (std::size_t w = 0; w < L.words; ++w) {
        const Word x = p[w] & g[w];
        Word empty = L.lowBits[w] & ~(x | (x >> 1));
        while (empty) {
            if (++misses > 1)
                return;
            missed = static_cast<long>((w * 64 + LowestBit(empty)) / 2);
            empty &= empty - 1;
        }
        outs |= x & L.outBits[w];
    }
    if (L.outputs > 0 && outs == 0) {
        if (++misses > 1)
            return;
        missed = static_cast<long>(L.inputs);
    }
    auto addWithPartOfP = [&](std::size_t v) {
        for (std::size_t w = 0; w < L.words; ++w)
            h[w] = p[w] & g[w];
        if (v < L.inputs) {
            for (std::size_t b = 2 * v; b < 2 * v + 2; ++b)
                if (TestBit(p, b))
                    SetBit(h.data(), b);
        } else {
            for (std::size_t w = 0; w < L.words; ++w)
                h[w] |= p[w] & L.outBits[w];
        }
        H.Add(h.data());
    };
    if (misses == 1) {
        addWithPartOfP(static_cast<std::size_t>(missed));
        return;
    }
    Word outsBeyond = 0;
    for (std::size_t w = 0; w < L.words; ++w) {
        const Word beyond = g[w] & ~p[w];
        Word in = (beyond | (beyond >> 1)) & L.lowBits[w];
        while (in) {
            addWithPartOfP((w * 64 + LowestBit(in)) / 2);
            in &= in - 1;
        }
        outsBeyond |= beyond & L.outBits[w];
    }
    if (outsBeyond)
        addWithPartOfP(L.inputs);
}

} // namespace

std::vector<char> EssentialCubes(const Layout &L, const CubeList &C, const CubeList &D, const Stop &stop)
{
    std::vector<char> essential(C.Size(), 0);
    CubeList H(L.words);
    std::vector<Word> h(L.words);
    for (std::size_t i = 0; i < C.Size(); ++i) {
        stop.Check();
        H.Clear();
        bool inside = false; // a copy of the cube, or a cube holding it, is elsewhere
        for (std::size_t j = 0; j < C.Size() && !inside; ++j)
            if (j != i) {
                inside = Contains(L, C[j], C[i]);
                AddOverlaps(L, C[i], C[j], H, h);
            }
        if (inside)
            continue;
        for (std::size_t j = 0; j < D.Size(); ++j) {
            AddOverlaps(L, C[i], D[j], H, h);
            /* don't-care points need no product */
            if (!Disjoint(L, C[i], D[j])) {
                for (std::size_t w = 0; w < L.words; ++w)
                    h[w] = C[i][w] & D[j][w];
                H.Add(h.data());
            }
        }
        /* a cube whose check runs long is left unmarked, which is always safe;
           where checks run long, the cube is nearly always covered after all */
        const Stop quick(std::min(stop.Deadline(), std::chrono::steady_clock::now() + EssentialCheckTime),
                         nullptr);
        try {
            essential[i] = !CoversCube(L, H, C[i], quick);
        } catch (const Stop::StopSearch &) {
            stop.CheckNow();
        }
    }
    return essential;
}

std::size_t ApartSet(std::size_t groups, const std::vector<std::uint32_t> &owner,
                     std::vector<std::vector<std::uint32_t>> compatible, const Stop &stop)
{
    const std::size_t n = owner.size();
    std::size_t bound = 0; // the points in the set: pairwise apart whenever the stop comes
    try {
        /* each pick kills the candidates compatible with it: pick the one that
           leaves the fewest cubes without a candidate, then kills the fewest */
        std::vector<char> alive(n, 1);
        std::vector<std::size_t> left(groups, 0), hit(groups, 0);
        for (std::size_t p = 0; p < n; ++p)
            ++left[owner[p]];
        std::vector<std::uint32_t> touched, chosen;
        for (;;) {
            std::size_t pick = n, pickLost = 0, pickKilled = 0;
            for (std::size_t p = 0; p < n; ++p) {
                if (!alive[p])
                    continue;
                stop.Check();
                touched.clear();
                std::size_t killed = 0;
                for (std::uint32_t u : compatible[p])
                    if (alive[u]) {
                        if (hit[owner[u]]++ == 0)
                            touched.push_back(owner[u]);
                        ++killed;
                    }
                std::size_t lost = 0;
                for (std::uint32_t c : touched) {
                    lost += hit[c] == left[c];
                    hit[c] = 0;
                }
                if (pick == n || lost < pickLost || (lost == pickLost && killed < pickKilled)) {
                    pick = p;
                    pickLost = lost;
                    pickKilled = killed;
                }
            }
            if (pick == n)
                break;
            ++bound;
            chosen.push_back(static_cast<std::uint32_t>(pick));
            const std::uint32_t own = owner[pick];
            for (std::size_t p = 0; p < n; ++p)
                if (owner[p] == own)
                    alive[p] = 0;
            left[own] = 0;
            for (std::uint32_t u : compatible[pick])
                if (alive[u]) {
                    alive[u] = 0;
                    --left[owner[u]];
                }
        }

        /* then swaps: a chosen point out and two points in that clash with
           nothing else chosen nor with each other */
        std::vector<std::vector<std::uint32_t>> clash = std::move(compatible);
        {
            std::vector<std::vector<std::uint32_t>> ofCube(groups);
            for (std::uint32_t p = 0; p < n; ++p)
                ofCube[owner[p]].push_back(p);
            for (const auto &same : ofCube)
                for (std::uint32_t p : same)
                    for (std::uint32_t q : same)
                        if (p != q)
                            clash[p].push_back(q);
        }
        const std::size_t rowWords = (n + 63) / 64;
        std::vector<Word> clashes(n * rowWords, 0);
        for (std::size_t p = 0; p < n; ++p)
            for (std::uint32_t q : clash[p])
                clashes[p * rowWords + q / 64] |= Word(1) << (q % 64);
        std::vector<std::uint32_t> tight(n, 0);
        std::vector<char> in(n, 0);
        auto add = [&](std::uint32_t v) {
            in[v] = 1;
            for (std::uint32_t u : clash[v])
                ++tight[u];
        };
        for (std::uint32_t v : chosen)
            add(v);
        for (bool better = true; better;) {
            better = false;
            for (std::uint32_t v = 0; v < n; ++v)
                if (!in[v] && tight[v] == 0) {
                    add(v);
                    ++bound;
                    better = true;
                }
            for (std::uint32_t x = 0; x < n && !better; ++x) {
                if (!in[x])
                    continue;
                stop.Check();
                touched.clear();
                for (std::uint32_t u : clash[x])
                    if (!in[u] && tight[u] == 1)
                        touched.push_back(u);
                for (std::size_t a = 0; a < touched.size() && !better; ++a)
                    for (std::size_t b = a + 1; b < touched.size() && !better; ++b) {
                        const std::uint32_t u = touched[a], w = touched[b];
                        if ((clashes[u * rowWords + w / 64] >> (w % 64)) & 1)
                            continue;
                        in[x] = 0;
                        for (std::uint32_t y : clash[x])
                            --tight[y];
                        add(u);
                        add(w);
                        ++bound;
                        better = true;
                    }
            }
        }
    } catch (const Stop::StopSearch &) {
    }
    return bound;
}

namespace {

void AddApartPoints(const Layout &L, const CubeList &C, const CubeList &D, const CubeList &R, const Stop &stop,
                    std::size_t open, CoverBound &out)
{
    const std::size_t perCube = std::max<std::size_t>(1, std::min<std::size_t>(MostPointsPerCube, MostApartPoints / open));
    std::vector<std::vector<Word>> points;
    std::vector<std::uint32_t> owner;
    std::vector<Word> x(L.words), sup(L.words);
    CubeList others(L.words);
    for (std::size_t i = 0; i < C.Size(); ++i) {
        if (out.essential[i])
            continue;
        stop.Check();
        others = D;
        for (std::size_t j = 0; j < C.Size(); ++j)
            if (j != i)
                others.Add(C[j]);
        const CubeList alone = Complement(L, Cofactor(L, others, C[i]), stop);
        std::uint64_t random = i + 1;
        std::size_t taken = 0;
        for (int kind = 0; kind < 4 && taken < perCube; ++kind)
            for (std::size_t a = 0; a < alone.Size() && taken < perCube; ++a) {
                for (std::size_t w = 0; w < L.words; ++w)
                    sup[w] = alone[a][w] & C[i][w];
                PointOf(L, sup.data(), x, kind, random);
                bool seen = false;
                for (std::size_t q = points.size() - taken; q < points.size() && !seen; ++q)
                    seen = points[q] == x;
                if (seen)
                    continue;
                points.push_back(x);
                owner.push_back(static_cast<std::uint32_t>(i));
                ++taken;
            }
        /* points drawn at random for others to sample: the lowest and
           highest points of many cubes lie close together */
        for (std::size_t k = 0; k < std::min<std::size_t>(taken, SampledPointsPerCube) && !alone.Empty(); ++k) {
            const Word *region = alone[k % alone.Size()];
            for (std::size_t w = 0; w < L.words; ++w)
                sup[w] = region[w] & C[i][w];
            if (IsEmptyCube(L, sup.data()))
                continue;
            PointOf(L, sup.data(), x, 2, random);
            out.points.push_back(x);
        }
    }
    /* the cubes' points in turn (each cube's first, then each one's second)
       so that any leading part of the list samples every cube */
    {
        std::vector<std::size_t> rank(points.size()), turn(points.size());
        for (std::size_t p = 0; p < points.size(); ++p)
            rank[p] = p > 0 && owner[p] == owner[p - 1] ? rank[p - 1] + 1 : 0;
        std::iota(turn.begin(), turn.end(), 0);
        std::stable_sort(turn.begin(), turn.end(), [&](std::size_t a, std::size_t b) { return rank[a] < rank[b]; });
        std::vector<std::vector<Word>> p2;
        std::vector<std::uint32_t> o2;
        for (std::size_t p : turn) {
            p2.push_back(std::move(points[p]));
            o2.push_back(owner[p]);
        }
        points = std::move(p2);
        owner = std::move(o2);
    }
    /* every pair costs a pass over the off-set: the pairs among the leading
       points only, once their share of the time is spent */
    const Stop pairsStop = stop.Share(PairsShare, PairsLeast);
    std::size_t n = points.size(), known = 0; // the pairs among the first known points are read
    std::vector<std::vector<std::uint32_t>> compatible(n);
    std::vector<std::size_t> order(R.Size());
    std::iota(order.begin(), order.end(), 0);
    try {
        for (std::size_t q = 0; q < n; known = ++q)
            for (std::size_t p = 0; p < q; ++p) {
                if (owner[p] == owner[q])
                    continue;
                pairsStop.Check();
                for (std::size_t w = 0; w < L.words; ++w)
                    sup[w] = points[p][w] | points[q][w];
                /* the off-set cubes that kept pairs apart are tried first */
                bool together = true;
                for (std::size_t k = 0; k < R.Size() && together; ++k) {
                    together = Disjoint(L, sup.data(), R[order[k]]);
                    if (!together && k > 0)
                        std::swap(order[k], order[k / 2]);
                }
                if (together) {
                    compatible[p].push_back(static_cast<std::uint32_t>(q));
                    compatible[q].push_back(static_cast<std::uint32_t>(p));
                }
            }
    } catch (const Stop::StopSearch &) {
        stop.CheckNow();
        n = known;
        compatible.resize(n);
        for (auto &c : compatible)
            while (!c.empty() && c.back() >= n)
                c.pop_back();
    }
    owner.resize(n);
    out.bound += ApartSet(C.Size(), owner, std::move(compatible), stop);
}

} // namespace

CoverBound LowerBoundOfCover(const Layout &L, const CubeList &C, const CubeList &D, const CubeList &R, const Stop &stop)
{
    CoverBound out;
    out.essential = EssentialCubes(L, C, D, stop);
    for (char e : out.essential)
        out.bound += e ? 1 : 0;
    /* points from the regions only one cube covers (one cube can hold any two
       of its own), no two of which one product can hold: their smallest common
       cube meets the off-set. Such a point lies in no essential cube, whose
       essential point it then cannot share a product with either. A few
       candidates per cube, then the candidate compatible with the fewest
       others first. */
    std::size_t open = 0;
    for (char e : out.essential)
        open += e ? 0 : 1;
    if (open == 0)
        return out;
    try {
        AddApartPoints(L, C, D, R, stop, open, out);
    } catch (const Stop::StopSearch &) {
        // every point chosen so far counts
    }
    return out;
}

std::size_t IndependentCubes(const Layout &L, const CubeList &Q, const CubeList &R, const Stop &stop)
{
    std::vector<const Word *> taken;
    std::vector<Word> sup(L.words);
    try {
        for (std::size_t i = 0; i < Q.Size() && taken.size() < MostIndependentPoints; ++i) {
            stop.Check();
            bool independent = true;
            for (const Word *q : taken) {
                for (std::size_t w = 0; w < L.words; ++w)
                    sup[w] = Q[i][w] | q[w];
                bool hitsOff = false;
                for (std::size_t r = 0; r < R.Size() && !hitsOff; ++r)
                    hitsOff = !Disjoint(L, sup.data(), R[r]);
                if (!hitsOff) {
                    independent = false;
                    break;
                }
            }
            if (independent)
                taken.push_back(Q[i]);
        }
    } catch (const Stop::StopSearch &) {
    }
    return taken.size();
}

std::size_t IndependentPoints(const Layout &L, const CubeList &F, const CubeList &R, const Stop &stop)
{
    /* the lowest point of each cube, on its first output */
    CubeList points(L.words);
    std::vector<Word> p(L.words);
    std::uint64_t random = 0;
    for (std::size_t i = 0; i < F.Size(); ++i) {
        PointOf(L, F[i], p, 0, random);
        points.Add(p.data());
    }
    return IndependentCubes(L, points, R, stop);
}

} // namespace Minimal::detail
