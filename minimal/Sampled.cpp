#include "Sampled.h"

#include "Covering.h"
#include "Heuristic.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace Minimal::detail {

namespace {

std::size_t LowestBit(Word m) { return static_cast<std::size_t>(__builtin_ctzll(m)); }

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
    Through(const Layout &L, const Cover &R, const Word *x, const Stop &stop, const ThroughLimits &limits,
            Cover &out, const PointSet *points, bool literals, std::size_t known)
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
    bool MakeEdges(const Cover &R)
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
        Cover kept(L.words);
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
    Cover &out;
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

bool PrimesThrough(const Layout &L, const Cover &R, const Word *x, const Stop &stop, const ThroughLimits &limits,
                   Cover &out, const PointSet *points, bool literals, std::size_t known)
{
    return Through(L, R, x, stop, limits, out, points, literals, known).Run();
}

namespace {

/// A point of region u that no cube of H holds, into x; false when H covers u.
/// Splits on the input most cubes fix, the side with fewer cubes first.
bool FindUncovered(const Layout &L, const Cover &H, std::vector<Word> &u, std::vector<Word> &x, const Stop &stop,
                   std::uint64_t &random)
{
    stop.Check();
    Cover near(L.words);
    for (std::size_t i = 0; i < H.Size(); ++i)
        if (!Disjoint(L, H[i], u.data())) {
            if (Contains(L, H[i], u.data()))
                return false;
            near.Add(H[i]);
        }
    if (near.Empty()) {
        PointOf(L, u.data(), x, 2, random);
        return true;
    }
    std::vector<std::uint32_t> fixes(L.inputs, 0);
    for (std::size_t i = 0; i < near.Size(); ++i)
        for (std::size_t w = 0; w < L.words; ++w) {
            const Word c = near[i][w] & u[w];
            const Word free = u[w] & (u[w] >> 1) & L.lowBits[w];
            for (Word m = free & ~(c & (c >> 1)); m; m &= m - 1)
                ++fixes[(w * 64 + LowestBit(m)) / 2];
        }
    const std::size_t k = static_cast<std::size_t>(std::max_element(fixes.begin(), fixes.end()) - fixes.begin());
    if (fixes.empty() || fixes[k] == 0) {
        /* every cube holds u's inputs: the outputs none of them holds */
        std::vector<Word> outs(L.words, 0);
        for (std::size_t i = 0; i < near.Size(); ++i)
            for (std::size_t w = 0; w < L.words; ++w)
                outs[w] |= near[i][w] & L.outBits[w];
        bool left = false;
        for (std::size_t w = 0; w < L.words; ++w) {
            u[w] &= ~outs[w] | ~L.outBits[w];
            left = left || (u[w] & L.outBits[w]);
        }
        if (!left)
            return false;
        PointOf(L, u.data(), x, 2, random);
        return true;
    }
    std::vector<Word> a = u, b = u;
    ClearBit(a.data(), 2 * k + 1); // input k at 0
    ClearBit(b.data(), 2 * k);     // input k at 1
    std::size_t inA = 0, inB = 0;
    for (std::size_t i = 0; i < near.Size(); ++i) {
        inA += !Disjoint(L, near[i], a.data());
        inB += !Disjoint(L, near[i], b.data());
    }
    if (inB < inA)
        std::swap(a, b);
    return FindUncovered(L, near, a, x, stop, random) || FindUncovered(L, near, b, x, stop, random);
}

} // namespace

std::vector<std::vector<Word>> UncoveredPoints(const Layout &L, const Cover &F, const Cover &G, const Stop &stop)
{
    std::vector<std::vector<Word>> points;
    std::vector<Word> x(L.words), u(L.words);
    std::uint64_t random = 1;
    for (std::size_t i = 0; i < F.Size(); ++i) {
        u.assign(F[i], F[i] + L.words);
        if (FindUncovered(L, G, u, x, stop, random))
            points.push_back(x);
    }
    return points;
}

namespace {

/// The covering table over the sampled points, grown a point at a time.
/// Without point sets every prime through a point is a column, and a
/// column holds exactly the points whose primes listed it. With them
/// (\p byHolds), the primes through a new point are only those holding a
/// largest set of points, so each new column is also tried on the earlier
/// points, and each new point on the earlier columns.
class SampledTable {
public:
    SampledTable(const Layout &L, const Cover &R, const Stop &stop, bool productsOnly, bool byHolds, unsigned threads)
        : L(L), R(R), stop(stop), productsOnly(productsOnly), byHolds(byHolds), threads(std::max(1u, threads)),
          points(L), pool(L.words)
    {
    }

    /// Adds the points of \p xs whose primes are listed before \p by, the
    /// primes through each listed on the table's threads; returns how many.
    /// The primes through a point are kept by the points up to it, as if
    /// the points came one at a time (those left out only made them fewer:
    /// a prime kept for holding a largest set of points still does with
    /// fewer points).
    std::size_t AddAll(const std::vector<std::vector<Word>> &xs, std::chrono::steady_clock::time_point by)
    {
        PointSet all = points;
        for (const auto &x : xs)
            all.Add(x);
        std::vector<Cover> through(xs.size(), Cover(L.words));
        std::vector<char> listed(xs.size(), 0);
        std::atomic<std::size_t> next{0};
        std::exception_ptr failure;
        std::mutex failureMutex;
        auto work = [&] {
            const Stop mine = stop.Sooner(by); // a Stop counts its polls: one each
            try {
                for (std::size_t i; (i = next++) < xs.size();)
                    listed[i] = PrimesThrough(L, R, xs[i].data(), mine, limits, through[i], byHolds ? &all : nullptr,
                                              !productsOnly, points.Size() + i + 1);
            } catch (const Stop::StopSearch &) {
                next = xs.size();
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureMutex);
                failure = std::current_exception();
                next = xs.size();
            }
        };
        std::vector<std::thread> helpers;
        for (unsigned t = 1; t < threads; ++t)
            helpers.emplace_back(work);
        work();
        for (std::thread &t : helpers)
            t.join();
        if (failure)
            std::rethrow_exception(failure);
        stop.CheckNow();
        const std::size_t before = rows.size();
        const std::uint32_t firstNew = static_cast<std::uint32_t>(pool.Size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (!listed[i])
                continue;
            points.Add(xs[i]);
            std::vector<std::uint32_t> row;
            for (std::size_t k = 0; k < through[i].Size(); ++k)
                row.push_back(Column(through[i][k]));
            Normalise(row);
            rows.push_back(std::move(row));
        }
        /* with every prime through a point listed, a column holding it is
           in its row already. Else each new point goes in every column
           holding it, each earlier point in the new columns. */
        if (byHolds)
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const std::size_t was = rows[r].size();
                for (std::uint32_t c = r < before ? firstNew : 0; c < pool.Size(); ++c)
                    if (Contains(L, pool[c], points[r].data()))
                        rows[r].push_back(c);
                if (rows[r].size() != was)
                    Normalise(rows[r]);
            }
        return rows.size() - before;
    }

    bool Has(const std::vector<Word> &x) const { return points.Has(x); }

    Table Get() const { return Table{rows, cost}; }
    const Word *Column(std::uint32_t c) const { return pool[c]; }
    std::uint64_t Cost(const Word *c) const { return TermWeight + (productsOnly ? 0 : InputLiterals(L, c)); }

private:
    /// The column of cube c, added when new.
    std::uint32_t Column(const Word *c)
    {
        auto [it, added] = ids.emplace(std::vector<Word>(c, c + L.words), static_cast<std::uint32_t>(pool.Size()));
        if (added) {
            pool.Add(c);
            cost.push_back(Cost(c));
        }
        return it->second;
    }

    static void Normalise(std::vector<std::uint32_t> &row)
    {
        std::sort(row.begin(), row.end());
        row.erase(std::unique(row.begin(), row.end()), row.end());
    }

    const Layout &L;
    const Cover &R;
    const Stop &stop;
    const bool productsOnly, byHolds;
    const unsigned threads;
    const ThroughLimits limits;
    PointSet points;
    std::vector<std::vector<std::uint32_t>> rows;
    Cover pool;
    std::vector<std::uint64_t> cost;
    std::unordered_map<std::vector<Word>, std::uint32_t, CubeHash> ids;
};

} // namespace

bool SolveBySampledPoints(const Layout &L, const Cover &F, const Cover &D, const Cover &R, const Stop &stop,
                          bool productsOnly, const std::atomic<std::uint64_t> &sharedBound, const Cover &E,
                          const std::vector<std::vector<Word>> &start, const std::function<void(std::size_t)> &onBound,
                          ExactOutcome &out, unsigned threads)
{
    /* with products only, the primes through a point are kept to those
       holding a largest set of points: far fewer where the primes are many */
    SampledTable table(L, R, stop, productsOnly, productsOnly, threads);
    auto inE = [&](const std::vector<Word> &x) {
        for (std::size_t e = 0; e < E.Size(); ++e)
            if (Contains(L, E[e], x.data()))
                return true;
        return false;
    };
    /* the points in no cube of E nor in the table yet, each once */
    auto fresh = [&](const std::vector<std::vector<Word>> &xs) {
        std::vector<std::vector<Word>> out;
        std::unordered_set<std::vector<Word>, CubeHash> taken;
        for (const auto &x : xs)
            if (!inE(x) && !table.Has(x) && taken.insert(x).second)
                out.push_back(x);
        return out;
    };
    auto raise = [&](std::size_t lb) {
        if (lb > out.lowerBound) {
            out.lowerBound = lb;
            if (onBound)
                onBound(lb);
        }
    };
    std::uint64_t fixedE = 0;
    for (std::size_t e = 0; e < E.Size(); ++e)
        fixedE += table.Cost(E[e]);
    std::uint64_t incumbent = 0;
    for (std::size_t i = 0; i < out.cover.Size(); ++i)
        incumbent += table.Cost(out.cover[i]);
    /* the cheapest cover known, in the table's costs: ours or the shared one */
    auto limit = [&] {
        const std::uint64_t shared = sharedBound.load();
        const std::uint64_t theirs = productsOnly && shared != UINT64_MAX ? shared / TermWeight * TermWeight : shared;
        return std::min(incumbent, theirs);
    };
    /* nothing cheaper than the limit exists: the cheaper of the two covers is a minimum */
    auto proven = [&] {
        out.finished = true;
        if (incumbent <= limit())
            raise(out.cover.Size());
        else
            out.beatenByBound = true;
        return true;
    };
    std::chrono::steady_clock::duration budget = std::chrono::milliseconds(250);
    /* the first cover of the points cheaper than the best ends a search,
       until one covers the whole on-set: then the next one looks for the
       cheapest, which ends the search when it too covers the whole on-set */
    bool improving = false;
    try {
        /* a point whose primes grow too many is left out: the bound over
           the other points still holds. The start points are added while
           they come cheap; where the primes through each take long, the
           points each cover leaves out do better */
        table.AddAll(fresh(start), stop.Share(4, std::chrono::milliseconds(500)).Deadline());
        for (;;) {
            Table t = table.Get();
            const std::vector<std::uint32_t> taken = ReduceTable(t, stop);
            std::uint64_t fixed = fixedE;
            for (std::uint32_t c : taken)
                fixed += t.cost[c];
            const std::size_t fixedTerms = E.Size() + taken.size();
            if (fixed >= limit())
                return proven();
            /* a round's search has a budget, a quarter more each time it runs
               out: a few more points often make the search short */
            const Stop round = stop.Sooner(std::chrono::steady_clock::now() + budget);
            Search search(t, round, sharedBound, fixed);
            search.termsOnly = productsOnly;
            search.fixedTerms = fixedTerms;
            std::vector<std::uint32_t> primal;
            if (!t.rows.empty()) {
                const double lagrangian =
                    search.Lagrangian(200, double(limit() / TermWeight - fixedTerms), true);
                raise(fixedTerms + static_cast<std::size_t>(std::ceil(lagrangian - 1e-6)));
                primal = search.primalCover;
            }
            if (out.lowerBound >= out.cover.Size() && productsOnly)
                return proven();
            const std::uint64_t before = incumbent - fixed;
            search.bestCost = before;
            search.enough = improving ? 0 : before - 1;
            bool stalled = false;
            try {
                search.Run(threads);
            } catch (const Stop::StopSearch &) {
                stop.CheckNow();
                stalled = true;
                budget += budget / 4;
            }
            if (!stalled && search.bestCost >= before)
                return proven();
            /* the cover of E, the columns taken and those of core, and the points
               of the on-set it leaves out */
            auto leftOut = [&](const std::vector<std::uint32_t> &core, Cover &C) {
                C = E;
                for (std::uint32_t c : taken)
                    C.Add(table.Column(c));
                for (std::uint32_t c : core)
                    C.Add(table.Column(c));
                Cover G = D;
                G.Append(C);
                return UncoveredPoints(L, F, G, stop);
            };
            /* the points the cover found leaves out, or on a stall those of
               the cover the prices suggest and of a greedy one */
            Cover C(L.words);
            auto missing = leftOut(stalled ? primal : search.best, C);
            if (missing.empty()) {
                std::uint64_t cost = 0;
                for (std::size_t i = 0; i < C.Size(); ++i)
                    cost += table.Cost(C[i]);
                if (cost < incumbent) { // a cheaper cover of the whole on-set
                    out.cover = C;
                    incumbent = cost;
                    improving = true;
                }
                continue; // else nothing learnt: a longer search
            }
            improving = false;
            if (stalled) {
                Cover greedy(L.words);
                const auto more = leftOut(GreedyCover(t), greedy);
                missing.insert(missing.end(), more.begin(), more.end());
            }
            if (table.AddAll(fresh(missing), stop.Deadline()) == 0) // every point left out has too many primes
                return false;
        }
    } catch (const Stop::StopSearch &) {
        return true;
    }
}

} // namespace Minimal::detail
