// karnova_bench: the engine's speed on the questions c1 .. c6.
//
// Without a mode option it is a Google Benchmark program with, per question,
//   parse/<q>      BoolOperate::ParseExpression into a fresh table
//   simplify/<q>   BoolOperate::SimplifyExpression, the whole simplification
//   reference/<q>  Reference::RefSimplifyExpression, the straightforward engine
// and the usual --benchmark_* flags (--benchmark_filter selects, for example
// --benchmark_filter='/c4$' runs c4 alone). Its own options:
//   --questions=c1,c2,...   questions to register (default: all)
//   --no-simplify=c4,...    questions whose engine simplification is not registered
//   --reference=c1,c2,...   questions whose reference is registered (default: c1,c2)
//   --summary=FILE          also write one line per benchmark, tab-separated:
//                           kind, question, real and CPU milliseconds (medians
//                           when repeated), repetitions, terms, result terms, passes
// Modes:
//   --once=c1,c2,...        one simplification per question, each in its own
//                           child process; prints tab-separated: question, engine,
//                           status (ok, timeout, failed), wall and CPU seconds,
//                           result terms, passes, a hash of the result text (or
//                           the failure), peak resident memory of the child in MB
//   --engine=fast|reference the engine of --once (default: fast)
//   --time-cap=SECONDS      --once: a child still running after this is stopped
//                           (default: 300)
//   --print-question=c3     writes the question text and a line feed to stdout
#include "engine/BoolOperate.h"
#include "bench/QuestionGenerator.h"
#include "tests/reference/ReferenceEngine.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using QuestionGenerator::QuestionShape;

// PrintQuestion and Once also choose the mode: main tests whether they are empty, in that order.
// Questions starts empty and is set to "all" by ParseOptions when no list was given.
struct Options {
    std::vector<std::string> Questions;
    std::vector<std::string> NoSimplify;
    std::vector<std::string> Reference = {"c1", "c2"};
    std::string Summary;
    std::vector<std::string> Once;
    std::string Engine = "fast";
    // In seconds; 0 sets no alarm, so the child may run without limit.
    unsigned TimeCap = 300;
    std::string PrintQuestion;
};

// The item "all" matches whatever name is asked for, while an empty list matches nothing.
bool Contains(const std::vector<std::string> &list, const std::string &name)
{
    for (const std::string &item : list)
        if (item == name || item == "all")
            return true;
    return false;
}

/// Takes this program's own options out of argv, leaving Google Benchmark's.
/// Returns false, after a message, on an unknown question or a bad value.
bool ParseOptions(int &argc, char **argv, Options &options)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char *prefix, std::string &out) {
            const std::string p = prefix;
            if (arg.compare(0, p.size(), p) != 0)
                return false;
            out = arg.substr(p.size());
            return true;
        };
        std::string v;
        if (value("--questions=", v))
            options.Questions = QuestionGenerator::SplitNames(v);
        else if (value("--no-simplify=", v))
            options.NoSimplify = QuestionGenerator::SplitNames(v);
        else if (value("--reference=", v))
            options.Reference = QuestionGenerator::SplitNames(v);
        else if (value("--summary=", v))
            options.Summary = v;
        else if (value("--once=", v))
            options.Once = QuestionGenerator::SplitNames(v);
        else if (value("--engine=", v))
            options.Engine = v;
        else if (value("--time-cap=", v))
            options.TimeCap = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        else if (value("--print-question=", v))
            options.PrintQuestion = v;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;

    for (const std::vector<std::string> *list :
         {&options.Questions, &options.NoSimplify, &options.Reference, &options.Once})
        for (const std::string &name : *list)
            if (name != "all" && !QuestionGenerator::FindQuestion(name)) {
                std::cerr << "karnova_bench: unknown question '" << name << "'\n";
                return false;
            }
    if (!options.PrintQuestion.empty() && !QuestionGenerator::FindQuestion(options.PrintQuestion)) {
        std::cerr << "karnova_bench: unknown question '" << options.PrintQuestion << "'\n";
        return false;
    }
    if (options.Engine != "fast" && options.Engine != "reference") {
        std::cerr << "karnova_bench: --engine is fast or reference\n";
        return false;
    }
    if (options.Questions.empty())
        options.Questions = {"all"};
    return true;
}

// ---------------------------------------------------------------------------
// The benchmarks

void BenchParse(benchmark::State &state, const std::string &text, int64_t terms)
{
    // The table and signals are new in each pass, so their construction and destruction are part
    // of the measured time. The two calls at the end keep the compiler from dropping work whose
    // result is not used.
    for (auto _ : state) {
        BoolOperate::OrTable table;
        BoolOperate::SignalArray signals;
        BoolOperate::ParseExpression(table, signals, text);
        benchmark::DoNotOptimize(table.Terms.data());
        benchmark::ClobberMemory();
    }
    // The cube count of the question's shape, handed in at registration and not measured from the
    // parsed table.
    state.counters["terms"] = static_cast<double>(terms);
}

/// Times \p simplify on \p text, then counts the last result in the
/// engine's \p table and the passes in its \p stats.
template <typename Simplify, typename Table, typename Stats>
void BenchSimplifier(benchmark::State &state, const std::string &text, int64_t terms, Simplify simplify,
                     const Table &table, const Stats &stats)
{
    try {
        for (auto _ : state) {
            simplify(text);
            benchmark::ClobberMemory();
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["terms"] = static_cast<double>(terms);
    state.counters["result_terms"] = static_cast<double>(table.Result.Terms.size());
    state.counters["passes"] = stats.Passes;
}

void BenchSimplify(benchmark::State &state, const std::string &text, int64_t terms)
{
    BenchSimplifier(
        state, text, terms, [](const std::string &t) { BoolOperate::SimplifyExpression(t); },
        BoolOperate::CurrentTable, BoolOperate::LastMinimizeStats);
}

void BenchReference(benchmark::State &state, const std::string &text, int64_t terms)
{
    BenchSimplifier(
        state, text, terms, [](const std::string &t) { Reference::RefSimplifyExpression(t); },
        Reference::RefCurrentTable, Reference::RefLastMinimizeStats);
}

/// The console output, and beside it one line per benchmark for run.sh: the
/// median when the benchmark was repeated, else its single run.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // May be called several times for one benchmark, for its runs and for its aggregates, so the
    // entries are gathered by name across calls. The base class prints first, which leaves the
    // console output as usual.
    void ReportRuns(const std::vector<Run> &reports) override
    {
        benchmark::ConsoleReporter::ReportRuns(reports);
        for (const Run &run : reports) {
            // The function name has no suffix such as /real_time, so single runs and aggregates of
            // a benchmark meet in the same entry.
            const std::string name = run.run_name.function_name;
            Entry &entry = FEntries[name];
            // 0 marks a new entry. The numbers start at 1 and keep the order of first appearance,
            // which the map, sorted by name, would lose.
            if (entry.Order == 0)
                entry.Order = ++FCount;
            if (run.error_occurred) {
                entry.Failed = true;
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration;
            // Other aggregates, such as the mean and the standard deviation, are left out.
            if (!median && !single)
                continue;
            // A median replaces whatever is there, while a single run is stored only as long as no
            // median has come.
            if (median || !entry.HasMedian) {
                // The multiplier is the number of units in a second, so milliseconds give 1000 /
                // 1000 = 1 and microseconds 1000 / 1000000 = 0.001.
                const double toMs = 1000.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
                entry.HasMedian = median;
                entry.Repetitions = run.repetitions;
                entry.RealMs = run.GetAdjustedRealTime() * toMs;
                entry.CpuMs = run.GetAdjustedCPUTime() * toMs;
                entry.Counters = run.counters;
            }
        }
    }

    bool WriteSummary(const std::string &path) const
    {
        // The pointers refer to keys inside the map, which does not change here. Order numbers are
        // unique, so sorting never gets to compare the pointers.
        std::vector<std::pair<int, const std::string *>> order;
        for (const auto &item : FEntries)
            order.emplace_back(item.second.Order, &item.first);
        std::sort(order.begin(), order.end());

        std::ofstream out(path);
        for (const auto &o : order) {
            const std::string &name = *o.second;
            const Entry &e = FEntries.at(name);
            const size_t slash = name.find('/');
            out << name.substr(0, slash) << '\t' << name.substr(slash + 1) << '\t';
            if (e.Failed) {
                // The empty fields keep the line at the eight columns of a successful one.
                out << "failed\t\t\t\t\t\n";
                continue;
            }
            // A counter that was not set gives an empty field: the parse benchmarks have no result
            // terms and no passes. Counters are doubles, and adding 0.5 before the cut rounds them
            // to the nearest whole number.
            auto counter = [&](const char *key) -> std::string {
                const auto it = e.Counters.find(key);
                if (it == e.Counters.end())
                    return "";
                std::ostringstream s;
                s << static_cast<int64_t>(it->second.value + 0.5);
                return s.str();
            };
            char ms[96];
            std::snprintf(ms, sizeof ms, "%.6f\t%.6f", e.RealMs, e.CpuMs);
            out << ms << '\t' << e.Repetitions << '\t' << counter("terms") << '\t' << counter("result_terms") << '\t'
                << counter("passes") << '\n';
        }
        return static_cast<bool>(out);
    }

private:
    struct Entry {
        int Order = 0;
        bool Failed = false;
        bool HasMedian = false;
        int64_t Repetitions = 0;
        double RealMs = 0;
        double CpuMs = 0;
        benchmark::UserCounters Counters;
    };
    std::map<std::string, Entry> FEntries;
    int FCount = 0;
};

// Registers the chosen benchmarks question by question, then runs them in one go; the summary can
// be written only after that, when the reporter holds all entries.
int RunBenchmarks(const Options &options)
{
    for (const QuestionShape &shape : QuestionGenerator::StandardQuestions()) {
        if (!Contains(options.Questions, shape.Name))
            continue;
        /* each registered benchmark keeps its own copy of the text */
        const std::string text = QuestionGenerator::GenerateQuestion(shape);
        const int64_t terms = shape.Cubes;
        benchmark::RegisterBenchmark(("parse/" + shape.Name).c_str(), BenchParse, text, terms)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        if (!Contains(options.NoSimplify, shape.Name))
            benchmark::RegisterBenchmark(("simplify/" + shape.Name).c_str(), BenchSimplify, text, terms)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        if (Contains(options.Reference, shape.Name))
            benchmark::RegisterBenchmark(("reference/" + shape.Name).c_str(), BenchReference, text, terms)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!options.Summary.empty() && !reporter.WriteSummary(options.Summary)) {
        std::cerr << "karnova_bench: cannot write " << options.Summary << '\n';
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// One simplification per child process

uint64_t Fnv1a(const std::string &text)
{
    // The 64-bit FNV-1a hash: xor with the byte first, then multiply, wrapping modulo 2^64.
    // Reading the bytes as unsigned char keeps those above 127 from being sign-extended. Equal
    // hashes let the result texts of two runs be compared without printing them.
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}

/// In the child: generates the question, simplifies it once, writes
/// "wall-seconds cpu-seconds result-terms passes hash" to \p fd.
[[noreturn]] void SimplifyOnceInChild(const QuestionShape &shape, bool reference, int fd, unsigned timeCap)
{
    // Set before the question is generated, so the cap covers that work too, while the two clocks
    // below cover the simplification alone. SIGALRM ends the child by its default action, which
    // RunOnce recognises as a timeout.
    if (timeCap > 0)
        alarm(timeCap);
    const std::string text = QuestionGenerator::GenerateQuestion(shape);
    int status = 0;
    char line[160];
    try {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        if (reference)
            Reference::RefSimplifyExpression(text);
        else
            BoolOperate::SimplifyExpression(text);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const BoolOperate::OrTable &result =
            reference ? Reference::RefCurrentTable.Result : BoolOperate::CurrentTable.Result;
        const uint32_t passes =
            reference ? Reference::RefLastMinimizeStats.Passes : BoolOperate::LastMinimizeStats.Passes;
        std::snprintf(line, sizeof line, "%.6f\t%.6f\t%zu\t%u\t%016llx", elapsed.count(), cpu, result.Terms.size(),
                      passes,
                      static_cast<unsigned long long>(Fnv1a(result.Text)));
    } catch (const std::exception &e) {
        // The message takes the place of the figures and is cut to 159 characters; status 3 tells
        // the parent which of the two it is reading.
        std::snprintf(line, sizeof line, "%s", e.what());
        status = 3;
    }
    const size_t length = std::char_traits<char>::length(line);
    if (write(fd, line, length) != static_cast<ssize_t>(length))
        status = 4;
    close(fd);
    // _exit skips the exit handlers and the flushing of stdio buffers that the child inherited
    // from its parent.
    _exit(status);
}

// A fresh process per question keeps the engines' global state and the peak memory of one question
// out of the next. A failed or timed-out child is counted and the loop goes on; only a failing
// pipe or fork ends it early.
int RunOnce(const Options &options)
{
    const bool reference = options.Engine == "reference";
    int failures = 0;
    for (const QuestionShape &shape : QuestionGenerator::StandardQuestions()) {
        if (!Contains(options.Once, shape.Name))
            continue;
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("karnova_bench: pipe");
            return 1;
        }
        // Text still buffered at the fork would exist in both processes and could be printed
        // twice.
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0) {
            std::perror("karnova_bench: fork");
            return 1;
        }
        if (child == 0) {
            close(fds[0]);
            SimplifyOnceInChild(shape, reference, fds[1], options.TimeCap);
        }
        // The parent must give up its copy of the write end, or the read loop below would never
        // see the end of the data.
        close(fds[1]);

        std::string reply;
        char buffer[256];
        ssize_t got = 0;
        // Reads until the child closes its end or dies, so this is where the parent waits out the
        // simplification.
        while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
            reply.append(buffer, static_cast<size_t>(got));
        close(fds[0]);

        int status = 0;
        struct rusage usage {};
        // wait4 reports the resource usage of this child alone, and the call is repeated when a
        // signal interrupts it.
        while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB

        std::string outcome;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            outcome = "ok\t" + reply;
        } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
            // The cap stands in the wall-time column and the rest stay empty, so all outcomes have
            // the same number of columns.
            outcome = "timeout\t" + std::to_string(options.TimeCap) + "\t\t\t\t";
            ++failures;
        } else {
            // Tabs and line breaks in the message would split the row, so they become spaces; the
            // message goes where the hash would be.
            for (char &c : reply)
                if (c == '\t' || c == '\n' || c == '\r')
                    c = ' ';
            outcome = "failed\t\t\t\t\t" + reply.substr(0, 120);
            ++failures;
        }
        std::printf("%s\t%s\t%s\t%.1f\n", shape.Name.c_str(), options.Engine.c_str(), outcome.c_str(), peakMb);
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    // This has to come before Google Benchmark sees argv, because it would report this program's
    // own options as unknown.
    if (!ParseOptions(argc, argv, options))
        return 2;

    if (!options.PrintQuestion.empty()) {
        const QuestionShape *shape = QuestionGenerator::FindQuestion(options.PrintQuestion);
        const std::string text = QuestionGenerator::GenerateQuestion(*shape);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        // The flush is checked because a write error, such as a full disk, may show only when the
        // buffer is emptied.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!options.Once.empty())
        return RunOnce(options);

    benchmark::Initialize(&argc, argv);
    // What is left in argv now was known to neither parser.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    return RunBenchmarks(options);
}
