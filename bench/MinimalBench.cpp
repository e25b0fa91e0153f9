// minimal_bench: the minimiser on the questions c1 .. c6 and on every PLA of
// a folder, each in a child process of its own (time, peak memory).
//
//   minimal_bench [--pla-dir DIR] [--questions c1,c2,...] [--time-limit S]
//                 [--no-questions] [--no-pla] [--print-question cN]
//                 [--heuristic | --exact] [--files a.pla,b.pla]
//
// DIR defaults to ../shared/pla relative to the source folder (KARNOVA_PLA_DIR,
// set by the build). Per item: products, literals (for a PLA also the
// product-output connections), proven or the lower bound, seconds, peak
// resident MB, and beside them the reference figures of the folder's
// README.md table (heuristic and exact product counts) where it has them.
#include "minimal/Minimal.h"
#include "exchange/Exchange.h"
#include "bench/QuestionGenerator.h"

#include "engine/BoolOperate.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One printed result. All figures except peakMb come through the pipe from the child, while the
// parent measures peakMb itself. ok turns true only after a result line has been read, so the
// callers test it before using any number; otherwise error holds the reason.
struct Row {
    std::string name;
    bool ok = false;
    std::string error;
    std::size_t terms = 0, literals = 0, lowerBound = 0, connections = 0;
    bool proven = false, verified = false;
    double seconds = 0, peakMb = 0;
    std::size_t simplifyTerms = 0; // c5, c6: Simplify's figures
    std::size_t simplifyLiterals = 0;
};

/// Runs \p work in a child; it writes one line "terms literals lb proven verified seconds
/// simplifyTerms simplifyLiterals connections".
Row InChild(const std::string &name, const std::function<std::string()> &work)
{
    Row row;
    row.name = name;
    int fds[2];
    if (pipe(fds) != 0) {
        row.error = "pipe";
        return row;
    }
    // A process per item keeps one item's peak memory out of the next one's figure, and a crash in
    // work ends that item only. What the child changes in memory stays in the child, so the line
    // sent through the pipe is its only result.
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string line;
        try {
            line = work();
        } catch (const std::exception &e) {
            // The leading word "error" is what the parent tests for. A normal line starts with a
            // number, so the two cannot be confused.
            line = std::string("error ") + e.what();
        }
        line += "\n";
        if (write(fds[1], line.data(), line.size()) < 0)
            _exit(3);
        // _exit skips the flush of stdio buffers. The child inherits a copy of whatever the parent
        // has printed but not yet flushed, such as the table header, and a plain exit would print
        // it a second time.
        _exit(0);
    }
    // The parent must give up its own write end before reading: while any write end is open, read
    // would wait instead of returning 0 at the end of the child's output.
    close(fds[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    // Reads to the end before waiting, so that a child with more output than the pipe holds is not
    // stuck in write while the parent waits for its exit.
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    // wait4 collects the child and also yields the resource usage of this one child, which waitpid
    // does not give.
    wait4(pid, &status, 0, &usage);
    // ru_maxrss is taken as kilobytes, the unit on Linux: 51200 becomes 50.0 MB. It covers the
    // whole life of the child, including building the input and verifying the cover, not only the
    // minimisation.
    row.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::istringstream in(text);
    std::string first;
    in >> first;
    if (first == "error" || first.empty()) {
        // No text at all means the child died before it could write. Otherwise the six characters
        // of "error " are cut off, so "error bad cube" leaves "bad cube".
        row.error = first.empty() ? "crashed" : text.substr(6);
        while (!row.error.empty() && row.error.back() == '\n')
            row.error.pop_back();
        return row;
    }
    row.terms = std::stoul(first);
    int proven = 0, verified = 0;
    in >> row.literals >> row.lowerBound >> proven >> verified >> row.seconds >> row.simplifyTerms >>
        row.simplifyLiterals >> row.connections;
    row.proven = proven;
    row.verified = verified;
    row.ok = true;
    return row;
}

// The order of the fields is a contract with the reading side in InChild: a field added or moved
// here must be moved there too. The flags travel as 0 or 1 because InChild reads them as integers.
std::string Line(const Minimal::Result &r, bool verified, std::size_t simplifyTerms = 0,
                 std::size_t simplifyLiterals = 0)
{
    std::ostringstream s;
    s << r.terms << ' ' << r.literals << ' ' << r.lowerBound << ' ' << r.proven << ' ' << verified << ' '
      << r.seconds << ' ' << simplifyTerms << ' ' << simplifyLiterals << ' ' << r.connections;
    return s.str();
}

/// The figures of the folder's README table: file -> (heuristic, exact or -1).
std::map<std::string, std::pair<long, long>> Reference(const std::string &dir)
{
    std::map<std::string, std::pair<long, long>> ref;
    // If the README cannot be opened, the loop reads nothing and the map stays empty; the
    // benchmark then runs without reference figures.
    std::ifstream in(dir + "/README.md");
    std::string line;
    while (std::getline(in, line)) {
        // Keeps only table rows that mention a .pla file, which passes over prose, the heading row
        // and the separator row.
        if (line.rfind("| ", 0) != 0 || line.find(".pla") == std::string::npos)
            continue;
        std::vector<std::string> cells;
        std::istringstream cellIn(line);
        std::string cell;
        // The bar at the start of a row makes cell 0 empty. "| a.pla | 8 | 4 | 12 | 11 |" splits
        // into "", "a.pla", "8", "4", "12", "11", so the name is cell 1, the heuristic count 12 is
        // cell 4 and the exact count 11 is cell 5.
        while (std::getline(cellIn, cell, '|')) {
            cell.erase(0, cell.find_first_not_of(' '));
            // For a blank cell find_last_not_of returns npos, and npos + 1 wraps to 0, so the
            // erase is valid and leaves the cell empty.
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(cell);
        }
        if (cells.size() < 6)
            continue;
        // A cell that does not start with a digit, such as "-", gives -1 for "no figure". stol
        // stops at the first character after the digits, so a trailing remark does no harm.
        auto number = [](const std::string &s) { return s.empty() || !std::isdigit(static_cast<unsigned char>(s[0])) ? -1L : std::stol(s); };
        ref[cells[1]] = {number(cells[4]), number(cells[5])};
    }
    return ref;
}

} // namespace

int main(int argc, char **argv)
{
    std::string plaDir = KARNOVA_PLA_DIR;
    std::vector<std::string> questions = {"c1", "c2", "c3", "c4", "c5", "c6"};
    double timeLimit = 10;
    bool doQuestions = true, doPla = true;
    Minimal::Mode mode = Minimal::Mode::Auto;
    std::vector<std::string> only;
    // An option that takes a value matches only if another argument follows. As the last argument
    // it falls through to the usage text and exit code 2, as an unknown option does.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pla-dir" && i + 1 < argc)
            plaDir = argv[++i];
        else if (arg == "--questions" && i + 1 < argc)
            questions = QuestionGenerator::SplitNames(argv[++i]);
        else if (arg == "--time-limit" && i + 1 < argc)
            timeLimit = std::stod(argv[++i]);
        else if (arg == "--no-questions")
            doQuestions = false;
        else if (arg == "--no-pla")
            doPla = false;
        else if (arg == "--heuristic")
            mode = Minimal::Mode::Heuristic;
        else if (arg == "--exact")
            mode = Minimal::Mode::Exact;
        else if (arg == "--files" && i + 1 < argc)
            only = QuestionGenerator::SplitNames(argv[++i]);
        else if (arg == "--print-question" && i + 1 < argc) {
            // Acts as soon as it is met: the question goes to stdout and the program ends, so
            // arguments after it are not looked at.
            const QuestionGenerator::QuestionShape *shape = QuestionGenerator::FindQuestion(argv[++i]);
            if (!shape)
                return 2;
            std::printf("%s\n", QuestionGenerator::GenerateQuestion(*shape).c_str());
            return 0;
        }
        else {
            std::cerr << "usage: minimal_bench [--pla-dir DIR] [--questions c1,...] [--time-limit S] "
                         "[--no-questions] [--no-pla] [--heuristic | --exact] [--files a.pla,...]\n";
            return 2;
        }
    }

    if (doQuestions) {
        std::printf("%-5s %8s %9s %8s %8s %9s %8s %9s %s\n", "q", "terms", "literals", "proven", "bound",
                    "seconds", "peak MB", "verified", "Simplify terms/literals");
        for (const std::string &name : questions) {
            const QuestionGenerator::QuestionShape *shape = QuestionGenerator::FindQuestion(name);
            if (!shape) {
                std::cerr << "minimal_bench: no question " << name << "\n";
                continue;
            }
            const bool compare = name == "c5" || name == "c6";
            // Generation, minimisation, verification and the Simplify run all happen inside the
            // child, so an exception from any of them becomes this question's error row and the
            // loop goes on.
            const Row row = InChild(name, [&] {
                const std::string question = QuestionGenerator::GenerateQuestion(*shape);
                const Minimal::Function f = Minimal::FunctionFromQuestion(question);
                Minimal::Options options;
                // The two compared questions get at least 25 seconds: a limit of 10 is raised to
                // 25, a limit of 40 stays 40.
                options.timeLimitSeconds = compare ? std::max(timeLimit, 25.0) : timeLimit;
                options.mode = mode;
                const Minimal::Result r = Minimal::Minimize(f, options);
                // The cover is written out as text and compared with the question's text, so the
                // check takes in the formatting as well as the minimisation.
                const bool verified = Minimal::VerifyTexts(question, Minimal::FormatCover(f, r.cover)).equal;
                std::size_t st = 0, sl = 0;
                if (compare) {
                    BoolOperate::SimplifyExpression(question);
                    // Simplify's answer is parsed back into a Function so that its products and
                    // literals are counted from the same form. A product's literals are the input
                    // positions other than '-': "1-0-" counts as 2.
                    const Minimal::Function s = Minimal::FunctionFromQuestion(BoolOperate::GetResultText());
                    st = s.onSet.size();
                    for (const Minimal::Cube &c : s.onSet)
                        sl += static_cast<std::size_t>(std::count_if(c.inputs.begin(), c.inputs.end(),
                                                                     [](char ch) { return ch != '-'; }));
                }
                return Line(r, verified, st, sl);
            });
            if (!row.ok) {
                std::printf("%-5s error: %s\n", name.c_str(), row.error.c_str());
                continue;
            }
            std::printf("%-5s %8zu %9zu %8s %8zu %9.3f %8.1f %9s", name.c_str(), row.terms, row.literals,
                        row.proven ? "yes" : "no", row.lowerBound, row.seconds, row.peakMb,
                        row.verified ? "yes" : "NO");
            if (compare)
                std::printf(" %zu/%zu", row.simplifyTerms, row.simplifyLiterals);
            std::printf("\n");
            // Shows each row as soon as it is done, even when stdout is a file or a pipe, while
            // the next item may run for a long time.
            std::fflush(stdout);
        }
        std::printf("\n");
    }

    if (doPla) {
        std::vector<std::string> files;
        if (DIR *d = opendir(plaDir.c_str())) {
            while (dirent *e = readdir(d)) {
                const std::string n = e->d_name;
                // The length test comes first because n.size() - 4 would wrap for shorter names;
                // it also rejects a bare ".pla". An empty list of wanted files lets every PLA
                // through.
                if (n.size() > 4 && n.compare(n.size() - 4, 4, ".pla") == 0 &&
                    (only.empty() || std::find(only.begin(), only.end(), n) != only.end()))
                    files.push_back(n);
            }
            closedir(d);
        } else {
            std::cerr << "minimal_bench: cannot open " << plaDir << "\n";
            return 1;
        }
        // readdir gives no particular order; sorting keeps the rows of two runs comparable.
        std::sort(files.begin(), files.end());
        const auto ref = Reference(plaDir);
        std::printf("%-13s %6s %8s %6s %7s %6s %8s %8s %5s %5s %s\n", "file", "terms", "literals", "conn", "proven",
                    "bound", "seconds", "peak MB", "heur", "exact", "marks");
        long totalTerms = 0, totalHeur = 0, worse = 0, exactMissed = 0, unproven = 0, withExact = 0;
        double totalSeconds = 0, peak = 0;
        std::size_t proven = 0;
        for (const std::string &file : files) {
            const Row row = InChild(file, [&] {
                const Minimal::Function f = Exchange::ReadFile(plaDir + "/" + file, Exchange::Format::Pla).function;
                Minimal::Options options;
                options.timeLimitSeconds = timeLimit;
                options.mode = mode;
                const Minimal::Result r = Minimal::Minimize(f, options);
                return Line(r, Minimal::VerifyCover(f, r.cover).equal);
            });
            const auto it = ref.find(file);
            const long heur = it == ref.end() ? -1 : it->second.first;
            const long exact = it == ref.end() ? -1 : it->second.second;
            // A file that failed is counted in worse but adds nothing to the sums of products and
            // seconds or to the peak.
            if (!row.ok) {
                std::printf("%-13s error: %s\n", file.c_str(), row.error.c_str());
                ++worse;
                continue;
            }
            std::string marks;
            if (!row.verified)
                marks += " NOT-VERIFIED";
            // The reference is an upper mark: 12 products against a figure of 11 are marked, 11 or
            // fewer are not. A figure of -1 skips the test.
            if (heur >= 0 && static_cast<long>(row.terms) > heur) {
                marks += " above-heuristic";
                ++worse;
            }
            if (exact >= 0) {
                ++withExact;
                // Any difference from the exact count is marked, a smaller count as well as a
                // larger one.
                if (static_cast<long>(row.terms) != exact) {
                    marks += " exact-missed";
                    ++exactMissed;
                }
                if (!row.proven) {
                    marks += " unproven";
                    ++unproven;
                }
            }
            totalTerms += static_cast<long>(row.terms);
            // A missing figure is -1 and must not lower the sum, so it counts as 0.
            totalHeur += std::max(0L, heur);
            totalSeconds += row.seconds;
            // The children run one after another, so the overall peak is the largest single one,
            // while the seconds are added up.
            peak = std::max(peak, row.peakMb);
            proven += row.proven;
            // The string made by to_string lives until the end of this whole statement, so the
            // pointer from c_str stays valid during the printf.
            std::printf("%-13s %6zu %8zu %6zu %7s %6zu %8.3f %8.1f %5ld %5s%s\n", file.c_str(), row.terms,
                        row.literals, row.connections, row.proven ? "yes" : "no", row.lowerBound, row.seconds, row.peakMb, heur,
                        exact >= 0 ? std::to_string(exact).c_str() : "-", marks.c_str());
            std::fflush(stdout);
        }
        std::printf("\n%zu files: %ld products (heuristic reference %ld), %zu proven; %.1f s in all, peak %.1f MB\n",
                    files.size(), totalTerms, totalHeur, proven, totalSeconds, peak);
        std::printf("above the heuristic figure: %ld; exact figure missed: %ld of %ld; unproven where an exact "
                    "figure exists: %ld\n",
                    worse, exactMissed, withExact, unproven);
    }
    return 0;
}
