// factor_bench: the factored form of the minimal cover of every PLA in a
// folder against the flat cover and against berkeley-abc's fast extraction
// of the same cover, side by side.
//
//   factor_bench [DIR] [--time-limit S] [--factor-seconds S] [--abc PROGRAM] [--files a.pla,b.pla]
//
// DIR defaults to ../shared/pla beside the source folder. Per file: the
// cover is minimised (the heuristic loop, S seconds, default 2), factored
// (fast extraction for at most --factor-seconds, default 60), and written
// as a PLA; berkeley-abc reads it, runs `fx`, writes the fast-extracted
// network as Verilog, then `strash; balance; print_stats`. Literals are
// counted alike on both sides: every input or shared signal named in an
// expression, once per occurrence (a shared signal's own expression counted
// once, where it is defined); an assignment that only renames a signal or
// gives a constant counts nothing. The flat cover's literals are those of
// each output's sum written out. Two-input gate equivalents: for the flat
// and factored forms every AND or OR of m operands is m - 1 gates (inverters
// free); for berkeley-abc the AND nodes of its balanced graph. Last, abc's
// `cec` checks the factored netlist (written as BLIF) against the flat cover.
#include "exchange/Exchange.h"
#include "exchange/Pla.h"
#include "netlist/Factor.h"
#include "minimal/Minimal.h"
#include "netlist/Styles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs a shell command and returns what it printed, with its error output mixed in. The exit
// status is dropped, so callers judge success by the text; a pipe that cannot be opened gives an
// empty string.
std::string Run(const std::string &command)
{
    std::string output;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

/// Literals of a Verilog module of continuous assignments, by the rule above.
std::size_t VerilogLiterals(const std::string &text)
{
    // The right side runs up to the semicolon, so an expression spread over several lines is still
    // taken whole.
    static const std::regex assign(R"(assign\s+(\S+)\s*=\s*([^;]*);)");
    // Escaped identifiers, from a backslash to the next white space, are tried first; otherwise
    // one such name could be split at its punctuation and counted several times.
    static const std::regex name(R"((\\\S+\s)|([A-Za-z_][A-Za-z0-9_$]*))");
    std::size_t literals = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), assign); it != std::sregex_iterator(); ++it) {
        const std::string rhs = (*it)[2];
        std::size_t names = 0;
        for (auto n = std::sregex_iterator(rhs.begin(), rhs.end(), name); n != std::sregex_iterator(); ++n)
            ++names;
        // "a & ~b | a" adds 3, while "a" or "~a" adds nothing. A constant such as 1'b0 matches
        // once, as b0, and so also stays below two.
        if (names >= 2)
            literals += names;
    }
    return literals;
}

/// The netlist as BLIF, for abc's cec.
std::string Blif(const Netlist::Netlist &net)
{
    // Indexed by signal number: the inputs come first, then one name per gate in gate order.
    // SignalOf has to follow the same numbering, or the gates would be wired to wrong names.
    std::vector<std::string> names = net.inputNames;
    std::set<std::string> taken(names.begin(), names.end());
    taken.insert(net.outputNames.begin(), net.outputNames.end());
    std::string prefix = "n_";
    // Lengthens the prefix until no input or output name starts with it, so gate names cannot
    // collide. An input n_3 turns "n_" into "n__".
    while (std::any_of(taken.begin(), taken.end(), [&](const std::string &s) { return s.rfind(prefix, 0) == 0; }))
        prefix += "_";
    for (std::size_t g = 0; g < net.gates.size(); ++g)
        names.push_back(prefix + std::to_string(g));
    std::ostringstream out;
    out << ".model factored\n.inputs";
    for (const std::string &n : net.inputNames)
        out << ' ' << n;
    out << "\n.outputs";
    for (const std::string &n : net.outputNames)
        out << ' ' << n;
    out << '\n';
    for (std::size_t g = 0; g < net.gates.size(); ++g) {
        const Netlist::Gate &gate = net.gates[g];
        out << ".names";
        for (int s : gate.inputs)
            out << ' ' << names[static_cast<std::size_t>(s)];
        out << ' ' << names[static_cast<std::size_t>(net.SignalOf(g))] << '\n';
        const std::size_t n = gate.inputs.size();
        switch (gate.kind) {
        case Netlist::Kind::Not: out << "0 1\n"; break;
        case Netlist::Kind::And: out << std::string(n, '1') << " 1\n"; break;
        // One row per operand, each asking for a single 1: three inputs give 1--, -1- and --1.
        case Netlist::Kind::Or:
            for (std::size_t i = 0; i < n; ++i) {
                std::string row(n, '-');
                row[i] = '1';
                out << row << " 1\n";
            }
            break;
        // A row ending in 0 lists where the output is false, so this one row makes it true for all
        // other input patterns.
        case Netlist::Kind::Nand: out << std::string(n, '1') << " 0\n"; break;
        case Netlist::Kind::Nor: out << std::string(n, '0') << " 1\n"; break;
        // A .names block without rows is constant 0 in BLIF, so nothing is written.
        case Netlist::Kind::Zero: break;
        case Netlist::Kind::One: out << "1\n"; break;
        }
    }
    // Each output gets a buffer of its own, because outputs may share a signal or come straight
    // from an input, and still need their own names.
    for (std::size_t j = 0; j < net.outputs.size(); ++j)
        out << ".names " << names[static_cast<std::size_t>(net.outputs[j])] << ' ' << net.outputNames[j] << "\n1 1\n";
    out << ".end\n";
    return out.str();
}

// The figures for one file. When error is set they may be only partly filled in, and main leaves
// them out of the totals.
struct Row {
    std::string file;
    std::size_t inputs = 0, outputs = 0, terms = 0;
    std::size_t flatLiterals = 0, flatGates = 0;
    std::size_t literals = 0, gates = 0;
    std::size_t abcLiterals = 0, abcAnds = 0;
    bool equivalent = false;
    double seconds = 0;
    std::string error;
};

// Returns the matching names without their folder. A folder that cannot be opened gives an empty
// list, and sorting makes the table's order independent of readdir.
std::vector<std::string> PlaFiles(const std::string &dir, const std::string &only)
{
    std::vector<std::string> files;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            const std::string name = e->d_name;
            // The commas around both sides make whole names match: with "aa.pla,b.pla" chosen,
            // ",a.pla," is not found.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pla") == 0
                && (only.empty() || ("," + only + ",").find("," + name + ",") != std::string::npos))
                files.push_back(name);
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Takes one file through minimising, factoring and the runs of abc. An exception ends up in the
// row's error, so one unreadable file does not stop the others. The scratch files have fixed names
// that the next call overwrites, so calls must not overlap.
Row Measure(const std::string &dir, const std::string &file, double timeLimit, double factorSeconds,
            const std::string &abc, const std::string &scratch)
{
    Row row;
    row.file = file;
    try {
        const Minimal::Function f = Exchange::ReadFile(dir + "/" + file, Exchange::Format::Pla).function;
        Minimal::Options options;
        options.mode = Minimal::Mode::Heuristic;
        options.timeLimitSeconds = timeLimit;
        const Minimal::Result r = Minimal::Minimize(f, options);
        row.inputs = f.inputNames.size();
        row.outputs = f.outputNames.size();
        row.terms = r.cover.size();
        const Minimal::Function cover{f.inputNames, f.outputNames, r.cover};
        for (const Minimal::Cube &c : r.cover) {
            // Every position that is not a dash is a literal, so "1-0-" has 2. A term is counted
            // once for each output that uses it, since the flat form writes out each sum
            // separately.
            const std::size_t literals =
                    c.inputs.size() - static_cast<std::size_t>(std::count(c.inputs.begin(), c.inputs.end(), '-'));
            const std::size_t uses = static_cast<std::size_t>(std::count(c.outputs.begin(), c.outputs.end(), '1'));
            row.flatLiterals += literals * uses;
            // The sizes are unsigned, so a term without literals needs the test; 0 - 1 would wrap
            // to a huge number.
            row.flatGates += (literals > 0 ? literals - 1 : 0) * uses;
        }
        // Adds the OR gates that join each output's terms. An output with terms of 3 and 2
        // literals has 2 + 1 AND gates from above and 1 OR gate here, 4 in all.
        for (std::size_t j = 0; j < row.outputs; ++j) {
            std::size_t terms = 0;
            for (const Minimal::Cube &c : r.cover)
                terms += c.outputs[j] == '1';
            row.flatGates += terms > 0 ? terms - 1 : 0;
        }

        // The clock covers the factoring alone, not the minimising or abc's work.
        const auto start = std::chrono::steady_clock::now();
        Netlist::FactorParams params;
        params.maxSeconds = factorSeconds;
        const Netlist::Factored factored = Netlist::Factor(cover, params);
        row.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        row.literals = Netlist::Literals(factored);
        row.gates = Netlist::TwoInputGates(factored);

        const std::string pla = scratch + "/cover.pla", fx = scratch + "/fx.v", blif = scratch + "/factored.blif";
        Exchange::WriteText(pla, Exchange::PlaText(f, r.cover));
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before abc reads it for cec.
        std::ofstream(blif) << Blif(Netlist::Map(Netlist::FactoredNetwork(factored), Netlist::Target::AndOr,
                                                 Netlist::Inverters::Not, 0));
        // The Verilog has to be written before strash, which turns the network into an AND graph
        // and would lose the extracted expressions.
        const std::string stats = Run(abc + " -c 'read_pla " + pla + "; fx; write_verilog " + fx
                                      + "; strash; balance; print_stats'");
        std::smatch m;
        // Without an AND count in the output, the start of abc's own text becomes the error, which
        // shows for example that the program was not found.
        if (std::regex_search(stats, m, std::regex(R"(and\s*=\s*(\d+))")))
            row.abcAnds = std::stoul(m[1]);
        else
            row.error = "abc: " + stats.substr(0, 200);
        std::ifstream in(fx);
        std::stringstream text;
        text << in.rdbuf();
        row.abcLiterals = VerilogLiterals(text.str());
        const std::string cec = Run(abc + " -c 'cec " + pla + " " + blif + "'");
        // Any other answer, including no answer at all, counts as not equivalent.
        row.equivalent = cec.find("Networks are equivalent") != std::string::npos;
    } catch (const std::exception &e) {
        row.error = e.what();
    }
    return row;
}

} // namespace

// Returns 0 when every file was measured and found equivalent, 1 when a file failed or the run
// could not start, and 2 for a bad option.
int main(int argc, char **argv)
{
    std::string dir = KARNOVA_SOURCE_DIR "/../shared/pla";
    std::string abc = "berkeley-abc", only;
    double timeLimit = 2, factorSeconds = 60;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value fails this test and the ones after it, and so
        // ends at the usage message.
        if (arg == "--time-limit" && i + 1 < argc)
            timeLimit = std::atof(argv[++i]);
        else if (arg == "--factor-seconds" && i + 1 < argc)
            factorSeconds = std::atof(argv[++i]);
        else if (arg == "--abc" && i + 1 < argc)
            abc = argv[++i];
        else if (arg == "--files" && i + 1 < argc)
            only = argv[++i];
        else if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "usage: factor_bench [DIR] [--time-limit S] [--factor-seconds S] [--abc PROGRAM] [--files a.pla,...]\n";
            return 2;
        } else
            dir = arg;
    }
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/karnova-factor-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::cerr << "factor_bench: no scratch folder\n";
        return 1;
    }
    const std::string scratch = pattern;
    const std::vector<std::string> files = PlaFiles(dir, only);
    if (files.empty()) {
        std::cerr << "factor_bench: no PLA files in " << dir << '\n';
        return 1;
    }
    std::printf("%-14s %4s %4s %5s | %7s %6s | %7s %6s | %7s %6s | %6s %4s %7s\n", "file", "in", "out", "terms",
                "flat_l", "flat_g", "fact_l", "fact_g", "abc_l", "abc_and", "ratio", "cec", "fact_s");
    Row total;
    std::size_t below = 0, measured = 0, failures = 0;
    for (const std::string &file : files) {
        const Row r = Measure(dir, file, timeLimit, factorSeconds, abc, scratch);
        if (!r.error.empty()) {
            std::printf("%-14s error: %s\n", file.c_str(), r.error.c_str());
            ++failures;
            continue;
        }
        const double ratio = r.abcLiterals ? double(r.literals) / double(r.abcLiterals) : 0;
        std::printf("%-14s %4zu %4zu %5zu | %7zu %6zu | %7zu %6zu | %7zu %6zu | %6.3f %4s %7.3f\n", file.c_str(),
                    r.inputs, r.outputs, r.terms, r.flatLiterals, r.flatGates, r.literals, r.gates, r.abcLiterals,
                    r.abcAnds, ratio, r.equivalent ? "ok" : "FAIL", r.seconds);
        // Shows each row as soon as it is ready, even when the output goes to a pipe or a file.
        std::fflush(stdout);
        ++measured;
        below += r.literals < r.abcLiterals;
        // A file that fails cec is counted as a failure, yet its figures still enter the totals.
        failures += !r.equivalent;
        total.terms += r.terms;
        total.flatLiterals += r.flatLiterals;
        total.flatGates += r.flatGates;
        total.literals += r.literals;
        total.gates += r.gates;
        total.abcLiterals += r.abcLiterals;
        total.abcAnds += r.abcAnds;
        total.seconds += r.seconds;
    }
    // The ratio here is that of the sums, so large files weigh more: 10 against 20 and 300 against
    // 200 give 310 / 220, about 1.409, where the mean of the two ratios would be 1.
    std::printf("%-14s %4s %4s %5zu | %7zu %6zu | %7zu %6zu | %7zu %6zu | %6.3f %4s %7.3f\n", "total", "", "",
                total.terms, total.flatLiterals, total.flatGates, total.literals, total.gates, total.abcLiterals,
                total.abcAnds, total.abcLiterals ? double(total.literals) / double(total.abcLiterals) : 0.0, "",
                total.seconds);
    std::printf("factored literals: %.1f%% of berkeley-abc's (target at most 105%%); below abc on %zu of %zu files "
                "(target at least a third); cec failures or errors: %zu\n",
                total.abcLiterals ? 100.0 * double(total.literals) / double(total.abcLiterals) : 0.0, below, measured,
                failures);
    std::system(("rm -rf '" + scratch + "'").c_str());
    return failures == 0 ? 0 : 1;
}
