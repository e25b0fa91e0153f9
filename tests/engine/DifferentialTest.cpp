// The engine against the straightforward reference engine: on random and on
// structured questions both must leave the same results, term for term, pass
// for pass and byte for byte, refuse the same questions with the same shown
// texts, and leave the same state behind, also through the NAND and ORs
// rewritings that follow. Seeds are fixed, so a failure repeats.
#include "engine/BoolOperate.h"
#include "engine/Processor.h"
#include "tests/reference/ReferenceEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

namespace BO = BoolOperate;
namespace Ref = Reference;

// ---------------------------------------------------------------------------
// Comparing the two engines

/// The outcome of one call: normal return, or the failure it raised.
struct Outcome {
    bool failed = false;
    std::string shown;  // what() of the failure
    std::string type;   // "report" for EAssertionFailed, else "other exception"
    std::string report; // of a report: its text and source file
    std::string source;
    int line = 0;
};

/// The reports of refused questions carry fixed line numbers; a range check
/// carries the line of the check in its own source file, which differs
/// between the two engines' files and is not compared.
bool FixedLine(int line)
{
    return line == BO::ParseReportLine || line == BO::SyntaxReportLine || line == BO::NoVariableReportLine;
}

template <typename Call>
Outcome Run(Call call)
{
    Outcome outcome;
    try {
        call();
    } catch (const BO::EAssertionFailed &e) {
        outcome = Outcome{true, e.what(), "report", e.Report(), e.SourceFile(), e.Line()};
    } catch (const std::exception &e) {
        outcome = Outcome{true, e.what(), "other exception", "", "", 0};
    }
    return outcome;
}

std::string Shorten(const std::string &text)
{
    return text.size() <= 300 ? text : text.substr(0, 300) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string StatesText(const BO::AndArray &term)
{
    std::string out = "kind " + std::to_string(term.Kind) + " [";
    for (size_t k = 0; k < term.Inputs.size(); ++k)
        out += (k ? "," : "") + std::to_string(term.Inputs[k]);
    return out + "]";
}

/// Empty when both tables hold the same fields; else the first difference.
std::string TableDifference(const BO::OrTable &engine, const BO::OrTable &reference)
{
    if (engine.Text != reference.Text)
        return "Text: engine \"" + Shorten(engine.Text) + "\", reference \"" + Shorten(reference.Text) + "\"";
    if (engine.State != reference.State)
        return "State: engine " + std::to_string(engine.State) + ", reference " + std::to_string(reference.State);
    if (engine.TermCount != reference.TermCount)
        return "TermCount: engine " + std::to_string(engine.TermCount) + ", reference " +
               std::to_string(reference.TermCount);
    if (engine.TermFlags != reference.TermFlags)
        return "TermFlags differ";
    if (engine.Terms.size() != reference.Terms.size())
        return "number of terms: engine " + std::to_string(engine.Terms.size()) + ", reference " +
               std::to_string(reference.Terms.size());
    for (size_t i = 0; i < engine.Terms.size(); ++i) {
        const BO::AndArray &e = engine.Terms[i];
        const BO::AndArray &r = reference.Terms[i];
        if (e.Kind != r.Kind || e.Inputs != r.Inputs)
            return "term " + std::to_string(i) + ": engine " + StatesText(e) + ", reference " + StatesText(r);
        if (e.Spare != r.Spare || e.Flags != r.Flags)
            return "term " + std::to_string(i) + ": Spare or Flags differ";
    }
    return "";
}

std::string SignalsDifference(const BO::SignalArray &engine, const BO::SignalArray &reference)
{
    if (engine.size() != reference.size())
        return "number of variables: engine " + std::to_string(engine.size()) + ", reference " +
               std::to_string(reference.size());
    for (size_t i = 0; i < engine.size(); ++i)
        if (engine[i].Name != reference[i].Name || engine[i].Used != reference[i].Used)
            return "variable " + std::to_string(i) + ": engine " + engine[i].Name + ", reference " +
                   reference[i].Name;
    return "";
}

std::string OutcomeDifference(const Outcome &engine, const Outcome &reference)
{
    if (engine.failed != reference.failed)
        return engine.failed ? "only the engine failed: " + Shorten(engine.shown)
                             : "only the reference failed: " + Shorten(reference.shown);
    const bool rangeCheck = engine.type == "report" && !FixedLine(engine.line) && !FixedLine(reference.line);
    const bool same = rangeCheck ? engine.type == reference.type && engine.report == reference.report &&
                                       engine.source == reference.source
                                 : engine.type == reference.type && engine.shown == reference.shown &&
                                       engine.line == reference.line;
    if (!same)
        return "failures differ:\n  engine:    " + engine.type + " " + engine.shown + "\n  reference: " +
               reference.type + " " + reference.shown;
    return "";
}

/// The whole state that a simplification or a rewriting leaves behind.
::testing::AssertionResult SameState(const std::string &step)
{
    std::string diff;
    if ((diff = TableDifference(BO::CurrentTable.Result, Ref::RefCurrentTable.Result)).empty() &&
        (diff = TableDifference(BO::CurrentTable.Input, Ref::RefCurrentTable.Input)).empty() &&
        (diff = SignalsDifference(BO::CurrentSignals, Ref::RefCurrentSignals)).empty()) {
        if (BO::LastMinimizeStats.Passes != Ref::RefLastMinimizeStats.Passes)
            diff = "passes: engine " + std::to_string(BO::LastMinimizeStats.Passes) + ", reference " +
                   std::to_string(Ref::RefLastMinimizeStats.Passes);
        else if (BO::GetResultText() != Ref::RefGetResultText())
            diff = "GetResultText differs";
        else
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << step << ": " << diff;
}

/// Simplifies \p question with both engines and compares everything they
/// leave: the failure, Result, Input, the variables and the passes.
::testing::AssertionResult SimplifyBoth(const std::string &question)
{
    const Outcome e = Run([&] { BO::SimplifyExpression(question); });
    const Outcome r = Run([&] { Ref::RefSimplifyExpression(question); });
    const std::string diff = OutcomeDifference(e, r);
    if (!diff.empty())
        return ::testing::AssertionFailure() << "question \"" << Shorten(question) << "\": " << diff;
    return SameState("question \"" + Shorten(question) + "\"");
}

/// SimplifyInto on tables of the caller's: the same results, and the
/// engine's current state is not touched.
::testing::AssertionResult SimplifyIntoBoth(const std::string &question)
{
    BO::BoolTable engineTable;
    BO::SignalArray engineSignals;
    BO::BoolTable referenceTable;
    BO::SignalArray referenceSignals;
    const std::string before = BO::GetResultText();
    const Outcome e = Run([&] { BO::SimplifyInto(question, engineTable, engineSignals); });
    const Outcome r = Run([&] { Ref::RefSimplifyInto(question, referenceTable, referenceSignals); });
    std::string diff = OutcomeDifference(e, r);
    if (diff.empty())
        diff = TableDifference(engineTable.Result, referenceTable.Result);
    if (diff.empty())
        diff = TableDifference(engineTable.Input, referenceTable.Input);
    if (diff.empty())
        diff = SignalsDifference(engineSignals, referenceSignals);
    if (diff.empty() && BO::GetResultText() != before)
        diff = "SimplifyInto changed the current result";
    if (!diff.empty())
        return ::testing::AssertionFailure() << "SimplifyInto \"" << Shorten(question) << "\": " << diff;
    return SameState("after SimplifyInto \"" + Shorten(question) + "\"");
}

/// A random sequence of NAND and ORs rewritings on both current results.
::testing::AssertionResult RewriteBoth(std::mt19937 &rng, const std::string &question)
{
    const int steps = static_cast<int>(rng() % 5);
    std::string done;
    for (int s = 0; s < steps; ++s) {
        const bool nand = rng() % 2 == 0;
        done += nand ? " NAND" : " ORs";
        const Outcome e = Run([&] { nand ? BO::ConvertToNand() : BO::ConvertToOrs(); });
        const Outcome r = Run([&] { nand ? Ref::RefConvertToNand() : Ref::RefConvertToOrs(); });
        const std::string step = "question \"" + Shorten(question) + "\", then" + done;
        const std::string diff = OutcomeDifference(e, r);
        if (!diff.empty())
            return ::testing::AssertionFailure() << step << ": " << diff;
        const ::testing::AssertionResult same = SameState(step);
        if (!same)
            return same;
    }
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------
// Random questions

int Pick(std::mt19937 &rng, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

bool Chance(std::mt19937 &rng, int percent)
{
    return Pick(rng, 0, 99) < percent;
}

/// Variable names of several styles; unique after upper-casing.
std::string VariableName(int style, int index)
{
    static const std::vector<std::string> odd = {"IN1", "Q_2", "\xC3\xA9", "0", "1", "A-B", "ZZ", "N\t1",
                                                 "X=Y", "2ND", "\xE8\xAE\x8A", "LONG_NAME_7"};
    switch (style) {
    case 0:
        return std::string(1, static_cast<char>('A' + index % 26)) + (index < 26 ? "" : std::to_string(index / 26));
    case 1:
        return "X" + std::to_string(index);
    default:
        return static_cast<size_t>(index) < odd.size() ? odd[static_cast<size_t>(index)]
                                                       : "V" + std::to_string(index);
    }
}

struct Literal {
    int variable = 0;
    bool plain = true;
};

struct Product {
    std::vector<Literal> literals;
    bool negated = false;
    bool closed = true; // the ")" of a negated product
};

struct Shape {
    int minVariables = 1;
    int maxVariables = 8;
    int minTerms = 1;
    int maxTerms = 12;
};

/// A random product: sparse (a few literals anywhere), dense (most of a
/// small set of variables, so that neighbours are common) or a neighbour
/// of an earlier product (one literal flipped, dropped or added).
Product RandomProduct(std::mt19937 &rng, int variables, int denseSet, int singles,
                      const std::vector<Product> &earlier)
{
    Product p;
    const int mode = Pick(rng, 0, 9);
    if (!earlier.empty() && mode < 3) {
        p = earlier[static_cast<size_t>(Pick(rng, 0, static_cast<int>(earlier.size()) - 1))];
        p.negated = false;
        p.closed = true;
        const int change = Pick(rng, 0, 2);
        if (change == 0 || p.literals.empty()) {
            if (!p.literals.empty()) {
                Literal &l = p.literals[static_cast<size_t>(Pick(rng, 0, static_cast<int>(p.literals.size()) - 1))];
                l.plain = !l.plain;
            } else
                p.literals.push_back({Pick(rng, 0, variables - 1), Chance(rng, 50)});
        } else if (change == 1 && p.literals.size() > (singles ? 1u : 2u)) {
            p.literals.erase(p.literals.begin() + Pick(rng, 0, static_cast<int>(p.literals.size()) - 1));
        } else {
            p.literals.push_back({Pick(rng, 0, variables - 1), Chance(rng, 50)});
        }
    } else if (mode < 7) {
        for (int v = 0; v < denseSet; ++v)
            if (Chance(rng, 85))
                p.literals.push_back({v, Chance(rng, 50)});
        if (p.literals.empty())
            p.literals.push_back({Pick(rng, 0, denseSet - 1), Chance(rng, 50)});
    } else {
        const int count = Chance(rng, singles) ? 1 : Pick(rng, std::min(variables, 2), std::min(variables, 6));
        for (int l = 0; l < count; ++l)
            p.literals.push_back({Pick(rng, 0, variables - 1), Chance(rng, 50)});
    }
    /* repeated literals and contradictions */
    if (Chance(rng, 6))
        p.literals.push_back(p.literals[static_cast<size_t>(Pick(rng, 0, static_cast<int>(p.literals.size()) - 1))]);
    if (Chance(rng, 4)) {
        Literal l = p.literals[static_cast<size_t>(Pick(rng, 0, static_cast<int>(p.literals.size()) - 1))];
        l.plain = !l.plain;
        p.literals.push_back(l);
    }
    std::shuffle(p.literals.begin(), p.literals.end(), rng);
    return p;
}

/// A random question that the engine accepts, written with blanks, lower
/// case, repeated terms and a negated product as the last term now and then.
std::string RandomQuestion(std::mt19937 &rng, const Shape &shape)
{
    const int variables = Pick(rng, shape.minVariables, shape.maxVariables);
    const int terms = Pick(rng, shape.minTerms, shape.maxTerms);
    const int denseSet = Pick(rng, std::min(variables, 3), std::min(variables, 12));
    const int style = Pick(rng, 0, 2);
    const int blanks = Chance(rng, 20) ? 15 : 0;
    const int lowerCase = Chance(rng, 30) ? 25 : 0;
    const int singles = Chance(rng, 50) ? 30 : 0; // percent of single-literal sparse products

    std::vector<Product> products;
    for (int t = 0; t < terms; ++t) {
        if (!products.empty() && Chance(rng, 8)) {
            Product again = products[static_cast<size_t>(Pick(rng, 0, static_cast<int>(products.size()) - 1))];
            products.push_back(again);
        } else {
            products.push_back(RandomProduct(rng, variables, denseSet, singles, products));
        }
    }
    if (Chance(rng, 15)) {
        products.back().negated = true;
        products.back().closed = Chance(rng, 60);
    }

    std::string text;
    auto blank = [&] {
        if (blanks && Chance(rng, blanks))
            text += ' ';
    };
    blank();
    for (size_t t = 0; t < products.size(); ++t) {
        const Product &p = products[t];
        if (t > 0) {
            blank();
            text += '+';
            blank();
        }
        if (p.negated) {
            text += "!";
            blank();
            text += "(";
        }
        for (size_t l = 0; l < p.literals.size(); ++l) {
            if (l > 0) {
                blank();
                text += '*';
                blank();
            }
            if (!p.literals[l].plain)
                text += '!';
            std::string name = VariableName(style, p.literals[l].variable);
            if (lowerCase && Chance(rng, lowerCase))
                for (char &c : name)
                    if (c >= 'A' && c <= 'Z')
                        c = static_cast<char>(c - 'A' + 'a');
            text += name;
        }
        if (p.negated && p.closed)
            text += ')';
    }
    blank();
    return text;
}

/// A random question with one or two random edits: most are refused, by
/// the syntax check, by the parser or for want of a variable.
std::string DamagedQuestion(std::mt19937 &rng)
{
    static const std::string pieces = "!*+()@  a";
    std::string text = RandomQuestion(rng, Shape{1, 5, 1, 5});
    const int edits = Pick(rng, 1, 2);
    for (int e = 0; e < edits; ++e) {
        const size_t at = static_cast<size_t>(Pick(rng, 0, static_cast<int>(text.size())));
        const char piece = pieces[static_cast<size_t>(Pick(rng, 0, static_cast<int>(pieces.size()) - 1))];
        switch (Pick(rng, 0, 2)) {
        case 0:
            text.insert(at, 1, piece);
            break;
        case 1:
            if (at < text.size())
                text.erase(at, 1);
            break;
        default:
            if (at < text.size())
                text[at] = piece;
            break;
        }
    }
    return text;
}

/// Random questions of one shape, each followed by a random sequence of
/// rewritings; now and then through SimplifyInto instead.
void CompareRandom(uint32_t seed, int count, const Shape &shape)
{
    std::mt19937 rng(seed);
    for (int i = 0; i < count; ++i) {
        const std::string question = RandomQuestion(rng, shape);
        if (Chance(rng, 5)) {
            ASSERT_TRUE(SimplifyIntoBoth(question)) << "case " << i << ", seed " << seed;
            continue;
        }
        ASSERT_TRUE(SimplifyBoth(question)) << "case " << i << ", seed " << seed;
        ASSERT_TRUE(RewriteBoth(rng, question)) << "case " << i << ", seed " << seed;
    }
}

// ---------------------------------------------------------------------------
// Structured questions

std::string MintermText(int variables, uint32_t m)
{
    std::string text;
    for (int k = 0; k < variables; ++k) {
        if (k > 0)
            text += '*';
        if (!(m >> k & 1u))
            text += '!';
        text += "X" + std::to_string(k);
    }
    return text;
}

std::string JoinTerms(const std::vector<std::string> &terms)
{
    std::string text;
    for (size_t i = 0; i < terms.size(); ++i)
        text += (i ? "+" : "") + terms[i];
    return text;
}

/// Every minterm of \p variables variables but \p missing random ones, in a
/// random order or in counting order.
std::string MintermsMinusAFew(std::mt19937 &rng, int variables, int missing, bool shuffled)
{
    std::vector<uint32_t> minterms(1u << variables);
    for (uint32_t m = 0; m < minterms.size(); ++m)
        minterms[m] = m;
    std::shuffle(minterms.begin(), minterms.end(), rng);
    minterms.resize(minterms.size() - static_cast<size_t>(std::min<int>(missing, static_cast<int>(minterms.size()) - 1)));
    if (!shuffled)
        std::sort(minterms.begin(), minterms.end());
    std::vector<std::string> terms;
    for (uint32_t m : minterms)
        terms.push_back(MintermText(variables, m));
    return JoinTerms(terms);
}

/// Cubes along a Gray-code walk: each term differs from the one before it
/// in one place, so that neighbours merge pass after pass.
std::string GrayWalk(std::mt19937 &rng, int variables, int steps, int fixed)
{
    std::vector<std::string> terms;
    for (int i = 0; i < steps; ++i) {
        const uint32_t gray = static_cast<uint32_t>(i) ^ (static_cast<uint32_t>(i) >> 1);
        std::string term;
        for (int k = 0; k < variables; ++k) {
            if (k > 0)
                term += '*';
            const bool plain = k < fixed ? true : (gray >> (k - fixed) & 1u) != 0;
            if (!plain)
                term += '!';
            term += "X" + std::to_string(k);
        }
        terms.push_back(term);
    }
    std::shuffle(terms.begin(), terms.end(), rng);
    return JoinTerms(terms);
}

/// A base cube and its neighbours: every cube that differs from the base in
/// one place (flipped or dropped), with a few extra literals now and then.
std::string Neighbourhood(std::mt19937 &rng, int variables)
{
    std::vector<int> base(static_cast<size_t>(variables));
    for (int &s : base)
        s = Pick(rng, 0, 1);
    auto write = [&](const std::vector<int> &states) {
        std::string term;
        for (int k = 0; k < variables; ++k) {
            if (states[static_cast<size_t>(k)] < 0)
                continue;
            if (!term.empty())
                term += '*';
            if (states[static_cast<size_t>(k)] == 0)
                term += '!';
            term += "X" + std::to_string(k);
        }
        return term;
    };
    std::vector<std::string> terms = {write(base)};
    for (int k = 0; k < variables; ++k) {
        std::vector<int> flipped = base;
        flipped[static_cast<size_t>(k)] ^= 1;
        terms.push_back(write(flipped));
        if (Chance(rng, 50)) {
            std::vector<int> dropped = base;
            dropped[static_cast<size_t>(k)] = -1;
            terms.push_back(write(dropped));
        }
    }
    std::shuffle(terms.begin(), terms.end(), rng);
    return JoinTerms(terms);
}

} // namespace

// ---------------------------------------------------------------------------
// Random questions, by size

TEST(Differential, SmallQuestions)
{
    CompareRandom(101, 5000, Shape{1, 8, 1, 12});
}

TEST(Differential, WideQuestions)
{
    CompareRandom(202, 2000, Shape{1, 40, 1, 40});
}

TEST(Differential, DenseQuestionsOfManyTerms)
{
    CompareRandom(303, 80, Shape{3, 12, 40, 120});
}

TEST(Differential, LargeQuestions)
{
    CompareRandom(404, 12, Shape{20, 40, 150, 300});
}

// ---------------------------------------------------------------------------
// Refused questions: the same shown texts and the same state afterwards

TEST(Differential, DamagedQuestions)
{
    std::mt19937 rng(505);
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        /* the state before matters: a refusal clears it */
        if (Chance(rng, 30)) {
            ASSERT_TRUE(SimplifyBoth(RandomQuestion(rng, Shape{1, 4, 1, 4})));
        }
        const std::string question = DamagedQuestion(rng);
        ASSERT_TRUE(SimplifyBoth(question)) << "case " << i;
        refused += BO::GetResultText().empty();
        ASSERT_TRUE(RewriteBoth(rng, question)) << "case " << i;
    }
    EXPECT_GT(refused, 1000) << "the damaged questions should mostly be refused";
}

TEST(Differential, KnownRefusals)
{
    std::string tooManyTerms = "A";
    for (int i = 0; i < 65535; ++i)
        tooManyTerms += "+A";
    const std::vector<std::string> questions = {
        "", "   ", "A+", "*A", "A**B", "A*+B", "A!B", "!!A", "A*!)B", "A*!*B", "!(A)+B", "(A)*(B)",
        "A+!(B)*!(C)", "A*(B)", "C+A*(B)", "@", "!)", "()", "A*!(B*C)", "!(A+B)", "!(A*B)+C", "A++B",
        "A+@+B", "!", "(", ")", "+", "*", "A(", "A@B+(", "a * (b)", tooManyTerms};
    for (const std::string &q : questions) {
        ASSERT_TRUE(SimplifyBoth("A*B+!A*B"));
        ASSERT_TRUE(SimplifyBoth(q));
        EXPECT_EQ(BO::GetResultText(), "") << Shorten(q);
        ASSERT_TRUE(SimplifyBoth("A*B+!A*B"));
        ASSERT_TRUE(SimplifyIntoBoth(q));
    }
}

TEST(Differential, OddButAcceptedQuestions)
{
    const std::vector<std::string> questions = {
        "A(B)", "(A+B)", "A+(B*C)", "(A)", "!(A)", "!(A", "!(!A*B", "!(A*!A)", "!(A*!A*A)", "A*!A*A", "A*!A+B*!B",
        "A@B", "A*A*A+A", "A+!A", "abc+!x+x", "x1*X1", "A*B+!(A*B)", "A*B+!(A*B*!C*D)", "A+B+!(A*B",
        "\xC3\xA9*\xC3\xA9+!\xC3\xA9", "0+1+!0", "a\tb+A\tB"};
    std::mt19937 rng(606);
    for (const std::string &q : questions) {
        ASSERT_TRUE(SimplifyBoth(q));
        ASSERT_TRUE(RewriteBoth(rng, q));
    }
}

// ---------------------------------------------------------------------------
// Structured families: many merges over several passes

/// Turns the 256-bit path of the truth-table passes off while it lives
/// (the results must not depend on it).
class PlainMeetings {
public:
    explicit PlainMeetings(bool plain) : FSaved(BO::detail::CurrentPaths())
    {
        BO::detail::EnginePaths paths = FSaved;
        paths.Avx2 = paths.Avx2 && !plain;
        BO::detail::SetPaths(paths);
    }
    ~PlainMeetings() { BO::detail::SetPaths(FSaved); }

private:
    BO::detail::EnginePaths FSaved;
};

TEST(Differential, EveryMintermButAFew)
{
    for (bool plain : {false, true}) {
        const PlainMeetings meetings(plain);
        std::mt19937 rng(707);
        uint32_t mostPasses = 0;
        for (int variables = 1; variables <= 8; ++variables)
            for (int missing : {0, 1, 2, 5}) {
                const std::string q = MintermsMinusAFew(rng, variables, missing, Chance(rng, 70));
                ASSERT_TRUE(SimplifyBoth(q)) << variables << " variables, " << missing << " missing, plain " << plain;
                ASSERT_TRUE(RewriteBoth(rng, q));
                mostPasses = std::max(mostPasses, Ref::RefLastMinimizeStats.Passes);
            }
        EXPECT_GE(mostPasses, 8u) << "the family should need several passes";
    }
}

namespace {

/// Simplifies every minterm of \p variables variables but one random one,
/// and checks the result: the sum of the literals that the missing minterm
/// lacks, one per variable, after one pass per variable.
void ExpectAllButOneMinterm(int variables, uint32_t seed)
{
    std::mt19937 rng(seed);
    const std::string question = MintermsMinusAFew(rng, variables, 1, true);
    BO::SimplifyExpression(question);
    EXPECT_EQ(BO::LastMinimizeStats.Passes, static_cast<uint32_t>(variables));

    /* which minterm is missing: the one whose every literal is absent */
    std::vector<bool> present(1u << variables, false);
    for (size_t at = 0; at < question.size();) {
        const size_t end = std::min(question.find('+', at), question.size());
        uint32_t m = 0;
        for (int k = 0; k < variables; ++k)
            if (question.find("!X" + std::to_string(k) + (k + 1 < variables ? "*" : ""), at) >= end)
                m |= 1u << k;
        present[m] = true;
        at = end + 1;
    }
    const auto missing = static_cast<uint32_t>(std::find(present.begin(), present.end(), false) - present.begin());
    ASSERT_LT(missing, present.size());
    const BO::OrTable &result = BO::CurrentTable.Result;
    ASSERT_EQ(result.Terms.size(), static_cast<size_t>(variables));
    std::vector<bool> seen(static_cast<size_t>(variables), false);
    for (const BO::AndArray &term : result.Terms) {
        int32_t place = -1;
        ASSERT_EQ(BO::CountLiterals(term, place), 1u);
        const BO::BoolValue expected = (missing >> place & 1u) ? BO::StateComplemented : BO::StatePlain;
        EXPECT_EQ(term.Inputs[static_cast<size_t>(place)], expected) << "X" << place;
        seen[static_cast<size_t>(place)] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), variables);
}

} // namespace

/// A truth table too large for the reference: every minterm of fourteen
/// variables but one. Its passes fill buffers of many megabytes; the
/// 256-bit path and the plain one must leave the same, known, result.
TEST(Differential, LargeTruthTableOnBothPaths)
{
    std::vector<std::string> texts;
    for (bool plain : {false, true}) {
        const PlainMeetings meetings(plain);
        ExpectAllButOneMinterm(14, 1414);
        texts.push_back(BO::GetResultText());
    }
    EXPECT_EQ(texts[0], texts[1]);
}

namespace {

/// Tables made by hand (not by the parser) may carry Spare values and terms
/// that take no part in merging between the minterms of a truth table: each
/// merged term takes its partner's Spare, the others keep theirs.
void CompareHandmadeTruthTables(uint32_t seed, int count)
{
    std::mt19937 rng(seed);
    for (int i = 0; i < count; ++i) {
        const int variables = Pick(rng, 2, 7);
        BO::SignalArray signals(static_cast<size_t>(variables));
        for (int k = 0; k < variables; ++k)
            signals[static_cast<size_t>(k)] = {"X" + std::to_string(k), true};
        std::vector<uint32_t> minterms(1u << variables);
        for (uint32_t m = 0; m < minterms.size(); ++m)
            minterms[m] = m;
        std::shuffle(minterms.begin(), minterms.end(), rng);
        minterms.resize(minterms.size() - static_cast<size_t>(Pick(rng, 0, 3)));
        BO::BoolTable engine;
        for (uint32_t m : minterms) {
            BO::AndArray term;
            term.Spare = static_cast<int16_t>(Pick(rng, 0, 3) == 0 ? 0 : Pick(rng, -500, 500));
            for (int k = 0; k < variables; ++k)
                term.Inputs.push_back((m >> k & 1u) ? BO::StatePlain : BO::StateComplemented);
            if (Chance(rng, 20)) {
                term.Kind = BO::KindNegated; // passive
            } else if (Chance(rng, 15)) {
                term.Inputs[static_cast<size_t>(Pick(rng, 0, variables - 1))] = BO::StateBoth;
            }
            engine.Input.Terms.push_back(term);
            if (Chance(rng, 20))
                engine.Input.Terms.push_back(term); // repeated
        }
        engine.Input.TermCount = static_cast<uint16_t>(engine.Input.Terms.size());
        BO::BoolTable reference = engine;
        BO::SignalArray referenceSignals = signals;
        const Outcome e = ::Run([&] { BO::MinimizeTable(engine, signals); });
        const Outcome r = ::Run([&] { Ref::RefMinimizeTable(reference, referenceSignals); });
        ASSERT_EQ(OutcomeDifference(e, r), "") << "table " << i;
        ASSERT_EQ(TableDifference(engine.Result, reference.Result), "") << "table " << i;
        ASSERT_EQ(BO::LastMinimizeStats.Passes, Ref::RefLastMinimizeStats.Passes) << "table " << i;
    }
}

} // namespace

TEST(Differential, HandmadeTruthTables)
{
    for (bool plain : {false, true}) {
        const PlainMeetings meetings(plain);
        CompareHandmadeTruthTables(909, 24);
    }
}

TEST(Differential, AdjacentCubes)
{
    std::mt19937 rng(808);
    for (int i = 0; i < 40; ++i) {
        const int variables = Pick(rng, 2, 24);
        const std::string walk = GrayWalk(rng, variables, Pick(rng, 2, 64), Pick(rng, 0, variables - 1));
        ASSERT_TRUE(SimplifyBoth(walk));
        ASSERT_TRUE(RewriteBoth(rng, walk));
        const std::string around = Neighbourhood(rng, Pick(rng, 1, 40));
        ASSERT_TRUE(SimplifyBoth(around));
        ASSERT_TRUE(RewriteBoth(rng, around));
    }
}

// ---------------------------------------------------------------------------
// Every path: the plain paths of the bit packing, the meetings and the large
// buffers give the results of the fast ones, on any machine

namespace {

/// Every combination of the paths; the mapped buffers start at one page, so
/// that small truth tables map, grow and hand back their buffers too.
std::vector<BO::detail::EnginePaths> EveryCombination()
{
    std::vector<BO::detail::EnginePaths> all;
    for (bool bmi2 : {false, true})
        for (bool avx2 : {false, true})
            for (int memory = 0; memory < 3; ++memory) {
                BO::detail::EnginePaths paths;
                paths.Bmi2 = bmi2;
                paths.Avx2 = avx2;
                paths.Remap = memory >= 1;
                paths.HugePages = memory == 2;
                paths.MapFrom = 4096;
                paths.Sse2 = BO::detail::AvailablePaths().Sse2;
                all.push_back(paths);
            }
    return all;
}

/// The scan of texts on either path, the minimiser on the machine's own.
std::vector<BO::detail::EnginePaths> EitherScan()
{
    std::vector<BO::detail::EnginePaths> both(2, BO::detail::AvailablePaths());
    both[0].Sse2 = false;
    both[1].Sse2 = true;
    return both;
}

std::string PathsText(const BO::detail::EnginePaths &p)
{
    return std::string(p.Sse2 ? "Sse2Scan_" : "PlainScan_") + (p.Bmi2 ? "Bmi2" : "PlainPacking") +
           (p.Avx2 ? "_Avx2" : "_PlainMeetings") + (p.HugePages ? "_HugePages" : p.Remap ? "_Remap" : "_Malloc");
}

std::string PathsName(const ::testing::TestParamInfo<BO::detail::EnginePaths> &info)
{
    return PathsText(info.param);
}

/// Runs each test on the paths of its parameter, or skips it where this
/// machine does not offer them.
class OnPaths : public ::testing::TestWithParam<BO::detail::EnginePaths> {
protected:
    void SetUp() override
    {
        const BO::detail::EnginePaths wanted = GetParam();
        const BO::detail::EnginePaths available = BO::detail::AvailablePaths();
        if ((wanted.Sse2 && !available.Sse2) || (wanted.Bmi2 && !available.Bmi2) ||
            (wanted.Avx2 && !available.Avx2) || (wanted.Remap && !available.Remap) ||
            (wanted.HugePages && !available.HugePages))
            GTEST_SKIP() << "this machine does not offer these paths";
        FSaved = BO::detail::SetPaths(wanted);
        FSet = true;
    }
    void TearDown() override
    {
        if (FSet)
            BO::detail::SetPaths(FSaved);
    }

private:
    BO::detail::EnginePaths FSaved;
    bool FSet = false;
};

/// The minimiser's paths, with the machine's own scan of texts.
class EveryPath : public OnPaths {};

/// The scan of texts for separators, with the machine's own minimiser paths.
class TextScan : public OnPaths {};

} // namespace

TEST_P(EveryPath, RandomQuestions)
{
    CompareRandom(111, 400, Shape{1, 8, 1, 12});
    CompareRandom(222, 100, Shape{1, 40, 1, 40});
    CompareRandom(333, 25, Shape{3, 12, 40, 120});
}

TEST_P(EveryPath, EveryMintermButAFew)
{
    std::mt19937 rng(717);
    for (int variables = 1; variables <= 7; ++variables)
        for (int missing : {0, 1, 3}) {
            const std::string q = MintermsMinusAFew(rng, variables, missing, Chance(rng, 70));
            ASSERT_TRUE(SimplifyBoth(q)) << variables << " variables, " << missing << " missing";
            ASSERT_TRUE(RewriteBoth(rng, q));
        }
}

TEST_P(EveryPath, HandmadeTruthTables)
{
    CompareHandmadeTruthTables(919, 12);
}

/// Every minterm of twelve variables but one: buffers of hundreds of
/// kilobytes; the result is the sum of the twelve literals that the missing
/// minterm lacks.
TEST_P(EveryPath, TruthTableOfTwelveVariables)
{
    ExpectAllButOneMinterm(12, 1212);
}

namespace BoolOperate {
namespace detail {
/* for failure messages */
void PrintTo(const EnginePaths &paths, std::ostream *out)
{
    *out << PathsText(paths);
}
} // namespace detail
} // namespace BoolOperate

INSTANTIATE_TEST_SUITE_P(Differential, EveryPath, ::testing::ValuesIn(EveryCombination()), PathsName);

/// Long questions, so that most of each text goes through the wide scan, and
/// damaged ones, whose reports name the faulty position.
TEST_P(TextScan, QuestionsAndRefusals)
{
    CompareRandom(444, 200, Shape{1, 40, 20, 60});
    std::mt19937 rng(555);
    for (int i = 0; i < 600; ++i) {
        const std::string question = DamagedQuestion(rng);
        ASSERT_TRUE(SimplifyBoth(question)) << "case " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Differential, TextScan, ::testing::ValuesIn(EitherScan()), PathsName);
