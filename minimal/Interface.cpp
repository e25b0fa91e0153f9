// Interface: the checks of the interface's cubes, their conversion to
// positional cubes and back, a function's sets and the written order.
#include "minimal/Interface.h"

#include "minimal/Cofactor.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Minimal::detail {

// Widths are compared before any character is read, and the first bad cube ends the check. ToCover
// indexes the strings without checking them and would take a stray input character for a dash.
void CheckCubes(const Function &f, const std::vector<Cube> &cubes)
{
    for (const Cube &c : cubes) {
        if (c.inputs.size() != f.inputNames.size() || c.outputs.size() != f.outputNames.size())
            throw std::invalid_argument("a cube's width differs from the function's inputs and outputs");
        for (char ch : c.inputs)
            if (ch != '0' && ch != '1' && ch != '-')
                throw std::invalid_argument(std::string("bad input character '") + ch + "' in a cube");
        // An output is either in the cube or not, so a dash is refused here.
        for (char ch : c.outputs)
            if (ch != '0' && ch != '1')
                throw std::invalid_argument(std::string("bad output character '") + ch + "' in a cube");
    }
}

CubeList ToCubeList(const Layout &L, const std::vector<Cube> &cubes, std::vector<std::size_t> *places)
{
    CubeList cover(L.words);
    cover.Reserve(cubes.size());
    std::vector<Word> w(L.words);
    for (std::size_t i = 0; i < cubes.size(); ++i) {
        const Cube &c = cubes[i];
        std::fill(w.begin(), w.end(), 0);
        for (std::size_t k = 0; k < L.inputs; ++k) {
            if (c.inputs[k] != '1')
                SetBit(w.data(), 2 * k);
            if (c.inputs[k] != '0')
                SetBit(w.data(), 2 * k + 1);
        }
        bool any = false;
        for (std::size_t j = 0; j < L.outputs; ++j)
            if (c.outputs[j] == '1') {
                SetBit(w.data(), L.OutBit(j));
                any = true;
            }
        if (any) {
            cover.Add(w.data());
            if (places)
                places->push_back(i);
        }
    }
    return cover;
}

std::vector<Cube> ToCubes(const Layout &L, const CubeList &cover)
{
    std::vector<Cube> cubes;
    cubes.reserve(cover.Size());
    for (std::size_t i = 0; i < cover.Size(); ++i) {
        Cube c;
        c.inputs.resize(L.inputs);
        for (std::size_t k = 0; k < L.inputs; ++k) {
            const bool b0 = TestBit(cover[i], 2 * k), b1 = TestBit(cover[i], 2 * k + 1);
            c.inputs[k] = b0 && b1 ? '-' : b1 ? '1' : '0';
        }
        c.outputs.resize(L.outputs);
        for (std::size_t j = 0; j < L.outputs; ++j)
            c.outputs[j] = TestBit(cover[i], L.OutBit(j)) ? '1' : '0';
        cubes.push_back(std::move(c));
    }
    return cubes;
}

Sets MakeSets(const Function &f, const Stop &stop, bool withOffSet)
{
    Sets s{Layout(f.inputNames.size(), f.outputNames.size()), CubeList(), CubeList(), CubeList()};
    s.F = ToCubeList(s.L, f.onSet);
    s.D = OutsideOnSet(s.L, s.F, ToCubeList(s.L, f.dcSet), stop);
    if (f.offSetGiven) {
        CubeList known = s.F;
        known.Append(ToCubeList(s.L, f.offSet));
        s.D.Append(Complement(s.L, known, stop));
    }
    if (!withOffSet)
        return s;
    CubeList FD = s.F;
    FD.Append(s.D);
    s.R = Complement(s.L, FD, stop);
    return s;
}

CubeList SortedForOutput(const Layout &L, const CubeList &C)
{
    /* one key per cube, compared word by word: free inputs, the inputs two bits
       each ('-' 0, '0' 1, '1' 2, the first input highest), the outputs */
    const std::size_t inWords = (L.inputs + 31) / 32, outWords = (L.outputs + 63) / 64;
    const std::size_t K = 1 + inWords + outWords;
    std::vector<Word> keys(C.Size() * K, 0);
    for (std::size_t i = 0; i < C.Size(); ++i) {
        Word *key = keys.data() + i * K;
        Word freeInputs = 0;
        for (std::size_t k = 0; k < L.inputs; ++k) {
            const bool b0 = TestBit(C[i], 2 * k), b1 = TestBit(C[i], 2 * k + 1);
            const Word digit = b0 && b1 ? 0 : b1 ? 2 : 1;
            freeInputs += digit == 0;
            key[1 + k / 32] |= digit << (62 - 2 * (k % 32));
        }
        key[0] = freeInputs;
        for (std::size_t j = 0; j < L.outputs; ++j)
            if (TestBit(C[i], L.OutBit(j)))
                key[1 + inWords + j / 64] |= Word(1) << (63 - j % 64);
    }
    std::vector<std::size_t> order(C.Size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        const Word *a = keys.data() + x * K, *b = keys.data() + y * K;
        return std::lexicographical_compare(b, b + K, a, a + K);
    });
    CubeList sorted(L.words);
    sorted.Reserve(C.Size());
    for (std::size_t i : order)
        sorted.Add(C[i]);
    return sorted;
}

} // namespace Minimal::detail

namespace Minimal {

using namespace detail;

namespace {

/// Counts the steps of CubesWithout and FirstMeeting against CubeWork::mostSteps.
struct Steps {
    explicit Steps(std::uint64_t most) : most(most) {}
    void Add(std::uint64_t n)
    {
        made += n;
        if (made > most)
            throw std::length_error("more than " + std::to_string(most) + " steps");
    }
    std::uint64_t most, made = 0;
};

/// Appends to \p out the points of p outside d (which meet) as disjoint
/// cubes: for each input that d fixes and p leaves free, in order, p with
/// that input the other way and the inputs before it as d has them; then
/// the points of both on the outputs that d leaves out. Counts a step per
/// word of each cube made.
void AddSharp(const Layout &L, const Word *p, const Word *d, CubeList &out, Steps &steps)
{
    std::vector<Word> base(p, p + L.words);
    for (std::size_t w = 0; w < L.words; ++w) {
        /* an input bit of p that d lacks: d fixes the input, p leaves it free */
        for (Word m = p[w] & ~d[w] & ~L.outBits[w]; m; m &= m - 1) {
            const std::size_t bit = 64 * w + LowestBit(m), fixed = bit ^ 1; // the value d fixes
            steps.Add(L.words);
            ClearBit(base.data(), fixed);
            out.Add(base.data());
            /* on from here, the input as d has it */
            SetBit(base.data(), fixed);
            ClearBit(base.data(), bit);
        }
    }
    bool any = false;
    for (std::size_t w = 0; w < L.words; ++w) {
        base[w] &= ~(d[w] & L.outBits[w]);
        any = any || (base[w] & L.outBits[w]);
    }
    if (any) {
        steps.Add(L.words);
        out.Add(base.data());
    }
}

} // namespace

std::vector<Cube> CubesWithout(std::size_t inputs, std::size_t outputs, const std::vector<Cube> &cubes,
                               const std::vector<Cube> &minus, const CubeWork &work)
{
    const Layout L(inputs, outputs);
    const CubeList F = ToCubeList(L, cubes), D = ToCubeList(L, minus);
    Steps steps(work.mostSteps);
    CubeList out(L.words), pieces(L.words), next(L.words);
    for (std::size_t i = 0; i < F.Size(); ++i) {
        pieces.Clear();
        pieces.Add(F[i]);
        for (std::size_t j = 0; j < D.Size() && !pieces.Empty(); ++j) {
            steps.Add(pieces.Size() * L.words);
            next.Clear();
            for (std::size_t q = 0; q < pieces.Size(); ++q) {
                if (Disjoint(L, pieces[q], D[j]))
                    next.Add(pieces[q]);
                else if (!Contains(L, D[j], pieces[q]))
                    AddSharp(L, pieces[q], D[j], next, steps);
                if (out.Size() + next.Size() > work.mostCubes)
                    throw std::length_error("more than " + std::to_string(work.mostCubes) + " cubes");
            }
            std::swap(pieces, next);
        }
        out.Append(pieces);
    }
    return ToCubes(L, out);
}

std::pair<std::size_t, std::size_t> FirstMeeting(std::size_t inputs, std::size_t outputs, const std::vector<Cube> &a,
                                                 const std::vector<Cube> &b, const CubeWork &work)
{
    const Layout L(inputs, outputs);
    std::vector<std::size_t> aPlaces, bPlaces;
    const CubeList A = ToCubeList(L, a, &aPlaces), B = ToCubeList(L, b, &bPlaces);
    Steps steps(work.mostSteps);
    for (std::size_t i = 0; i < A.Size(); ++i) {
        steps.Add(B.Size() * L.words);
        for (std::size_t j = 0; j < B.Size(); ++j)
            if (!Disjoint(L, A[i], B[j]))
                return {aPlaces[i], bPlaces[j]};
    }
    return {a.size(), b.size()};
}

} // namespace Minimal
