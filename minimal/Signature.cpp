// Signature: the point each cube holds alone, moved towards its signature
// cube, and the points kept apart.
#include "minimal/Signature.h"

#include "minimal/Cofactor.h"
#include "minimal/LowerBound.h"
#include "minimal/Sampled.h"

#include <algorithm>
#include <chrono>
#include <numeric>

namespace Minimal::detail {

namespace {

/// Passes over a cube's free inputs that move its point, at most.
constexpr int MostMovePasses = 2;
/// The points may take PointsEnd of the time, the pairs of points up to
/// PairsEnd of it: the rest is for the set of points kept apart.
constexpr double PointsEnd = 0.5, PairsEnd = 0.8;

/// A stop at \p share of the time \p stop leaves.
Stop Part(const Stop &stop, double share)
{
    const auto now = std::chrono::steady_clock::now();
    if (stop.Deadline() <= now)
        return stop;
    return stop.Sooner(now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 (stop.Deadline() - now) * share));
}

/// The output of point x (it has one).
std::size_t OutputOf(const Layout &L, const Word *x)
{
    for (std::size_t j = 0; j < L.outputs; ++j)
        if (TestBit(x, L.OutBit(j)))
            return j;
    return 0;
}

/// The neighbours of the point x (one output, inside c) in the function G
/// outside c: the inputs fixed in c whose flip takes x to a point of G on
/// x's output, and the outputs outside c on which G holds x's inputs. None
/// means every implicant holding x lies inside c (one reaching beyond c in
/// an input holds such a flip, one beyond c's outputs such an output): x's
/// signature cube then lies in c, and no product holding x holds a point
/// outside c.
std::size_t NeighboursOutside(const Layout &L, const CubeList &G, const Word *c, const Word *x,
                              std::vector<Word> &marks)
{
    std::fill(marks.begin(), marks.end(), 0);
    const std::size_t out = L.outputs > 0 ? L.OutBit(OutputOf(L, x)) : 0;
    for (std::size_t g = 0; g < G.Size(); ++g) {
        const Word *y = G[g];
        /* the one input where y misses x, if only one */
        long missed = -1;
        for (std::size_t w = 0; w < L.words && missed != -2; ++w) {
            const Word m = x[w] & y[w];
            Word empty = L.lowBits[w] & ~(m | (m >> 1));
            if (!empty)
                continue;
            if ((empty & (empty - 1)) || missed >= 0)
                missed = -2;
            else
                missed = static_cast<long>(w * 64 + LowestBit(empty));
        }
        if (missed == -1) {
            /* y holds x's inputs: its outputs outside c, and on x's output
               the flips of the inputs it leaves free and c fixes */
            const bool onOut = L.outputs == 0 || TestBit(y, out);
            for (std::size_t w = 0; w < L.words; ++w) {
                marks[w] |= y[w] & L.outBits[w] & ~c[w];
                if (onOut)
                    marks[w] |= y[w] & (y[w] >> 1) & L.lowBits[w] & ~(c[w] & (c[w] >> 1));
            }
            continue;
        }
        if (missed < 0 || (L.outputs > 0 && !TestBit(y, out)))
            continue;
        const std::size_t b = static_cast<std::size_t>(missed);
        if (!(TestBit(c, b) && TestBit(c, b + 1))) // fixed in c: the neighbour lies outside
            marks[b >> 6] |= Word(1) << (b & 63);
    }
    std::size_t n = 0;
    for (Word m : marks)
        n += Popcount(m);
    return n;
}

bool InAny(const Layout &L, const CubeList &G, const Word *x)
{
    for (std::size_t g = 0; g < G.Size(); ++g)
        if (Contains(L, G[g], x))
            return true;
    return false;
}

} // namespace

std::size_t SignatureBound(const Layout &L, const CubeList &C, const CubeList &F, const CubeList &D,
                           const CubeList *R, const Stop &stop, std::vector<std::vector<Word>> *given)
{
    CubeList FD = F;
    FD.Append(D);
    /* one point per cube that holds any alone, moved within the cube to
       fewer neighbours outside it while no other cube takes it */
    std::vector<std::vector<Word>> points;
    std::vector<std::size_t> outside;
    std::vector<Word> marks(L.words), y(L.words);
    const Stop pointsStop = Part(stop, PointsEnd);
    try {
        CubeList one(L.words), others(L.words), near(L.words);
        for (std::size_t i = 0; i < C.Size(); ++i) {
            pointsStop.Check();
            one.Clear();
            one.Add(C[i]);
            /* only the cubes meeting the cube can take its points, and only
               those at most one part from it hold their neighbours */
            others.Clear();
            for (std::size_t j = 0; j < C.Size(); ++j)
                if (j != i && !Disjoint(L, C[j], C[i]))
                    others.Add(C[j]);
            for (std::size_t j = 0; j < D.Size(); ++j)
                if (!Disjoint(L, D[j], C[i]))
                    others.Add(D[j]);
            near.Clear();
            for (std::size_t j = 0; j < FD.Size(); ++j)
                if (Distance2(L, FD[j], C[i]) <= 1)
                    near.Add(FD[j]);
            auto found = UncoveredPoints(L, one, others, pointsStop);
            if (found.empty())
                continue;
            std::vector<Word> x = std::move(found.front());
            std::size_t n = NeighboursOutside(L, near, C[i], x.data(), marks);
            /* y (x moved) in place of x when no other cube takes it and it
               has fewer neighbours outside the cube */
            auto better = [&] {
                if (InAny(L, others, y.data()))
                    return false;
                const std::size_t m = NeighboursOutside(L, near, C[i], y.data(), marks);
                if (m >= n)
                    return false;
                x = y;
                n = m;
                return true;
            };
            for (int pass = 0; pass < MostMovePasses && n > 0; ++pass) {
                bool moved = false;
                for (std::size_t k = 0; k < L.inputs && n > 0; ++k) {
                    if (!(TestBit(C[i], 2 * k) && TestBit(C[i], 2 * k + 1)))
                        continue;
                    pointsStop.Check();
                    y = x;
                    y[(2 * k) >> 6] ^= Word(3) << ((2 * k) & 63); // input k flipped
                    moved = better() || moved;
                }
                for (std::size_t j = 0; j < L.outputs && n > 0; ++j) {
                    if (!TestBit(C[i], L.OutBit(j)) || TestBit(x.data(), L.OutBit(j)))
                        continue;
                    pointsStop.Check();
                    y = x;
                    for (std::size_t w = 0; w < L.words; ++w)
                        y[w] &= ~L.outBits[w];
                    SetBit(y.data(), L.OutBit(j)); // on output j instead
                    moved = better() || moved;
                }
                if (!moved)
                    break;
            }
            points.push_back(std::move(x));
            outside.push_back(n);
        }
    } catch (const Stop::StopSearch &) {
        // the points found so far are on-set points as good as any
    }
    /* a point with no neighbour outside its cube shares no product with a
       point outside the cube, and every other point lies outside it: those
       count at once. The others kept apart, the nearest their signature
       cubes first: the pairs among the leading points are read before the
       stop */
    std::vector<std::size_t> order;
    std::size_t alone = 0;
    for (std::size_t p = 0; p < points.size(); ++p) {
        if (outside[p] == 0)
            ++alone;
        else
            order.push_back(p);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return outside[a] < outside[b]; });
    if (given) {
        for (std::size_t p = 0; p < points.size(); ++p)
            if (outside[p] == 0)
                given->push_back(points[p]);
        for (std::size_t p : order)
            given->push_back(points[p]);
    }
    std::size_t n = order.size(), known = 0;
    std::vector<std::vector<std::uint32_t>> compatible(n);
    std::vector<std::size_t> offOrder(R ? R->Size() : 0);
    std::iota(offOrder.begin(), offOrder.end(), 0);
    std::vector<Word> sup(L.words);
    const Stop pairsStop = Part(stop, PairsEnd);
    /* whether one product can hold both points: their smallest common cube
       lies in a cube of C or F ∪ D, or meets no off-set cube, or F ∪ D covers it */
    auto together = [&](const std::vector<Word> &a, const std::vector<Word> &b) {
        for (std::size_t w = 0; w < L.words; ++w)
            sup[w] = a[w] | b[w];
        if (InAny(L, C, sup.data()) || InAny(L, FD, sup.data()))
            return true;
        if (!R)
            return CoversCube(L, FD, sup.data(), pairsStop);
        /* the off-set cubes that kept pairs apart are tried first */
        for (std::size_t k = 0; k < R->Size(); ++k)
            if (!Disjoint(L, sup.data(), (*R)[offOrder[k]])) {
                if (k > 0)
                    std::swap(offOrder[k], offOrder[k / 2]);
                return false;
            }
        return true;
    };
    try {
        for (std::size_t q = 0; q < n; known = ++q)
            for (std::size_t p = 0; p < q; ++p) {
                pairsStop.Check();
                if (together(points[order[p]], points[order[q]])) {
                    compatible[p].push_back(static_cast<std::uint32_t>(q));
                    compatible[q].push_back(static_cast<std::uint32_t>(p));
                }
            }
    } catch (const Stop::StopSearch &) {
        n = known;
        compatible.resize(n);
        for (auto &c : compatible)
            while (!c.empty() && c.back() >= n)
                c.pop_back();
    }
    std::vector<std::uint32_t> owner(n);
    std::iota(owner.begin(), owner.end(), 0);
    return alone + ApartSet(n, owner, std::move(compatible), stop);
}

} // namespace Minimal::detail
