// Designs typed as text: read, minimised together and checked against the
// truth tables of the terms they were written from.
#include "diagram/Design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace Design;
using Minimal::Function;
using Circuit::EvaluateCover;

namespace {

// The position of a name here is its place in a Product and its bit in a test point. The names are
// upper case because FirstAppearance searches an upper-cased copy of the text.
const std::vector<std::string> Pool = {"A", "B", "C", "IN1", "X2", "Q"};

/// A product over Pool: per name '0', '1' or '-'.
using Product = std::string;

bool Holds(const std::vector<Product> &sum, const std::vector<bool> &levels)
{
    // An empty sum is false. A '-' sets no condition, and the first level that disagrees rejects
    // the product: "10----" needs A high and B low.
    return std::any_of(sum.begin(), sum.end(), [&](const Product &p) {
        for (std::size_t v = 0; v < p.size(); ++v)
            if (p[v] != '-' && levels[v] != (p[v] == '1'))
                return false;
        return true;
    });
}

// "10----" becomes "A*!B", or "a*!b" in lower case. A product of dashes alone would leave an empty
// term between the plus signs.
std::string Text(const std::vector<Product> &sum, bool lowerCase)
{
    std::string text;
    for (const Product &p : sum) {
        std::string term;
        for (std::size_t v = 0; v < p.size(); ++v) {
            if (p[v] == '-')
                continue;
            std::string name = Pool[v];
            if (lowerCase)
                std::transform(name.begin(), name.end(), name.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
            term += (term.empty() ? "" : "*") + std::string(p[v] == '0' ? "!" : "") + name;
        }
        text += (text.empty() ? "" : " + ") + term;
    }
    return text;
}

/// The names of Pool in the order of their first appearance in \p text.
std::vector<std::string> FirstAppearance(const std::string &text)
{
    std::vector<std::pair<std::size_t, std::string>> found;
    for (const std::string &name : Pool) {
        std::string upper = text;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
        std::size_t at = 0;
        // A hit counts only as a whole name, bounded by separators or an end of the text. After a
        // hit inside a longer name the search goes on one byte further.
        while ((at = upper.find(name, at)) != std::string::npos) {
            const bool before = at == 0 || std::string("!*+ =;\n").find(upper[at - 1]) != std::string::npos;
            const std::size_t end = at + name.size();
            const bool after = end == upper.size() || std::string("*+ ;\n").find(upper[end]) != std::string::npos;
            if (before && after && upper.compare(0, 0, "") == 0) {
                found.push_back({at, name});
                break;
            }
            ++at;
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (const auto &f : found)
        names.push_back(f.second);
    return names;
}

} // namespace

TEST(Design, RandomDesignsKeepTheirTruthTables)
{
    std::mt19937 random(4242);
    for (int round = 0; round < 80; ++round) {
        const std::size_t outputs = 1 + random() % 4;
        std::vector<std::vector<Product>> sums(outputs);
        std::string text;
        for (std::size_t j = 0; j < outputs; ++j) {
            const std::size_t terms = 1 + random() % 4;
            for (std::size_t k = 0; k < terms; ++k) {
                Product p(Pool.size(), '-');
                for (char &c : p)
                    c = "01---"[random() % 5];
                // Text would write a product without literals as nothing, so one name is forced
                // in.
                if (p.find_first_not_of('-') == std::string::npos)
                    p[random() % Pool.size()] = '1';
                sums[j].push_back(p);
            }
            // Equations are parted by a semicolon or a newline at random, and about one sum in
            // four is in lower case, so the same variable can occur in both cases within a design.
            text += (j == 0 ? "" : (random() % 2 ? "; " : "\n")) + std::string("OUT") + std::to_string(j) + " = "
                    + Text(sums[j], random() % 4 == 0);
        }
        SCOPED_TRACE(text);
        const Function cover = MinimiseEquations(SplitEquations(text));
        ASSERT_EQ(cover.outputNames.size(), outputs);
        // The expected names come from the text as typed, so a variable that minimising removes
        // from the products must still be listed as an input.
        EXPECT_EQ(cover.inputNames, FirstAppearance(text));
        /* every point of the pool's names; names not in the design do not matter */
        for (unsigned point = 0; point < (1u << Pool.size()); ++point) {
            std::vector<bool> levels(Pool.size());
            // Bit v of the point is the level of Pool[v]: point 5 sets A and C.
            for (std::size_t v = 0; v < Pool.size(); ++v)
                levels[v] = (point >> v) & 1u;
            std::vector<bool> in;
            // The cover has its own input order, so levels are fetched by name: for "OUT0 = C*A"
            // the vector holds the level of C, then that of A.
            for (const std::string &name : cover.inputNames)
                in.push_back(levels[static_cast<std::size_t>(std::find(Pool.begin(), Pool.end(), name) - Pool.begin())]);
            const std::vector<bool> out = EvaluateCover(cover, in);
            for (std::size_t j = 0; j < outputs; ++j)
                ASSERT_EQ(out[j], Holds(sums[j], levels)) << "output " << j << " point " << point;
        }
        /* a product stands once */
        for (std::size_t a = 0; a < cover.onSet.size(); ++a)
            for (std::size_t b = a + 1; b < cover.onSet.size(); ++b)
                EXPECT_NE(cover.onSet[a].inputs, cover.onSet[b].inputs);
    }
}

TEST(Design, SharedProductsAndBareExpression)
{
    // The second equation repeats the product in lower case, and the text ends in newlines, which
    // must give no further equation.
    const Function cover = MinimiseEquations(SplitEquations("F = A*B + C ;G=a*b+!c\n\n"));
    EXPECT_EQ(cover.inputNames, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(cover.outputNames, (std::vector<std::string>{"F", "G"}));
    // Found by its inputs, since the order of the products is not fixed here. Outputs "11" means
    // that F and G use the same cube.
    const auto shared = std::find_if(cover.onSet.begin(), cover.onSet.end(), [](const Minimal::Cube &t) { return t.inputs == "11-"; });
    ASSERT_NE(shared, cover.onSet.end());
    EXPECT_EQ(shared->outputs, "11");

    // Without an equals sign the output is called F. A*!B+A*B shrinks to A, yet B keeps its place,
    // hence "1-".
    const std::vector<Equation> bare = SplitEquations("  A*!B+A*B ");
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].name, "F");
    const Function simplified = MinimiseEquations(bare);
    ASSERT_EQ(simplified.onSet.size(), 1u);
    EXPECT_EQ(simplified.onSet[0].inputs, "1-");
}

TEST(Design, RefusalsNameThePartAtFault)
{
    // V0 to V16 are seventeen variables in one product, and the message must quote the last one.
    // O0 to O12 do the same for outputs.
    std::string seventeen = "F = ";
    for (int i = 0; i < 17; ++i)
        seventeen += (i ? "*V" : "V") + std::to_string(i);
    std::string thirteen;
    for (int j = 0; j < 13; ++j)
        thirteen += "O" + std::to_string(j) + " = A;";
    const struct {
        std::string text;
        std::string named;
    } cases[] = {
        {seventeen, "\"V16\""},
        {thirteen, "\"O12\""},
        {"F = A; G = B; F = C", "\"F\" is given twice"},
        {"F = A; G = A*+B", "Output \"G\""},
        {"F = A; G = ", "Output \"G\""},
        {"MY OUT = A", "\"MY OUT\""},
        {"F = A = B", "more than one"},
        {"A = B*C; F = A", "\"A\" is also a variable"},
        {" ; ", "No output"},
    };
    for (const auto &c : cases) {
        // Splitting and minimising share the block, so the test does not depend on which of them
        // refuses.
        try {
            MinimiseEquations(SplitEquations(c.text));
            ADD_FAILURE() << c.text << " was taken";
        } catch (const DesignError &error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
    }
}

TEST(Design, ResultTextsReadBack)
{
    // The character at index p is the level at point p. For A*B+!C, point 5 is 101, where neither
    // term holds, so index 5 is '0'; point 6 is 110 and gives '1'. X is no input in the All_True
    // cases, and without inputs a single point remains.
    const struct {
        const char *text;
        std::vector<std::string> inputs;
        // output level at each point, input 0 the highest bit
        std::string truth;
    } cases[] = {
        {"A*B+!C", {"A", "B", "C"}, "10101011"},
        {"!(!A*!B)+C*D", {"A", "B", "C", "D"}, "0001111111111111"},
        {"All_True, +X+!X", {}, "1"},
        {"All_True, ABC+X+!X", {"ABC"}, "11"},
        {"All_False, A*!A", {"A"}, "00"},
        {"A*B*!A+C", {"A", "B", "C"}, "01010101"},
    };
    for (const auto &c : cases) {
        const Function cover = CoverFromResult(c.text);
        EXPECT_EQ(cover.inputNames, c.inputs) << c.text;
        const std::size_t n = cover.inputNames.size();
        ASSERT_EQ(std::string(c.truth).size(), std::size_t{1} << n) << c.text;
        for (unsigned p = 0; p < (1u << n); ++p) {
            std::vector<bool> in(n);
            for (std::size_t i = 0; i < n; ++i)
                in[i] = (p >> (n - 1 - i)) & 1u;
            EXPECT_EQ(EvaluateCover(cover, in).at(0), c.truth[p] == '1') << c.text << " point " << p;
        }
    }
    // Empty text is no error but a cover without outputs. A negated bracket may hold a product, as
    // in the second case above, but not a sum, and it must be closed.
    EXPECT_TRUE(CoverFromResult("").outputNames.empty());
    EXPECT_THROW(CoverFromResult("A*+B"), DesignError);
    EXPECT_THROW(CoverFromResult("!(A*B"), DesignError);
    EXPECT_THROW(CoverFromResult("!(A+B)"), DesignError);
}
