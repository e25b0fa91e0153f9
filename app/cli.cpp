#include "cli.h"
#include "cli_convert.h"

#include "BoolOperate.h"

#include <cstdio>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace {

const char *const Version = "0.1.0";

const char *const Usage =
    "Usage: karnova                 open the window\n"
    "       karnova simplify [--nand] [--ors] [--json] [EXPRESSION | -]\n"
    "       karnova convert [--from FORMAT] [--to FORMAT] IN OUT\n"
    "       karnova --help | --version\n";

const char *const SimplifyHelp =
    "Usage: karnova simplify [--nand] [--ors] [--json] [EXPRESSION | -]\n"
    "\n"
    "Simplifies a sum of products such as \"A*!B+A*B\" and prints the result.\n"
    "\n"
    "  --nand      rewrite the result into its NAND form\n"
    "  --ors       rewrite the result back into single literals\n"
    "              (rewrites apply in the order given, and may repeat)\n"
    "  --json      one JSON object per question: {\"question\": ..., \"result\": ...}\n"
    "              or {\"question\": ..., \"error\": ..., \"line\": ...}\n"
    "  -h, --help  show this help\n"
    "\n"
    "Without EXPRESSION, or with -, reads one question per line from standard\n"
    "input and writes one line per question, in the same order.\n"
    "\n"
    "Exit status: 0 when every question was simplified, 1 when one was\n"
    "refused, 2 on a usage error.\n";

enum class Rewrite { Nand, Ors };

struct SimplifyOptions {
    std::vector<Rewrite> rewrites;
    bool json = false;
};

struct Outcome {
    bool ok = false;
    std::string result;
    std::string error; // the shown failure text
    int line = 0;
};

Outcome Simplify(const std::string &question, const SimplifyOptions &options)
{
    Outcome outcome;
    try {
        BoolOperate::SimplifyExpression(question);
        for (Rewrite r : options.rewrites) {
            if (r == Rewrite::Nand)
                BoolOperate::ConvertToNand();
            else
                BoolOperate::ConvertToOrs();
        }
        outcome.result = BoolOperate::GetResultText();
        outcome.ok = true;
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

std::string FirstLine(const std::string &text)
{
    const size_t end = text.find_first_of("\n\r");
    return end == std::string::npos ? text : text.substr(0, end);
}

void WriteOutcome(std::ostream &out, const std::string &question, const Outcome &outcome, bool json)
{
    if (json) {
        out << "{\"question\": " << JsonString(question);
        if (outcome.ok)
            out << ", \"result\": " << JsonString(outcome.result) << "}\n";
        else
            out << ", \"error\": " << JsonString(outcome.error) << ", \"line\": " << outcome.line << "}\n";
    } else if (outcome.ok) {
        out << outcome.result << '\n';
    } else {
        out << "error: " << FirstLine(outcome.error) << '\n';
    }
}

int RunSimplify(int argc, char **argv, std::istream &in, std::ostream &out, std::ostream &err)
{
    SimplifyOptions options;
    bool haveExpression = false;
    bool endOfOptions = false;
    std::string expression;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!endOfOptions && arg == "--") {
            endOfOptions = true;
        } else if (!endOfOptions && arg == "--nand") {
            options.rewrites.push_back(Rewrite::Nand);
        } else if (!endOfOptions && arg == "--ors") {
            options.rewrites.push_back(Rewrite::Ors);
        } else if (!endOfOptions && arg == "--json") {
            options.json = true;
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

    if (haveExpression && expression != "-") {
        const Outcome outcome = Simplify(expression, options);
        if (options.json) {
            WriteOutcome(out, expression, outcome, true);
        } else if (outcome.ok) {
            out << outcome.result << '\n';
        } else {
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
        allOk = allOk && outcome.ok;
        WriteOutcome(out, line, outcome, options.json);
    }
    out.flush();
    return allOk ? 0 : 1;
}

} // namespace

int RunCommandLine(int argc, char **argv, std::istream &in, std::ostream &out, std::ostream &err)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "simplify")
        return RunSimplify(argc, argv, in, out, err);
    if (command == "convert")
        return RunConvert(argc, argv, in, out, err);
    if (command == "--help" || command == "-h" || command == "help") {
        out << "karnova " << Version << ": simplify two-level boolean expressions.\n\n" << Usage
            << "\nRun 'karnova simplify --help' for the simplify options.\n";
        return 0;
    }
    if (command == "--version" || command == "-V") {
        out << "karnova " << Version << '\n';
        return 0;
    }
    err << "karnova: unknown command or option '" << command << "'\n" << Usage;
    return 2;
}
