// diagram_bench: the logic diagram's speed. Google Benchmark, run offscreen.
//   layout/<shape>          Circuit::LayOut alone
//   layout_and_paint/<shape> a diagram control set to the cover: layout and
//                           first paint at home (target for 16 inputs, 12
//                           outputs, 500 terms: 50 ms)
//   zoom_paint/<shape>      a rubber-band zoom and the way home: two paints,
//                           no layout
// Shapes: gates16x12x60 (gate form), matrix16x12x500 (matrix form).
//   factor/16x12x500        the factored form of the cover alone (made once
//                           per cover, kept while styles switch)
//   factored_layout_and_paint/16x12x500  the factored style from a drawing
//                           that holds the factored form: the netlist, its
//                           layout and the first paint (target 50 ms)
#include "diagram/Circuit.h"
#include "netlist/Drawing.h"
#include "components/PPaintBoxDiagram.h"

#include <QApplication>
#include <QFont>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

Minimal::Function RandomCover(std::size_t inputs, std::size_t outputs, std::size_t terms)
{
    std::mt19937 random(12);
    Minimal::Function cover;
    for (std::size_t i = 0; i < inputs; ++i)
        cover.inputNames.push_back("IN" + std::to_string(i));
    for (std::size_t j = 0; j < outputs; ++j)
        cover.outputNames.push_back("OUT" + std::to_string(j));
    for (std::size_t k = 0; k < terms; ++k) {
        Minimal::Cube term{std::string(inputs, '-'), std::string(outputs, '0')};
        for (char &c : term.inputs)
            c = "01---"[random() % 5];
        term.outputs[random() % outputs] = '1';
        if (random() % 3 == 0)
            term.outputs[random() % outputs] = '1';
        cover.onSet.push_back(term);
    }
    return cover;
}

struct Shape {
    const char *name;
    std::size_t inputs, outputs, terms;
};

const Shape Shapes[] = {{"gates16x12x60", 16, 12, 60}, {"matrix16x12x500", 16, 12, 500}};

TPPaintBoxDiagram *NewDiagram()
{
    auto *diagram = new TPPaintBoxDiagram;
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPixelSize(11);
    diagram->setFont(font);
    diagram->resize(1000, 800);
    return diagram;
}

void Layout(benchmark::State &state, const Shape &shape)
{
    const Minimal::Function cover = RandomCover(shape.inputs, shape.outputs, shape.terms);
    for (auto _ : state)
        benchmark::DoNotOptimize(Circuit::LayOut(cover));
}

void LayoutAndPaint(benchmark::State &state, const Shape &shape)
{
    const Minimal::Function cover = RandomCover(shape.inputs, shape.outputs, shape.terms);
    TPPaintBoxDiagram *diagram = NewDiagram();
    for (auto _ : state) {
        diagram->SetCircuit(cover);
        benchmark::DoNotOptimize(diagram->Picture().constBits());
    }
    delete diagram;
}

void ZoomPaint(benchmark::State &state, const Shape &shape)
{
    TPPaintBoxDiagram *diagram = NewDiagram();
    diagram->SetCircuit(RandomCover(shape.inputs, shape.outputs, shape.terms));
    const Circuit::CircuitLayout *layout = &diagram->CurrentLayout();
    for (auto _ : state) {
        TViewState &view = diagram->View();
        view.ViewRect = TWorldRect{view.HomeRect.X1, view.HomeRect.Y1, (view.HomeRect.X1 + view.HomeRect.X2) / 2,
                                   (view.HomeRect.Y1 + view.HomeRect.Y2) / 2};
        diagram->FitView();
        diagram->Redraw();
        diagram->ZoomHome();
    }
    if (layout != &diagram->CurrentLayout())
        state.SkipWithError("the layout changed");
    delete diagram;
}

void FactorOnly(benchmark::State &state)
{
    const Minimal::Function cover = RandomCover(16, 12, 500);
    for (auto _ : state)
        benchmark::DoNotOptimize(Netlist::Factor(cover));
}

void FactoredLayoutAndPaint(benchmark::State &state)
{
    Netlist::Drawing drawing(RandomCover(16, 12, 500));
    Netlist::StyleOptions factored;
    factored.family = Netlist::Family::Factored;
    drawing.FactoredFormText(); // the form is made once, before any style switch
    TPPaintBoxDiagram *diagram = NewDiagram();
    for (auto _ : state) {
        diagram->SetLayout(drawing.Function(), drawing.LayOut(factored));
        benchmark::DoNotOptimize(diagram->Picture().constBits());
    }
    state.counters["gates"] = static_cast<double>(diagram->CurrentLayout().gates.size());
    delete diagram;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const Shape &shape : Shapes) {
        benchmark::RegisterBenchmark((std::string("layout/") + shape.name).c_str(), Layout, shape)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("layout_and_paint/") + shape.name).c_str(), LayoutAndPaint, shape)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("zoom_paint/") + shape.name).c_str(), ZoomPaint, shape)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("factor/16x12x500", FactorOnly)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("factored_layout_and_paint/16x12x500", FactoredLayoutAndPaint)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
