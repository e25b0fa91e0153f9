/*
 * Turns the engine's failure report into one short English line by searching it for fixed pieces
 * of text. The tests run from the particular to the general: an empty question, a position with
 * its character, a missing variable, and last a line that fits every other report.
 */
#include "app/window/RefusalNote.h"

#include "engine/BoolOperate.h"

#include <cstdlib>

namespace RefusalNote {

namespace {

/// The position and the character of a syntax report, as the engine writes
/// them: ... "第 <position> 個字元 "<character>" ...
bool FindPlace(const std::string &report, std::string &position, std::string &character)
{
    static const std::string before = "\xE7\xAC\xAC ";                               // "第 "
    static const std::string between = " \xE5\x80\x8B\xE5\xAD\x97\xE5\x85\x83 \""; // " 個字元 \""
    static const std::string after = "\" \xE6\x88\x96";                             // "\" 或"
    // The last marker counts, so the same bytes earlier in the report do not mislead.
    const std::size_t start = report.rfind(before);
    if (start == std::string::npos)
        return false;
    const std::size_t digits = start + before.size();
    const std::size_t middle = report.find(between, digits);
    // An empty number must be refused here, because the digit test below would let it pass.
    if (middle == std::string::npos || middle == digits)
        return false;
    position = report.substr(digits, middle - digits);
    if (position.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const std::size_t charStart = middle + between.size();
    // Searching from the character's first byte keeps a quote mark as the character itself, and
    // leaves it empty when the engine stopped at the end of the question.
    const std::size_t end = report.find(after, charStart);
    if (end == std::string::npos)
        return false;
    character = report.substr(charStart, end - charStart);
    return true;
}

bool StartsWith(const std::string &text, const std::string &start)
{
    return text.compare(0, start.size(), start) == 0;
}

} // namespace

std::string LineFor(const std::string &report)
{
    const std::string kept = "; the result is the previous question's.";
    if (StartsWith(report, "Empty Expression!"))
        return "Refused: the question is empty" + kept;
    std::string position;
    std::string character;
    if (FindPlace(report, position, character)) {
        // Position 3 and ")" give: Refused at character 3, ")" (blanks not counted), followed by
        // one of the two reasons.
        const bool sums = StartsWith(report, BoolOperate::ErrorTexts[1]);
        std::string line = "Refused at character " + position;
        line += character.empty() ? std::string(", the end") : ", \"" + character + "\"";
        line += " (blanks not counted): ";
        line += sums ? "only a sum of products is accepted" : "it or a neighbour is wrong";
        return line + kept;
    }
    if (report.find("\xE8\xAE\x8A\xE6\x95\xB8") != std::string::npos) // "變數": the count of variables
        return "Refused: the question holds no variable name" + kept;
    return "Refused: the question cannot be read" + kept;
}

} // namespace RefusalNote
