// The straightforward minimiser, kept as the reference that the engine's
// fast implementation must match term for term, pass for pass and byte for
// byte. Every operation works exactly as described step by step: a deep copy
// of the working terms per pivot, linear containment scans, linear name
// lookup. Do not optimise this file.
#include "ReferenceEngine.h"

#include "engine/Utilities.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Reference {

using namespace BoolOperate;
using namespace BoolOperate::detail;

// ---------------------------------------------------------------------------
// Module state

BoolTable RefCurrentTable;
// Variables in order of first appearance. The index of a variable here is its place in the Inputs
// of every term of RefCurrentTable, so the two have to be replaced together.
SignalArray RefCurrentSignals;
// Deep copy of the pass's input, rebuilt for every pivot in RefMergePass. Merged terms are edited
// here so that the input stays unchanged for later comparisons.
OrTable RefScratchTable;
// One flag per term of the pass's input. RefMinimizeTable sizes it before calling RefMergePass,
// which writes by index and does not resize it.
std::vector<bool> RefMergedFlags;
// Reset at the start of RefMinimizeTable. Passes includes the closing pass that merges nothing:
// A*B+A*!B counts 2.
MinimizeStats RefLastMinimizeStats;

namespace {

const std::string LineBreak = "\n\r\n\r";
// These characters end a name; any other character, digits included, becomes part of one.
const char *const Separators = " !()*+@";

bool IsSeparator(char c)
{
    for (const char *s = Separators; *s; ++s)
        if (*s == c)
            return true;
    return false;
}

bool IsOneOf(char c, const char *set)
{
    for (const char *s = set; *s; ++s)
        if (*s == c)
            return true;
    return false;
}

bool SameStates(const AndArray &a, const AndArray &b)
{
    // Kind is not compared here, so a caller for whom it matters has to check it as well.
    return a.Inputs == b.Inputs;
}

/// Containment that tells a negated product from an ordinary product with
/// the same states: they are different functions.
bool ContainsTermOfKind(const AndArray &term, const OrTable &table)
{
    // Only negated against not negated is told apart: an ordinary term and a contradiction with
    // equal states count as the same.
    const bool negated = term.Kind == KindNegated;
    for (const AndArray &t : table.Terms)
        if ((t.Kind == KindNegated) == negated && SameStates(t, term))
            return true;
    return false;
}

void AppendTerm(OrTable &table, const AndArray &term)
{
    // The term must not be an element of the same table, since emplace_back may reallocate the
    // vector and leave the reference dangling. The callers here copy from one table into another.
    table.Terms.emplace_back();
    CopyTerm(term, table.Terms.back());
}

} // namespace

// ---------------------------------------------------------------------------
// Syntax check

bool RefCheckExpression(std::string text, int32_t &errorPos, int32_t &errorKind)
{
    // Works on its own copy, so reported positions are 1-based places in the text without blanks.
    // In "A*+B" the "*" at 2 is followed by "+", which gives position 3, kind 0. On success
    // errorPos stays -1.
    RemoveBlanks(text);
    errorPos = -1;
    errorKind = 0;
    const int32_t n = CheckedLength(text, __LINE__);

    /* an empty text has no character to blame */
    if (n == 0) {
        errorPos = 0;
        return false;
    }
    auto fail = [&](int32_t pos, int32_t kind) {
        errorPos = pos;
        errorKind = kind;
        return false;
    };
    auto at = [&](int32_t pos) { return text[static_cast<size_t>(pos) - 1]; };

    // A lone character has no neighbours for the tests below; it passes if it is not an operator
    // or a parenthesis.
    if (n == 1)
        return IsOneOf(at(1), "!()*+") ? fail(1, 0) : true;
    // The two ends are tested apart because the loop runs from 2 to n-1, where both neighbours
    // exist. "!" and "(" may open the text, and ")" may close it.
    if (IsOneOf(at(1), ")*+"))
        return fail(1, 0);
    if (IsOneOf(at(n), "!(*+"))
        return fail(n, 0);

    // Counts the "(" strictly between the first and last characters. In "!(A+(B)" the one at 2 is
    // accepted and the one at 5 is the second, so position 5 is reported with kind 1.
    int openings = 0;
    for (int32_t j = 2; j <= n - 1; ++j) {
        const char c = at(j);
        const char before = at(j - 1);
        const char after = at(j + 1);
        switch (c) {
        case '*':
        case '+':
            if (IsOneOf(before, "!(*+"))
                return fail(j - 1, 0);
            if (IsOneOf(after, ")*+"))
                return fail(j + 1, 0);
            break;
        case '!':
            // "!" has to begin a literal or a negated product. "A!B" and "!!A" are both blamed on
            // position 1, the character before the misplaced "!".
            if (!IsOneOf(before, "(*+"))
                return fail(j - 1, 0);
            if (IsOneOf(after, "!)*+"))
                return fail(j + 1, 0);
            break;
        case '(':
            if (++openings == 2)
                return fail(j, 1);
            break;
        case ')':
            // The loop stops before the last character, so a ")" met here has something after it:
            // "!(A)+B" fails at position 4 with kind 1.
            return fail(j, 1);
        default:
            break;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Parser

void RefParseExpression(OrTable &table, SignalArray &signals, std::string text)
{
    /* normalise */
    ClearSignals(signals);
    ClearOrTable(table);
    // Folding to upper case makes "a" and "A" one variable. Only ASCII letters change; other bytes
    // stay as they are.
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    RemoveBlanks(text);
    // Both passes store a name when they meet the separator after it. Without this closing blank
    // the B of "A*B" would be lost.
    text += ' ';
    const int32_t length = CheckedLength(text, __LINE__);

    // Returns -1 for an unknown name. The second pass uses the result as an index unchecked, which
    // holds because the first pass split the same text at the same separators.
    auto placeOf = [&](const std::string &name) -> int32_t {
        for (size_t i = 0; i < signals.size(); ++i)
            if (signals[i].Name == name)
                return static_cast<int32_t>(i);
        return -1;
    };

    /* first pass: the variable list */
    std::string name;
    size_t plusCount = 0;
    for (char c : text) {
        if (!IsSeparator(c)) {
            name += c;
            continue;
        }
        if (c == '+')
            ++plusCount;
        // A name is listed once, when first met, and that fixes its place: "B*A+B" puts B at 0 and
        // A at 1.
        if (!name.empty() && placeOf(name) < 0)
            signals.push_back(SignalRec{name, true});
        name.clear();
    }

    /* table set-up */
    const size_t termCount = plusCount + 1;
    table.TermCount = CheckedTermCount(termCount, __LINE__);
    table.Text = text;
    table.State = 0;
    table.Terms.resize(termCount);
    for (AndArray &term : table.Terms) {
        term.Kind = KindOrdinary;
        term.Spare = 0;
        term.Inputs.assign(signals.size(), StateAbsent);
    }

    auto raise = [&](int32_t pos, int32_t kind) {
        RaiseAssertion(ComposeReport(ErrorTexts[static_cast<size_t>(kind)], text, pos), SourcePath,
                       ParseReportLine);
    };

    /* second pass: the literals */
    size_t term = 0;
    bool complement = false;
    bool termHasName = false;       // a name was stored in the current term
    bool negatedProductSeen = false; // a "!(" was met earlier in the text
    // 1-based position where each term begins, kept so that a term without a name can be reported
    // there after the scan.
    std::vector<int32_t> termStart(termCount, 0);
    std::vector<bool> termNamed(termCount, false);
    termStart[0] = 1;
    name.clear();
    // A name is stored when the separator after it is read. For "!A*B+C" the "!" sets complement,
    // "*" stores A complemented and clears it, "+" stores B plain and opens term 1 at position 6,
    // and the closing blank stores C.
    for (int32_t pos = 1; pos <= length; ++pos) {
        const char c = text[static_cast<size_t>(pos) - 1];
        if (!IsSeparator(c)) {
            name += c;
            continue;
        }
        // In text that passed RefCheckExpression no name is pending at a "!", so the mark waits
        // for the name that follows.
        if (c == '!')
            complement = true;
        if (c == '(') {
            /* a name ended by "(" keeps its pending "!" */
            if (name.empty())
                complement = false;
            const char before = pos > 1 ? text[static_cast<size_t>(pos) - 2] : '\0';
            if (before == '!') {
                /* a negated product may not follow a literal of its own term */
                if (termHasName)
                    raise(pos - 1, 1);
                // The negation belongs to the whole product and is held in Kind. That is why the
                // pending "!" was dropped above: in "!(A*B)" both A and B are stored plain.
                table.Terms[term].Kind = KindNegated;
                negatedProductSeen = true;
            } else if (before == '*') {
                raise(pos - 1, 1);
            }
        }
        if (!name.empty()) {
            const int32_t place = placeOf(name);
            AndArray &t = table.Terms[term];
            BoolValue &state = t.Inputs[static_cast<size_t>(place)];
            const BoolValue wanted = complement ? StateComplemented : StatePlain;
            // A repeated literal such as A*A changes nothing. In A*!A the second literal
            // disagrees, so the place becomes StateBoth, and further repeats of A leave it so.
            if (state == StateAbsent || state == wanted) {
                state = wanted;
            } else {
                /* inside a negated product the contradiction makes the term always true;
                   it stays negated and keeps both literals */
                if (t.Kind != KindNegated)
                    t.Kind = KindContradiction;
                state = StateBoth;
            }
            complement = false;
            termHasName = true;
            termNamed[term] = true;
        }
        // Comes after the name is stored, because the name that "+" ends still belongs to the old
        // term. Advancing first would put it into the next one.
        if (c == '+') {
            /* a "+" inside a negated product makes a product of sums */
            if (negatedProductSeen)
                raise(pos, 1);
            ++term;
            termStart[term] = pos + 1;
            termHasName = false;
        }
        name.clear();
    }

    /* a product term without any name, beside named ones */
    if (!signals.empty())
        for (size_t i = 0; i < termCount; ++i)
            if (!termNamed[i])
                raise(termStart[i], 0);
}

// ---------------------------------------------------------------------------
// Simplify entry point

void RefSimplifyExpression(std::string text)
{
    // Works on the module state, so RefGetResultText, RefConvertToOrs and RefConvertToNand
    // afterwards act on this result.
    RefSimplifyInto(std::move(text), RefCurrentTable, RefCurrentSignals);
}

void RefSimplifyInto(std::string text, BoolTable &table, SignalArray &signals)
{
    // Blanks go first so that a text of nothing but blanks counts as empty. Both outputs are
    // cleared before any check, so a rejected text does not leave the previous answer in place.
    RemoveBlanks(text);
    ClearBoolTable(table);
    ClearSignals(signals);

    if (text.empty())
        RaiseAssertion("Empty Expression!" + LineBreak + "Type a sum of products, such as A*!B+A*B." + LineBreak,
                       SourcePath, SyntaxReportLine);

    int32_t errorPos = -1;
    int32_t errorKind = 0;
    if (!RefCheckExpression(text, errorPos, errorKind))
        RaiseAssertion(ComposeReport(ErrorTexts[static_cast<size_t>(errorKind)], text, errorPos), SourcePath,
                       SyntaxReportLine);

    RefParseExpression(table.Input, signals, text);

    // Text without a name can get this far: "()" passes the syntax check, and the parser skips its
    // test for nameless terms when there are no variables.
    if (signals.empty()) {
        const size_t count = signals.size();
        RaiseAssertion("變數為 " + std::to_string(count) + " 個，必須至少一個變數" + LineBreak, SourcePath,
                       NoVariableReportLine);
    }

    RefMinimizeTable(table, signals);
}

std::string RefGetResultText()
{
    return RefCurrentTable.Result.Text;
}

// ---------------------------------------------------------------------------
// Formatting

namespace {

std::string LiteralText(const SignalArray &signals, size_t place, BoolValue state)
{
    const std::string &name = signals[place].Name;
    switch (state) {
    case StatePlain:
        return name;
    case StateComplemented:
        return "!" + name;
    case StateBoth:
        return name + "*!" + name;
    default:
        return std::string();
    }
}

} // namespace

void RefFormatTable(const OrTable &source, const SignalArray &signals, std::string &output)
{
    // The callers here pass the table's own Result.Text as output, so a copy is read while that
    // text is being rewritten.
    const OrTable table = source;
    output.clear();
    if (signals.empty())
        return;

    for (const AndArray &term : table.Terms) {
        std::string termText;
        size_t literals = 0;
        for (size_t place = 0; place < term.Inputs.size(); ++place) {
            const BoolValue state = term.Inputs[place];
            if (state == StateAbsent)
                continue;
            ++literals;
            if (termText.empty())
                termText = LiteralText(signals, place, state);
            else
                termText += "*" + LiteralText(signals, place, state);
        }
        if (term.Kind == KindContradiction) {
            /* a lone contradiction is the whole, always false, answer; in an
               always-true table it prints nothing like any other contradiction */
            if (table.Terms.size() == 1 && table.State != StateAllTrue) {
                output = "All_False, " + termText;
                return;
            }
            // A false product adds nothing to a sum, so it is left out beside other terms.
            termText.clear();
        }
        if (termText.empty())
            continue;
        // One literal needs no parentheses: a negated C*D prints as !(C*D), a negated C as !C.
        if (term.Kind == KindNegated)
            termText = literals > 1 ? "!(" + termText + ")" : "!" + termText;
        if (output.empty())
            output = termText;
        else
            output += "+" + termText;
    }

    /* a sum of contradictions alone is as false as a lone one, and is
       written as a lone one on the first variable */
    if (output.empty() && table.State == 0 && !table.Terms.empty() &&
        std::all_of(table.Terms.begin(), table.Terms.end(),
                    [](const AndArray &term) { return term.Kind == KindContradiction; })) {
        const std::string &name = signals.front().Name;
        output = "All_False, " + name + "*!" + name;
        return;
    }

    // The mark applies to the sum as a whole, so it is added after the terms are joined.
    switch (table.State) {
    case 1:
        output = "!(" + output + ")";
        break;
    case StateAllTrue:
        output = "All_True, " + output + "+X+!X";
        break;
    case 3:
        output = "All_False, " + output;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Merging loop

void RefMinimizeTable(BoolTable &table, const SignalArray &signals)
{
    RefLastMinimizeStats = MinimizeStats{};

    /* save the input */
    OrTable saved;
    // The passes overwrite table.Input with their own results; this copy lets the caller get the
    // parsed terms back at the end.
    saved.Text = table.Input.Text;
    saved.State = table.Input.State;
    saved.TermCount = table.Input.TermCount;
    saved.Terms.resize(table.Input.Terms.size());
    for (size_t i = 0; i < table.Input.Terms.size(); ++i)
        CopyTerm(table.Input.Terms[i], saved.Terms[i]);
    saved.TermFlags.assign(table.Input.Terms.size(), false);

    /* merging passes */
    bool merged = true;
    // Each pass compares the terms the previous one produced. The loop ends after a pass without a
    // merge, which just carries its terms over to Result.
    while (merged) {
        ++RefLastMinimizeStats.Passes;
        // RefMergePass sets the always-true mark in Result, and it has to survive the clearing.
        // For A+!A+B the first pass sets it and leaves B, the second merges nothing, and the text
        // is still "All_True, B+X+!X".
        const uint8_t state = table.Result.State;
        ClearOrTable(table.Result);
        table.Result.State = state;

        RefMergedFlags.assign(table.Input.Terms.size(), false);
        merged = RefMergePass(table, 0);

        // Terms that merged with nothing are carried over unless already present. The kind is
        // compared too, so !(A*B) is not lost beside A*B.
        for (size_t i = 0; i < table.Input.Terms.size(); ++i)
            if (!RefMergedFlags[i] && !ContainsTermOfKind(table.Input.Terms[i], table.Result))
                AppendTerm(table.Result, table.Input.Terms[i]);
        // Has to come before the next pass: a term emptied by A+!A differs from any single literal
        // at one place and would merge with it.
        RefDropEmptyTerms(table.Result);

        if (merged) {
            // Result is cleared when the next pass begins, so its terms are copied rather than
            // shared.
            ClearOrTable(table.Input);
            table.Input.Terms.resize(table.Result.Terms.size());
            for (size_t i = 0; i < table.Result.Terms.size(); ++i)
                CopyTerm(table.Result.Terms[i], table.Input.Terms[i]);
        }
    }

    RefFinalReduce(table.Result);

    ClearOrTable(table.Input);
    table.Input = std::move(saved);

    // Written last, once the terms are final, since RefFinalReduce still changes them.
    RefFormatTable(table.Result, signals, table.Result.Text);
}

namespace {
/// Whether a working term is compared with the others in a merging pass.
bool TakesPart(const AndArray &term)
{
    if (term.Kind == KindContradiction || term.Kind == KindNegated)
        return false;
    return std::find(term.Inputs.begin(), term.Inputs.end(), StateBoth) == term.Inputs.end();
}
} // namespace

// Compares each pivot from the given index on with the terms after it, appends the merged products
// to Result, flags both partners and tells whether anything merged. A negative pivot does nothing.
bool RefMergePass(BoolTable &table, int32_t pivot)
{
    OrTable &input = table.Input;
    // Signed, so that count - 1 is -1 for an empty table instead of wrapping round.
    const int64_t count = static_cast<int64_t>(input.Terms.size());
    bool anyMerge = false;

    /* pivots in ascending order; the last term is never a pivot */
    for (int64_t p = pivot; p >= 0 && p < count - 1; ++p) {
        const AndArray &pivotTerm = input.Terms[static_cast<size_t>(p)];
        /* contradictions and negated products take no part in merging, nor
           does a handmade term holding both literals of a variable */
        if (!TakesPart(pivotTerm))
            continue;

        // Needs to be fresh for every pivot. In A*!B+!A*B+A*B the last term merges to A with the
        // first pivot and to B with the second; a copy kept from the first would lose both places
        // and end up empty.
        RefScratchTable.Text = input.Text;
        RefScratchTable.State = input.State;
        RefScratchTable.TermCount = input.TermCount;
        RefScratchTable.TermFlags = input.TermFlags;
        RefScratchTable.Terms.assign(input.Terms.size(), AndArray{});
        for (size_t i = 0; i < input.Terms.size(); ++i)
            CopyTerm(input.Terms[i], RefScratchTable.Terms[i]);

        int32_t unused = -1;
        const size_t places = pivotTerm.Inputs.size();
        for (int64_t i = p + 1; i < count; ++i) {
            const AndArray &partner = input.Terms[static_cast<size_t>(i)];
            if (!TakesPart(partner))
                continue;

            /* compare place by place until two differ */
            int differing = 0;
            size_t lastDiffering = 0;
            // Two differences already rule out a merge. A variable present in one term and absent
            // in the other also counts as a difference.
            for (size_t k = 0; k < places && differing < 2; ++k)
                if (pivotTerm.Inputs[k] != partner.Inputs.at(k)) {
                    ++differing;
                    lastDiffering = k;
                }

            // Covers two cases: A*B with A*!B drops B and leaves A, and A*B with A also drops B,
            // which absorbs the longer product. The terms agree everywhere else, so the partner's
            // copy can stand for both.
            if (differing == 1) {
                // Two single literals that differ at just one place are a variable and its
                // complement, as A and !A; A and B differ at two. Their sum is always true.
                if (CountLiterals(pivotTerm, unused) == 1 && CountLiterals(partner, unused) == 1)
                    table.Result.State = StateAllTrue;
                RefMergedFlags[static_cast<size_t>(p)] = true;
                RefMergedFlags[static_cast<size_t>(i)] = true;
                anyMerge = true;
                AndArray &mergedTerm = RefScratchTable.Terms[static_cast<size_t>(i)];
                mergedTerm.Inputs[lastDiffering] = StateAbsent;
                // Different pairs can give the same product, so it is appended once. The partners
                // stay flagged either way and are not carried over.
                if (!ContainsTerm(mergedTerm, table.Result))
                    AppendTerm(table.Result, mergedTerm);
            } else if (differing == 0) {
                // Equal terms collapse into one. This counts as a merge, so A*B+A*B takes a second
                // pass.
                RefMergedFlags[static_cast<size_t>(p)] = true;
                RefMergedFlags[static_cast<size_t>(i)] = true;
                anyMerge = true;
                const AndArray &copy = RefScratchTable.Terms[static_cast<size_t>(i)];
                if (!ContainsTerm(copy, table.Result))
                    AppendTerm(table.Result, copy);
            }
        }
    }
    return anyMerge;
}

// ---------------------------------------------------------------------------
// Empty terms

void RefDropEmptyTerms(OrTable &table)
{
    // Survivors are gathered in a new table in their old order, and the State mark is kept even if
    // no term remains.
    OrTable kept;
    kept.Text = table.Text;
    kept.State = table.State;
    kept.TermCount = table.TermCount;
    int32_t unused = -1;
    for (const AndArray &term : table.Terms)
        if (CountLiterals(term, unused) != 0)
            AppendTerm(kept, term);
    kept.TermFlags.assign(kept.Terms.size(), false);
    ClearOrTable(table);
    table = std::move(kept);
}

// ---------------------------------------------------------------------------
// Final reduction and rewritings

void RefFinalReduce(OrTable &table)
{
    // Comes before the count is taken, so the scan below works on the expanded terms.
    ExpandNegatedProducts(table);
    const int64_t n = static_cast<int64_t>(table.Terms.size());

    // Uses each single literal to shorten the other terms: A+!A*B becomes A+B, and A+A*B becomes
    // A. Terms are emptied but not erased, so indices hold during the scan. A term cut down to one
    // literal further on serves as the reference in its turn, as B does in the first example.
    for (int64_t i = 0; i < n; ++i) {
        int32_t p = -1;
        if (!IsSingleLiteral(table.Terms[static_cast<size_t>(i)], p))
            continue;
        const size_t place = static_cast<size_t>(p);

        /* returns false when the scan ends */
        auto visit = [&](int64_t j) {
            AndArray &reference = table.Terms[static_cast<size_t>(i)];
            AndArray &other = table.Terms[static_cast<size_t>(j)];
            // Contradictions and negated products are left alone, as are terms without this
            // variable.
            if (other.Kind != KindOrdinary || other.Inputs[place] == StateAbsent)
                return true;
            int32_t unused = -1;
            const bool single = CountLiterals(other, unused) == 1;
            const bool same = other.Inputs[place] == reference.Inputs[place];
            // A beside !A makes the sum always true. Both are emptied, so the reference has no
            // literal left to compare with.
            if (single && !same) {
                reference.Inputs[place] = StateAbsent;
                other.Inputs[place] = StateAbsent;
                table.State = StateAllTrue;
                return false;
            }
            // A repeated single literal loses its only place, and a product with the opposite
            // literal loses just that literal. A longer product with the same literal is absorbed
            // and emptied whole.
            if (single || !same)
                other.Inputs[place] = StateAbsent;
            else
                other.Inputs.assign(other.Inputs.size(), StateAbsent);
            return true;
        };

        // The reference itself is skipped; compared with itself it would count as a duplicate and
        // be erased.
        for (int64_t j = i - 1; j >= 0; --j)
            if (!visit(j))
                break;
        for (int64_t j = i + 1; j < n; ++j)
            if (!visit(j))
                break;
    }

    RefDropEmptyTerms(table);
}

void RefConvertToOrs()
{
    // Needs a result from RefSimplifyExpression. The terms are rewritten in place and the text is
    // then written anew from them, so the earlier form is replaced.
    ExpandNegatedProducts(RefCurrentTable.Result);
    RefFormatTable(RefCurrentTable.Result, RefCurrentSignals, RefCurrentTable.Result.Text);
}

/* gathering the single literals is no part of the minimiser: the
   engine's own does it (as ComposeReport writes the reports) */
void RefConvertToNand()
{
    GatherSingleLiterals(RefCurrentTable.Result);
    RefFormatTable(RefCurrentTable.Result, RefCurrentSignals, RefCurrentTable.Result.Text);
}

} // namespace Reference
