// Fuzz target: CheckExpression alone, on the whole input as the text.
//
// Properties checked beside the absence of memory errors and undefined
// behaviour:
// - it never throws;
// - a pass gives errorPos -1 and errorKind 0; a failure gives errorKind 0 or
//   1 and a position within the blank-free text, 0 only when that text is
//   empty; kind 1 always points at a parenthesis;
// - blanks do not matter: the text without its blanks, and the text with a
//   blank after every character, give the same three outputs;
// - a text that passes has the shape the check promises: it does not begin
//   with ")", "*" or "+", does not end with "!", "(", "*" or "+", holds at
//   most one "(" after its first character and a ")" only as its last, and
//   the only operators side by side are a "!" after "(", "*" or "+", a "("
//   after "!", "*" or "+", "((" at the start, "()" at the end, and "!)" as
//   the whole text.
#include "engine/BoolOperate.h"
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

using namespace BoolOperate;
using namespace FuzzSupport;

namespace {

struct Outcome {
    bool passes = false;
    int32_t pos = 0;
    int32_t kind = 0;

    bool operator==(const Outcome &o) const { return passes == o.passes && pos == o.pos && kind == o.kind; }
};

Outcome Check(const std::string &text)
{
    Outcome o;
    o.pos = 12345;
    o.kind = 12345;
    try {
        o.passes = CheckExpression(text, o.pos, o.kind);
    } catch (const std::exception &e) {
        Fail(__FILE__, __LINE__, "CheckExpression threw " + std::string(e.what()) + " for " + Excerpt(text));
    }
    return o;
}

std::string Describe(const Outcome &o)
{
    return std::string(o.passes ? "pass" : "fail") + " at " + std::to_string(o.pos) + " kind " +
           std::to_string(o.kind);
}

bool IsOperator(char c)
{
    return c == '!' || c == '*' || c == '+' || c == '(' || c == ')';
}

/// Operators that a passing text of \p n characters may hold side by side at
/// the 0-based positions i - 1 and i.
bool AllowedPair(char first, char second, size_t i, size_t n)
{
    if (i == n - 1) // only a ")" can close a passing text
        return second == ')' && (first == '(' || (first == '!' && n == 2));
    if (second == '!')
        return first == '(' || first == '*' || first == '+';
    if (second == '(')
        return first == '!' || first == '*' || first == '+' || (first == '(' && i == 1);
    return false;
}

void RequireShape(const std::string &text)
{
    const std::string shown = Excerpt(text);
    const size_t n = text.size();
    FUZZ_REQUIRE(n > 0, "the empty text passed");
    if (n == 1) {
        FUZZ_REQUIRE(!IsOperator(text[0]), shown + " passed");
        return;
    }
    FUZZ_REQUIRE(text[0] != ')' && text[0] != '*' && text[0] != '+', shown + " passed with its first character");
    const char last = text[n - 1];
    FUZZ_REQUIRE(last != '!' && last != '(' && last != '*' && last != '+', shown + " passed with its last character");
    size_t openings = 0;
    for (size_t i = 1; i < n; ++i) {
        if (text[i] == '(')
            ++openings;
        FUZZ_REQUIRE(text[i] != ')' || i == n - 1, shown + " passed with a \")\" at " + std::to_string(i + 1));
        if (IsOperator(text[i]) && IsOperator(text[i - 1]))
            FUZZ_REQUIRE(AllowedPair(text[i - 1], text[i], i, n),
                         shown + " passed with the operators at " + std::to_string(i) + " and " + std::to_string(i + 1));
    }
    FUZZ_REQUIRE(openings <= 1, shown + " passed with " + std::to_string(openings) + " \"(\" after the first character");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::string blankFree = text;
    RemoveBlanks(blankFree);
    const std::string shown = Excerpt(text);

    const Outcome o = Check(text);
    if (o.passes) {
        FUZZ_REQUIRE(o.pos == -1 && o.kind == 0, shown + ": " + Describe(o));
        RequireShape(blankFree);
    } else {
        FUZZ_REQUIRE(o.kind == 0 || o.kind == 1, shown + ": " + Describe(o));
        if (blankFree.empty()) {
            FUZZ_REQUIRE(o.pos == 0, shown + ": " + Describe(o));
        } else {
            FUZZ_REQUIRE(o.pos >= 1 && static_cast<size_t>(o.pos) <= blankFree.size(), shown + ": " + Describe(o));
            const char at = blankFree[static_cast<size_t>(o.pos) - 1];
            FUZZ_REQUIRE(o.kind == 0 || at == '(' || at == ')', shown + ": " + Describe(o));
        }
    }

    /* blanks change nothing */
    const Outcome withoutBlanks = Check(blankFree);
    FUZZ_REQUIRE(withoutBlanks == o, shown + ": " + Describe(o) + ", without blanks " + Describe(withoutBlanks));
    std::string spread;
    spread.reserve(blankFree.size() * 2 + 1);
    spread += ' ';
    for (char c : blankFree) {
        spread += c;
        spread += ' ';
    }
    const Outcome withBlanks = Check(spread);
    FUZZ_REQUIRE(withBlanks == o, shown + ": " + Describe(o) + ", with blanks " + Describe(withBlanks));
    return 0;
}
