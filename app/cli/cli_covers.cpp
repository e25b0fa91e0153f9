/*
 * Turns the covers options of the command line into a CoversRequest, checks it against the other
 * options, and answers it with covers and a one-line summary. ReadCoversOption fills the request
 * one argument at a time, CoversRequestError judges it once the options are known, and FindCovers
 * then runs one of two searches. FindCovers does not repeat those checks, so a refused request
 * should not reach it.
 */
#include "app/cli/cli_covers.h"

#include "minimal/AllMinimal.h"
#include "minimal/HazardFree.h"

#include <cstdlib>

const char *const CoversHelp =
    "  --all-minimal        list every cover of the fewest products made of\n"
    "                       primes, fewest literals first, one sum a line (one\n"
    "                       output of at most 16 inputs; at most 32 covers)\n"
    "  --max N              with --all-minimal: list at most N covers (1 to 32)\n"
    "  --hazard-free        the smallest sum in which every two adjacent on-set\n"
    "                       points lie in one product, so that no change of one\n"
    "                       input can glitch the output (one output of at most\n"
    "                       16 inputs); the products added for that are named on\n"
    "                       standard error, and \"added\" in JSON\n";

int ReadCoversOption(int argc, char **argv, int &i, CoversRequest &request, std::string &error)
{
    const std::string arg = argv[i];
    if (arg == "--all-minimal") {
        request.allMinimal = true;
        return 1;
    }
    if (arg == "--hazard-free") {
        request.hazardFree = true;
        return 1;
    }
    // Any other argument leaves i and the request untouched, so it can still be offered to another
    // option reader.
    if (arg != "--max")
        return 0;
    if (i + 1 >= argc) {
        error = "--max needs a number of covers";
        return -1;
    }
    const std::string value = argv[++i];
    char *end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on the x and is
    // refused. A number too big for long comes back as LONG_MAX, which the upper limit catches
    // without a look at errno. Signs are refused up front because strtol would accept "+5".
    if (value.empty() || value[0] == '-' || value[0] == '+' || *end != '\0' || n < 1 ||
        n > long(Minimal::MostMinimalCovers)) {
        error = "--max takes a number of covers from 1 to " + std::to_string(Minimal::MostMinimalCovers) + ", not '" +
                value + "'";
        return -1;
    }
    // n is at least 1 here, so 0 stays free to mean that --max was not given.
    request.most = std::size_t(n);
    return 1;
}

std::string CoversRequestError(const CoversRequest &request, bool modeGiven, bool oneQuestion, bool writes)
{
    if (request.allMinimal && request.hazardFree)
        return "--all-minimal and --hazard-free exclude each other";
    if (request.most && !request.allMinimal)
        return "--max goes with --all-minimal";
    // The first check has ruled out both flags at once, so the one named in the message is the one
    // that was given.
    if ((request.allMinimal || request.hazardFree) && modeGiven)
        return std::string(request.allMinimal ? "--all-minimal" : "--hazard-free") +
               " takes neither --exact nor --heuristic";
    if (request.allMinimal && !oneQuestion)
        return "--all-minimal needs one expression or --pla";
    if (request.allMinimal && writes)
        return "--all-minimal writes no file: its covers are many";
    return {};
}

namespace {

std::string Figures(const Minimal::Result &r)
{
    return r.proven ? "proven minimum" : "at least " + std::to_string(r.lowerBound) + " terms";
}

std::string Stopped(bool cancelled, bool timedOut)
{
    return cancelled ? " (cancelled)" : timedOut ? " (time limit reached)" : "";
}

} // namespace

CoversAnswer FindCovers(const CoversRequest &request, const Minimal::Function &function,
                        const Minimal::Options &options)
{
    CoversAnswer answer;
    if (request.hazardFree) {
        const Minimal::HazardFreeResult h = Minimal::MinimizeHazardFree(function, options);
        answer.covers.push_back(h.result);
        // added runs parallel to the cover: the same index picks a product and tells whether it is
        // there for adjacent pairs.
        for (std::size_t i = 0; i < h.result.cover.size(); ++i)
            if (h.added[i])
                answer.added.push_back(Minimal::TermText(function.inputNames, h.result.cover[i].inputs));
        const Minimal::Result &r = h.result;
        std::string s = std::to_string(r.terms) + " terms, " + std::to_string(r.literals) + " literals, " +
                        Figures(r) + " among hazard-free sums" + Stopped(r.cancelled, r.timedOut);
        if (answer.added.empty()) {
            s += "; no product added for adjacent pairs";
        } else {
            s += "; added for adjacent pairs: ";
            for (std::size_t i = 0; i < answer.added.size(); ++i)
                s += (i ? ", " : "") + answer.added[i];
        }
        if (!r.note.empty())
            s += "; " + r.note;
        answer.summary = s;
        return answer;
    }
    const Minimal::MinimalCovers listed =
        Minimal::ListMinimalCovers(function, options, request.most ? request.most : Minimal::MostMinimalCovers);
    answer.covers = listed.covers;
    if (!listed.note.empty()) // for JSON, which writes the first cover's note
        answer.covers.front().note = listed.note;
    answer.more = listed.more;
    answer.complete = listed.complete;
    // front here and back below count on at least one listed cover.
    const Minimal::Result &first = listed.covers.front();
    const std::size_t n = listed.covers.size();
    std::string s = std::to_string(n) + (n == 1 ? " cover of " : " covers of ") + std::to_string(first.terms) +
                    " terms, " + Figures(first) + ", " + std::to_string(first.literals);
    // The covers come with the fewest literals first, so the first and last give the range: three
    // proven covers of 4 terms with 6, 6 and 7 literals read "3 covers of 4 terms, proven minimum,
    // 6 to 7 literals".
    if (listed.covers.back().literals != first.literals)
        s += " to " + std::to_string(listed.covers.back().literals);
    s += " literals" + Stopped(listed.cancelled, listed.timedOut);
    // When neither flag is set, the summary claims nothing about further covers.
    if (listed.more)
        s += "; more minimal covers exist than the " + std::to_string(n) + " listed";
    else if (listed.complete)
        s += n == 1 ? "; the only one" : "; every one listed";
    if (!listed.note.empty())
        s += "; " + listed.note;
    answer.summary = s;
    return answer;
}
