#include "Forms.h"

namespace TruthTable {

namespace {

std::vector<const Minimal::Cube *> TermsOf(const std::vector<Minimal::Cube> &cover, std::size_t output)
{
    std::vector<const Minimal::Cube *> terms;
    for (const Minimal::Cube &cube : cover) {
        if (output < cube.outputs.size() && cube.outputs[output] == '1')
            terms.push_back(&cube);
    }
    return terms;
}

std::size_t LiteralCount(const Minimal::Cube &cube)
{
    std::size_t count = 0;
    for (char c : cube.inputs)
        count += c != '-';
    return count;
}

/// The literals of \p cube joined by \p join; a '1' input reads plain when
/// \p plainOne, else negated.
std::string Literals(const std::vector<std::string> &names, const Minimal::Cube &cube, const char *join, bool plainOne)
{
    std::string text;
    for (std::size_t i = 0; i < cube.inputs.size(); ++i) {
        const char c = cube.inputs[i];
        if (c == '-')
            continue;
        if (!text.empty())
            text += join;
        if ((c == '1') != plainOne)
            text += '!';
        text += names[i];
    }
    return text;
}

/// The terms joined by \p outer, each term's literals joined by \p inner and
/// wrapped in \p open / \p close; with \p gather, the single-literal terms
/// (two or more) stand as one "!(...)" at the place of the first, their
/// literals complemented and joined by \p inner.
std::string Join(const std::vector<std::string> &names, const std::vector<const Minimal::Cube *> &terms,
                 const char *outer, const char *inner, const char *open, const char *close, bool plainOne, bool gather)
{
    std::size_t singles = 0;
    for (const Minimal::Cube *t : terms)
        singles += LiteralCount(*t) == 1;
    gather = gather && singles >= 2;

    std::string gathered;
    if (gather) {
        /* the complemented single literals, in input order */
        Minimal::Cube merged{std::string(names.size(), '-'), {}};
        for (const Minimal::Cube *t : terms) {
            if (LiteralCount(*t) != 1)
                continue;
            for (std::size_t i = 0; i < t->inputs.size(); ++i) {
                if (t->inputs[i] != '-')
                    merged.inputs[i] = t->inputs[i];
            }
        }
        gathered = "!(" + Literals(names, merged, inner, !plainOne) + ")";
    }

    std::string text;
    bool gatheredWritten = false;
    for (const Minimal::Cube *t : terms) {
        std::string term;
        if (gather && LiteralCount(*t) == 1) {
            if (gatheredWritten)
                continue;
            gatheredWritten = true;
            term = gathered;
        } else {
            term = open + Literals(names, *t, inner, plainOne) + close;
        }
        if (!text.empty())
            text += outer;
        text += term;
    }
    return text;
}

} // namespace

std::string PosText(const std::vector<std::string> &names, const std::vector<Minimal::Cube> &complementCover,
                    std::size_t output)
{
    return Join(names, TermsOf(complementCover, output), "*", "+", "(", ")", false, false);
}

std::string NandText(const std::vector<std::string> &names, const std::vector<Minimal::Cube> &cover,
                     std::size_t output)
{
    return Join(names, TermsOf(cover, output), "+", "*", "", "", true, true);
}

std::string NorText(const std::vector<std::string> &names, const std::vector<Minimal::Cube> &complementCover,
                    std::size_t output)
{
    return Join(names, TermsOf(complementCover, output), "*", "+", "(", ")", false, true);
}

Solution Solve(const Table &table, const Minimal::Options &options)
{
    Solution solution;
    solution.function = table.ToFunction();
    solution.sop = Minimal::Minimize(solution.function, options);
    solution.complement = Minimal::Minimize(table.Complement().ToFunction(), options);
    return solution;
}

Forms FormsOf(const Solution &solution, std::size_t output)
{
    const std::vector<std::string> &names = solution.function.inputNames;
    Forms forms;
    forms.sop = Minimal::FormatCover(solution.function, solution.sop.cover, output);
    const auto terms = TermsOf(solution.sop.cover, output);
    const auto sums = TermsOf(solution.complement.cover, output);
    if (terms.empty() || sums.empty()) {
        forms.pos = forms.nand = forms.nor = forms.sop;
        return forms;
    }
    forms.pos = PosText(names, solution.complement.cover, output);
    forms.nand = NandText(names, solution.sop.cover, output);
    forms.nor = NorText(names, solution.complement.cover, output);
    return forms;
}

} // namespace TruthTable
