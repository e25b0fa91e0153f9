// Fuzz target: the minimiser, on small multi-output functions with
// don't-cares decoded from the input.
//
// The first byte's low seven bits give the number of inputs (1 to
// MaxInputs) and of outputs (1 to MaxOutputs); then every two bits give one cell of the truth table,
// row by row and output by output: 0 or 3 off, 1 on, 2 don't-care (cells past
// the input's end are off). The on-set and don't-care set are given as
// minterms, or, when bit 7 of the first byte is set, the on-set is given
// merged into larger cubes where two minterms of the same outputs differ in
// one input, to give the minimiser cubes other than points.
//
// For each mode (default, exact, heuristic), with a short time limit:
// - the cover equals the function on its care set, point by point;
// - terms and literals are those of the cover, and the lower bound never
//   exceeds the number of terms;
// - a cover said proven, of at most MaxBruteForceInputs inputs, has as few
//   products as the least found by an exhaustive search over every product
//   of inputs, each feeding every output it is an implicant of.
#include "FuzzSupport.h"

#include "minimal/Minimal.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace FuzzSupport;

namespace {

constexpr std::size_t MaxInputs = 6;
constexpr std::size_t MaxOutputs = 3;
constexpr std::size_t MaxBruteForceInputs = 4;

enum Cell : uint8_t { Off, On, DontCare };

struct Decoded {
    std::size_t inputs = 0;
    std::size_t outputs = 0;
    std::vector<std::vector<Cell>> cells; // [row][output]
    Minimal::Function function;
};

std::string RowInputs(std::size_t row, std::size_t n)
{
    std::string s(n, '0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = (row >> (n - 1 - i)) & 1 ? '1' : '0';
    return s;
}

bool Contains(const std::string &cube, std::size_t row)
{
    const std::size_t n = cube.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool bit = (row >> (n - 1 - i)) & 1;
        if ((cube[i] == '1' && !bit) || (cube[i] == '0' && bit))
            return false;
    }
    return true;
}

Decoded Decode(const uint8_t *data, size_t size)
{
    Decoded d;
    const uint8_t head = size ? data[0] : 0;
    d.inputs = 1 + (head & 0x7f) % MaxInputs;
    d.outputs = 1 + ((head & 0x7f) / MaxInputs) % MaxOutputs;
    const bool merged = head & 0x80;
    const std::size_t rows = std::size_t(1) << d.inputs;
    d.cells.assign(rows, std::vector<Cell>(d.outputs, Off));
    std::size_t bit = 8;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t k = 0; k < d.outputs; ++k, bit += 2) {
            if (bit / 8 >= size)
                continue;
            const unsigned v = (data[bit / 8] >> (bit % 8)) & 3;
            d.cells[r][k] = v == 1 ? On : v == 2 ? DontCare : Off;
        }
    }
    Minimal::Function &f = d.function;
    for (std::size_t i = 0; i < d.inputs; ++i)
        f.inputNames.push_back("X" + std::to_string(i));
    for (std::size_t k = 0; k < d.outputs; ++k)
        f.outputNames.push_back("F" + std::to_string(k));
    std::vector<bool> taken(rows, false);
    for (std::size_t r = 0; r < rows; ++r) {
        std::string on(d.outputs, '0'), dc(d.outputs, '0');
        for (std::size_t k = 0; k < d.outputs; ++k) {
            on[k] = d.cells[r][k] == On ? '1' : '0';
            dc[k] = d.cells[r][k] == DontCare ? '1' : '0';
        }
        if (dc.find('1') != std::string::npos)
            f.dcSet.push_back({RowInputs(r, d.inputs), dc});
        if (on.find('1') == std::string::npos || taken[r])
            continue;
        std::string cube = RowInputs(r, d.inputs);
        if (merged) {
            /* a neighbour with the same on-outputs joins the cube */
            for (std::size_t i = 0; i < d.inputs; ++i) {
                const std::size_t other = r ^ (std::size_t(1) << (d.inputs - 1 - i));
                std::string otherOn(d.outputs, '0');
                for (std::size_t k = 0; k < d.outputs; ++k)
                    otherOn[k] = d.cells[other][k] == On ? '1' : '0';
                if (other > r && !taken[other] && otherOn == on) {
                    taken[other] = true;
                    cube[i] = '-';
                    break;
                }
            }
        }
        f.onSet.push_back({cube, on});
    }
    return d;
}

/// The fewest products covering the on-set without touching the off-set,
/// found by trying every input cube.
std::size_t BruteForceMinimum(const Decoded &d)
{
    const std::size_t n = d.inputs, rows = std::size_t(1) << n;
    /* every cube with the outputs it is an implicant of, as a mask of the
       on-set cells (row * outputs + k) it covers */
    std::vector<uint64_t> masks;
    std::size_t cubes = 1;
    for (std::size_t i = 0; i < n; ++i)
        cubes *= 3;
    for (std::size_t code = 0; code < cubes; ++code) {
        std::string cube(n, '-');
        for (std::size_t i = 0, c = code; i < n; ++i, c /= 3)
            cube[i] = "01-"[c % 3];
        uint64_t mask = 0;
        for (std::size_t k = 0; k < d.outputs; ++k) {
            bool implicant = true;
            uint64_t cells = 0;
            for (std::size_t r = 0; r < rows && implicant; ++r) {
                if (!Contains(cube, r))
                    continue;
                implicant = d.cells[r][k] != Off;
                if (d.cells[r][k] == On)
                    cells |= uint64_t(1) << (r * d.outputs + k);
            }
            if (implicant)
                mask |= cells;
        }
        if (mask)
            masks.push_back(mask);
    }
    /* a mask inside another is never needed for the fewest */
    std::sort(masks.begin(), masks.end());
    masks.erase(std::unique(masks.begin(), masks.end()), masks.end());
    std::vector<uint64_t> kept;
    for (uint64_t m : masks) {
        const bool inside = std::any_of(masks.begin(), masks.end(), [m](uint64_t o) { return o != m && (m & o) == m; });
        if (!inside)
            kept.push_back(m);
    }
    uint64_t all = 0;
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t k = 0; k < d.outputs; ++k)
            if (d.cells[r][k] == On)
                all |= uint64_t(1) << (r * d.outputs + k);
    std::size_t best = std::size_t(__builtin_popcountll(all));
    /* branch on the lowest cell left: one of the cubes holding it is taken */
    struct Search {
        const std::vector<uint64_t> &kept;
        uint64_t all;
        std::size_t &best;
        void Go(uint64_t covered, std::size_t used)
        {
            if (covered == all) {
                best = std::min(best, used);
                return;
            }
            if (used + 1 >= best)
                return;
            const uint64_t left = all & ~covered;
            const uint64_t cell = left & (~left + 1);
            for (uint64_t m : kept) {
                if (m & cell)
                    Go(covered | m, used + 1);
            }
        }
    } search{kept, all, best};
    search.Go(0, 0);
    return best;
}

void Check(const Decoded &d, Minimal::Mode mode, const char *modeName)
{
    Minimal::Options options;
    options.mode = mode;
    options.timeLimitSeconds = 0.25;
    const Minimal::Result r = Minimal::Minimize(d.function, options);
    const std::string where = std::string(modeName) + ", " + std::to_string(d.inputs) + " inputs, " +
                              std::to_string(d.outputs) + " outputs";
    std::size_t literals = 0;
    for (const Minimal::Cube &c : r.cover) {
        FUZZ_REQUIRE(c.inputs.size() == d.inputs && c.outputs.size() == d.outputs,
                     where + ": the cube " + c.inputs + " " + c.outputs);
        literals += std::size_t(std::count_if(c.inputs.begin(), c.inputs.end(), [](char ch) { return ch != '-'; }));
    }
    FUZZ_REQUIRE(r.terms == r.cover.size(), where + ": " + std::to_string(r.terms) + " terms for " +
                                                std::to_string(r.cover.size()) + " cubes");
    FUZZ_REQUIRE(r.literals == literals, where + ": " + std::to_string(r.literals) + " literals, the cover has " +
                                             std::to_string(literals));
    FUZZ_REQUIRE(r.lowerBound <= r.terms, where + ": the lower bound " + std::to_string(r.lowerBound) +
                                              " above " + std::to_string(r.terms) + " terms");
    const std::size_t rows = std::size_t(1) << d.inputs;
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t k = 0; k < d.outputs; ++k) {
            if (d.cells[row][k] == DontCare)
                continue;
            bool covered = false;
            for (const Minimal::Cube &c : r.cover)
                covered = covered || (c.outputs[k] == '1' && Contains(c.inputs, row));
            FUZZ_REQUIRE(covered == (d.cells[row][k] == On),
                         where + ": output " + std::to_string(k) + " at row " + RowInputs(row, d.inputs) + " is " +
                             (covered ? "1" : "0"));
        }
    }
    if (r.proven && d.inputs <= MaxBruteForceInputs) {
        const std::size_t least = BruteForceMinimum(d);
        FUZZ_REQUIRE(r.terms == least, where + ": proven " + std::to_string(r.terms) + " terms, the least is " +
                                           std::to_string(least));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Decoded d = Decode(data, size);
    Check(d, Minimal::Mode::Auto, "default");
    Check(d, Minimal::Mode::Exact, "exact");
    Check(d, Minimal::Mode::Heuristic, "heuristic");
    return 0;
}
