/*
 * Runs the karnova commands and maps what happens to an exit status. RunCommandLine chooses by
 * argv[1]; minimize and convert run inside Guarded, which turns a raised failure into a message
 * and status 1. simplify passes each question through the engine's current result, while minimize
 * turns a question or PLA file into a Minimal::Function and either minimises it once or has
 * AnswerCovers list several covers or a hazard-free one. JSON output from both goes through the
 * same helpers, which keep it valid UTF-8 and add the exact bytes in base64 where a text is not.
 */
#include "app/cli/cli.h"
#include "app/cli/cli_convert.h"
#include "app/cli/cli_covers.h"
#include "app/cli/cli_netlist.h"

#include "engine/BoolOperate.h"
#include "exchange/Exchange.h"
#include "minimal/Minimal.h"
#include "exchange/Pla.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <iterator>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace {

const char *const Version = "0.1.0";

// Also printed after each usage error found in RunSimplify and RunMinimize. It is plain text with
// no link to the parsing code, so the two have to be changed together.
const char *const Usage =
    "Usage: karnova                 open the window\n"
    "       karnova simplify [--nand] [--ors] [--json] [--verify] [EXPRESSION | -]\n"
    "       karnova minimize [--exact | --heuristic] [--time-limit SECONDS] [--json]\n"
    "                        [--all-minimal [--max N] | --hazard-free]\n"
    "                        [--pla FILE] [--write-pla FILE] [--write-verilog FILE\n"
    "                        [--gates STYLE] [--fan-in K] [--tied-inverters]] [EXPRESSION | -]\n"
    "       karnova convert [--from FORMAT] [--to FORMAT] IN OUT\n"
    "       karnova convert [--from FORMAT] [--to verilog] --gates STYLE [--fan-in K]\n"
    "                       [--tied-inverters] IN OUT\n"
    "       karnova --help | --version | --check-window-library\n";

/// What follows the usage lines in "karnova --help"; packaging/ManPage.cmake
/// makes the paragraphs headed "Options:", "Files:" and "Exit status:" the
/// man page's sections of those names.
const char *const Overview =
    "Without arguments karnova opens its window: Simplify, the minimiser,\n"
    "truth tables and Karnaugh maps, and the logic circuit of a result. The\n"
    "commands work without a display and load no Qt library.\n"
    "\n"
    "An expression is a sum of products: names, ! for NOT, * for AND, + for OR,\n"
    "and one negated product !( ... ) as the last term, as in A*!B+A*B.\n"
    "\n"
    "Options:\n"
    "  -h, --help              show this help\n"
    "  -V, --version           print the version\n"
    "  --check-window-library  load the window's library without opening the\n"
    "                          window and print the file it was loaded from\n"
    "\n"
    "Files:\n"
    "  *.ble                   lists of worked examples, one question=answer\n"
    "                          per line, opened and saved by the window;\n"
    "                          Template.ble beside the executable is loaded\n"
    "                          when the window opens\n"
    "  *.csv *.pla *.blif *.v  functions read and written by karnova convert\n"
    "                          and the window (karnova minimize --pla reads\n"
    "                          PLA); see karnova convert --help\n"
    "\n"
    "Exit status: 0 on success; 1 when a question or a file was refused, a\n"
    "check failed or the window library could not be loaded; 2 on a usage\n"
    "error.\n"
    "\n"
    "Run 'karnova simplify --help', 'karnova minimize --help' or\n"
    "'karnova convert --help' for their options.\n";

const char *const SimplifyHelp =
    "Usage: karnova simplify [--nand] [--ors] [--json] [--verify] [EXPRESSION | -]\n"
    "\n"
    "Simplifies a sum of products such as \"A*!B+A*B\" and prints the result.\n"
    "\n"
    "  --nand      rewrite the result into its NAND form\n"
    "  --ors       rewrite the result back into single literals\n"
    "              (rewrites apply in the order given, and may repeat)\n"
    "  --json      one JSON object per question: {\"question\": ..., \"result\": ...}\n"
    "              or {\"question\": ..., \"error\": ..., \"line\": ...}\n"
    "              Every line is UTF-8. A text that is not UTF-8 shows U+FFFD\n"
    "              in place of each ill-formed sequence, and its exact bytes\n"
    "              follow in base64 under the same name with _base64 appended\n"
    "              (\"question_base64\", \"result_base64\", \"error_base64\").\n"
    "  --verify    check that the result equals the question on every point\n"
    "              (adds \"verified\" to JSON; a failed check is an error)\n"
    "  -h, --help  show this help\n"
    "\n"
    "Without EXPRESSION, or with -, reads one question per line from standard\n"
    "input and writes one line per question, in the same order.\n"
    "\n"
    "Exit status: 0 when every question was simplified, 1 when one was\n"
    "refused, 2 on a usage error.\n";

const char *const MinimizeHelp =
    "Usage: karnova minimize [--exact | --heuristic] [--time-limit SECONDS] [--json]\n"
    "                        [--all-minimal [--max N] | --hazard-free]\n"
    "                        [--pla FILE] [--write-pla FILE] [--write-verilog FILE\n"
    "                        [--gates STYLE] [--fan-in K] [--tied-inverters]] [EXPRESSION | -]\n"
    "\n"
    "Finds a sum of products with the fewest products, then the fewest literals,\n"
    "and says whether it is proven minimal. The result is written like\n"
    "Simplify's; a summary (\"N terms, at least L\" when not proven) goes to\n"
    "standard error. Every result is verified against its question.\n"
    "\n"
    "  --exact              the exact search only\n"
    "  --heuristic          the expand / irredundant / reduce loop only\n"
    "                       (default: exact, with the heuristic beside it)\n"
    "  --time-limit SECONDS stop after this long with the best cover so far\n"
    "                       (default 10)\n"
    "  --json               one JSON object per question, with \"terms\",\n"
    "                       \"literals\", \"proven\", \"lower_bound\", \"verified\",\n"
    "                       \"seconds\", \"connections\" (product-output pairs);\n"
    "                       with --pla one object for the whole cover\n"
    "  --pla FILE           minimise the function of a Berkeley PLA file (several\n"
    "                       outputs and don't-cares); one line per output\n"
    "  --write-pla FILE     write the cover as a PLA (one question or --pla)\n";

// The minimize help is printed in pieces: MinimizeHelp, then the option texts CoversHelp and
// NetlistHelp, then this end. MinimizeHelp therefore has to stop inside the option list, and this
// part has to begin with the last option.
const char *const MinimizeHelpEnd =
    "  -h, --help           show this help\n"
    "\n"
    "Without EXPRESSION or --pla, or with -, reads one question per line from\n"
    "standard input and writes one line per question, in the same order.\n"
    "\n"
    "Exit status: 0 when every question was minimised and verified, 1 when one\n"
    "was refused or failed, 2 on a usage error.\n";

enum class Rewrite { Nand, Ors };

struct SimplifyOptions {
    // The order and repeats of the command line are kept, since --nand --ors and --ors --nand
    // rewrite different intermediate results.
    std::vector<Rewrite> rewrites;
    bool json = false;
    bool verify = false;
};

// What one question came to. ok false with verified at -1 means the question was refused and there
// is no result; ok false with verified at 0 means there is a result that failed its check.
struct Outcome {
    bool ok = false;
    std::string result;
    std::string error; // the shown failure text
    int line = 0;
    int verified = -1; // -1 not checked, else 0 or 1
};

Outcome Simplify(const std::string &question, const SimplifyOptions &options)
{
    Outcome outcome;
    try {
        // This call, the rewrites and GetResultText work on one result held by the engine, so they
        // have to run in this order and for one question at a time.
        BoolOperate::SimplifyExpression(question);
        for (Rewrite r : options.rewrites) {
            if (r == Rewrite::Nand)
                BoolOperate::ConvertToNand();
            else
                BoolOperate::ConvertToOrs();
        }
        outcome.result = BoolOperate::GetResultText();
        outcome.ok = true;
        if (options.verify) {
            // The text being checked is the one that will be printed, with all rewrites applied.
            const Minimal::Verification v = Minimal::VerifyTexts(question, outcome.result);
            outcome.verified = v.equal ? 1 : 0;
            if (!v.equal) {
                outcome.ok = false;
                // Without an error text the comparison itself worked and found a difference, so
                // the message names the point; otherwise the comparison's own error is shown.
                outcome.error = "verification failed: " + (v.error.empty() ? "the result differs from the question at " + v.counterexample : v.error);
            }
        }
    } catch (const BoolOperate::EAssertionFailed &e) {
        // The failure becomes part of the answer, which lets a batch continue with the next line.
        outcome.error = e.what();
        outcome.line = e.Line();
    }
    return outcome;
}

struct Utf8Sequence {
    size_t length = 0; // bytes taken
    bool wellFormed = false;
};

/// The UTF-8 sequence that starts at \p i: a well-formed character, or else
/// the longest start of one that is there (at least one byte), which reads as
/// one U+FFFD as Unicode recommends. Overlong forms, surrogates and code points
/// above U+10FFFF are not well-formed.
Utf8Sequence NextUtf8Sequence(const std::string &bytes, size_t i)
{
    // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative
    // numbers and miss the ranges below.
    const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return {1, true};
    /* the well-formed sequences by lead byte: their length and the range of
       their second byte (later bytes are 0x80 to 0xbf) */
    struct LeadRange {
        unsigned char first, last;
        size_t length;
        unsigned char low, high;
    };
    // The ranges do not overlap, so at most one row matches. A byte that no row holds, such as a
    // stray 0x80 or 0xff, cannot start a character and is taken alone as ill-formed.
    static constexpr LeadRange Leads[] = {
        {0xc2, 0xdf, 2, 0x80, 0xbf}, {0xe0, 0xe0, 3, 0xa0, 0xbf}, {0xe1, 0xec, 3, 0x80, 0xbf},
        {0xed, 0xed, 3, 0x80, 0x9f}, {0xee, 0xef, 3, 0x80, 0xbf}, {0xf0, 0xf0, 4, 0x90, 0xbf},
        {0xf1, 0xf3, 4, 0x80, 0xbf}, {0xf4, 0xf4, 4, 0x80, 0x8f},
    };
    const LeadRange *range = std::find_if(std::begin(Leads), std::end(Leads), [&](const LeadRange &r) {
        return lead >= r.first && lead <= r.last;
    });
    if (range == std::end(Leads))
        return {1, false};
    const size_t length = range->length;
    const unsigned char low = range->low, high = range->high;
    size_t taken = 1;
    // Stops at the first byte that does not fit or at the end of the text and leaves that byte for
    // the next call. The bytes 0xe2 0x82 at the end of a text give length 2, not well-formed; 0xe0
    // 0x80 gives length 1, because the second byte is below 0xa0, and 0x80 is then judged on its
    // own.
    for (; taken < length && i + taken < bytes.size(); ++taken) {
        const unsigned char c = at(i + taken);
        if (c < (taken == 1 ? low : 0x80) || c > (taken == 1 ? high : 0xbf))
            break;
    }
    return {taken, taken == length};
}

// An empty text counts as well-formed. The loop always moves on, since a sequence takes at least
// one byte.
bool IsUtf8(const std::string &bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        const Utf8Sequence sequence = NextUtf8Sequence(bytes, i);
        if (!sequence.wellFormed)
            return false;
        i += sequence.length;
    }
    return true;
}

std::string Base64(const std::string &bytes)
{
    static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // The size is rounded up to whole groups of three: 4 bytes need 6 / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        // Bytes beyond the end count as zero, so a group always has 24 bits and the shifts below
        // hold for a short last group too.
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n bytes fill n + 1 digits and the rest is padding. For the single byte 0x41 the group is
        // 0x410000, the first two digits are both 16, that is Q, and the result is "QQ==".
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? Digits[group >> (18 - 6 * k) & 0x3f] : '=';
    }
    return out;
}

/// JSON string of bytes, valid UTF-8 whatever the bytes are: quotes,
/// backslashes and control characters are escaped, well-formed UTF-8 is
/// written as it is, and each ill-formed sequence becomes U+FFFD.
/// JsonMember() keeps such bytes recoverable.
std::string JsonString(const std::string &bytes)
{
    std::string out = "\"";
    // The header has no step because the advance varies: escaped characters fall through to the
    // single step at the end, and all others move on by the length of their sequence.
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                const Utf8Sequence sequence = NextUtf8Sequence(bytes, i);
                // Printable ASCII comes this way too, as sequences of one byte. An ill-formed
                // sequence of two or three bytes becomes one replacement character and not one for
                // each byte.
                if (sequence.wellFormed)
                    out.append(bytes, i, sequence.length);
                else
                    out += "\xef\xbf\xbd"; // U+FFFD
                // The continue skips the step at the end of the loop, which would otherwise drop
                // the byte after this sequence.
                i += sequence.length;
                continue;
            }
        }
        ++i;
    }
    out += '"';
    return out;
}

/// The member "name": text; when the text is not well-formed UTF-8, followed
/// by "name_base64" holding its exact bytes.
std::string JsonMember(const char *name, const std::string &bytes)
{
    // The name is written without escaping, so it has to be a plain word. For a question that is
    // the single byte 0xff, the member shows U+FFFD and is followed by "question_base64": "/w==".
    std::string out = std::string("\"") + name + "\": " + JsonString(bytes);
    if (!IsUtf8(bytes))
        out += std::string(", \"") + name + "_base64\": \"" + Base64(bytes) + '"';
    return out;
}

void WriteOutcome(std::ostream &out, const std::string &question, const Outcome &outcome, bool json)
{
    if (json) {
        out << '{' << JsonMember("question", question);
        // Once a check ran, the result is shown with its verdict even if it failed. The next test
        // adds the result only for an unchecked answer, so a reader meets the member once at most.
        if (outcome.verified >= 0)
            out << ", " << JsonMember("result", outcome.result)
                << ", \"verified\": " << (outcome.verified ? "true" : "false");
        if (outcome.ok && outcome.verified < 0)
            out << ", " << JsonMember("result", outcome.result) << "}\n";
        else if (outcome.ok)
            out << "}\n";
        else
            out << ", " << JsonMember("error", outcome.error) << ", \"line\": " << outcome.line << "}\n";
    } else if (outcome.ok) {
        out << outcome.result << '\n';
    } else {
        // Only the first line of the failure is shown, so that a batch keeps one answer line for
        // each question.
        out << "error: " << BoolOperate::FirstLine(outcome.error) << '\n';
    }
}

/// Calls \p onLine with each line of \p in, read in large blocks: LF ends a
/// line, a CR before it is dropped, and a last line without LF still counts.
template <typename OnLine> void ForEachLine(std::istream &in, OnLine onLine)
{
    std::vector<char> block(1 << 16);
    // Lives across blocks: a line that is split between two reads is put together here before it
    // is handed out. onLine gets a reference to this buffer, which is cleared after the call, so
    // it must copy whatever it wants to keep.
    std::string line;
    while (in) {
        // The last read usually finds less than a full block, which sets the stream's fail state
        // and ends the loop; gcount still tells how many bytes arrived, and these are handled
        // before the loop is tested again.
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const char *begin = block.data();
        const char *const end = begin + in.gcount();
        for (const char *newline; (newline = std::find(begin, end, '\n')) != end; begin = newline + 1) {
            line.append(begin, newline);
            // The test looks at the joined line and not at the block, so a CR that ended one block
            // is still dropped when its LF opens the next.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            onLine(line);
            line.clear();
        }
        line.append(begin, end);
    }
    // Reached with text only when the input did not end in LF: "a\nb" gives a and b, while "a\n"
    // gives a alone and no empty line after it.
    if (!line.empty()) {
        if (line.back() == '\r')
            line.pop_back();
        onLine(line);
    }
}

// Reads all arguments first and answers afterwards, so a usage error (status 2) appears before any
// result. --help ends the command as soon as it is met, whatever follows it.
int RunSimplify(int argc, char **argv, std::istream &in, std::ostream &out, std::ostream &err)
{
    SimplifyOptions options;
    bool haveExpression = false;
    bool endOfOptions = false;
    std::string expression;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // From here on each argument counts as an expression, which is how one that begins with a
        // dash can be given. A later "-" still means standard input, as that is decided after the
        // loop.
        if (!endOfOptions && arg == "--") {
            endOfOptions = true;
        } else if (!endOfOptions && arg == "--nand") {
            options.rewrites.push_back(Rewrite::Nand);
        } else if (!endOfOptions && arg == "--ors") {
            options.rewrites.push_back(Rewrite::Ors);
        } else if (!endOfOptions && arg == "--json") {
            options.json = true;
        } else if (!endOfOptions && arg == "--verify") {
            options.verify = true;
        } else if (!endOfOptions && (arg == "--help" || arg == "-h")) {
            out << SimplifyHelp;
            // Leaves at once, so arguments after --help are not checked.
            return 0;
        } else if (!endOfOptions && arg.size() > 1 && arg[0] == '-') {
            err << "karnova simplify: unknown option '" << arg << "'\n" << Usage;
            return 2;
        } else if (haveExpression) {
            err << "karnova simplify: more than one expression given\n" << Usage;
            return 2;
        } else {
            haveExpression = true;
            expression = arg;
        }
    }

    if (haveExpression && expression != "-") {
        const Outcome outcome = Simplify(expression, options);
        if (options.json) {
            WriteOutcome(out, expression, outcome, true);
        } else if (outcome.ok) {
            out << outcome.result << '\n';
        } else {
            // Only a failed check has a result to show beside its error. The result goes to the
            // output and the full failure text to the error stream.
            if (outcome.verified == 0)
                out << outcome.result << '\n';
            err << outcome.error << '\n';
        }
        out.flush();
        return outcome.ok ? 0 : 1;
    }

    bool allOk = true;
    ForEachLine(in, [&](const std::string &line) {
        const Outcome outcome = Simplify(line, options);
        // Keeps a failure from being forgotten when later lines succeed, and lets the loop run on
        // to the end of the input.
        allOk = allOk && outcome.ok;
        WriteOutcome(out, line, outcome, options.json);
    });
    out.flush();
    return allOk ? 0 : 1;
}

// ---------------------------------------------------------------------------
// karnova minimize

struct MinimizeRequest {
    Minimal::Options options;
    bool json = false;
    std::string pla;
    std::string writePla;
    // Filled option by option by ReadNetlistOption; WriteNetlist gets it once a cover exists.
    NetlistRequest netlist;
    // When it asks for covers, AnswerCovers takes the place of the single minimisation.
    CoversRequest covers;
};

std::string Seconds(double s)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}

/// The figures every JSON line of minimize carries.
std::string Figures(const Minimal::Result &r, bool verified)
{
    // Meant to follow a member already written: it begins with a comma and leaves the object open.
    // A note appears only when there is one.
    return ", \"terms\": " + std::to_string(r.terms) + ", \"literals\": " + std::to_string(r.literals) +
           ", \"proven\": " + (r.proven ? "true" : "false") + ", \"lower_bound\": " + std::to_string(r.lowerBound) +
           ", \"verified\": " + (verified ? "true" : "false") + ", \"seconds\": " + Seconds(r.seconds) +
           ", \"connections\": " + std::to_string(r.connections) +
           (r.note.empty() ? std::string() : ", " + JsonMember("note", r.note));
}

std::string Summary(const Minimal::Result &r)
{
    std::string s = std::to_string(r.terms) + " terms, " + std::to_string(r.literals) + " literals, ";
    // An unproven result states its lower bound, so 5 terms with a bound of 4 reads "at least 4
    // terms".
    s += r.proven ? "proven minimum" : "at least " + std::to_string(r.lowerBound) + " terms";
    if (r.cancelled)
        s += " (cancelled)";
    else if (r.timedOut)
        s += " (time limit reached)";
    if (!r.note.empty())
        s += "; " + r.note;
    return s;
}

bool WriteCoverPla(const MinimizeRequest &request, const Minimal::Function &f, const Minimal::Result &r,
                   std::ostream &err)
{
    // Without --write-pla there is nothing to do, and true keeps the exit status free for the
    // verification.
    if (request.writePla.empty())
        return true;
    try {
        Exchange::WriteText(request.writePla, Exchange::PlaText(f, r.cover));
        return true;
    } catch (const Exchange::Error &e) {
        err << "karnova minimize: " << e.what() << '\n';
        return false;
    }
}

/// What a failed verification of a minimised cover reports.
std::string VerificationFailure(const Minimal::Verification &v)
{
    return "verification failed: " + v.error + v.counterexample;
}

/// The files a minimisation writes besides its answer (--write-pla, the
/// netlist); 0 when the cover was verified (\p verified) and all were written.
int WriteMinimizeFiles(const MinimizeRequest &request, const Minimal::Function &f, const Minimal::Result &r,
                       bool verified, std::ostream &err)
{
    // A PLA that could not be written also skips the netlist, as the second call runs only after
    // the first succeeds. The verification is not asked before writing; it only counts in the
    // status.
    const bool written = WriteCoverPla(request, f, r, err)
                         && WriteNetlist(request.netlist, f, r.cover, err, "karnova minimize");
    return verified && written ? 0 : 1;
}

/// --all-minimal or --hazard-free for \p f: each cover on a line of its own
/// (\p prefix before it), or one JSON object opening with \p label (the
/// member naming the question or the file). 0 when every cover was found
/// and verified, 1 otherwise.
int AnswerCovers(const MinimizeRequest &request, const Minimal::Function &f, const Minimal::Options &options,
                 const std::string &label, const std::string &prefix, std::ostream &out, std::ostream &err,
                 bool lineMode)
{
    CoversAnswer a;
    try {
        // A request that cannot be met for this function arrives as invalid_argument and is
        // reported like a refused question: in the JSON object, on the batch line or on the error
        // stream.
        a = FindCovers(request.covers, f, options);
    } catch (const std::invalid_argument &e) {
        if (request.json)
            out << "{" << label << ", " << JsonMember("error", e.what()) << "}\n";
        else if (lineMode)
            out << "error: " << e.what() << '\n';
        else
            err << "karnova minimize: " << e.what() << '\n';
        return 1;
    }
    /* each cover's check ran in the minimiser: against the function, and
       for a hazard-free sum, its adjacent pairs too */
    bool verified = true;
    // One unverified cover makes the whole answer unverified.
    for (const Minimal::Result &r : a.covers)
        verified = verified && r.verified;
    // Relies on FindCovers giving at least one cover whenever it returns.
    const Minimal::Result &first = a.covers.front();
    if (request.json) {
        out << "{" << label;
        // With --all-minimal each cover is listed with its own literal count, and "more" and
        // "complete" describe the list as a whole. Otherwise there is one result together with the
        // products listed as added.
        if (request.covers.allMinimal) {
            out << ", \"covers\": [";
            for (std::size_t i = 0; i < a.covers.size(); ++i)
                out << (i ? ", " : "") << "{" << JsonMember("result", Minimal::FormatCover(f, a.covers[i].cover))
                    << ", \"literals\": " << a.covers[i].literals << "}";
            out << "], \"more\": " << (a.more ? "true" : "false")
                << ", \"complete\": " << (a.complete ? "true" : "false");
        } else {
            out << ", " << JsonMember("result", Minimal::FormatCover(f, first.cover)) << ", \"added\": [";
            for (std::size_t i = 0; i < a.added.size(); ++i)
                out << (i ? ", " : "") << JsonString(a.added[i]);
            out << "]";
        }
        // The figures are those of the first cover, but the verdict is the one over all covers.
        out << Figures(first, verified);
        if (!verified)
            out << ", " << JsonMember("error", "verification failed");
        out << "}\n";
    } else {
        for (const Minimal::Result &r : a.covers)
            out << prefix << Minimal::FormatCover(f, r.cover) << '\n';
        if (!lineMode)
            err << a.summary << '\n';
        if (!verified)
            err << "error: verification failed\n";
    }
    // Files are written only for a hazard-free sum, which is a single cover; for a list of covers
    // the test is true at once and nothing is written.
    const bool written = !request.covers.hazardFree || (WriteCoverPla(request, f, first, err) &&
                                                        WriteNetlist(request.netlist, f, first.cover, err,
                                                                     "karnova minimize"));
    return verified && written ? 0 : 1;
}

/// One question: 0 minimised and verified, 1 refused or failed.
int MinimizeQuestion(const std::string &question, const MinimizeRequest &request, std::ostream &out,
                     std::ostream &err, bool lineMode)
{
    Minimal::Function f;
    try {
        // The only step guarded against a refused question. The position of the failure goes only
        // into the JSON object, and a batch line gets just the first line of the text.
        f = Minimal::FunctionFromQuestion(question);
    } catch (const BoolOperate::EAssertionFailed &e) {
        if (request.json)
            out << "{" << JsonMember("question", question) << ", " << JsonMember("error", e.what())
                << ", \"line\": " << e.Line() << "}\n";
        else if (lineMode)
            out << "error: " << BoolOperate::FirstLine(e.what()) << '\n';
        else
            err << e.what() << '\n';
        return 1;
    }
    // Branches off before Minimize, so no separate minimisation is run or paid for.
    if (request.covers.Any())
        return AnswerCovers(request, f, request.options, JsonMember("question", question), "", out, err, lineMode);
    const Minimal::Result r = Minimal::Minimize(f, request.options);
    const std::string text = Minimal::FormatCover(f, r.cover);
    // Compares the result with the function built from the question, before anything is printed,
    // because the JSON object carries the verdict.
    const Minimal::Verification v = Minimal::VerifyResult(f, r);
    if (request.json) {
        out << "{" << JsonMember("question", question) << ", " << JsonMember("result", text)
            << Figures(r, v.equal);
        if (!v.equal)
            out << ", " << JsonMember("error", VerificationFailure(v));
        out << "}\n";
    } else {
        out << text << '\n';
        if (!lineMode)
            err << Summary(r) << '\n';
        if (!v.equal)
            err << "error: " << VerificationFailure(v) << '\n';
    }
    return WriteMinimizeFiles(request, f, r, v.equal, err);
}

int MinimizePla(const MinimizeRequest &request, std::ostream &out, std::ostream &err)
{
    // Taken before the file is opened, so that the time spent reading can be charged to the limit
    // below.
    const auto start = std::chrono::steady_clock::now();
    Minimal::Function f;
    try {
        Exchange::Reading read = Exchange::ReadFile(request.pla, Exchange::Format::Pla);
        // Warnings go to the error stream with --json as well, which keeps the output a single
        // JSON object.
        for (const std::string &warning : read.warnings)
            err << "karnova minimize: " << warning << '\n';
        f = std::move(read.function);
    } catch (const Exchange::Error &e) {
        if (request.json)
            out << "{" << JsonMember("file", request.pla) << ", " << JsonMember("error", e.what()) << "}\n";
        else
            err << "karnova minimize: " << e.what() << '\n';
        return 1;
    }
    /* the time limit holds for the whole command: reading counts too */
    Minimal::Options options = request.options;
    const double reading = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // With a limit of 10 and 0.4 seconds of reading, 9.6 remain. If reading took longer than the
    // limit, the rest is 0 and not a negative number. The request itself is left as it was; only
    // the local copy changes.
    options.timeLimitSeconds = std::max(0.0, options.timeLimitSeconds - reading);
    if (request.covers.Any())
        return AnswerCovers(request, f, options, JsonMember("file", request.pla),
                            f.outputNames.empty() ? "" : f.outputNames[0] + " = ", out, err, false);
    const Minimal::Result r = Minimal::Minimize(f, options);
    const Minimal::Verification v = Minimal::VerifyResult(f, r);
    if (request.json) {
        out << "{" << JsonMember("file", request.pla) << ", \"outputs\": [";
        for (std::size_t j = 0; j < f.outputNames.size(); ++j)
            out << (j ? ", " : "") << "{" << JsonMember("name", f.outputNames[j])
                << ", " << JsonMember("result", Minimal::FormatCover(f, r.cover, j)) << "}";
        out << "]" << Figures(r, v.equal);
        if (!v.equal)
            out << ", " << JsonMember("error", VerificationFailure(v));
        out << "}\n";
    } else {
        // One cover serves all outputs; the index j picks the products of one output, so a shared
        // product is printed on several lines but counted once in the summary's figures.
        for (std::size_t j = 0; j < f.outputNames.size(); ++j)
            out << f.outputNames[j] << " = " << Minimal::FormatCover(f, r.cover, j) << '\n';
        err << Summary(r) << '\n';
        if (!v.equal)
            err << "error: " << VerificationFailure(v) << '\n';
    }
    return WriteMinimizeFiles(request, f, r, v.equal, err);
}

// Parsing, the checks on combinations and the work follow one another. The checks wait until the
// loop is done, since an option may come before or after the one it conflicts with.
int RunMinimize(int argc, char **argv, std::istream &in, std::ostream &out, std::ostream &err)
{
    MinimizeRequest request;
    bool haveExpression = false, endOfOptions = false, exact = false, heuristic = false;
    std::string expression;
    auto usage = [&](const std::string &message) {
        err << "karnova minimize: " << message << '\n' << Usage;
        return 2;
    };
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool option = !endOfOptions && arg.size() > 1 && arg[0] == '-';
        // Steps i onto the value, so the loop continues behind it. The value is not inspected:
        // after --pla even a text beginning with a dash is taken as the file name.
        auto value = [&](std::string &into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        if (!endOfOptions && arg == "--") {
            endOfOptions = true;
        } else if (option && arg == "--exact") {
            exact = true;
        } else if (option && arg == "--heuristic") {
            heuristic = true;
        } else if (option && arg == "--json") {
            request.json = true;
        } else if (option && arg == "--time-limit") {
            std::string v;
            if (!value(v))
                return usage("--time-limit needs a number of seconds");
            char *end = nullptr;
            const double seconds = std::strtod(v.c_str(), &end);
            // The whole text has to be a number: "10s" leaves the s unread and is refused. The
            // empty text is tested apart, because strtod stops at its terminating zero. The
            // negated comparison also refuses "nan", and the upper bound refuses "inf".
            if (v.empty() || *end != '\0' || !(seconds > 0) || seconds > 1e6)
                return usage("--time-limit takes a positive number of seconds, not '" + v + "'");
            request.options.timeLimitSeconds = seconds;
        } else if (option && arg == "--pla") {
            if (!value(request.pla))
                return usage("--pla needs a file");
        } else if (option && arg == "--write-pla") {
            if (!value(request.writePla))
                return usage("--write-pla needs a file");
        } else if (option && (arg == "--help" || arg == "-h")) {
            out << MinimizeHelp << CoversHelp << NetlistHelp << MinimizeHelpEnd;
            return 0;
        } else if (std::string error; option && ReadNetlistOption(argc, argv, i, request.netlist, error) != 0) {
            // A non-zero return means that the netlist reader recognised the option: with an empty
            // error it was accepted, otherwise its value was wrong. Zero passes the argument on to
            // the covers reader and after that to the unknown-option branch, so these two readers
            // have to stay ahead of it.
            if (!error.empty())
                return usage(error);
        } else if (std::string error; option && ReadCoversOption(argc, argv, i, request.covers, error) != 0) {
            if (!error.empty())
                return usage(error);
        } else if (option) {
            return usage("unknown option '" + arg + "'");
        } else if (haveExpression) {
            return usage("more than one expression given");
        } else {
            haveExpression = true;
            expression = arg;
        }
    }
    if (exact && heuristic)
        return usage("--exact and --heuristic exclude each other");
    // The style options only shape the Verilog file, so without a file to write they are refused
    // and not silently ignored.
    if (request.netlist.given && request.netlist.writeVerilog.empty())
        return usage("--gates, --fan-in and --tied-inverters go with --write-verilog");
    // Passes on three facts: whether a search mode was forced, whether there is exactly one
    // function to answer (a file or an expression other than "-"), and whether a file is to be
    // written. An empty text back means the combination is allowed.
    const std::string coversError =
        CoversRequestError(request.covers, exact || heuristic,
                           !request.pla.empty() || (haveExpression && expression != "-"),
                           !request.writePla.empty() || !request.netlist.writeVerilog.empty());
    if (!coversError.empty())
        return usage(coversError);
    // The conflict was ruled out above, so the order of the two tests does not matter, and giving
    // neither flag leaves Auto.
    request.options.mode = exact ? Minimal::Mode::Exact : heuristic ? Minimal::Mode::Heuristic : Minimal::Mode::Auto;
    if (!request.pla.empty()) {
        if (haveExpression)
            return usage("--pla and an expression exclude each other");
        const int status = MinimizePla(request, out, err);
        out.flush();
        return status;
    }
    if (haveExpression && expression != "-") {
        const int status = MinimizeQuestion(expression, request, out, err, false);
        out.flush();
        return status;
    }
    // From here on the questions come from standard input, and a single file name cannot hold one
    // cover for each line.
    if (!request.writePla.empty())
        return usage("--write-pla needs one expression or --pla");
    if (!request.netlist.writeVerilog.empty())
        return usage("--write-verilog needs one expression or --pla");
    int status = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The status of a line is 0 or 1, so one failure fixes the final status at 1 and the lines
        // after it are still answered.
        status = std::max(status, MinimizeQuestion(line, request, out, err, true));
    }
    out.flush();
    return status;
}

/// Runs \p command; whatever it raises (memory running out included) ends in
/// a message on \p err and status 1.
template <typename Command>
int Guarded(const char *name, std::ostream &err, Command command)
{
    // The order of the handlers matters: bad_alloc derives from std::exception and would otherwise
    // be reported with its what() text. Each handler falls through to the return of 1 below, while
    // a command that ends normally keeps its own status, 2 for a usage error included.
    try {
        return command();
    } catch (const std::bad_alloc &) {
        err << name << ": out of memory\n";
    } catch (const std::exception &e) {
        err << name << ": " << e.what() << '\n';
    } catch (...) {
        err << name << ": an unexpected failure\n";
    }
    return 1;
}

} // namespace

int RunCommandLine(int argc, char **argv, std::istream &in, std::ostream &out, std::ostream &err)
{
    // With no argument the command is empty and ends in the usage error at the bottom, so a caller
    // that wants the window opened has to decide that before calling.
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "simplify")
        return RunSimplify(argc, argv, in, out, err);
    // The name is the prefix of the message Guarded prints, so a failure reads like the command's
    // own errors.
    if (command == "minimize")
        return Guarded("karnova minimize", err, [&] { return RunMinimize(argc, argv, in, out, err); });
    if (command == "convert")
        return Guarded("karnova convert", err, [&] { return RunConvert(argc, argv, in, out, err); });
    if (command == "--help" || command == "-h" || command == "help") {
        out << "karnova " << Version << ": simplify and minimise two-level boolean functions.\n\n" << Usage << '\n'
            << Overview;
        return 0;
    }
    if (command == "--version" || command == "-V") {
        out << "karnova " << Version << '\n';
        return 0;
    }
    err << "karnova: unknown command or option '" << command << "'\n" << Usage;
    return 2;
}
