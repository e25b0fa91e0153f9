// truthtable_bench: how fast the "Truth Table" page answers an edit.
//
//   page/load16    a 16-variable function shown: its table built, a cover
//                  and its forms computed, the page painted (target 0.5 s);
//                  the proven minimum follows when the search ends
//   page/click6    a click on a cell of a 6-variable map: the cover and forms
//                  recomputed and the page painted again (target 50 ms)
//   solve/16, solve/6   the minimisation alone
// Runs offscreen; Google Benchmark's --benchmark_* flags apply.
#include "app/window/Dialogs.h"
#include "truthtable/Forms.h"
#include "truthtable/TruthTable.h"
#include "app/pages/TruthTablePage.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

namespace {

/// A function of \p inputs inputs: a random sum of \p terms products of
/// three to six literals, with a few don't-cares.
Minimal::Function RandomFunction(std::size_t inputs, std::size_t terms, unsigned seed)
{
    std::mt19937 random(seed);
    Minimal::Function f;
    for (std::size_t i = 0; i < inputs; ++i)
        f.inputNames.push_back(std::string(1, char('A' + i)));
    f.outputNames = {"F"};
    for (std::size_t t = 0; t < terms; ++t) {
        std::string cube(inputs, '-');
        const std::size_t literals = std::min<std::size_t>(inputs, 3 + random() % 4);
        for (std::size_t l = 0; l < literals; ++l)
            cube[random() % inputs] = random() % 2 ? '1' : '0';
        (t % 8 == 7 ? f.dcSet : f.onSet).push_back({cube, "1"});
    }
    return f;
}

void WaitSolved(TTruthTablePage &page)
{
    while (page.Solving())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

/// Until the page shows a cover (the heuristic one comes first).
void WaitShown(TTruthTablePage &page)
{
    while (!page.HasCover())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void Paint(QWidget &widget, QImage &image)
{
    QPainter painter(&image);
    widget.render(&painter);
}

void PageLoad16(benchmark::State &state)
{
    TQtDialogs dialogs;
    TTruthTablePage page(dialogs);
    page.resize(1200, 800);
    QImage image(page.size(), QImage::Format_RGB32);
    const Minimal::Function f = RandomFunction(16, 24, 1);
    /* the first paint loads fonts and lays the page out: not part of an edit */
    page.LoadFunction(RandomFunction(16, 24, 3), QStringLiteral("warm-up"));
    WaitSolved(page);
    Paint(page, image);
    for (auto _ : state) {
        page.LoadFunction(f, QStringLiteral("bench"));
        WaitShown(page);
        Paint(page, image);
        state.PauseTiming();
        WaitSolved(page);
        state.ResumeTiming();
    }
}

void PageClick6(benchmark::State &state)
{
    TQtDialogs dialogs;
    TTruthTablePage page(dialogs);
    page.resize(1200, 800);
    QImage image(page.size(), QImage::Format_RGB32);
    page.LoadFunction(RandomFunction(6, 6, 2), QStringLiteral("bench"));
    WaitSolved(page);
    Paint(page, image);
    std::size_t row = 0;
    for (auto _ : state) {
        page.CellClick(row, 0);
        WaitSolved(page);
        Paint(page, image);
        row = (row + 23) % 64;
    }
}

void Solve(benchmark::State &state)
{
    const TruthTable::FunctionTable table =
        TruthTable::FunctionTable::FromFunction(RandomFunction(std::size_t(state.range(0)), state.range(0) == 16 ? 24 : 6, 1));
    Minimal::Options options;
    options.threads = 1;
    options.mode = state.range(1) ? Minimal::Mode::Heuristic : Minimal::Mode::Auto;
    for (auto _ : state)
        benchmark::DoNotOptimize(TruthTable::Solve(table, options));
}

} // namespace

BENCHMARK(PageLoad16)->Name("page/load16")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PageClick6)->Name("page/click6")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Solve)->Name("solve")->ArgNames({"inputs", "heuristic"})->Args({6, 0})->Args({16, 0})->Args({16, 1})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
