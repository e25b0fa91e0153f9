// Random covers for the netlist tests, and the truth table of a cover taken
// straight from its terms.
#pragma once

#include "diagram/Circuit.h"

#include <random>
#include <string>
#include <vector>

namespace NetlistTesting {

/// A cover of 1 to \p maxInputs inputs, 1 to 3 outputs and up to \p maxTerms
/// terms; some terms shared by two outputs, some single literals, now and
/// then an empty product.
inline Minimal::Function RandomCover(std::mt19937 &random, std::size_t maxInputs = 8, std::size_t maxTerms = 12)
{
    Minimal::Function cover;
    const std::size_t n = 1 + random() % maxInputs, m = 1 + random() % 3;
    for (std::size_t i = 0; i < n; ++i)
        cover.inputNames.push_back(std::string(1, static_cast<char>('A' + i)));
    for (std::size_t j = 0; j < m; ++j)
        cover.outputNames.push_back("F" + std::to_string(j));
    for (std::size_t k = 0, terms = random() % (maxTerms + 1); k < terms; ++k) {
        Minimal::Cube term{std::string(n, '-'), std::string(m, '0')};
        const unsigned spread = random() % 20 == 0 ? 0 : 2 + random() % 4;
        for (char &c : term.inputs)
            c = spread == 0 ? '-' : "01------"[random() % (spread + 2)];
        term.outputs[random() % m] = '1';
        if (random() % 3 == 0)
            term.outputs[random() % m] = '1';
        cover.onSet.push_back(term);
    }
    return cover;
}

/// The input levels of point \p p: input i is bit i.
inline std::vector<bool> Point(std::size_t inputs, unsigned p)
{
    std::vector<bool> levels(inputs);
    for (std::size_t i = 0; i < inputs; ++i)
        levels[i] = (p >> i) & 1u;
    return levels;
}

/// Output levels of \p cover at point \p p, from the terms alone.
inline std::vector<bool> CoverAt(const Minimal::Function &cover, unsigned p)
{
    const std::vector<bool> in = Point(cover.inputNames.size(), p);
    std::vector<bool> out(cover.outputNames.size(), false);
    for (const Minimal::Cube &term : cover.onSet) {
        bool on = true;
        for (std::size_t i = 0; i < in.size(); ++i)
            if (term.inputs[i] != '-' && in[i] != (term.inputs[i] == '1'))
                on = false;
        for (std::size_t j = 0; j < out.size() && on; ++j)
            if (term.outputs[j] == '1')
                out[j] = true;
    }
    return out;
}

} // namespace NetlistTesting
