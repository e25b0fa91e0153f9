// Interface: the checks of the interface's cubes, and their conversion to
// positional cubes and back.
#include "minimal/Interface.h"

#include <algorithm>
#include <stdexcept>

namespace Minimal::detail {

void CheckCubes(const Function &f, const std::vector<Cube> &cubes)
{
    for (const Cube &c : cubes) {
        if (c.inputs.size() != f.inputNames.size() || c.outputs.size() != f.outputNames.size())
            throw std::invalid_argument("a cube's width differs from the function's inputs and outputs");
        for (char ch : c.inputs)
            if (ch != '0' && ch != '1' && ch != '-')
                throw std::invalid_argument(std::string("bad input character '") + ch + "' in a cube");
        for (char ch : c.outputs)
            if (ch != '0' && ch != '1')
                throw std::invalid_argument(std::string("bad output character '") + ch + "' in a cube");
    }
}

CubeList ToCubeList(const Layout &L, const std::vector<Cube> &cubes)
{
    CubeList cover(L.words);
    cover.Reserve(cubes.size());
    std::vector<Word> w(L.words);
    for (const Cube &c : cubes) {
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
        if (any)
            cover.Add(w.data());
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

} // namespace Minimal::detail
