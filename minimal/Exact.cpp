#include "Exact.h"

#include "Covering.h"
#include "Heuristic.h"
#include "Sampled.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <set>
#include <thread>
#include <chrono>

namespace Minimal::detail {

namespace {

/// The rows of F's points; a region inside a \p forced column (one already
/// in the cover) makes no row.
Table CoveringTable(const Layout &L, const Cover &F, const Cover &P, const Stop &stop,
                    const std::vector<char> &forced = {})
{
    std::set<std::vector<std::uint32_t>> rows;
    struct Region {
        std::vector<Word> c;
        std::vector<std::uint32_t> cand;
    };
    std::vector<Region> stack;
    for (std::size_t i = 0; i < F.Size(); ++i) {
        Region r{std::vector<Word>(F[i], F[i] + L.words), {}};
        for (std::uint32_t p = 0; p < P.Size(); ++p)
            if (!Disjoint(L, P[p], F[i]))
                r.cand.push_back(p);
        stack.push_back(std::move(r));
        while (!stack.empty()) {
            stop.Check();
            Region g = std::move(stack.back());
            stack.pop_back();
            std::vector<std::uint32_t> kept;
            long splitter = -1;
            bool inForced = false;
            for (std::uint32_t p : g.cand) {
                if (Disjoint(L, P[p], g.c.data()))
                    continue;
                kept.push_back(p);
                const bool inside = Contains(L, P[p], g.c.data());
                if (inside && !forced.empty() && forced[p]) {
                    inForced = true;
                    break;
                }
                if (splitter < 0 && !inside)
                    splitter = p;
            }
            if (inForced)
                continue;
            if (splitter < 0) {
                rows.insert(std::move(kept));
                continue;
            }
            const Word *p = P[static_cast<std::size_t>(splitter)];
            std::size_t bit = 0;
            for (std::size_t w = 0; w < L.words; ++w)
                if (g.c[w] & ~p[w]) {
                    bit = w * 64 + static_cast<std::size_t>(__builtin_ctzll(g.c[w] & ~p[w]));
                    break;
                }
            Region a{g.c, kept}, b{std::move(g.c), std::move(kept)};
            if (bit < 2 * L.inputs) {
                const std::size_t k = bit / 2;
                ClearBit(a.c.data(), 2 * k);
                ClearBit(b.c.data(), 2 * k + 1);
            } else {
                for (std::size_t w = 0; w < L.words; ++w) {
                    a.c[w] &= ~(L.outBits[w] & ~p[w]);
                    b.c[w] &= ~(L.outBits[w] & p[w]);
                }
            }
            stack.push_back(std::move(a));
            stack.push_back(std::move(b));
        }
    }
    Table t;
    t.rows.assign(rows.begin(), rows.end());
    t.cost.resize(P.Size());
    for (std::size_t p = 0; p < P.Size(); ++p)
        t.cost[p] = TermWeight + InputLiterals(L, P[p]);
    return t;
}

/// Appends to H the part of p that some implicant other than a subcube of p
/// also holds because of g: for each part v in which g reaches beyond p and
/// meets p in every other part, p ∩ g with part v of p. (The cube p ∩ g with
/// part v widened to p_v ∪ g_v lies in p ∪ g, so it is an implicant that p
/// does not contain.)
void AddOverlaps(const Layout &L, const Word *p, const Word *g, Cover &H, std::vector<Word> &h)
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
            missed = static_cast<long>((w * 64 + static_cast<std::size_t>(__builtin_ctzll(empty))) / 2);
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
            addWithPartOfP((w * 64 + static_cast<std::size_t>(__builtin_ctzll(in))) / 2);
            in &= in - 1;
        }
        outsBeyond |= beyond & L.outBits[w];
    }
    if (outsBeyond)
        addWithPartOfP(L.inputs);
}

} // namespace

std::vector<char> EssentialCubes(const Layout &L, const Cover &C, const Cover &D, const Stop &stop)
{
    std::vector<char> essential(C.Size(), 0);
    Cover H(L.words);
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
        const Stop quick(std::min(stop.Deadline(), std::chrono::steady_clock::now() + std::chrono::milliseconds(2)),
                         nullptr);
        try {
            essential[i] = !CoversCube(L, H, C[i], quick);
        } catch (const Stop::StopSearch &) {
            stop.CheckNow();
        }
    }
    return essential;
}

void PointOf(const Layout &L, const Word *c, std::vector<Word> &x, int kind, std::uint64_t &random)
{
    auto draw = [&] {
        random = random * 6364136223846793005ULL + 1442695040888963407ULL;
        return random >> 33;
    };
    std::copy(c, c + L.words, x.begin());
    for (std::size_t k = 0; k < L.inputs; ++k)
        if (TestBit(x.data(), 2 * k) && TestBit(x.data(), 2 * k + 1))
            ClearBit(x.data(), kind == 1 ? 2 * k : kind == 0 ? 2 * k + 1 : 2 * k + (draw() & 1));
    std::vector<std::size_t> outs;
    for (std::size_t j = 0; j < L.outputs; ++j)
        if (TestBit(x.data(), L.OutBit(j)))
            outs.push_back(j);
    if (outs.empty())
        return;
    const std::size_t keep = kind == 0 ? outs.front() : kind == 1 ? outs.back() : outs[draw() % outs.size()];
    for (std::size_t j : outs)
        if (j != keep)
            ClearBit(x.data(), L.OutBit(j));
}

namespace {

void AddApartPoints(const Layout &L, const Cover &C, const Cover &D, const Cover &R, const Stop &stop,
                    std::size_t open, CoverBound &out)
{
    const std::size_t most = 2048; // every pair of points costs a pass over the off-set
    const std::size_t perCube = std::max<std::size_t>(1, std::min<std::size_t>(16, most / open));
    std::vector<std::vector<Word>> points;
    std::vector<std::uint32_t> owner;
    std::vector<Word> x(L.words), sup(L.words);
    Cover others(L.words);
    for (std::size_t i = 0; i < C.Size(); ++i) {
        if (out.essential[i])
            continue;
        stop.Check();
        others = D;
        for (std::size_t j = 0; j < C.Size(); ++j)
            if (j != i)
                others.Add(C[j]);
        const Cover alone = Complement(L, Cofactor(L, others, C[i]), stop);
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
        for (std::size_t k = 0; k < std::min<std::size_t>(taken, 8) && !alone.Empty(); ++k) {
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
    const Stop pairsStop = stop.Share(100, std::chrono::milliseconds(50));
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
    /* each pick kills the candidates compatible with it: pick the one that
       leaves the fewest cubes without a candidate, then kills the fewest */
    std::vector<char> alive(n, 1);
    std::vector<std::size_t> left(C.Size(), 0), hit(C.Size(), 0);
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
        ++out.bound;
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
        std::vector<std::vector<std::uint32_t>> ofCube(C.Size());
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
                ++out.bound;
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
                    ++out.bound;
                    better = true;
                }
        }
    }
}

} // namespace

CoverBound LowerBoundOfCover(const Layout &L, const Cover &C, const Cover &D, const Cover &R, const Stop &stop)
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

/* the primes of one side with the splitting literal, and the intersections
   of a prime of each side, the cubes contained in others dropped. An input
   binate in G first; once G is unate in every input, the outputs in two
   halves; a unate cover of one output holds its primes itself. */
Cover PrimesOf(const Layout &L, const Cover &G, const Stop &stop, std::size_t most)
{
    stop.Check();
    Cover out(L.words);
    if (G.Empty())
        return out;
    for (std::size_t i = 0; i < G.Size(); ++i)
        if (IsUniversal(L, G[i])) {
            out.Add(L.full.data());
            return out;
        }
    /* the most binate input */
    std::vector<std::uint32_t> n0(L.inputs, 0), n1(L.inputs, 0);
    for (std::size_t i = 0; i < G.Size(); ++i)
        for (std::size_t w = 0; w < L.words; ++w) {
            const Word x = G[i][w];
            Word only0 = x & ~(x >> 1) & L.lowBits[w], only1 = (x >> 1) & ~x & L.lowBits[w];
            for (; only0; only0 &= only0 - 1)
                ++n0[(w * 64 + static_cast<std::size_t>(__builtin_ctzll(only0))) / 2];
            for (; only1; only1 &= only1 - 1)
                ++n1[(w * 64 + static_cast<std::size_t>(__builtin_ctzll(only1))) / 2];
        }
    long k = -1;
    for (std::size_t v = 0; v < L.inputs; ++v)
        if (n0[v] && n1[v] &&
            (k < 0 || std::min(n0[v], n1[v]) > std::min(n0[k], n1[k]) ||
             (std::min(n0[v], n1[v]) == std::min(n0[k], n1[k]) && n0[v] + n1[v] > n0[k] + n1[k])))
            k = static_cast<long>(v);
    Cover cand(L.words);
    std::vector<Word> c(L.words);
    auto addIfReal = [&] {
        if (!IsEmptyCube(L, c.data()))
            cand.Add(c.data());
    };
    if (k >= 0) {
        const std::size_t b0 = 2 * static_cast<std::size_t>(k), b1 = b0 + 1;
        Cover G0(L.words), G1(L.words);
        for (std::size_t i = 0; i < G.Size(); ++i) {
            std::copy(G[i], G[i] + L.words, c.begin());
            SetBit(c.data(), b0);
            SetBit(c.data(), b1);
            if (TestBit(G[i], b0))
                G0.Add(c.data());
            if (TestBit(G[i], b1))
                G1.Add(c.data());
        }
        const Cover P0 = PrimesOf(L, G0, stop, most), P1 = PrimesOf(L, G1, stop, most);
        for (std::size_t i = 0; i < P0.Size(); ++i) {
            std::copy(P0[i], P0[i] + L.words, c.begin());
            ClearBit(c.data(), b1);
            cand.Add(c.data());
        }
        for (std::size_t j = 0; j < P1.Size(); ++j) {
            std::copy(P1[j], P1[j] + L.words, c.begin());
            ClearBit(c.data(), b0);
            cand.Add(c.data());
        }
        for (std::size_t i = 0; i < P0.Size(); ++i) {
            stop.Check();
            for (std::size_t j = 0; j < P1.Size(); ++j) {
                if (Disjoint(L, P0[i], P1[j]))
                    continue;
                for (std::size_t w = 0; w < L.words; ++w)
                    c[w] = P0[i][w] & P1[j][w];
                cand.Add(c.data());
            }
            if (cand.Size() > 4 * most)
                throw TooManyPrimes{};
        }
    } else {
        /* unate in every input: split the outputs some cube leaves out */
        std::vector<std::size_t> open;
        for (std::size_t j = 0; j < L.outputs; ++j)
            for (std::size_t i = 0; i < G.Size(); ++i)
                if (!TestBit(G[i], L.OutBit(j))) {
                    open.push_back(j);
                    break;
                }
        if (open.empty()) {
            out = G;
            RemoveContained(L, out, &stop);
            return out;
        }
        std::vector<Word> A(L.words, 0), B(L.words, 0);
        for (std::size_t x = 0; x < (open.size() + 1) / 2; ++x)
            SetBit(A.data(), L.OutBit(open[x]));
        for (std::size_t w = 0; w < L.words; ++w)
            B[w] = L.outBits[w] & ~A[w];
        Cover GA(L.words), GB(L.words);
        for (std::size_t i = 0; i < G.Size(); ++i) {
            bool inA = false, inB = false;
            for (std::size_t w = 0; w < L.words; ++w) {
                inA = inA || (G[i][w] & A[w]);
                inB = inB || (G[i][w] & B[w]);
            }
            std::copy(G[i], G[i] + L.words, c.begin());
            if (inA) {
                for (std::size_t w = 0; w < L.words; ++w)
                    c[w] = G[i][w] | B[w];
                GA.Add(c.data());
            }
            if (inB) {
                for (std::size_t w = 0; w < L.words; ++w)
                    c[w] = G[i][w] | A[w];
                GB.Add(c.data());
            }
        }
        const Cover PA = PrimesOf(L, GA, stop, most), PB = PrimesOf(L, GB, stop, most);
        for (std::size_t i = 0; i < PA.Size(); ++i) {
            for (std::size_t w = 0; w < L.words; ++w)
                c[w] = PA[i][w] & ~B[w];
            addIfReal();
        }
        for (std::size_t j = 0; j < PB.Size(); ++j) {
            for (std::size_t w = 0; w < L.words; ++w)
                c[w] = PB[j][w] & ~A[w];
            addIfReal();
        }
        for (std::size_t i = 0; i < PA.Size(); ++i) {
            stop.Check();
            for (std::size_t j = 0; j < PB.Size(); ++j) {
                for (std::size_t w = 0; w < L.words; ++w)
                    c[w] = (PA[i][w] & PB[j][w] & ~L.outBits[w]) | (PA[i][w] & A[w]) | (PB[j][w] & B[w]);
                addIfReal();
            }
            if (cand.Size() > 4 * most)
                throw TooManyPrimes{};
        }
    }
    RemoveContained(L, cand, &stop);
    if (cand.Size() > most)
        throw TooManyPrimes{};
    return cand;
}

Cover Primes(const Layout &L, const Cover &R, const Stop &stop, std::size_t most)
{
    /* the primes are the largest cubes that meet no off-set cube: multiply
       out the product over r in R of (not r), one r at a time, keeping only
       cubes no other contains */
    Cover P(L.words);
    P.Add(L.full.data());
    std::vector<Word> q(L.words), part(L.words);
    const auto begin = std::chrono::steady_clock::now();
    const double share = std::chrono::duration<double>(stop.Deadline() - begin).count();
    for (std::size_t r = 0; r < R.Size(); ++r) {
        const Word *off = R[r];
        Cover kept(L.words), fresh(L.words);
        for (std::size_t i = 0; i < P.Size(); ++i) {
            stop.Check();
            if (Disjoint(L, P[i], off)) {
                kept.Add(P[i]);
                continue;
            }
            /* p with one part of r taken away */
            for (std::size_t k = 0; k < L.inputs; ++k) {
                const bool b0 = TestBit(off, 2 * k), b1 = TestBit(off, 2 * k + 1);
                if (b0 && b1)
                    continue;
                std::copy(P[i], P[i] + L.words, q.begin());
                if (b0)
                    ClearBit(q.data(), 2 * k);
                if (b1)
                    ClearBit(q.data(), 2 * k + 1);
                if (TestBit(q.data(), 2 * k) || TestBit(q.data(), 2 * k + 1))
                    fresh.Add(q.data());
            }
            bool someOut = false;
            for (std::size_t w = 0; w < L.words; ++w) {
                q[w] = (P[i][w] & ~L.outBits[w]) | (P[i][w] & L.outBits[w] & ~off[w]);
                someOut = someOut || (q[w] & L.outBits[w]);
            }
            if (someOut)
                fresh.Add(q.data());
        }
        /* the fresh cubes against each other and against the kept ones */
        RemoveContained(L, fresh, &stop);
        for (std::size_t i = 0; i < fresh.Size(); ++i) {
            stop.Check();
            bool inside = false;
            for (std::size_t j = 0; j < kept.Size() && !inside; ++j)
                inside = Contains(L, kept[j], fresh[i]);
            if (!inside)
                q.assign(fresh[i], fresh[i] + L.words), kept.Add(q.data());
        }
        P = std::move(kept);
        if (P.Size() > most)
            throw TooManyPrimes{};
        /* the cubes of R take longer as P grows: a listing that at its pace
           so far needs more than twice the time it has will not end in it */
        const double ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (ran > 0.01 && ran * double(R.Size()) / double(r + 1) > 2 * share)
            throw TooManyPrimes{};
    }
    return P;
}

Cover BestSubcover(const Layout &L, const Cover &F, const Cover &cubes, const Stop &stop)
{
    Table t = CoveringTable(L, F, cubes, stop);
    const std::vector<std::uint32_t> taken = ReduceTable(t, stop);
    std::vector<std::uint32_t> core = GreedyCover(t);
    const std::atomic<std::uint64_t> noBound{UINT64_MAX};
    Search search(t, stop, noBound, 0);
    search.Lagrangian(100, double(core.size()), true);
    std::uint64_t plain = 0;
    for (std::uint32_t c : core)
        plain += t.cost[c];
    if (search.primalCost < plain)
        core = search.primalCover;
    Cover out(L.words);
    for (std::uint32_t c : taken)
        out.Add(cubes[c]);
    for (std::uint32_t c : core)
        out.Add(cubes[c]);
    return out;
}

ExactOutcome SolveExact(const Layout &L, const Cover &F, const Cover &D, const Cover &R, const Stop &stop,
                        bool productsOnly, const std::atomic<std::uint64_t> &sharedBound,
                        const std::function<void(std::size_t)> &onBound,
                        const std::function<void(const std::string &, double)> &progress, unsigned threads,
                        const std::function<void(const Cover &)> &onCover, bool mayGiveUp)
{
    ExactOutcome out;
    out.cover = Cover(L.words);
    if (progress)
        progress("primes", 0.0);
    /* a first cover of primes: its essential cubes belong to some minimum
       cover, and give the first lower bound */
    const Cover first = Irredundant(L, Expand(L, F, R, stop, 0), D, stop);
    /* the points apart only serve to end the search early */
    CoverBound firstBound;
    if (productsOnly) {
        firstBound = LowerBoundOfCover(L, first, D, R, stop);
    } else {
        firstBound.essential = EssentialCubes(L, first, D, stop);
        for (char e : firstBound.essential)
            firstBound.bound += e ? 1 : 0;
    }
    Cover E(L.words);
    for (std::size_t i = 0; i < first.Size(); ++i)
        if (firstBound.essential[i])
            E.Add(first[i]);
    out.cover = first;
    out.lowerBound = std::max(firstBound.bound, E.Size() + (E.Size() < first.Size() ? 1 : 0));
    if (onBound)
        onBound(out.lowerBound);
    /* every cube essential: the one minimum cover, literals included */
    if (E.Size() == first.Size() || (productsOnly && out.lowerBound >= first.Size())) {
        out.finished = true;
        return out;
    }
    /* with products only, the sampled points first: they list no more
       primes than those through the points */
    if (productsOnly &&
        SolveBySampledPoints(L, F, D, R, stop, productsOnly, sharedBound, E, firstBound.points, onBound, out, threads))
        return out;
    try {
        Cover FD = F;
        FD.Append(D);
        /* from the shorter description of the function: the off-set's
           product, or the on-set's primes by splitting (then the off-set's
           product when their intersections grow too many). Searched to the
           fewest literals, many primes go to the sampled points instead. */
        const std::size_t most = productsOnly ? SIZE_MAX : 10000;
        /* that many primes list within a fraction of a second where they
           list at all: a listing still going after a twentieth of the time
           left has too many */
        const Stop listing = productsOnly ? stop : stop.Share(20, std::chrono::milliseconds(50));
        Cover all(L.words);
        try {
            try {
                if (R.Size() < FD.Size()) {
                    all = Primes(L, R, listing, most);
                } else {
                    try {
                        all = PrimesOf(L, FD, listing, std::min<std::size_t>(most, 400000));
                    } catch (const TooManyPrimes &) {
                        if (!productsOnly)
                            throw;
                        all = Primes(L, R, listing);
                    }
                }
            } catch (const Stop::StopSearch &) {
                stop.CheckNow();
                throw TooManyPrimes{};
            }
        } catch (const TooManyPrimes &) {
            const CoverBound sample = LowerBoundOfCover(L, first, D, R, stop);
            SolveBySampledPoints(L, F, D, R, stop, productsOnly, sharedBound, E, sample.points, onBound, out, threads);
            return out;
        }
        Cover P(L.words);
        for (std::size_t i = 0; i < all.Size(); ++i) {
            bool useful = false;
            for (std::size_t j = 0; j < F.Size() && !useful; ++j)
                useful = !Disjoint(L, all[i], F[j]);
            if (useful)
                P.Add(all[i]);
        }
        /* the essential cubes among the primes */
        std::vector<char> forced(P.Size(), 0);
        std::vector<std::uint32_t> essentials;
        for (std::size_t e = 0; e < E.Size(); ++e)
            for (std::uint32_t p = 0; p < P.Size(); ++p)
                if (!forced[p] && std::equal(E[e], E[e] + L.words, P[p])) {
                    forced[p] = 1;
                    essentials.push_back(p);
                    break;
                }
        if (essentials.size() != E.Size()) { // not expected: every essential cube is a prime
            std::fill(forced.begin(), forced.end(), 0);
            essentials.clear();
        }
        if (progress)
            progress("covering table", 0.2);
        Table t = CoveringTable(L, F, P, stop, forced);
        if (productsOnly) // every product costs the same: more columns dominated
            std::fill(t.cost.begin(), t.cost.end(), TermWeight);
        if (progress)
            progress("reduction", 0.4);
        const std::vector<std::uint32_t> reduced = ReduceTable(t, stop);
        essentials.insert(essentials.end(), reduced.begin(), reduced.end());
        std::uint64_t fixed = 0;
        for (std::uint32_t c : essentials)
            fixed += t.cost[c];

        Search search(t, stop, sharedBound, fixed);
        const auto root = search.RootBound();
        std::vector<std::uint32_t> greedy = GreedyCover(t);
        const double lagrangian = search.Lagrangian(3000, double(greedy.size()), true);
        {
            std::uint64_t plain = 0;
            for (std::uint32_t c : greedy)
                plain += t.cost[c];
            if (search.primalCost < plain)
                greedy = search.primalCover;
        }
        const std::size_t rootTerms =
            std::max(root.first, static_cast<std::size_t>(std::ceil(lagrangian - 1e-6)));
        out.lowerBound = std::max(out.lowerBound, essentials.size() + rootTerms);
        if (onBound)
            onBound(out.lowerBound);

        auto build = [&](const std::vector<std::uint32_t> &core) {
            Cover c(L.words);
            for (std::uint32_t p : essentials)
                c.Add(P[p]);
            for (std::uint32_t p : core)
                c.Add(P[p]);
            return c;
        };
        std::uint64_t greedyCost = 0;
        for (std::uint32_t c : greedy)
            greedyCost += t.cost[c];
        out.cover = build(greedy);
        /* a local search on a spare thread looks for covers of fewer
           products while the search runs; each one tightens the search's
           limit through the shared bound */
        struct Improver {
            std::atomic<bool> over{false};
            std::thread thread;
            ~Improver()
            {
                over = true;
                if (thread.joinable())
                    thread.join();
            }
        } improver;
        if (threads > 1 && onCover && !t.rows.empty())
            improver.thread = std::thread([&, from = greedy, spare = stop.Or(&improver.over)] {
                try {
                    ImproveCover(t, from, spare, 1, [&](const std::vector<std::uint32_t> &core) { onCover(build(core)); });
                } catch (const Stop::StopSearch &) {
                }
            });
        /* with literals counted, the fewest products first: every column
           costing the same, far more of the tree goes. Its cover starts the
           search for the fewest literals, and its count stays proven when
           that search does not finish. */
        if (!productsOnly) {
            const Table unit{t.rows, std::vector<std::uint64_t>(t.cost.size(), TermWeight)};
            Search terms(unit, stop, sharedBound, fixed);
            terms.termsOnly = true;
            terms.fixedTerms = essentials.size();
            terms.bestCost = greedy.size() * TermWeight;
            if (out.lowerBound > essentials.size())
                terms.enough = (out.lowerBound - essentials.size()) * TermWeight;
            bool done = false;
            try {
                terms.Run(threads);
                done = true;
            } catch (const Stop::StopSearch &) {
            }
            if (terms.bestCost < greedy.size() * TermWeight) {
                greedy = terms.best;
                greedyCost = 0;
                for (std::uint32_t c : greedy)
                    greedyCost += t.cost[c];
                out.cover = build(greedy);
            }
            if (done) {
                improver.over = true; // no cover has fewer products
                search.mayGiveUp = mayGiveUp;
                search.leastTerms = std::min(terms.bestCost, terms.SharedLimit()) / TermWeight;
                out.lowerBound = std::max<std::size_t>(
                    out.lowerBound, essentials.size() + std::min(terms.bestCost, terms.SharedLimit()) / TermWeight);
                if (onBound)
                    onBound(out.lowerBound);
            }
            stop.Check();
        }
        search.bestCost = greedyCost + 1; // the search must find a cover at least as good
        if (productsOnly && out.lowerBound > essentials.size())
            search.enough = (out.lowerBound - essentials.size()) * TermWeight;
        if (progress)
            progress("branch and bound", 0.5);
        try {
            search.Run(threads);
            out.finished = true;
        } catch (const Stop::StopSearch &) {
            out.literalsLeft = search.gaveUp;
        }
        const bool found = search.bestCost <= greedyCost;
        if (found)
            out.cover = build(search.best);
        if (out.finished) {
            if (found || fixed + greedyCost <= sharedBound.load())
                out.lowerBound = std::max(out.lowerBound, out.cover.Size());
            else
                out.beatenByBound = true; // nothing beat the cover behind the shared bound: it is a minimum
        }
    } catch (const Stop::StopSearch &) {
    }
    if (CoverCost(L, first) < CoverCost(L, out.cover) && !out.finished)
        out.cover = first;
    if (progress)
        progress("branch and bound", 1.0);
    return out;
}

} // namespace Minimal::detail
