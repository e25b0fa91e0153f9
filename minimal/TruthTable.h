// TruthTable: the points of one output of a function as bits, one per
// point, and the cubes painted into them: the one truth-table type and bit
// order of the minimiser and of the modules above it.
//
// Point p gives input k the value of bit k of p: the first input is the
// least significant. Word w holds points 64w to 64w + 63, point p at bit
// p % 64, so the first six inputs select the bit within a word and the
// others the word. A table shown with its first input most significant
// (the Truth Table page, its files, the Karnaugh maps) numbers its rows
// the other way; TruthTable::FunctionTable turns rows into points.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Minimal {

/// \brief The points of one word where input k (k < 6) is 1.
constexpr std::uint64_t HighHalf[6] = {0xAAAAAAAAAAAAAAAAULL, 0xCCCCCCCCCCCCCCCCULL, 0xF0F0F0F0F0F0F0F0ULL,
                                       0xFF00FF00FF00FF00ULL, 0xFFFF0000FFFF0000ULL, 0xFFFFFFFF00000000ULL};

/// \brief The words of a table of \p inputs inputs.
constexpr std::size_t TableWords(std::size_t inputs) { return inputs >= 6 ? std::size_t(1) << (inputs - 6) : 1; }

/// \brief The bits of each word that stand for points: all of them but in
/// the one word of a table of fewer than six inputs.
constexpr std::uint64_t ValidBits(std::size_t inputs)
{
    return inputs >= 6 ? ~std::uint64_t(0) : (std::uint64_t(1) << (std::size_t(1) << inputs)) - 1;
}

/// \brief The points of a cube in a table: `low` its points in each word it
/// meets, the words w with w & ~free == fixed (the inputs from the seventh
/// on: fixed to 1, or free).
struct CubeWords {
    std::uint64_t low = 0;
    std::size_t fixed = 0, free = 0;

    /// \brief Calls f(w, bits) for every word w the cube meets, bits its
    /// points in that word. An \p f that returns a bool stops the walk by
    /// returning false.
    template <class Fn> void ForEach(Fn &&f) const
    {
        std::size_t s = 0;
        do {
            if constexpr (std::is_same_v<decltype(f(fixed, low)), bool>) {
                if (!f(fixed | s, low))
                    return;
            } else {
                f(fixed | s, low);
            }
            s = (s - free) & free;
        } while (s != 0);
    }
    /// \brief The half of the cube where input \p k, free here, is \p v.
    CubeWords Half(std::size_t k, bool v) const
    {
        CubeWords half = *this;
        if (k < 6) {
            half.low &= v ? HighHalf[k] : ~HighHalf[k];
        } else {
            const std::size_t bit = std::size_t(1) << (k - 6);
            half.free &= ~bit;
            half.fixed |= v ? bit : 0;
        }
        return half;
    }
};

/// \brief The words of a cube of a table of \p inputs inputs. \p mayBe(k, v)
/// says whether input k takes the value v (0 or 1) somewhere in the cube; a
/// cube with an input that takes neither holds no point (`low` 0).
template <class MayBe> CubeWords WordsOfCube(std::size_t inputs, MayBe &&mayBe)
{
    CubeWords c{ValidBits(inputs), 0, 0};
    for (std::size_t k = 0; k < inputs; ++k) {
        const bool a0 = mayBe(k, 0), a1 = mayBe(k, 1);
        if (!a0 && !a1)
            return CubeWords{};
        if (k < 6)
            c.low &= (a0 ? ~HighHalf[k] : 0) | (a1 ? HighHalf[k] : 0);
        else if (a0 && a1)
            c.free |= std::size_t(1) << (k - 6);
        else if (a1)
            c.fixed |= std::size_t(1) << (k - 6);
    }
    return c;
}

/// \brief Calls f(w, bits) for every word w of a table of \p inputs inputs
/// that a cube meets (WordsOfCube), bits its points in that word; none for
/// a cube without a point.
template <class MayBe, class Fn> void ForEachWordOfCube(std::size_t inputs, MayBe &&mayBe, Fn &&f)
{
    const CubeWords c = WordsOfCube(inputs, std::forward<MayBe>(mayBe));
    if (c.low)
        c.ForEach(std::forward<Fn>(f));
}

/// \brief WordsOfCube for the cube \p inputs written as '0', '1' and '-' per
/// input (no other character).
inline CubeWords WordsOfCube(const std::string &inputs)
{
    return WordsOfCube(inputs.size(),
                       [&inputs](std::size_t k, int v) { return inputs[k] == '-' || inputs[k] == "01"[v]; });
}

class TruthTable {
public:
    TruthTable() = default;
    /// \brief A table of \p inputs inputs without a point.
    explicit TruthTable(std::size_t inputs) : FInputs(inputs), FBits(TableWords(inputs), 0) {}

    std::size_t Inputs() const { return FInputs; }
    std::size_t Points() const { return std::size_t(1) << FInputs; }
    std::size_t Words() const { return FBits.size(); }

    bool Get(std::size_t point) const { return (FBits[point >> 6] >> (point & 63)) & 1; }
    void Set(std::size_t point, bool value)
    {
        const std::uint64_t bit = std::uint64_t(1) << (point & 63);
        FBits[point >> 6] = value ? FBits[point >> 6] | bit : FBits[point >> 6] & ~bit;
    }
    void Clear() { std::fill(FBits.begin(), FBits.end(), 0); }
    /// \brief Sets every point of the cube \p inputs ('0', '1', '-' per input).
    void Paint(const std::string &inputs)
    {
        const CubeWords cube = WordsOfCube(inputs);
        if (cube.low)
            cube.ForEach([this](std::size_t w, std::uint64_t bits) { FBits[w] |= bits; });
    }
    /// \brief Whether the points of \p cube are all set (\p set) or all
    /// clear (not \p set).
    bool Uniform(const CubeWords &cube, bool set) const
    {
        bool uniform = true;
        cube.ForEach([&](std::size_t w, std::uint64_t bits) {
            uniform = (FBits[w] & bits) == (set ? bits : 0);
            return uniform;
        });
        return uniform;
    }

    /// \brief The words; the bits outside ValidBits stay clear.
    const std::vector<std::uint64_t> &Bits() const { return FBits; }
    std::vector<std::uint64_t> &Bits() { return FBits; }

    bool operator==(const TruthTable &that) const { return FInputs == that.FInputs && FBits == that.FBits; }
    bool operator!=(const TruthTable &that) const { return !(*this == that); }

private:
    std::size_t FInputs = 0;
    std::vector<std::uint64_t> FBits = std::vector<std::uint64_t>(1, 0);
};

} // namespace Minimal
