/*
 * Reads a sum of products as text, holds it as a table of terms, and minimises, rewrites and
 * prints it. SimplifyExpression hands the module's CurrentTable and CurrentSignals to
 * SimplifyInto, which clears the tables, reads the text with ReadQuestion (syntax check, then the
 * two-pass parser) and ends in MinimizeTable, where the merging passes, FinalReduce and
 * FormatTable run in that order. ConvertToOrs and ConvertToNand rewrite the Result left in
 * CurrentTable, so a simplification comes before them. Place i in the Inputs of a term stands for
 * entry i of the signal array. Refused text ends in an EAssertionFailed.
 */
#include "engine/BoolOperate.h"

#include "engine/Minimizer.h"
#include "engine/Utilities.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include "engine/Processor.h"
#if KARNOVA_SSE2
#include <emmintrin.h>
#endif

namespace BoolOperate {

// ---------------------------------------------------------------------------
// Module state

BoolTable CurrentTable;
// Goes with CurrentTable: the index of a variable here is its place in the Inputs of the terms, so
// reordering or shortening one without the other would print wrong names.
SignalArray CurrentSignals;
OrTable ScratchTable;
std::vector<bool> MergedFlags;
TLogicUnit LogicUnit;
// Reset at the start of each MinimizeTable call, so it describes the latest run, whichever table
// that run was given.
MinimizeStats LastMinimizeStats;

// Indexed by the error kind that CheckBlankFree and the parser report: 0 for a misplaced
// character, 1 for a form that is not a sum of products.
const std::array<std::string, 2> ErrorTexts = {"Wrong Expression!", "Accepted only Sum of Products!"};

const char *const SourcePath = "engine/BoolOperate.cpp";

namespace {

// FirstLine cuts a report at the first of these characters, so the text put before the first
// LineBreak serves as the headline.
const std::string LineBreak = "\n\r\n\r";

/// The largest table the parser builds: terms times variables, one byte each.
constexpr size_t MaxTableStates = size_t(1) << 28;
// ForEachSeparator tests the same seven characters by bit patterns on its SSE2 path; a character
// added here must be added there too, or the two paths would split names differently.
const char *const Separators = " !()*+@";

struct SeparatorTable {
    bool Is[256] = {};
    SeparatorTable()
    {
        // The cast to unsigned char keeps bytes of 0x80 and above, which a signed char holds as
        // negative numbers, from indexing before the array.
        for (const char *s = Separators; *s; ++s)
            Is[static_cast<unsigned char>(*s)] = true;
    }
};
const SeparatorTable SeparatorOf;

bool IsSeparator(char c)
{
    return SeparatorOf.Is[static_cast<unsigned char>(c)];
}

/// Calls visit(pos) for every position in [from, to) of \p text that holds
/// a separator, in ascending order, until visit returns false; returns
/// false when stopped. On the SSE2 path sixteen characters are tested at a
/// time, so the characters of names cost next to nothing.
template <class Visit>
bool ForEachSeparator(const char *text, size_t from, size_t to, Visit &&visit)
{
    size_t pos = from;
#if KARNOVA_SSE2
    /* on the plain path the wide loop ends where it starts */
    const size_t wideTo = detail::CurrentPaths().Sse2 ? to : from;
    /* " !" are 0x20-0x21, "()*+" 0x28-0x2b, "@" 0x40 */
    const __m128i pairMask = _mm_set1_epi8(static_cast<char>(0xfe));
    // Clearing the low two bits maps 0x28-0x2b onto 0x28, so one comparison finds four characters:
    // ")" is 0x29, and 0x29 & 0xfc is 0x28. The pair mask does the same for 0x20 and 0x21 with one
    // bit.
    const __m128i quadMask = _mm_set1_epi8(static_cast<char>(0xfc));
    const __m128i pair = _mm_set1_epi8(0x20);
    const __m128i quad = _mm_set1_epi8(0x28);
    const __m128i at = _mm_set1_epi8(0x40);
    // Runs while sixteen whole characters remain before the end, so the load does not read past
    // it; the plain loop below takes up the rest from the same pos.
    for (; pos + 16 <= wideTo; pos += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + pos));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(chunk, pairMask), pair),
                                                      _mm_cmpeq_epi8(_mm_and_si128(chunk, quadMask), quad)),
                                         _mm_cmpeq_epi8(chunk, at));
        // Each set bit of the mask is one hit. Taking the lowest bit first and clearing it with
        // mask & (mask - 1) keeps the visits in ascending order, on which the parser's name
        // boundaries depend.
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0; mask &= mask - 1)
            if (!visit(pos + static_cast<size_t>(__builtin_ctz(mask))))
                return false;
    }
#endif
    for (; pos < to; ++pos)
        if (IsSeparator(text[pos]) && !visit(pos))
            return false;
    return true;
}

/// Variable names of one text, found by hash: views into the text.
class NameIndex {
public:
    explicit NameIndex(size_t expected)
    {
        // The capacity stays a power of two, so that h & FMask can replace a division, and starts
        // at no less than twice the expected number of names.
        size_t capacity = 64;
        while (capacity < 2 * expected)
            capacity *= 2;
        FSlots.resize(capacity);
        FMask = capacity - 1;
    }

    /// The place of \p name, or the next place when it is new.
    int32_t FindOrAdd(std::string_view name, bool &added)
    {
        const uint64_t h = HashOf(name);
        size_t slot = h & FMask;
        // Linear probing: a search ends at the name or at the first free slot. It ends at all
        // because Grow keeps at least half of the slots free.
        for (; FSlots[slot].Place >= 0; slot = (slot + 1) & FMask)
            if (FSlots[slot].Hash == h && SameName(FSlots[slot].Name, name)) {
                // The hash is compared first, so the characters are read only when the hashes
                // agree; the names must still be compared, since different names can share a hash.
                added = false;
                return FSlots[slot].Place;
            }
        added = true;
        FSlots[slot] = {h, name, FCount++};
        // With 64 slots FMask is 63, so the 32nd name (2 * 32 > 63) doubles the table to 128. The
        // place returned below comes from FCount and not from the slot, which Grow may have moved.
        if (2 * static_cast<size_t>(FCount) > FMask)
            Grow();
        return FCount - 1;
    }

private:
    struct Slot {
        uint64_t Hash = 0;
        std::string_view Name;
        // A negative place marks a free slot; places handed out start at 0 and follow the order in
        // which names are first met.
        int32_t Place = -1;
    };

    static bool SameName(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    /// Eight characters at a time.
    static uint64_t HashOf(std::string_view name)
    {
        // Starting from the length separates names that differ only in trailing zero bytes, which
        // would otherwise leave the same value in rest.
        uint64_t h = 0x9e3779b97f4a7c15ULL * (name.size() + 1);
        size_t i = 0;
        for (; i + 8 <= name.size(); i += 8) {
            uint64_t word;
            // Copying through memcpy reads eight bytes from any address without breaking alignment
            // or aliasing rules.
            std::memcpy(&word, name.data() + i, 8);
            h = (h ^ word) * 0xff51afd7ed558ccdULL;
            h ^= h >> 32;
        }
        uint64_t rest = 0;
        for (unsigned shift = 0; i < name.size(); ++i, shift += 8)
            rest |= static_cast<uint64_t>(static_cast<unsigned char>(name[i])) << shift;
        h = (h ^ rest) * 0xc4ceb9fe1a85ec53ULL;
        return h ^ (h >> 29);
    }

    void Grow()
    {
        std::vector<Slot> old;
        old.swap(FSlots);
        FSlots.resize(2 * old.size());
        FMask = FSlots.size() - 1;
        for (const Slot &s : old)
            if (s.Place >= 0) {
                // The stored hash is used again, so no name is read here. No comparison is needed
                // either, since the names already in the table differ from one another.
                size_t slot = s.Hash & FMask;
                while (FSlots[slot].Place >= 0)
                    slot = (slot + 1) & FMask;
                FSlots[slot] = s;
            }
    }

    std::vector<Slot> FSlots;
    size_t FMask = 0;
    int32_t FCount = 0;
};

/// The operator characters "!()*+", one bit each, for testing a character
/// against a set of them at once.
constexpr unsigned OperatorBit(char c)
{
    switch (c) {
    case '!':
        return 1u;
    case '(':
        return 2u;
    case ')':
        return 4u;
    case '*':
        return 8u;
    case '+':
        return 16u;
    default:
        return 0u;
    }
}

constexpr unsigned OperatorSet(const char *set)
{
    unsigned bits = 0;
    for (; *set; ++set)
        bits |= OperatorBit(*set);
    return bits;
}

/// Whether \p c is one of the operators of \p set (made by OperatorSet).
constexpr bool IsOneOf(char c, unsigned set)
{
    // A character that is no operator has no bit at all, so it is in no set; letters, digits,
    // blanks and "@" all give false.
    return (OperatorBit(c) & set) != 0;
}

constexpr unsigned AnyOperator = OperatorSet("!()*+");
// Also the set of what may not follow "*" or "+", since a new factor or term begins there;
// CannotEnd likewise serves for what may not come before them.
constexpr unsigned CannotStart = OperatorSet(")*+");
constexpr unsigned CannotEnd = OperatorSet("!(*+");
constexpr unsigned MayPrecedeNot = OperatorSet("(*+");
constexpr unsigned CannotFollowNot = OperatorSet("!)*+");

} // namespace

// ---------------------------------------------------------------------------
// Range checks and literal rules (Utilities.h)

namespace detail {

// Does not return, so the checks below reach their narrowing casts only with a value that fits.
[[noreturn]] void RaiseRangeError(const std::string &what, int line)
{
    RaiseAssertion("Range check error: " + what + LineBreak, SourcePath, line);
}

int32_t CheckedLength(const std::string &text, int line)
{
    // The limit is one below the largest int32_t, which leaves room for the position one past the
    // last character in the same type.
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - 1)
        RaiseRangeError("the text holds " + std::to_string(text.size()) + " characters; at most " +
                            std::to_string(std::numeric_limits<int32_t>::max() - 1) + " are allowed.",
                        line);
    return static_cast<int32_t>(text.size());
}

uint16_t CheckedTermCount(size_t count, int line)
{
    if (count > std::numeric_limits<uint16_t>::max())
        RaiseRangeError("the expression holds " + std::to_string(count) + " product terms; at most " +
                            std::to_string(std::numeric_limits<uint16_t>::max()) + " are allowed.",
                        line);
    return static_cast<uint16_t>(count);
}

BoolValue Complement(BoolValue state)
{
    // Every state other than StatePlain gives StatePlain, absent and both included, so callers
    // must pass the state of a single literal; ExpandNegatedProducts handles StateBoth itself
    // before it calls this.
    return state == StatePlain ? StateComplemented : StatePlain;
}

bool IsSingleLiteral(const AndArray &term, int32_t &place)
{
    // For a term of another kind the count is skipped and place keeps its old value, so callers
    // may use place only after a true result.
    return term.Kind == KindOrdinary && CountLiterals(term, place) == 1;
}

} // namespace detail

using detail::CheckedLength;
using detail::CheckedTermCount;
using detail::Complement;
using detail::IsSingleLiteral;
using detail::RaiseRangeError;

// ---------------------------------------------------------------------------
// Failure reports

EAssertionFailed::EAssertionFailed(std::string report, std::string sourceFile, int line)
    : std::runtime_error(report + " (" + sourceFile + ", line " + std::to_string(line) + ")"),
      FReport(std::move(report)), FSourceFile(std::move(sourceFile)), FLine(line)
{
}

void RaiseAssertion(const std::string &report, const std::string &sourceFile, int line)
{
    throw EAssertionFailed(report, sourceFile, line);
}

std::string FirstLine(const std::string &text)
{
    const size_t end = text.find_first_of("\n\r");
    return end == std::string::npos ? text : text.substr(0, end);
}

std::string ComposeReport(const std::string &errorText, const std::string &text, int32_t pos)
{
    std::string character;
    // Positions count from 1. One outside the text, such as the 0 reported for an empty text,
    // leaves the quoted character empty instead of making substr throw.
    if (pos >= 1 && static_cast<size_t>(pos) <= text.size())
        character = text.substr(static_cast<size_t>(pos) - 1, 1);
    std::string report;
    report.reserve(errorText.size() + text.size() + 96);
    report += errorText;
    report += ' ';
    report += LineBreak;
    report += "代數式 :  ";
    report += text;
    report += ' ';
    report += LineBreak;
    report += "第 " + std::to_string(pos) + " 個字元 \"" + character + "\" 或前後字元錯誤。";
    report += LineBreak;
    return report;
}

// ---------------------------------------------------------------------------
// Clearing and blanks

void ClearTerm(AndArray &term)
{
    term.Inputs.clear();
    term.Flags.clear();
    term.Kind = KindOrdinary;
    term.Spare = 0;
}

void ClearOrTable(OrTable &table)
{
    for (AndArray &term : table.Terms)
        ClearTerm(term);
    table.Terms.clear();
    table.TermFlags.clear();
    table.Text.clear();
    table.State = 0;
    table.TermCount = 0;
}

void ClearBoolTable(BoolTable &table)
{
    ClearOrTable(table.Input);
    ClearOrTable(table.Result);
}

void ClearSignals(SignalArray &signals)
{
    signals.clear();
}

void RemoveBlanks(std::string &text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
}

// ---------------------------------------------------------------------------
// Syntax check

namespace {

/// The syntax check of a text that holds no blank.
bool CheckBlankFree(const std::string &text, int32_t &errorPos, int32_t &errorKind)
{
    errorPos = -1;
    errorKind = 0;
    // The position stays -1 when the text passes; on failure it counts from 1 in this blank-free
    // text.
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

    if (n == 1)
        return IsOneOf(at(1), AnyOperator) ? fail(1, 0) : true;
    if (IsOneOf(at(1), CannotStart))
        return fail(1, 0);
    if (IsOneOf(at(n), CannotEnd))
        return fail(n, 0);

    /* positions 2 .. n-1; the characters of names need no check */
    int openings = 0;
    // The first and last characters are left out because the tests above have dealt with them, and
    // so at(j - 1) and at(j + 1) lie inside the text for every visit. With two characters the
    // range is empty and the text passes.
    return ForEachSeparator(text.data(), 1, static_cast<size_t>(n) - 1, [&](size_t index) {
        const int32_t j = static_cast<int32_t>(index) + 1;
        const char c = at(j);
        const char before = at(j - 1);
        const char after = at(j + 1);
        switch (c) {
        case '*':
        case '+':
            // The neighbour is blamed, not the operator: in "A*+B" the "*" at 2 is followed by
            // "+", and position 3 is reported.
            if (IsOneOf(before, CannotEnd))
                return fail(j - 1, 0);
            if (IsOneOf(after, CannotStart))
                return fail(j + 1, 0);
            break;
        case '!':
            // A "!" must open a factor. In "A!B" it follows a name, and position 1 is reported.
            if (!IsOneOf(before, MayPrecedeNot))
                return fail(j - 1, 0);
            if (IsOneOf(after, CannotFollowNot))
                return fail(j + 1, 0);
            break;
        case '(':
            if (++openings == 2)
                return fail(j, 1);
            break;
        case ')':
            // The last character is not visited, so in a text of two or more characters a ")" is
            // accepted there alone: "!(A*B)" passes, while "!(A)*B" fails at 4 with kind 1.
            return fail(j, 1);
        default:
            break;
        }
        return true;
    });
}

} // namespace

bool CheckExpression(std::string text, int32_t &errorPos, int32_t &errorKind)
{
    // The copy loses its blanks before the check, so errorPos counts without them: "A * + B"
    // reports 3, not 5.
    RemoveBlanks(text);
    return CheckBlankFree(text, errorPos, errorKind);
}

// ---------------------------------------------------------------------------
// Parser

void ParseExpression(OrTable &table, SignalArray &signals, std::string text)
{
    /* normalise: upper case, no blanks, one blank at the end */
    ClearSignals(signals);
    ClearOrTable(table);
    // Compacts the text in place; kept does not pass the character being read, so nothing is
    // overwritten before it has been read. Only a-z are raised, which makes "a" and "A" one
    // variable.
    size_t kept = 0;
    for (char c : text) {
        if (c == ' ')
            continue;
        text[kept++] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    text.resize(kept);
    // Names are stored when the separator after them is met. Without this closing blank the last
    // name would be lost, and "A+B" would give A alone.
    text += ' ';
    const int32_t length = CheckedLength(text, __LINE__);

    /* first pass: the variable list, and the place of every name met */
    NameIndex names(64);
    std::vector<int32_t> placeMet;
    placeMet.reserve(text.size() / 2 + 1); // a name and its separator take two characters at least
    size_t plusCount = 0;
    size_t nameStart = 0;
    ForEachSeparator(text.data(), 0, text.size(), [&](size_t pos) {
        if (text[pos] == '+')
            ++plusCount;
        // Two separators side by side leave pos equal to nameStart, so no empty name is entered.
        if (pos > nameStart) {
            const std::string_view name(text.data() + nameStart, pos - nameStart);
            bool added = false;
            placeMet.push_back(names.FindOrAdd(name, added));
            if (added)
                signals.push_back(SignalRec{std::string(name), true});
        }
        nameStart = pos + 1;
        return true;
    });

    /* table set-up */
    const size_t termCount = plusCount + 1;
    table.TermCount = CheckedTermCount(termCount, __LINE__);
    // Tested before the terms are allocated. The term count is at most 65535 by now, so the
    // product cannot wrap in 64 bits; with that many terms up to 4096 variables fit in 2^28
    // states.
    if (termCount * signals.size() > MaxTableStates)
        RaiseRangeError("the expression holds " + std::to_string(termCount) + " product terms over " +
                            std::to_string(signals.size()) + " variables; at most " +
                            std::to_string(MaxTableStates) + " states fit in a table.",
                        __LINE__);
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
    std::vector<int32_t> termStart(termCount, 0);
    std::vector<bool> termNamed(termCount, false);
    termStart[0] = 1;
    size_t nameBegin = 0;
    size_t met = 0;
    // Both passes walk the same text with the same separators, so the names come in the same order
    // and placeMet[met] is the place of the name that ends here.
    ForEachSeparator(text.data(), 0, static_cast<size_t>(length), [&](size_t index) {
        const int32_t pos = static_cast<int32_t>(index) + 1;
        const char c = text[index];
        const bool named = static_cast<size_t>(pos) - 1 > nameBegin;
        nameBegin = static_cast<size_t>(pos);
        if (c == '!')
            complement = true;
        // The "!" before a parenthesis belongs to the whole product, so it is cleared as a
        // literal's sign and kept as the kind of the term: "!(A*B)" stores plain A and plain B in
        // a KindNegated term.
        if (c == '(') {
            /* a name ended by "(" keeps its pending "!" */
            if (!named)
                complement = false;
            const char before = pos > 1 ? text[static_cast<size_t>(pos) - 2] : '\0';
            if (before == '!') {
                /* a negated product may not follow a literal of its own term */
                if (termHasName)
                    raise(pos - 1, 1);
                table.Terms[term].Kind = KindNegated;
                negatedProductSeen = true;
            } else if (before == '*') {
                raise(pos - 1, 1);
            }
        }
        if (named) {
            const int32_t place = placeMet[met++];
            AndArray &t = table.Terms[term];
            BoolValue &state = t.Inputs[static_cast<size_t>(place)];
            const BoolValue wanted = complement ? StateComplemented : StatePlain;
            // A repeated literal, as in A*A, changes nothing. A*!A meets the other state and
            // becomes StateBoth, and a third A leaves it so.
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
        // Comes after the name has been stored, because the "+" that ends a name still belongs to
        // the term of that name; moving on first would put A of "A+B" into the second term.
        if (c == '+') {
            /* a "+" inside a negated product makes a product of sums */
            if (negatedProductSeen)
                raise(pos, 1);
            ++term;
            termStart[term] = pos + 1;
            termHasName = false;
        }
        return true;
    });

    /* a product term without any name, beside named ones */
    if (!signals.empty())
        for (size_t i = 0; i < termCount; ++i)
            if (!termNamed[i])
                raise(termStart[i], 0);
}

// ---------------------------------------------------------------------------
// Simplify entry point

void SimplifyExpression(std::string text)
{
    SimplifyInto(std::move(text), CurrentTable, CurrentSignals);
}

void SimplifyInto(std::string text, BoolTable &table, SignalArray &signals)
{
    // Cleared before the text is read, so a refused text leaves no result of an earlier run in the
    // table.
    ClearBoolTable(table);
    ReadQuestion(std::move(text), table.Input, signals);
    MinimizeTable(table, signals);
}

void ReadQuestion(std::string text, OrTable &table, SignalArray &signals)
{
    // CheckBlankFree relies on a text without blanks, and a text of blanks alone has to count as
    // empty in the test below.
    RemoveBlanks(text);
    ClearOrTable(table);
    ClearSignals(signals);

    if (text.empty())
        RaiseAssertion("Empty Expression!" + LineBreak + "Type a sum of products, such as A*!B+A*B." + LineBreak,
                       SourcePath, SyntaxReportLine);

    int32_t errorPos = -1;
    int32_t errorKind = 0;
    if (!CheckBlankFree(text, errorPos, errorKind))
        RaiseAssertion(ComposeReport(ErrorTexts[static_cast<size_t>(errorKind)], text, errorPos), SourcePath,
                       SyntaxReportLine);

    ParseExpression(table, signals, std::move(text));

    // The syntax check lets some texts without a name through, such as "!()", and the parser skips
    // its test for nameless terms when there are no variables at all, so they are stopped here.
    if (signals.empty()) {
        const size_t count = signals.size();
        RaiseAssertion("變數為 " + std::to_string(count) + " 個，必須至少一個變數" + LineBreak, SourcePath,
                       NoVariableReportLine);
    }
}

std::string GetResultText()
{
    return CurrentTable.Result.Text;
}

// ---------------------------------------------------------------------------
// Formatting

namespace {

/// Appends the text of a literal: "A", "!A", "A*!A", or nothing when absent.
void AppendLiteral(std::string &out, const SignalArray &signals, size_t place, BoolValue state)
{
    // A place beyond the signal array throws std::out_of_range, so signals must be the array the
    // table was parsed with.
    const std::string &name = signals.at(place).Name;
    switch (state) {
    case StatePlain:
        out += name;
        break;
    case StateComplemented:
        out += '!';
        out += name;
        break;
    case StateBoth:
        out += name;
        out += "*!";
        out += name;
        break;
    default:
        break;
    }
}

} // namespace

void FormatTable(const OrTable &table, const SignalArray &signals, std::string &output)
{
    /* the output may be the table's own Text, which is never read here */
    output.clear();
    if (signals.empty())
        return;

    std::string termText;
    for (const AndArray &term : table.Terms) {
        termText.clear();
        size_t literals = 0;
        for (size_t place = 0; place < term.Inputs.size(); ++place) {
            const BoolValue state = term.Inputs[place];
            if (state == StateAbsent)
                continue;
            ++literals;
            if (!termText.empty())
                termText += '*';
            AppendLiteral(termText, signals, place, state);
        }
        if (term.Kind == KindContradiction) {
            /* a lone contradiction is the whole, always false, answer; in an
               always-true table it prints nothing like any other contradiction */
            if (table.Terms.size() == 1 && table.State != StateAllTrue) {
                output = AllFalseMark + termText;
                return;
            }
            termText.clear();
        }
        // Terms without a literal and contradictions beside other terms print nothing and get no
        // "+" either: A*!A+B prints as B.
        if (termText.empty())
            continue;
        if (!output.empty())
            output += '+';
        if (term.Kind == KindNegated && literals > 1) {
            output += "!(";
            output += termText;
            output += ')';
        } else {
            if (term.Kind == KindNegated)
                output += '!';
            output += termText;
        }
    }

    /* a sum of contradictions alone is as false as a lone one, and is
       written as a lone one on the first variable */
    if (output.empty() && table.State == 0 && !table.Terms.empty() &&
        std::all_of(table.Terms.begin(), table.Terms.end(),
                    [](const AndArray &term) { return term.Kind == KindContradiction; })) {
        // For A*!A+B*!B both terms were skipped above and output is empty, so the answer is
        // written on A alone. Returning here bypasses the marks of the switch.
        const std::string &name = signals.front().Name;
        output = AllFalseMark + name + "*!" + name;
        return;
    }

    switch (table.State) {
    case 1:
        output = "!(" + output + ")";
        break;
    case StateAllTrue:
        output = AllTrueMark + output + AllTrueTail;
        break;
    case 3:
        output = AllFalseMark + output;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Merging loop
//
// A pass compares every pair of working terms that differ in at most one
// place. Instead of visiting all pairs, the passes find the partners of each
// term by hashing its neighbours, or by index arithmetic in the arrays of
// the truth-table pass (Minimizer.cpp chooses); the terms, their order, the
// state and the number of passes are those of the pairwise comparison.

namespace {

size_t PlacesOf(const OrTable &table, const SignalArray &signals)
{
    // Without terms there is no Inputs to measure, so the number of variables stands in for it.
    return table.Terms.empty() ? signals.size() : table.Terms.front().Inputs.size();
}

} // namespace

void MinimizeTable(BoolTable &table, const SignalArray &signals)
{
    // The statistics, MergedFlags and ScratchTable are shared by the module and written here even
    // when the caller passes its own table, so two calls must not run at the same time.
    LastMinimizeStats = MinimizeStats{};
    const size_t places = PlacesOf(table.Input, signals);

    /* merging passes; the input itself is never changed */
    const uint8_t state = table.Result.State;
    // Clearing sets State to 0, so the state the caller left in the result is saved before and put
    // back after.
    ClearOrTable(table.Result);
    table.Result.State = state;
    LastMinimizeStats.Passes = detail::RunMergingPasses(table.Input, places, table.Result);
    MergedFlags.assign(table.Result.Terms.size(), false);
    ClearOrTable(ScratchTable);

    // Must come before FormatTable, so that the text shows the reduced terms.
    FinalReduce(table.Result);

    table.Input.TermFlags.assign(table.Input.Terms.size(), false);
    FormatTable(table.Result, signals, table.Result.Text);
}

bool MergePass(BoolTable &table, int32_t pivot)
{
    const OrTable &input = table.Input;
    // The last term has no later partner, so a pivot there or beyond ends the passes with false.
    // The signed 64-bit comparison keeps a negative pivot from turning into a huge unsigned one;
    // it goes on to the range error below.
    if (input.Terms.empty() || static_cast<int64_t>(pivot) >= static_cast<int64_t>(input.Terms.size()) - 1)
        return false;
    if (pivot < 0)
        RaiseRangeError("pivot index " + std::to_string(pivot) + " is negative.", __LINE__);
    return detail::MergeOnePass(input, static_cast<size_t>(pivot), input.Terms.front().Inputs.size(), table.Result,
                                MergedFlags);
}

// ---------------------------------------------------------------------------
// Term utilities

uint16_t CountLiterals(const AndArray &term, int32_t &lastPlace)
{
    // Stays -1 for a term without literals; otherwise the last place that is not absent is left
    // here, which is the literal's own place when the count is 1. A variable held both ways counts
    // once.
    lastPlace = -1;
    size_t count = 0;
    for (size_t place = 0; place < term.Inputs.size(); ++place)
        if (term.Inputs[place] != StateAbsent) {
            ++count;
            lastPlace = static_cast<int32_t>(place);
        }
    if (count > std::numeric_limits<uint16_t>::max())
        RaiseRangeError("a product term holds " + std::to_string(count) + " literals; at most " +
                            std::to_string(std::numeric_limits<uint16_t>::max()) + " are allowed.",
                        __LINE__);
    return static_cast<uint16_t>(count);
}

void CopyTerm(const AndArray &source, AndArray &target)
{
    // Without this test, copying a term onto itself would clear the source before it is read.
    if (&source == &target)
        return;
    target.Inputs.clear();
    target.Flags.clear();
    target.Kind = source.Kind;
    target.Spare = source.Spare;
    target.Inputs = source.Inputs;
    target.Flags = source.Flags;
}

bool ContainsTerm(const AndArray &term, const OrTable &table)
{
    // Compares the Inputs alone; Kind and Flags play no part. Inputs.at throws when term has fewer
    // places than a term of the table.
    for (const AndArray &t : table.Terms) {
        bool match = true;
        for (size_t place = 0; place < t.Inputs.size() && match; ++place)
            match = term.Inputs.at(place) == t.Inputs[place];
        if (match)
            return true;
    }
    return false;
}

void DropEmptyTerms(OrTable &table)
{
    /* the usual case: every term holds a literal and stays where it is */
    int32_t unused = -1;
    const auto firstEmpty = std::find_if(table.Terms.begin(), table.Terms.end(),
                                         [&](const AndArray &term) { return CountLiterals(term, unused) == 0; });
    if (firstEmpty == table.Terms.end()) {
        table.TermFlags.assign(table.Terms.size(), false);
        return;
    }

    OrTable kept;
    // Text, State and TermCount are taken over before ClearOrTable wipes them. The remaining terms
    // are moved, not copied, and keep their order.
    kept.Text = std::move(table.Text);
    kept.State = table.State;
    kept.TermCount = table.TermCount;
    kept.Terms.reserve(table.Terms.size());
    for (AndArray &term : table.Terms)
        if (CountLiterals(term, unused) != 0)
            kept.Terms.push_back(std::move(term));
    kept.TermFlags.assign(kept.Terms.size(), false);
    ClearOrTable(table);
    table = std::move(kept);
}

// ---------------------------------------------------------------------------
// Final reduction and rewritings

void ExpandNegatedProducts(OrTable &table)
{
    // Taken before anything is appended, so the new one-literal terms are not visited. In C+!(A*B)
    // the second term becomes !A and !B goes to the end, giving C+!A+!B.
    const size_t n = table.Terms.size();
    for (size_t i = 0; i < n; ++i) {
        if (table.Terms[i].Kind != KindNegated)
            continue;
        // Set before appendLiteral copies the term, so that the copies are ordinary as well.
        table.Terms[i].Kind = KindOrdinary;
        const size_t places = table.Terms[i].Inputs.size();

        auto appendLiteral = [&](size_t place, BoolValue state) {
            // The term is indexed anew each time, because push_back may move the terms and would
            // leave a reference to one of them dangling.
            AndArray literal;
            CopyTerm(table.Terms[i], literal);
            literal.Inputs.assign(places, StateAbsent);
            literal.Inputs[place] = state;
            table.Terms.push_back(std::move(literal));
        };

        bool first = true;
        for (size_t k = 0; k < places; ++k) {
            const BoolValue state = table.Terms[i].Inputs[k];
            if (state == StateAbsent)
                continue;
            // The first literal stays in the term itself and the later ones move to terms of their
            // own, so a product of k different variables, each held one way, adds k - 1 terms.
            if (first) {
                first = false;
                /* a variable held both ways complements to both literals */
                if (state == StateBoth) {
                    table.Terms[i].Inputs[k] = StateComplemented;
                    appendLiteral(k, StatePlain);
                } else {
                    table.Terms[i].Inputs[k] = Complement(state);
                }
                continue;
            }
            if (state == StateBoth) {
                appendLiteral(k, StateComplemented);
                appendLiteral(k, StatePlain);
            } else {
                appendLiteral(k, Complement(state));
            }
            table.Terms[i].Inputs[k] = StateAbsent;
        }
    }
}

void FinalReduce(OrTable &table)
{
    // Expanding first means that the one-literal terms it makes are already in the table when
    // ReduceBySingleLiterals runs; terms left without a literal are dropped last.
    ExpandNegatedProducts(table);
    detail::ReduceBySingleLiterals(table);
    DropEmptyTerms(table);
}

void ConvertToOrs()
{
    ExpandNegatedProducts(CurrentTable.Result);
    FormatTable(CurrentTable.Result, CurrentSignals, CurrentTable.Result.Text);
}

void ConvertToNand()
{
    // Turns the one-literal terms of the result into one negated product, the reverse of what
    // ConvertToOrs does; the text is then written anew to match the terms.
    GatherSingleLiterals(CurrentTable.Result);
    FormatTable(CurrentTable.Result, CurrentSignals, CurrentTable.Result.Text);
}

void GatherSingleLiterals(OrTable &table)
{
    // By De Morgan, a sum of single literals equals the negated product of their complements:
    // !A+B+C*D becomes !(A*!B)+C*D. The term !A is the pivot that takes in the others, and longer
    // terms stay as they are.
    const size_t n = table.Terms.size();
    if (n < 2)
        return;

    /* the pivot: the first single-literal term before the last */
    size_t pivot = n;
    int32_t p = -1;
    // The last term is left out because it has no later term to gather.
    for (size_t i = 0; i + 1 < n; ++i)
        if (IsSingleLiteral(table.Terms[i], p)) {
            pivot = i;
            break;
        }
    if (pivot == n)
        return;
    const size_t place = static_cast<size_t>(p);

    auto giveUp = [&]() {
        table.State = StateAllTrue;
        DropEmptyTerms(table);
    };

    /* same-variable scan */
    for (size_t j = pivot + 1; j < n; ++j) {
        int32_t q = -1;
        if (!IsSingleLiteral(table.Terms[j], q) || static_cast<size_t>(q) != place)
            continue;
        // A+!A covers every case, so the whole sum is always true. An equal literal adds nothing
        // and is emptied instead.
        if (table.Terms[j].Inputs[place] != table.Terms[pivot].Inputs[place]) {
            giveUp();
            return;
        }
        table.Terms[j].Inputs[place] = StateAbsent;
    }

    /* opposite literals of another variable: the sum is always true, and
       gathering them would overwrite one literal with the other */
    {
        std::vector<BoolValue> seen(table.Terms[pivot].Inputs.size(), StateAbsent);
        // In A+B+!B the pivot is A; B is recorded at the second term, and !B at the third differs
        // from it, so the sum is marked always true. Duplicates emptied above hold no literal and
        // are passed over.
        for (size_t j = pivot; j < n; ++j) {
            int32_t q = -1;
            if (!IsSingleLiteral(table.Terms[j], q))
                continue;
            const BoolValue state = table.Terms[j].Inputs[static_cast<size_t>(q)];
            BoolValue &known = seen.at(static_cast<size_t>(q));
            if (known != StateAbsent && known != state) {
                giveUp();
                return;
            }
            known = state;
        }
    }

    /* the pivot becomes the negated product */
    AndArray &pivotTerm = table.Terms[pivot];
    // From here on the pivot is no single literal for IsSingleLiteral, and its own literal is
    // complemented like those gathered below.
    pivotTerm.Kind = KindNegated;
    pivotTerm.Inputs[place] = Complement(pivotTerm.Inputs[place]);

    /* gathering scan */
    bool gathered = false;
    for (size_t j = pivot + 1; j < n; ++j) {
        int32_t q = -1;
        if (!IsSingleLiteral(table.Terms[j], q) || static_cast<size_t>(q) == place)
            continue;
        const size_t at = static_cast<size_t>(q);
        // A literal that occurs twice writes the same complement again and both its terms are
        // emptied; opposite literals were ruled out above. The terms stay in place until the loop
        // is over, so the indices hold.
        table.Terms[pivot].Inputs.at(at) = Complement(table.Terms[j].Inputs[at]);
        table.Terms[j].Inputs[at] = StateAbsent;
        gathered = true;
    }

    if (gathered) {
        DropEmptyTerms(table);
    } else {
        // Nothing was gathered, so the pivot goes back to an ordinary term, and the second
        // complement restores its literal: A became !A and is A again.
        table.Terms[pivot].Kind = KindOrdinary;
        table.Terms[pivot].Inputs[place] = Complement(table.Terms[pivot].Inputs[place]);
    }
}

} // namespace BoolOperate
