// Primes: the listing of every prime, and the primes through one point.
#include "minimal/Primes.h"

#include "minimal/Cofactor.h"

#include <algorithm>
#include <chrono>
#include <numeric>

namespace Minimal::detail {

namespace {

/// A listing's pace is judged once it has run this many seconds: before,
/// the clock says little.
constexpr double PaceJudgedAfter = 0.01;
/// A listing that at its pace needs more than this many times its share of
/// the time will not end in it.
constexpr double PaceTimesShare = 2;

} // namespace

/* the primes of one side with the splitting literal, and the intersections
   of a prime of each side, the cubes contained in others dropped. An input
   binate in G first; once G is unate in every input, the outputs in two
   halves; a unate cover of one output holds its primes itself. */
CubeList PrimesOf(const Layout &L, const CubeList &G, const Stop &stop, std::size_t most)
{
    stop.Check();
    CubeList out(L.words);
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
                ++n0[(w * 64 + LowestBit(only0)) / 2];
            for (; only1; only1 &= only1 - 1)
                ++n1[(w * 64 + LowestBit(only1)) / 2];
        }
    long k = -1;
    for (std::size_t v = 0; v < L.inputs; ++v)
        if (n0[v] && n1[v] &&
            (k < 0 || std::min(n0[v], n1[v]) > std::min(n0[k], n1[k]) ||
             (std::min(n0[v], n1[v]) == std::min(n0[k], n1[k]) && n0[v] + n1[v] > n0[k] + n1[k])))
            k = static_cast<long>(v);
    CubeList cand(L.words);
    std::vector<Word> c(L.words);
    auto addIfReal = [&] {
        if (!IsEmptyCube(L, c.data()))
            cand.Add(c.data());
    };
    if (k >= 0) {
        const std::size_t b0 = 2 * static_cast<std::size_t>(k), b1 = b0 + 1;
        CubeList G0(L.words), G1(L.words);
        for (std::size_t i = 0; i < G.Size(); ++i) {
            std::copy(G[i], G[i] + L.words, c.begin());
            SetBit(c.data(), b0);
            SetBit(c.data(), b1);
            if (TestBit(G[i], b0))
                G0.Add(c.data());
            if (TestBit(G[i], b1))
                G1.Add(c.data());
        }
        const CubeList P0 = PrimesOf(L, G0, stop, most), P1 = PrimesOf(L, G1, stop, most);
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
        CubeList GA(L.words), GB(L.words);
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
        const CubeList PA = PrimesOf(L, GA, stop, most), PB = PrimesOf(L, GB, stop, most);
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

CubeList Primes(const Layout &L, const CubeList &R, const Stop &stop, std::size_t most)
{
    /* the primes are the largest cubes that meet no off-set cube: multiply
       out the product over r in R of (not r), one r at a time, keeping only
       cubes no other contains */
    CubeList P(L.words);
    P.Add(L.full.data());
    std::vector<Word> q(L.words), part(L.words);
    const auto begin = std::chrono::steady_clock::now();
    const double share = std::chrono::duration<double>(stop.Deadline() - begin).count();
    for (std::size_t r = 0; r < R.Size(); ++r) {
        const Word *off = R[r];
        CubeList kept(L.words), fresh(L.words);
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
        if (ran > PaceJudgedAfter && ran * double(R.Size()) / double(r + 1) > PaceTimesShare * share)
            throw TooManyPrimes{};
    }
    return P;
}

namespace {

/// The primes through a point as minimal hitting sets.
///
/// A cube holding x keeps some of x's literals K and leaves out some
/// outputs X (never x's own output o). It meets no off-set cube r of an
/// output it keeps exactly when K holds an input in which r misses x, or X
/// holds an output of r. With one item per input and per output, each r
/// gives the edge "inputs r misses x in" (when r holds o) or, per output j
/// of r, that set plus j. The primes through x are the minimal item sets
/// meeting every edge; Murakami and Uno's MMCS lists each one once.
class Through {
public:
    Through(const Layout &L, const CubeList &R, const Word *x, const Stop &stop, const ThroughLimits &limits,
            CubeList &out, const PointSet *points, bool literals, std::size_t known)
        : L(L), x(x), stop(stop), limits(limits), out(out), points(points), literals(literals),
          n(L.inputs), items(L.inputs + L.outputs), iw((items + 63) / 64),
          np(points ? std::min(known, points->Size()) : 0), pw((np + 63) / 64)
    {
        valid = MakeEdges(R);
        if (valid && points)
            MakeKeeps();
    }

    bool Run()
    {
        if (!valid)
            return false;
        std::vector<Word> cand(iw, 0);
        for (std::size_t item = 0; item < items; ++item)
            cand[item / 64] |= Word(1) << (item % 64);
        const std::size_t before = out.Size();
        frames.resize(items + 1);
        Visit(cand, 0);
        if (overflow)
            return false;
        if (points)
            DropBeaten(before);
        return true;
    }

private:
    bool MakeEdges(const CubeList &R)
    {
        std::size_t o = 0;
        while (o < L.outputs && !TestBit(x, L.OutBit(o)))
            ++o;
        std::vector<Word> e(iw), f(iw);
        for (std::size_t r = 0; r < R.Size(); ++r) {
            std::fill(e.begin(), e.end(), 0);
            bool misses = false;
            for (std::size_t w = 0; w < L.words; ++w) {
                const Word z = x[w] & R[r][w];
                for (Word m = L.lowBits[w] & ~(z | (z >> 1)); m; m &= m - 1) {
                    const std::size_t k = (w * 64 + LowestBit(m)) / 2;
                    e[k / 64] |= Word(1) << (k % 64);
                    misses = true;
                }
            }
            if (L.outputs == 0 || (o < L.outputs && TestBit(R[r], L.OutBit(o)))) {
                if (!misses)
                    return false; // x lies in the off-set
                edges.insert(edges.end(), e.begin(), e.end());
                continue;
            }
            for (std::size_t j = 0; j < L.outputs; ++j)
                if (TestBit(R[r], L.OutBit(j))) {
                    f = e;
                    f[(n + j) / 64] |= Word(1) << ((n + j) % 64);
                    edges.insert(edges.end(), f.begin(), f.end());
                }
        }
        /* only the minimal edges count: a set meeting an edge meets every
           edge holding it. Smallest first, each kept unless an edge kept
           already lies inside it (duplicates included) */
        const std::size_t count = edges.size() / iw;
        std::vector<std::size_t> size(count, 0), order(count);
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t w = 0; w < iw; ++w)
                size[i] += Popcount(edges[i * iw + w]);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return size[a] < size[b]; });
        std::vector<Word> kept;
        for (std::size_t i : order) {
            const Word *e = edges.data() + i * iw;
            bool holdsOne = false;
            for (std::size_t k = 0; k < kept.size() && !holdsOne; k += iw) {
                bool inside = true;
                for (std::size_t w = 0; w < iw && inside; ++w)
                    inside = (kept[k + w] & ~e[w]) == 0;
                holdsOne = inside;
            }
            if (!holdsOne)
                kept.insert(kept.end(), e, e + iw);
        }
        edges = std::move(kept);
        ne = edges.size() / iw;
        ew = (ne + 63) / 64;
        hit.assign(items * ew, 0);
        for (std::size_t i = 0; i < ne; ++i)
            for (std::size_t w = 0; w < iw; ++w)
                for (Word m = edges[i * iw + w]; m; m &= m - 1)
                    hit[(w * 64 + LowestBit(m)) * ew + i / 64] |= Word(1) << (i % 64);
        uncovered.assign(ew, 0);
        for (std::size_t i = 0; i < ne; ++i)
            uncovered[i / 64] |= Word(1) << (i % 64);
        support.resize(items);
        for (std::size_t item = 0; item < items; ++item)
            for (std::size_t w = 0; w < ew; ++w)
                if (hit[item * ew + w])
                    support[item].push_back(static_cast<std::uint32_t>(w));
        return true;
    }

    /// Per item, the points a cube keeping it still holds.
    void MakeKeeps()
    {
        keeps.assign(items * pw, 0);
        holds.assign(pw, ~Word(0));
        if (np % 64)
            holds[pw - 1] = (Word(1) << (np % 64)) - 1;
        for (std::size_t k = 0; k < n; ++k) {
            const Word *ones = points->Ones(k);
            const bool one = TestBit(x, 2 * k + 1);
            for (std::size_t w = 0; w < pw; ++w)
                keeps[k * pw + w] = (one ? ones[w] : ~ones[w]) & holds[w];
        }
        for (std::size_t j = 0; j < L.outputs; ++j) {
            const Word *holding = points->Holding(j);
            for (std::size_t w = 0; w < pw; ++w)
                keeps[(n + j) * pw + w] = ~holding[w] & holds[w];
        }
    }

    /// Some prime kept holds these points, with no more than \p lits
    /// literals. Deep in the search few words of \p h are not zero: only
    /// those are compared.
    bool Beaten(const std::vector<Word> &h, std::size_t lits)
    {
        nonZero.clear();
        for (std::size_t w = 0; w < pw; ++w)
            if (h[w])
                nonZero.push_back(static_cast<std::uint32_t>(w));
        for (std::size_t i = 0; i < keptLits.size(); ++i) {
            if (literals && keptLits[i] > lits)
                continue;
            const Word *k = keptHolds.data() + i * pw;
            bool inside = true;
            for (std::size_t j = 0; j < nonZero.size() && inside; ++j)
                inside = (h[nonZero[j]] & ~k[nonZero[j]]) == 0;
            if (inside)
                return true;
        }
        return false;
    }

    /// Clears the bits of \p mask in the words \p words of \p v (offset by
    /// \p from), logging each word changed; returns the bits cleared.
    static std::size_t ClearLogged(std::vector<Word> &v, std::size_t from, const Word *mask,
                                   const std::vector<std::uint32_t> &words,
                                   std::vector<std::pair<std::size_t, Word>> &log)
    {
        std::size_t cleared = 0;
        for (std::uint32_t w : words)
            if (const Word gone = v[from + w] & mask[w]) {
                log.emplace_back(from + w, v[from + w]);
                v[from + w] &= ~gone;
                cleared += Popcount(gone);
            }
        return cleared;
    }

    /// Puts back the words logged after \p mark; with \p bits, the count
    /// per row of ew words follows.
    void Undo(std::vector<Word> &v, std::vector<std::pair<std::size_t, Word>> &log, std::size_t mark,
              std::vector<std::size_t> *bits = nullptr)
    {
        while (log.size() > mark) {
            const auto [at, was] = log.back();
            if (bits)
                (*bits)[at / ew] += Popcount(was) - Popcount(v[at]);
            v[at] = was;
            log.pop_back();
        }
    }

    /// Buffers for one depth of the search, kept between visits.
    struct Frame {
        std::vector<Word> next, holds;
        std::vector<std::size_t> choices, kept, order, sorted;
    };

    /// A cube kept so far holds no fewer points with no more literals: so
    /// does every prime below. \p holds counts the points a prime below
    /// may hold (some it cannot).
    void Visit(const std::vector<Word> &cand, std::size_t depth)
    {
        stop.Check();
        if (overflow || ++nodes > limits.nodes) {
            overflow = true;
            return;
        }
        if (points && Beaten(holds, inputsChosen))
            return;
        /* the uncovered edge with the fewest candidates */
        long pick = -1;
        std::size_t fewest = SIZE_MAX;
        for (std::size_t w = 0; w < ew && fewest > 0; ++w)
            for (Word m = uncovered[w]; m && fewest > 0; m &= m - 1) {
                const std::size_t i = w * 64 + LowestBit(m);
                std::size_t c = 0;
                for (std::size_t v = 0; v < iw; ++v)
                    c += Popcount(edges[i * iw + v] & cand[v]);
                if (c < fewest) {
                    fewest = c;
                    pick = static_cast<long>(i);
                }
            }
        if (pick < 0) {
            Emit();
            return;
        }
        if (fewest == 0)
            return;
        Frame &f = frames[depth];
        const Word *edge = edges.data() + static_cast<std::size_t>(pick) * iw;
        f.next.resize(iw);
        for (std::size_t v = 0; v < iw; ++v)
            f.next[v] = cand[v] & ~edge[v];
        f.choices.clear();
        for (std::size_t v = 0; v < iw; ++v)
            for (Word m = edge[v] & cand[v]; m; m &= m - 1)
                f.choices.push_back(v * 64 + LowestBit(m));
        /* the items keeping the most points first: the primes holding many
           points come early and beat more of the rest */
        if (points) {
            f.kept.clear();
            for (std::size_t item : f.choices) {
                std::size_t held = 0;
                for (std::size_t w = 0; w < pw; ++w)
                    held += Popcount(holds[w] & keeps[item * pw + w]);
                f.kept.push_back(held);
            }
            f.order.resize(f.choices.size());
            std::iota(f.order.begin(), f.order.end(), 0);
            std::stable_sort(f.order.begin(), f.order.end(),
                             [&](std::size_t a, std::size_t b) { return f.kept[a] > f.kept[b]; });
            f.sorted.clear();
            for (std::size_t i : f.order)
                f.sorted.push_back(f.choices[i]);
            f.choices.swap(f.sorted);
        }
        const std::size_t depthWords = chosen.size() * ew;
        for (std::size_t item : f.choices) {
            const Word *h = hit.data() + item * ew;
            const std::vector<std::uint32_t> &words = support[item];
            /* each item chosen keeps an edge only it meets, or the set is not
               minimal: some of its edges lie outside the item's */
            bool minimal = true;
            for (std::size_t u = 0; u < chosen.size() && minimal; ++u) {
                std::size_t inside = 0;
                for (std::uint32_t w : words)
                    inside += Popcount(critical[u * ew + w] & h[w]);
                minimal = inside < criticalBits[u];
            }
            if (minimal) {
                const std::size_t criticalMark = criticalLog.size(), uncoveredMark = uncoveredLog.size();
                for (std::size_t u = 0; u < chosen.size(); ++u)
                    criticalBits[u] -= ClearLogged(critical, u * ew, h, words, criticalLog);
                critical.resize(depthWords + ew);
                std::size_t own = 0;
                for (std::uint32_t w : words) {
                    critical[depthWords + w] = uncovered[w] & h[w];
                    own += Popcount(critical[depthWords + w]);
                }
                criticalBits.push_back(own);
                ClearLogged(uncovered, 0, h, words, uncoveredLog);
                if (points) {
                    f.holds = holds;
                    for (std::size_t w = 0; w < pw; ++w)
                        holds[w] &= keeps[item * pw + w];
                }
                chosen.push_back(item);
                inputsChosen += item < n;
                Visit(f.next, depth + 1);
                inputsChosen -= item < n;
                chosen.pop_back();
                critical.resize(depthWords);
                criticalBits.pop_back();
                Undo(critical, criticalLog, criticalMark, &criticalBits);
                Undo(uncovered, uncoveredLog, uncoveredMark);
                if (points)
                    holds.swap(f.holds);
                if (overflow)
                    return;
            }
            f.next[item / 64] |= Word(1) << (item % 64);
        }
    }

    void Emit()
    {
        if (++found > limits.primes) {
            overflow = true;
            return;
        }
        std::vector<Word> cube(L.full);
        for (std::size_t item : chosen)
            if (item < n)
                ClearBit(cube.data(), TestBit(x, 2 * item) ? 2 * item + 1 : 2 * item);
            else
                ClearBit(cube.data(), L.OutBit(item - n));
        out.Add(cube.data());
        if (points) {
            keptHolds.insert(keptHolds.end(), holds.begin(), holds.end());
            keptLits.push_back(inputsChosen);
        }
    }

    /// A prime kept early may hold fewer points than one kept later.
    void DropBeaten(std::size_t before)
    {
        CubeList kept(L.words);
        for (std::size_t i = 0; i < keptLits.size(); ++i) {
            bool beaten = false;
            for (std::size_t k = i + 1; k < keptLits.size() && !beaten; ++k) {
                if (literals && keptLits[k] > keptLits[i])
                    continue;
                bool inside = true;
                for (std::size_t w = 0; w < pw && inside; ++w)
                    inside = (keptHolds[i * pw + w] & ~keptHolds[k * pw + w]) == 0;
                beaten = inside;
            }
            if (!beaten)
                kept.Add(out[before + i]);
        }
        out.data.resize(before * L.words);
        out.Append(kept);
    }

    const Layout &L;
    const Word *x;
    const Stop &stop;
    const ThroughLimits &limits;
    CubeList &out;
    const PointSet *points;
    const bool literals;
    const std::size_t n, items, iw;
    const std::size_t np, pw; // the points that count, and words for a bit each
    bool valid = false, overflow = false;
    std::size_t ne = 0, ew = 0, nodes = 0, found = 0, inputsChosen = 0;
    std::vector<Word> edges, hit, uncovered;
    std::vector<std::size_t> chosen;
    std::vector<std::vector<std::uint32_t>> support; // per item, the words of its edges not all zero
    std::vector<Word> critical;        // per chosen item, ew words: the edges only it meets
    std::vector<std::size_t> criticalBits; // per chosen item, how many
    std::vector<std::pair<std::size_t, Word>> criticalLog, uncoveredLog; // words to put back
    std::vector<Frame> frames;
    std::vector<Word> keeps, holds; // per item the points a cube keeping it holds; the points held

    std::vector<Word> keptHolds; // per prime kept, pw words: the points it holds
    std::vector<std::uint32_t> nonZero;
    std::vector<std::size_t> keptLits;
};

} // namespace

void PointSet::Add(const std::vector<Word> &x)
{
    const std::size_t p = points.size();
    points.push_back(x);
    known.insert(x);
    if (p % 64 == 0) {
        for (auto &row : ones)
            row.push_back(0);
        for (auto &row : outs)
            row.push_back(0);
    }
    const Word bit = Word(1) << (p % 64);
    for (std::size_t k = 0; k < L.inputs; ++k)
        if (TestBit(x.data(), 2 * k + 1))
            ones[k][p / 64] |= bit;
    for (std::size_t j = 0; j < L.outputs; ++j)
        if (TestBit(x.data(), L.OutBit(j)))
            outs[j][p / 64] |= bit;
}

bool PointSet::Has(const std::vector<Word> &x) const { return known.count(x) != 0; }

bool PrimesThrough(const Layout &L, const CubeList &R, const Word *x, const Stop &stop, const ThroughLimits &limits,
                   CubeList &out, const PointSet *points, bool literals, std::size_t known)
{
    return Through(L, R, x, stop, limits, out, points, literals, known).Run();
}

CubeList UsefulPrimes(const Layout &L, const CubeList &F, const CubeList &D, const CubeList &R, const Stop &stop,
                   std::size_t most)
{
    CubeList FD = F;
    FD.Append(D);
    const CubeList all = R.Size() < FD.Size() ? Primes(L, R, stop, most) : PrimesOf(L, FD, stop, most);
    return MeetingCubes(L, all, F);
}

CubeList MeetingCubes(const Layout &L, const CubeList &all, const CubeList &F)
{
    CubeList meeting(L.words);
    for (std::size_t i = 0; i < all.Size(); ++i) {
        bool meets = false;
        for (std::size_t j = 0; j < F.Size() && !meets; ++j)
            meets = !Disjoint(L, all[i], F[j]);
        if (meets)
            meeting.Add(all[i]);
    }
    return meeting;
}

} // namespace Minimal::detail
