/*
 * Minimises each output of a truth table and its complement separately, then writes the results as
 * four equivalent expressions. Solve runs the searches and merges the one-output covers into two
 * wide ones, in which each cube names one output. FormsOf later picks an output's cubes out of
 * these by that column and has them joined into text. The product-of-sums and NOR forms read the
 * complement's cover, the other two the output's own.
 */
#include "truthtable/Forms.h"

namespace TruthTable {

namespace {

// The pointers lead into \p cover, which must outlive them unchanged.
std::vector<const Minimal::Cube *> TermsOf(const std::vector<Minimal::Cube> &cover, std::size_t output)
{
    std::vector<const Minimal::Cube *> terms;
    for (const Minimal::Cube &cube : cover) {
        if (output < cube.outputs.size() && cube.outputs[output] == '1')
            terms.push_back(&cube);
    }
    return terms;
}

/// The terms joined by \p outer, each term's literals joined by \p inner
/// (complemented with \p complemented) and wrapped in \p open / \p close.
std::string Join(const std::vector<std::string> &names, const std::vector<const Minimal::Cube *> &terms,
                 const char *outer, const char *inner, const char *open, const char *close, bool complemented)
{
    std::string text;
    for (const Minimal::Cube *t : terms) {
        // Empty text marks the first term. This holds because every caller passes a non-empty \p
        // open, so each term adds something.
        if (!text.empty())
            text += outer;
        text += open + Minimal::TermText(names, t->inputs, inner, complemented) + close;
    }
    return text;
}

/// Appends the one-output \p part, found for output \p output of \p outputs,
/// to the side-by-side \p whole.
void Append(Minimal::Result &whole, const Minimal::Result &part, std::size_t output, std::size_t outputs)
{
    for (const Minimal::Cube &cube : part.cover) {
        // The part's own single output column is replaced: output 1 of 3 becomes "010".
        std::string columns(outputs, '0');
        columns[output] = '1';
        whole.cover.push_back({cube.inputs, columns});
    }
    whole.terms += part.terms;
    whole.literals += part.literals;
    whole.lowerBound += part.lowerBound;
    // These flags are joined by "and", so \p whole must start with them true; Solve sets that
    // before the first call.
    whole.proven = whole.proven && part.proven;
    whole.cancelled = whole.cancelled || part.cancelled;
    whole.timedOut = whole.timedOut || part.timedOut;
    whole.verified = whole.verified && part.verified;
    whole.seconds += part.seconds;
}

} // namespace

std::string PosText(const std::vector<std::string> &names, const std::vector<Minimal::Cube> &complementCover,
                    std::size_t output)
{
    // By De Morgan, a complement of !A*B + !C gives (A+!B)*(C): each product becomes a sum of
    // opposite literals.
    return Join(names, TermsOf(complementCover, output), "*", "+", "(", ")", true);
}

std::string NandText(const std::vector<std::string> &names, const std::vector<Minimal::Cube> &cover,
                     std::size_t output)
{
    return "!(" + Join(names, TermsOf(cover, output), "*", "*", "!(", ")", false) + ")";
}

std::string NorText(const std::vector<std::string> &names, const std::vector<Minimal::Cube> &complementCover,
                    std::size_t output)
{
    // The inner gates hold the sums of the POS, so a complement of !A*!B + C gives
    // !(!(A+B)+!(!C)).
    return "!(" + Join(names, TermsOf(complementCover, output), "+", "+", "!(", ")", true) + ")";
}

Solution Solve(const FunctionTable &table, const Minimal::Options &options)
{
    Solution solution;
    solution.function = table.ToFunction();
    const std::size_t outputs = table.Outputs();
    Minimal::Options each = options;
    // The test also avoids dividing by zero for a table without outputs. With a limit of 10
    // seconds and 4 outputs, each of the 8 searches gets 2.5.
    if (outputs > 1)
        each.timeLimitSeconds = options.timeLimitSeconds / double(outputs);
    for (Minimal::Result *whole : {&solution.sop, &solution.complement})
        whole->proven = whole->verified = true;
    for (std::size_t k = 0; k < outputs; ++k) {
        const FunctionTable one = table.Output(k);
        solution.sopOf.push_back(Minimal::Minimize(one.ToFunction(), each));
        solution.complementOf.push_back(Minimal::Minimize(one.Complement().ToFunction(), each));
        Append(solution.sop, solution.sopOf.back(), k, outputs);
        Append(solution.complement, solution.complementOf.back(), k, outputs);
    }
    return solution;
}

Forms FormsOf(const Solution &solution, std::size_t output)
{
    const std::vector<std::string> &names = solution.function.inputNames;
    Forms forms;
    forms.sop = Minimal::FormatCover(solution.function, solution.sop.cover, output);
    const auto terms = TermsOf(solution.sop.cover, output);
    const auto sums = TermsOf(solution.complement.cover, output);
    // No terms means the output is never 1 on its care set, no sums that it is never 0. This must
    // come before the text functions, because joining an empty list would leave a bare "!()" for
    // NAND or NOR.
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
