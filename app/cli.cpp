/*
 * Carries out the karnova commands and returns the exit status. RunCommandLine picks the command
 * from argv[1] and passes the arguments and streams on, so that simplify and minimize parse their
 * own options from argv[2]. Both then answer either one expression or standard input line by line;
 * in plain text a refused single expression is reported on the error stream, while a refused line
 * gets its answer in the output, in its place. simplify works on the engine's current result,
 * minimize on a Minimal::Function and the cover found for it.
 */
#include "cli.h"
#include "cli_convert.h"

#include "BoolOperate.h"
#include "Minimal.h"
#include "Pla.h"

#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace {

const char *const Version = "0.1.0";

// Shown by --help and again after each usage error of simplify and minimize. The text is not
// derived from the parsing loops, so an option added there has to be added here and in the
// command's own help as well.
const char *const Usage =
    "Usage: karnova                 open the window\n"
    "       karnova simplify [--nand] [--ors] [--json] [--verify] [EXPRESSION | -]\n"
    "       karnova minimize [--exact | --heuristic] [--time-limit SECONDS] [--json]\n"
    "                        [--pla FILE] [--write-pla FILE] [EXPRESSION | -]\n"
    "       karnova convert [--from FORMAT] [--to FORMAT] IN OUT\n"
    "       karnova --help | --version\n";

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
    "                        [--pla FILE] [--write-pla FILE] [EXPRESSION | -]\n"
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
    "                       \"seconds\"; with --pla one object for the whole cover\n"
    "  --pla FILE           minimise the function of a Berkeley PLA file (several\n"
    "                       outputs and don't-cares); one line per output\n"
    "  --write-pla FILE     write the cover as a PLA (one question or --pla)\n"
    "  -h, --help           show this help\n"
    "\n"
    "Without EXPRESSION or --pla, or with -, reads one question per line from\n"
    "standard input and writes one line per question, in the same order.\n"
    "\n"
    "Exit status: 0 when every question was minimised and verified, 1 when one\n"
    "was refused or failed, 2 on a usage error.\n";

enum class Rewrite { Nand, Ors };

struct SimplifyOptions {
    // Kept in command-line order with repeats, because each rewrite works on what the one before
    // it left.
    std::vector<Rewrite> rewrites;
    bool json = false;
    bool verify = false;
};

// The answer to one question. A failed verification keeps the result beside the error, so that
// both can be shown; a refused question has only the error and its line.
struct Outcome {
    bool ok = false;
    std::string result;
    std::string error; // the shown failure text
    // Set only from a failure the engine raises; it stays 0 when the verification fails.
    int line = 0;
    int verified = -1; // -1 not checked, else 0 or 1
};

// Runs one question through the engine and turns a raised EAssertionFailed into an Outcome, so
// that a batch can go on with its next line.
Outcome Simplify(const std::string &question, const SimplifyOptions &options)
{
    Outcome outcome;
    try {
        // The engine holds the current result itself: the rewrites and GetResultText take no
        // argument and work on what this call left. The order therefore matters, and a second
        // question must not start before the text of the first has been fetched.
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
            // Checks the final text, after the rewrites, against the question as it was given, so
            // a mistake in a rewrite is caught too.
            const Minimal::Verification v = Minimal::VerifyTexts(question, outcome.result);
            outcome.verified = v.equal ? 1 : 0;
            if (!v.equal) {
                outcome.ok = false;
                // An error text means the comparison reported a problem of its own and is shown as
                // it is; without one, the message names the point where the two sides differ.
                outcome.error = "verification failed: " + (v.error.empty() ? "the result differs from the question at " + v.counterexample : v.error);
            }
        }
    } catch (const BoolOperate::EAssertionFailed &e) {
        outcome.error = e.what();
        outcome.line = e.Line();
    }
    return outcome;
}

/// JSON string of bytes: quotes, backslashes and control characters are
/// escaped; every other byte is written as it is.
std::string JsonString(const std::string &bytes)
{
    std::string out = "\"";
    // The loop variable is unsigned so that bytes from 0x80 up do not turn negative and pass the
    // test for control characters below 0x20.
    for (unsigned char c : bytes) {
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
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

// Cuts at the first LF or CR, so a failure text of several lines still takes one line in a batch:
// "bad\r\nmore" gives "bad". A text without a line end is returned whole.
std::string FirstLine(const std::string &text)
{
    const size_t end = text.find_first_of("\n\r");
    return end == std::string::npos ? text : text.substr(0, end);
}

// Writes one answer on one line. With json false, a failed verification shows only the error and
// not the result; callers that want both print the result themselves.
void WriteOutcome(std::ostream &out, const std::string &question, const Outcome &outcome, bool json)
{
    if (json) {
        out << "{\"question\": " << JsonString(question);
        // A checked answer carries its result whether the check passed or failed. The branches
        // below add the result only when no check ran, so the member never appears twice.
        if (outcome.verified >= 0)
            out << ", \"result\": " << JsonString(outcome.result)
                << ", \"verified\": " << (outcome.verified ? "true" : "false");
        if (outcome.ok && outcome.verified < 0)
            out << ", \"result\": " << JsonString(outcome.result) << "}\n";
        else if (outcome.ok)
            out << "}\n";
        else
            out << ", \"error\": " << JsonString(outcome.error) << ", \"line\": " << outcome.line << "}\n";
    } else if (outcome.ok) {
        out << outcome.result << '\n';
    } else {
        out << "error: " << FirstLine(outcome.error) << '\n';
    }
}

// Parses all the options before it answers anything, so a usage error leaves no partial output.
// The return value is 2 for a usage error, 1 when a question failed and 0 otherwise.
int RunSimplify(int argc, char **argv, std::istream &in, std::ostream &out, std::ostream &err)
{
    SimplifyOptions options;
    bool haveExpression = false;
    bool endOfOptions = false;
    std::string expression;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // After "--" the tests for options are off, so an expression may begin with a dash. A lone
        // "-" is too short for the unknown-option test and is taken as the expression, which below
        // stands for standard input.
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

    // An empty argument still counts as an expression and is handed to the engine; only a missing
    // one or "-" leads to reading standard input.
    if (haveExpression && expression != "-") {
        const Outcome outcome = Simplify(expression, options);
        if (options.json) {
            WriteOutcome(out, expression, outcome, true);
        } else if (outcome.ok) {
            out << outcome.result << '\n';
        } else {
            // A result that was computed but failed its check is still printed, with the reason on
            // the error stream. A refused question has verified at -1 and prints no result.
            if (outcome.verified == 0)
                out << outcome.result << '\n';
            err << outcome.error << '\n';
        }
        out.flush();
        return outcome.ok ? 0 : 1;
    }

    /* one question per line; LF ends a line, a CR before it is dropped */
    bool allOk = true;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const Outcome outcome = Simplify(line, options);
        // One failed line makes the final status 1 but does not stop the lines after it.
        allOk = allOk && outcome.ok;
        WriteOutcome(out, line, outcome, options.json);
    }
    out.flush();
    return allOk ? 0 : 1;
}

// ---------------------------------------------------------------------------
// karnova minimize

struct MinimizeRequest {
    // Holds the time limit and the search mode. The mode is set only after all the arguments are
    // read, because it depends on two flags together.
    Minimal::Options options;
    bool json = false;
    std::string pla;
    std::string writePla;
};

// Three decimals, so 0.01234 is written as 0.012.
std::string Seconds(double s)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}

/// The figures every JSON line of minimize carries.
std::string Figures(const Minimal::Result &r, bool verified)
{
    // The text starts with a comma and has no closing brace: the caller must already have written
    // a member and must close the object itself. The note is left out when it is empty.
    return ", \"terms\": " + std::to_string(r.terms) + ", \"literals\": " + std::to_string(r.literals) +
           ", \"proven\": " + (r.proven ? "true" : "false") + ", \"lower_bound\": " + std::to_string(r.lowerBound) +
           ", \"verified\": " + (verified ? "true" : "false") + ", \"seconds\": " + Seconds(r.seconds) +
           (r.note.empty() ? std::string() : ", \"note\": " + JsonString(r.note));
}

// Gives the figures in words, for example "3 terms, 6 literals, at least 2 terms (time limit
// reached)". When a run was both cancelled and timed out, only the cancellation is named.
std::string Summary(const Minimal::Result &r)
{
    std::string s = std::to_string(r.terms) + " terms, " + std::to_string(r.literals) + " literals, ";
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
    // No file asked for counts as success, so callers can combine the result with the verification
    // without a test of their own.
    if (request.writePla.empty())
        return true;
    try {
        Minimal::WritePla(request.writePla, f, r.cover);
        return true;
    } catch (const Minimal::PlaError &e) {
        err << "karnova minimize: " << e.what() << '\n';
        return false;
    }
}

/// One question: 0 minimised and verified, 1 refused or failed.
int MinimizeQuestion(const std::string &question, const MinimizeRequest &request, std::ostream &out,
                     std::ostream &err, bool lineMode)
{
    // The question becomes a function first, and this is the step that can refuse it. A refusal
    // goes into the JSON object, onto the answer line of a batch, or in full to the error stream
    // for a single expression.
    Minimal::Function f;
    try {
        f = Minimal::FunctionFromQuestion(question);
    } catch (const BoolOperate::EAssertionFailed &e) {
        if (request.json)
            out << "{\"question\": " << JsonString(question) << ", \"error\": " << JsonString(e.what())
                << ", \"line\": " << e.Line() << "}\n";
        else if (lineMode)
            out << "error: " << FirstLine(e.what()) << '\n';
        else
            err << e.what() << '\n';
        return 1;
    }
    const Minimal::Result r = Minimal::Minimize(f, request.options);
    const std::string text = Minimal::FormatCover(f, r.cover);
    // Compares the printed text with the question and not the cover with f, so reading the
    // question and formatting the cover are covered by the check as well.
    const Minimal::Verification v = Minimal::VerifyTexts(question, text);
    if (request.json) {
        out << "{\"question\": " << JsonString(question) << ", \"result\": " << JsonString(text)
            << Figures(r, v.equal);
        if (!v.equal)
            out << ", \"error\": " << JsonString("verification failed: " + v.error + v.counterexample);
        out << "}\n";
    } else {
        out << text << '\n';
        // The summary belongs to a single expression only; in a batch it would put a line on the
        // error stream for each question.
        if (!lineMode)
            err << Summary(r) << '\n';
        if (!v.equal)
            err << "error: verification failed: " << v.error << v.counterexample << '\n';
    }
    // Stored before the test, so the attempt to write the file does not depend on the outcome of
    // the check. Both have to succeed for status 0.
    const bool written = WriteCoverPla(request, f, r, err);
    return v.equal && written ? 0 : 1;
}

// Minimises all outputs of the file as one function, so there is one cover and one set of figures,
// while the result is written once per output. There is no question text here, so the check
// compares the cover with the function that was read.
int MinimizePla(const MinimizeRequest &request, std::ostream &out, std::ostream &err)
{
    Minimal::Function f;
    try {
        f = Minimal::ReadPla(request.pla);
    } catch (const Minimal::PlaError &e) {
        if (request.json)
            out << "{\"file\": " << JsonString(request.pla) << ", \"error\": " << JsonString(e.what()) << "}\n";
        else
            err << "karnova minimize: " << e.what() << '\n';
        return 1;
    }
    const Minimal::Result r = Minimal::Minimize(f, request.options);
    const Minimal::Verification v = Minimal::VerifyCover(f, r.cover);
    if (request.json) {
        out << "{\"file\": " << JsonString(request.pla) << ", \"outputs\": [";
        for (std::size_t j = 0; j < f.outputNames.size(); ++j)
            out << (j ? ", " : "") << "{\"name\": " << JsonString(f.outputNames[j])
                << ", \"result\": " << JsonString(Minimal::FormatCover(f, r.cover, j)) << "}";
        out << "]" << Figures(r, v.equal);
        if (!v.equal)
            out << ", \"error\": " << JsonString("verification failed: " + v.error + v.counterexample);
        out << "}\n";
    } else {
        for (std::size_t j = 0; j < f.outputNames.size(); ++j)
            out << f.outputNames[j] << " = " << Minimal::FormatCover(f, r.cover, j) << '\n';
        err << Summary(r) << '\n';
        if (!v.equal)
            err << "error: verification failed: " << v.error << v.counterexample << '\n';
    }
    const bool written = WriteCoverPla(request, f, r, err);
    return v.equal && written ? 0 : 1;
}

// Collects the options, checks how they combine, then takes one of three ways: a PLA file, one
// expression, or standard input line by line. Combinations are checked after the loop, so the
// order of the options does not matter.
int RunMinimize(int argc, char **argv, std::istream &in, std::ostream &out, std::ostream &err)
{
    MinimizeRequest request;
    bool haveExpression = false, endOfOptions = false, exact = false, heuristic = false;
    std::string expression;
    // Returns 2 so that a branch can report and leave in one statement.
    auto usage = [&](const std::string &message) {
        err << "karnova minimize: " << message << '\n' << Usage;
        return 2;
    };
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool option = !endOfOptions && arg.size() > 1 && arg[0] == '-';
        // Takes the argument after the option and moves i past it, so the loop does not read it
        // again as an option or expression. It is taken even when it begins with a dash; false
        // means that the option was the last argument.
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
            // "5s" stops at the s and is refused, and an empty text needs its own test because
            // strtod then ends on the terminating zero. Writing !(seconds > 0) refuses "nan" along
            // with zero and negative numbers, and the upper bound refuses "inf"; 1e6 itself is
            // accepted.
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
            out << MinimizeHelp;
            return 0;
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
    // Both flags together were refused above, so neither flag means Auto.
    request.options.mode = exact ? Minimal::Mode::Exact : heuristic ? Minimal::Mode::Heuristic : Minimal::Mode::Auto;
    if (!request.pla.empty()) {
        // An explicit "-" counts as an expression here, so it cannot be combined with --pla
        // either.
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
    // Reached only when the questions come from standard input, where one file name would have to
    // serve a cover for each line.
    if (!request.writePla.empty())
        return usage("--write-pla needs one expression or --pla");
    int status = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // MinimizeQuestion returns 0 or 1, so the maximum stays at 1 once a line has failed while
        // the remaining lines are still answered.
        status = std::max(status, MinimizeQuestion(line, request, out, err, true));
    }
    out.flush();
    return status;
}

} // namespace

int RunCommandLine(int argc, char **argv, std::istream &in, std::ostream &out, std::ostream &err)
{
    // Without arguments the command is empty, matches no name below and ends as a usage error;
    // opening the window is not done here.
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "simplify")
        return RunSimplify(argc, argv, in, out, err);
    if (command == "minimize")
        return RunMinimize(argc, argv, in, out, err);
    if (command == "convert")
        return RunConvert(argc, argv, in, out, err);
    if (command == "--help" || command == "-h" || command == "help") {
        out << "karnova " << Version << ": simplify two-level boolean expressions.\n\n" << Usage
            << "\nRun 'karnova simplify --help' or 'karnova minimize --help' for their options.\n";
        return 0;
    }
    if (command == "--version" || command == "-V") {
        out << "karnova " << Version << '\n';
        return 0;
    }
    err << "karnova: unknown command or option '" << command << "'\n" << Usage;
    return 2;
}
