// The bridges between question texts and functions, the result text of a
// cover, and the checks that a cover or a result text equals its question.
#include "minimal/Minimal.h"

#include "engine/BoolOperate.h"
#include "minimal/Cofactor.h"
#include "minimal/Interface.h"
#include "minimal/TruthTable.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace Minimal {

using namespace detail;

namespace {

using Clock = std::chrono::steady_clock;

/// Most input points a truth table is built for, and most cube points painted.
constexpr std::size_t MaxTableInputs = 24;
// Bounds two estimates in VerifyCover: the points painted and the points of the tables. The
// literal is unsigned because 1 << 31 does not fit a signed int.
constexpr double MaxPaintedPoints = double(1u << 31);

// Each free input doubles the count, so "1--0" holds 4 points. The count is a double because a
// wide cube would overflow an integer.
double Points(const Cube &c)
{
    double n = 1;
    for (char ch : c.inputs)
        if (ch == '-')
            n *= 2;
    return n;
}

/// Clears \p table, then sets the points of the cubes of \p cubes that belong to output \p j.
void Paint(TruthTable &table, const std::vector<Cube> &cubes, std::size_t j)
{
    table.Clear();
    for (const Cube &c : cubes)
        if (c.outputs[j] == '1')
            table.Paint(c.inputs);
}

// Bit k of p is the value of input k, as in TruthTable: point 5 over a, b, c reads "a=1 b=0 c=1".
// The output is named only when there are several to tell apart.
std::string PointText(const Function &f, std::size_t p, std::size_t output)
{
    std::string text;
    for (std::size_t k = 0; k < f.inputNames.size(); ++k) {
        if (!text.empty())
            text += ' ';
        text += f.inputNames[k] + "=" + (((p >> k) & 1) ? "1" : "0");
    }
    if (f.outputNames.size() > 1)
        text += " (output " + f.outputNames[output] + ")";
    return text;
}

// Paints the sets of one output at a time and compares them 64 points per step, ending at the
// first wrong point. Its cost grows with 2 to the number of inputs, so VerifyCover limits the size
// before calling it.
Verification ByTruthTable(const Function &f, const std::vector<Cube> &cover)
{
    Verification v;
    v.method = "truth table";
    const std::size_t n = f.inputNames.size(), m = f.outputNames.size();
    // The four tables are allocated once and repainted for each output. Without a given off-set,
    // off stays blank and is not read.
    TruthTable on(n), dc(n), off(n), cov(n);
    const std::size_t words = on.Words();
    const std::uint64_t valid = ValidBits(n);
    for (std::size_t j = 0; j < m; ++j) {
        Paint(on, f.onSet, j);
        Paint(dc, f.dcSet, j);
        if (f.offSetGiven)
            Paint(off, f.offSet, j);
        Paint(cov, cover, j);
        for (std::size_t w = 0; w < words; ++w) {
            const std::uint64_t o = on.Bits()[w], c = cov.Bits()[w];
            std::uint64_t free = dc.Bits()[w];
            // With a given off-set, a point in neither the on-set nor the off-set is free too, so
            // whatever lies outside the off-set joins the don't-cares.
            if (f.offSetGiven)
                free |= ~off.Bits()[w];
            // A point is wrong if it is on and not covered, or covered and neither on nor free.
            // The first half ignores free, so a point in both the on-set and the don't-cares must
            // still be covered. With o = 0110, c = 0011 and free = 0001, the result is 0100: point
            // 2 is missed, while the extra point 0 is allowed.
            const std::uint64_t wrong = ((o & ~c) | (c & ~o & ~free)) & valid;
            if (wrong) {
                const std::size_t p = w * 64 + LowestBit(wrong);
                v.counterexample = PointText(f, p, j);
                return v;
            }
        }
    }
    v.equal = true;
    return v;
}

// Bit 2k of a cube allows value 0 of input k and bit 2k + 1 allows value 1, so an input with both
// bits set is free and left out. The text describes the region of the whole cube, not a single
// point, and says nothing of its outputs.
std::string CubeText(const Layout &L, const Word *c, const Function &f)
{
    std::string text;
    for (std::size_t k = 0; k < L.inputs; ++k) {
        const bool b0 = TestBit(c, 2 * k), b1 = TestBit(c, 2 * k + 1);
        if (b0 && b1)
            continue;
        if (!text.empty())
            text += ' ';
        text += f.inputNames[k] + "=" + (b1 ? "1" : "0");
    }
    return text.empty() ? "every point" : "within " + text;
}

// Proves equality by two containments and no table: each on-set cube must lie within the cover,
// and each cover cube within the points that may be 1. This suits functions with too many inputs
// or points to paint.
Verification BySolver(const Function &f, const std::vector<Cube> &cover)
{
    Verification v;
    v.method = "solver";
    const Layout L(f.inputNames.size(), f.outputNames.size());
    auto toCover = [&](const std::vector<Cube> &cubes) { return ToCubeList(L, cubes); };
    // The deadline is fixed once, so the complement and both loops share the same 120 seconds.
    const Stop stop(Clock::now() + std::chrono::seconds(120), nullptr);
    try {
        const CubeList F = toCover(f.onSet), C = toCover(cover);
        CubeList allowed = F;
        allowed.Append(toCover(f.dcSet));
        if (f.offSetGiven) {
            // The complement of on-set and off-set is the set of points in neither, which are free
            // as in ByTruthTable. A point in both sets stays allowed, because allowed started from
            // F.
            CubeList known = F;
            known.Append(toCover(f.offSet));
            allowed.Append(Complement(L, known, stop));
        }
        for (std::size_t i = 0; i < F.Size(); ++i)
            if (!CoversCube(L, C, F[i], stop)) {
                v.counterexample = "an on-set point " + CubeText(L, F[i], f) + " is not covered";
                return v;
            }
        for (std::size_t i = 0; i < C.Size(); ++i)
            if (!CoversCube(L, allowed, C[i], stop)) {
                v.counterexample = "an off-set point " + CubeText(L, C[i], f) + " is covered";
                return v;
            }
    } catch (const Stop::StopSearch &) {
        // Running out of time is reported as an error without a counterexample, since it shows
        // neither equality nor a difference.
        v.error = "the check took longer than 120 seconds";
        return v;
    }
    v.equal = true;
    return v;
}

/// The cubes of a parsed sum of products over its own variables.
std::vector<Cube> TableCubes(const BoolOperate::OrTable &table, std::size_t places)
{
    using namespace BoolOperate;
    std::vector<Cube> cubes;
    const std::string blank(places, '-');
    for (const AndArray &term : table.Terms) {
        if (term.Kind == KindContradiction)
            continue; // always false
        if (term.Kind == KindNegated) {
            // A product with a variable both plain and complemented is always false, so its
            // negation is always true and becomes the cube with every input free.
            const bool always = std::find(term.Inputs.begin(), term.Inputs.end(), StateBoth) != term.Inputs.end();
            if (always) {
                cubes.push_back(Cube{blank, "1"});
                continue;
            }
            /* not (a * b) = !a + !b */
            for (std::size_t k = 0; k < places; ++k) {
                if (term.Inputs[k] == StateAbsent)
                    continue;
                // One cube per literal, each fixing that input to the opposite value: !(a * !b)
                // gives "0-" and "-1".
                Cube c{blank, "1"};
                c.inputs[k] = term.Inputs[k] == StatePlain ? '0' : '1';
                cubes.push_back(std::move(c));
            }
            continue;
        }
        Cube c{blank, "1"};
        bool contradiction = false;
        for (std::size_t k = 0; k < places; ++k) {
            const BoolValue s = term.Inputs[k];
            if (s == StatePlain)
                c.inputs[k] = '1';
            else if (s == StateComplemented)
                c.inputs[k] = '0';
            else if (s == StateBoth)
                contradiction = true;
        }
        if (!contradiction)
            cubes.push_back(std::move(c));
    }
    return cubes;
}

// Searching backwards from position 0 can match only there, so the rest of the string is not
// scanned.
bool StartsWith(const std::string &s, const char *prefix) { return s.rfind(prefix, 0) == 0; }

bool EndsWith(const std::string &s, const char *suffix)
{
    const std::size_t n = std::strlen(suffix);
    // The length is tested first because s.size() - n would wrap around for a string shorter than
    // the suffix.
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

/// One literal of a result text: the place of its variable, and whether it
/// stands plain.
struct Literal {
    // An index into the function's inputNames, and so also into a cube's inputs.
    std::size_t place;
    bool plain;
};

/// Re-states \p f over \p names (which hold every name of f).
std::vector<Cube> Widen(const Function &f, const std::vector<std::string> &names)
{
    // Maps each input of f to its position in names. With f over a, c and names a, b, c, the cube
    // "10" becomes "1-0". Only the on-set is carried over, and a name absent from names would give
    // an index past the end of the cube.
    std::vector<std::size_t> place(f.inputNames.size());
    for (std::size_t k = 0; k < f.inputNames.size(); ++k)
        place[k] = static_cast<std::size_t>(std::find(names.begin(), names.end(), f.inputNames[k]) - names.begin());
    std::vector<Cube> out;
    for (const Cube &c : f.onSet) {
        Cube w{std::string(names.size(), '-'), c.outputs};
        for (std::size_t k = 0; k < c.inputs.size(); ++k)
            w.inputs[place[k]] = c.inputs[k];
        out.push_back(std::move(w));
    }
    return out;
}

} // namespace

// Input k is the k-th variable that ReadQuestion lists, the order TableCubes relies on when it
// reads the terms. The function has one output and no don't-cares.
Function FunctionFromQuestion(const std::string &question)
{
    BoolOperate::OrTable table;
    BoolOperate::SignalArray variables;
    BoolOperate::ReadQuestion(question, table, variables);
    Function f;
    for (const BoolOperate::SignalRec &v : variables)
        f.inputNames.push_back(v.Name);
    f.outputNames.push_back("F");
    f.onSet = TableCubes(table, variables.size());
    return f;
}

// Strips a constant mark or an outer negation, splits the rest into products, and builds the cubes
// last. Inputs are numbered in order of first appearance, which may differ from the question's
// order, so VerifyTexts widens both to one list. Malformed text throws std::invalid_argument.
ResultFunction FunctionFromResult(const std::string &result)
{
    ResultFunction read;
    Function &f = read.function;
    f.outputNames = {"F"};
    std::string text = result;
    /* the constant marks: the terms between them name the variables only */
    int constant = -1;
    if (StartsWith(text, BoolOperate::AllTrueMark)) {
        constant = 1;
        text.erase(0, std::strlen(BoolOperate::AllTrueMark));
        if (EndsWith(text, BoolOperate::AllTrueTail))
            text.resize(text.size() - std::strlen(BoolOperate::AllTrueTail));
    } else if (StartsWith(text, BoolOperate::AllFalseMark)) {
        constant = 0;
        text.erase(0, std::strlen(BoolOperate::AllFalseMark));
    }
    BoolOperate::RemoveBlanks(text);
    /* a sum wrapped whole in "!(" ... ")" is the negation of the sum */
    if (constant < 0 && text.size() > 3 && StartsWith(text, "!(") && text.back() == ')' &&
        text.find('(', 2) == std::string::npos && text.find('+') != std::string::npos) {
        // The sum must contain a "+" and no second "(". So "!(a*b+c)" is unwrapped to "a*b+c",
        // while "!(a*b)" and "!(a)+!(b)" are left to the term loop.
        text = text.substr(2, text.size() - 3);
        // The on-set will hold the sum inside the parentheses, not its negation, so a caller must
        // complement it when this flag is set.
        read.negated = true;
    }

    /* terms joined by "+", literals by "*", a negated product "!(" ... ")"
       standing for its complemented literals */
    std::unordered_map<std::string, std::size_t> places;
    // Products wait here as literals because a cube needs one character per input, and the number
    // of inputs is known only after the last term.
    std::vector<std::vector<Literal>> products;
    const auto refuse = [](const std::string &why) { throw std::invalid_argument(why); };
    for (std::size_t pos = 0; !text.empty(); ) {
        std::size_t end = pos;
        int depth = 0;
        while (end < text.size() && (text[end] != '+' || depth > 0)) {
            // The depth keeps a "+" inside parentheses from ending the term.
            depth += text[end] == '(' ? 1 : text[end] == ')' ? -1 : 0;
            ++end;
        }
        std::string term = text.substr(pos, end - pos);
        bool negated = false;
        if (StartsWith(term, "!(")) {
            if (term.back() != ')')
                refuse("a negated product without its \")\".");
            negated = true;
            term = term.substr(2, term.size() - 3);
        }
        std::vector<Literal> literals;
        std::size_t at = 0;
        // The bound includes term.size() so that an empty piece at the end is seen and refused:
        // "a*" yields "a" and then an empty name.
        while (at <= term.size()) {
            std::size_t stop = term.find('*', at);
            if (stop == std::string::npos)
                stop = term.size();
            std::string name = term.substr(at, stop - at);
            at = stop + 1;
            bool plain = true;
            // Only one "!" is removed, so "!!a" leaves "!a", which the check below refuses.
            if (!name.empty() && name[0] == '!') {
                plain = false;
                name.erase(0, 1);
            }
            if (name.empty() || name.find_first_of("!*+()") != std::string::npos)
                refuse("\"" + term + "\" is no product term.");
            // A name seen before keeps its first index; a new one gets the next free index, which
            // is the size of inputNames before the push.
            const auto place = places.emplace(name, f.inputNames.size());
            if (place.second)
                f.inputNames.push_back(name);
            literals.push_back({place.first->second, plain});
        }
        if (negated) {
            // The negated product becomes a sum of single opposite literals: "!(a*!b)" adds the
            // products !a and b.
            for (const Literal &literal : literals)
                products.push_back({{literal.place, !literal.plain}});
        } else {
            products.push_back(std::move(literals));
        }
        if (end == text.size())
            break;
        pos = end + 1; // a "+" at the end leaves an empty term, refused
    }

    const std::string blank(f.inputNames.size(), '-');
    // For the constant false the on-set stays empty, though the names read from its terms remain
    // as inputs.
    if (constant == 1) {
        f.onSet.push_back({blank, "1"});
    } else if (constant == -1) {
        for (const std::vector<Literal> &product : products) {
            Cube cube{blank, "1"};
            bool contradiction = false;
            for (const Literal &literal : product) {
                char &mark = cube.inputs[literal.place];
                const char wanted = literal.plain ? '1' : '0';
                // The old mark is tested before it is overwritten. In "a*!a" the mark is '1' when
                // '0' is wanted, so the product is dropped; "a*a" passes as a.
                contradiction = contradiction || (mark != '-' && mark != wanted);
                mark = wanted;
            }
            if (!contradiction)
                f.onSet.push_back(std::move(cube));
        }
    }
    return read;
}

// With join "*", the cube "10-" over a, b, c gives "a*!b"; complemented, it gives "!a*b". A cube
// with every input free gives an empty text, which FormatCover takes as always true.
std::string TermText(const std::vector<std::string> &inputNames, const std::string &inputs, const char *join,
                     bool complemented)
{
    std::string text;
    for (std::size_t k = 0; k < inputs.size() && k < inputNames.size(); ++k) {
        if (inputs[k] == '-')
            continue;
        if (!text.empty())
            text += join;
        if ((inputs[k] == '0') != complemented)
            text += '!';
        text += inputNames[k];
    }
    return text;
}

std::string FormatCover(const Function &function, const std::vector<Cube> &cover, std::size_t output)
{
    std::string text;
    bool always = false;
    for (const Cube &c : cover) {
        if (output >= c.outputs.size() || c.outputs[output] != '1')
            continue;
        const std::string term = TermText(function.inputNames, c.inputs);
        if (term.empty()) {
            // One product without literals makes the whole sum true, so the other terms no longer
            // matter to the text returned.
            always = true;
            continue;
        }
        if (!text.empty())
            text += '+';
        text += term;
    }
    const std::string first = function.inputNames.empty() ? std::string("X") : function.inputNames.front();
    if (always)
        return std::string(BoolOperate::AllTrueMark) + BoolOperate::AllTrueTail;
    // The constant false is written as a contradiction such as a*!a after its mark, which needs a
    // name even when the function has no inputs.
    if (text.empty())
        return BoolOperate::AllFalseMark + first + "*!" + first;
    return text;
}

// The cubes are checked first because both methods index names and outputs by position. The truth
// table is used when its size is within bounds, and the solver otherwise.
Verification VerifyCover(const Function &function, const std::vector<Cube> &cover)
{
    try {
        CheckCubes(function, function.onSet);
        CheckCubes(function, function.dcSet);
        CheckCubes(function, function.offSet);
        CheckCubes(function, cover);
    } catch (const std::invalid_argument &e) {
        Verification v;
        v.error = e.what();
        return v;
    }
    if (function.inputNames.size() <= MaxTableInputs) {
        double painted = 0;
        // A cube counts once per output it belongs to, since Paint paints it anew for each of
        // them.
        for (const auto *set : {&function.onSet, &function.dcSet, &function.offSet, &cover})
            for (const Cube &c : *set)
                painted += Points(c) * static_cast<double>(std::count(c.outputs.begin(), c.outputs.end(), '1'));
        // Four tables are filled per output. At 24 inputs that is 2^26 points an output, so 32
        // outputs just reach the limit of 2^31.
        const double table = std::ldexp(1.0, static_cast<int>(function.inputNames.size())) *
                             static_cast<double>(function.outputNames.size()) * 4;
        if (painted <= MaxPaintedPoints && table <= MaxPaintedPoints)
            return ByTruthTable(function, cover);
    }
    return BySolver(function, cover);
}

Verification VerifyResult(const Function &function, const Result &result)
{
    // A result marked verified is not checked again, so code that changes its cover must not leave
    // the mark set.
    if (!result.verified)
        return VerifyCover(function, result.cover);
    Verification v;
    v.equal = true;
    return v;
}

// Treats the question as the on-set and the result as the cover of one function over their joint
// variables, then leaves the comparison to VerifyCover. A text that cannot be read is reported in
// error.
Verification VerifyTexts(const std::string &question, const std::string &result)
{
    Verification v;
    Function q;
    try {
        q = FunctionFromQuestion(question);
    } catch (const BoolOperate::EAssertionFailed &e) {
        v.error = "the question cannot be read: " + BoolOperate::FirstLine(e.what());
        return v;
    }
    ResultFunction read;
    try {
        read = FunctionFromResult(result);
    } catch (const std::invalid_argument &e) {
        v.error = std::string("the result cannot be read: ") + e.what();
        return v;
    }
    const Function &r = read.function;
    // The question's names come first, then those found only in the result. A variable that one
    // side lacks is free there: for a*b+a*!b against a, the result becomes "1-".
    std::vector<std::string> names = q.inputNames;
    for (const std::string &n : r.inputNames)
        if (std::find(names.begin(), names.end(), n) == names.end())
            names.push_back(n);
    Function wide;
    wide.inputNames = names;
    wide.outputNames = {"F"};
    wide.onSet = Widen(q, names);
    std::vector<Cube> cover = Widen(r, names);
    if (read.negated) {
        /* the complement of the result's cover */
        const Layout L(names.size(), 1);
        const CubeList comp = Complement(L, ToCubeList(L, cover), Stop(Clock::now() + std::chrono::seconds(120), nullptr));
        cover = ToCubes(L, comp);
    }
    return VerifyCover(wide, cover);
}

} // namespace Minimal
