#include "app/window/NotationHint.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

namespace NotationHint {

namespace {

constexpr std::string_view HowToWrite = "NOT is written !A, AND *, OR +";

/// Words of other notations that the engine reads as names.
constexpr std::array<std::string_view, 6> OperatorWords = {"XOR", "AND", "OR", "NOT", "NAND", "NOR"};
constexpr std::size_t MaxWordLength = 4;
/// A name longer than this is shown cut, so that the status bar's line stays short.
constexpr std::size_t ShownBytes = 40;

/// Characters of other notations that the engine takes into a name; the
/// middle dot is its two UTF-8 bytes.
constexpr std::array<std::string_view, 6> OperatorMarks = {"'", "&", "|", "^", "~", "\xC2\xB7"};

bool EndsName(char c)
{
    return c == '*' || c == '+' || c == '!' || c == '(' || c == ')' || c == '@';
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// A name as the engine reads it, and whether one of its blank-separated
/// pieces is an operator word ("A XOR B" is the one name "AXORB").
struct Name {
    std::string Text;
    bool HoldsWord = false;
};

bool IsOperatorWord(const std::string &piece)
{
    return std::find(OperatorWords.begin(), OperatorWords.end(), piece) != OperatorWords.end();
}

/// Calls \p visit with each name of \p question as the engine reads it
/// (blanks dropped, letters upper-cased), in reading order with repeats,
/// until it returns false.
template <class Visit>
void ForEachName(std::string_view question, Visit visit)
{
    Name name;
    std::string piece;
    const auto endPiece = [&] {
        name.HoldsWord = name.HoldsWord || IsOperatorWord(piece);
        piece.clear();
    };
    const auto endName = [&] {
        endPiece();
        const bool more = name.Text.empty() || visit(name);
        name = Name();
        return more;
    };
    for (const char c : question) {
        if (c == ' ') {
            endPiece();
        } else if (EndsName(c)) {
            if (!endName())
                return;
        } else {
            name.Text += Upper(c);
            if (piece.size() <= MaxWordLength)
                piece += Upper(c);
        }
    }
    endName();
}

/// \p name split into two or more of \p others, written as their product;
/// empty when it is not such a juxtaposition.
std::string Juxtaposition(const std::string &name, const std::unordered_set<std::string> &others,
                          std::size_t longest)
{
    // cut[i]: the length of the last part of a split of the first i characters, 0 when none
    const std::size_t n = name.size();
    std::vector<std::size_t> cut(n + 1, 0);
    std::vector<bool> reached(n + 1, false);
    reached[0] = true;
    for (std::size_t end = 1; end <= n; ++end) {
        for (std::size_t length = 1; length <= std::min(longest, end) && !reached[end]; ++length) {
            if (length == n || !reached[end - length])
                continue;
            if (others.count(name.substr(end - length, length))) {
                reached[end] = true;
                cut[end] = length;
            }
        }
    }
    if (!reached[n])
        return std::string();
    std::vector<std::string> parts;
    for (std::size_t end = n; end > 0; end -= cut[end])
        parts.push_back(name.substr(end - cut[end], cut[end]));
    std::string product;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (!product.empty())
            product += '*';
        product += *part;
    }
    return product;
}

/// \p text cut to at most \p bytes, at the start of a UTF-8 character, with "..." when cut.
std::string Shortened(const std::string &text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "...";
}

std::string Hint(const std::string &name, const std::string &instead = std::string())
{
    std::string text = Shortened(name, ShownBytes) + " is one name here";
    if (!instead.empty())
        text += ", not " + Shortened(instead, ShownBytes);
    text += "; ";
    text += HowToWrite;
    return text;
}

} // namespace

std::string HintFor(std::string_view question, const Limits &limits)
{
    std::string hint;
    std::unordered_set<std::string> distinct;
    std::vector<std::string> candidates; // distinct names that may be juxtapositions, in reading order
    std::size_t longest = 0;
    bool tooMany = false;

    /* a mark of another notation inside a name, or an operator word, alone
       or run together with names by the dropped blanks */
    ForEachName(question, [&](const Name &name) {
        const bool marked = std::any_of(OperatorMarks.begin(), OperatorMarks.end(), [&](std::string_view mark) {
            return name.Text.find(mark) != std::string::npos;
        });
        if (marked || name.HoldsWord) {
            hint = Hint(name.Text);
            return false;
        }
        if (!tooMany && distinct.insert(name.Text).second) {
            longest = std::max(longest, name.Text.size());
            if (name.Text.size() >= 2 && name.Text.size() <= limits.MaxNameLength)
                candidates.push_back(name.Text);
            tooMany = distinct.size() > limits.MaxNames;
        }
        return true;
    });
    if (!hint.empty() || tooMany)
        return hint;

    /* a name made of other names of the same question */
    for (const std::string &name : candidates) {
        const std::string product = Juxtaposition(name, distinct, longest);
        if (!product.empty())
            return Hint(name, product);
    }
    return std::string();
}

} // namespace NotationHint
