// Sparse: the lowering of each product's outputs to an irredundant output
// part, the raising of the inputs that frees (a small set of literals that
// still keeps the product off the off-set), and the rounds of the two.
#include "minimal/Sparse.h"

#include "minimal/Cofactor.h"

#include <algorithm>
#include <vector>

namespace Minimal::detail {

namespace {

/// Rounds of lowering and raising at most. A raised product seldom frees
/// another product's output, so a second round is rare; each round ends
/// with a lowering, so the sums are left irredundant whatever the count.
constexpr int MostRounds = 4;

/// \brief Lowers the output parts of C: output by output, each product
/// holding the output lets it go when the output's other products and
/// don't-cares cover the product there. The products with the most
/// literals go first (ties in cover order): they are the likeliest to be
/// covered, and raising their inputs afterwards gains the most. Each
/// product that lost an output is marked in \p lowered; true when any did.
bool LowerOutputs(const Layout &L, CubeList &C, const CubeList &D, std::vector<char> &lowered, const Stop &stop)
{
    const std::size_t n = C.Size();
    std::vector<std::size_t> literals(n);
    for (std::size_t i = 0; i < n; ++i)
        literals[i] = InputLiterals(L, C[i]);
    lowered.assign(n, 0);
    bool any = false;
    std::vector<std::size_t> order;
    std::vector<Word> c(L.words);
    CubeList dontCares(L.words), near(L.words);
    for (std::size_t j = 0; j < L.outputs; ++j) {
        const std::size_t bit = L.OutBit(j);
        order.clear();
        for (std::size_t i = 0; i < n; ++i)
            if (TestBit(C[i], bit))
                order.push_back(i);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return literals[a] > literals[b]; });
        dontCares.Clear();
        for (std::size_t d = 0; d < D.Size(); ++d)
            if (TestBit(D[d], bit))
                dontCares.Add(D[d]);
        for (std::size_t i : order) {
            stop.Check();
            /* the product on this output alone, against the cubes it meets there */
            for (std::size_t w = 0; w < L.words; ++w)
                c[w] = C[i][w] & ~L.outBits[w];
            SetBit(c.data(), bit);
            near.Clear();
            for (std::size_t k : order)
                if (k != i && TestBit(C[k], bit) && !Disjoint(L, C[k], c.data()))
                    near.Add(C[k]);
            for (std::size_t d = 0; d < dontCares.Size(); ++d)
                if (!Disjoint(L, dontCares[d], c.data()))
                    near.Add(dontCares[d]);
            if (CoversCube(L, near, c.data(), stop)) {
                ClearBit(C[i], bit);
                lowered[i] = 1;
                any = true;
            }
        }
    }
    return any;
}

/// \brief The literals a product keeps, as bits 2k of a cube: each mask of
/// \p masks (L.words words each) holds the inputs in which the product
/// parts from one off-set cube, and must keep one of them. First the
/// literals that masks of one literal force, then greedily the literal in
/// the most masks not yet kept apart (ties: the lowest input), then without
/// each kept literal that the others make unneeded.
std::vector<Word> KeptLiterals(const Layout &L, const std::vector<Word> &masks)
{
    const std::size_t W = L.words, count = masks.size() / W;
    std::vector<Word> kept(W, 0);
    std::vector<char> apart(count, 0);
    auto single = [&](const Word *m, std::size_t &word) {
        std::size_t bits = 0;
        for (std::size_t w = 0; w < W; ++w)
            if (m[w]) {
                bits += Popcount(m[w]);
                word = w;
            }
        return bits == 1;
    };
    auto meets = [&](const Word *m, const std::vector<Word> &set) {
        for (std::size_t w = 0; w < W; ++w)
            if (m[w] & set[w])
                return true;
        return false;
    };
    for (std::size_t r = 0; r < count; ++r) {
        std::size_t w = 0;
        if (single(&masks[r * W], w))
            kept[w] |= masks[r * W + w];
    }
    std::vector<std::size_t> times(2 * L.inputs);
    for (;;) {
        std::fill(times.begin(), times.end(), 0);
        bool left = false;
        for (std::size_t r = 0; r < count; ++r) {
            if (apart[r])
                continue;
            if (meets(&masks[r * W], kept)) {
                apart[r] = 1;
                continue;
            }
            left = true;
            for (std::size_t w = 0; w < W; ++w)
                for (Word m = masks[r * W + w]; m; m &= m - 1)
                    ++times[w * 64 + LowestBit(m)];
        }
        if (!left)
            break;
        const std::size_t b = static_cast<std::size_t>(std::max_element(times.begin(), times.end()) - times.begin());
        SetBit(kept.data(), b);
    }
    /* a kept literal is unneeded when every mask it is in holds another kept one */
    std::vector<Word> others(W);
    for (std::size_t b = 0; b < 2 * L.inputs; b += 2) {
        if (!TestBit(kept.data(), b))
            continue;
        others = kept;
        ClearBit(others.data(), b);
        bool needed = false;
        for (std::size_t r = 0; r < count && !needed; ++r)
            needed = TestBit(&masks[r * W], b) && !meets(&masks[r * W], others);
        if (!needed)
            kept = others;
    }
    return kept;
}

/// Raises the inputs of each product marked in \p lowered to those of
/// KeptLiterals against the off-set cubes of its outputs left. True when
/// any literal went.
bool RaiseInputs(const Layout &L, CubeList &C, const CubeList &R, const std::vector<char> &lowered, const Stop &stop)
{
    const std::size_t W = L.words;
    bool any = false;
    std::vector<Word> masks, part(W);
    for (std::size_t i = 0; i < C.Size(); ++i) {
        if (!lowered[i])
            continue;
        Word *c = C[i];
        masks.clear();
        bool meetsOffSet = false;
        for (std::size_t r = 0; r < R.Size() && !meetsOffSet; ++r) {
            stop.Check();
            Word outs = 0, apart = 0;
            for (std::size_t w = 0; w < W; ++w) {
                const Word x = c[w] & R[r][w];
                outs |= x & L.outBits[w];
                part[w] = L.lowBits[w] & ~(x | (x >> 1));
                apart |= part[w];
            }
            if (outs == 0)
                continue;
            meetsOffSet = apart == 0; // not in a valid cover: the product is left as it is
            masks.insert(masks.end(), part.begin(), part.end());
        }
        if (meetsOffSet)
            continue;
        const std::vector<Word> kept = KeptLiterals(L, masks);
        for (std::size_t k = 0; k < L.inputs; ++k) {
            const bool bound = !(TestBit(c, 2 * k) && TestBit(c, 2 * k + 1));
            if (bound && !TestBit(kept.data(), 2 * k)) {
                SetBit(c, 2 * k);
                SetBit(c, 2 * k + 1);
                any = true;
            }
        }
    }
    return any;
}

} // namespace

bool MakeSparse(const Layout &L, CubeList &C, const CubeList &D, const CubeList &R, const Stop &stop)
{
    bool finished = true;
    try {
        std::vector<char> lowered;
        for (int round = 0; round < MostRounds; ++round)
            if (!LowerOutputs(L, C, D, lowered, stop) || round + 1 == MostRounds ||
                !RaiseInputs(L, C, R, lowered, stop))
                break;
    } catch (const Stop::StopSearch &) {
        finished = false;
    }
    /* a product that no output needs is no product */
    CubeList kept(L.words);
    kept.Reserve(C.Size());
    for (std::size_t i = 0; i < C.Size(); ++i)
        if (!IsEmptyCube(L, C[i]))
            kept.Add(C[i]);
    C = std::move(kept);
    return finished;
}

std::size_t Connections(const Layout &L, const CubeList &C)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < C.Size(); ++i)
        for (std::size_t w = 0; w < L.words; ++w)
            n += Popcount(C[i][w] & L.outBits[w]);
    return n;
}

} // namespace Minimal::detail
