// The flex grid filled with 200,000 rows of three texts, as the big viewers fill it (redraw off
// around the fill), and a text sort over the same rows.
#include "widgets/flex_grid.h"

#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int RowCount = 200000;

void fill(kv::widgets::FlexGrid& g) {
    g.setRedraw(false);
    g.setRows(RowCount + 1);
    for (int r = 1; r <= RowCount; ++r) {
        g.setTextMatrix(r, 0, kv::numberText(r));
        g.setTextMatrix(r, 1, u"\u0B95\u0BBE " + kv::numberText((r * 7919) % RowCount));
        g.setTextMatrix(r, 2, u"U+" + kv::numberText(r % 65536));
    }
    g.setRedraw(true);
}

void BM_FillRows(benchmark::State& state) {
    for (auto _ : state) {
        kv::widgets::FlexGrid g;
        g.setCols(3);
        g.resize(800, 600);
        fill(g);
        benchmark::DoNotOptimize(g.Rows());
    }
}
BENCHMARK(BM_FillRows)->Unit(benchmark::kMillisecond);

void BM_SortRowsByText(benchmark::State& state) {
    kv::widgets::FlexGrid g;
    g.setCols(3);
    g.resize(800, 600);
    fill(g);
    int code = 7;
    for (auto _ : state) {
        g.setCol(1);
        g.setSort(code);
        code = code == 7 ? 8 : 7;
    }
}
BENCHMARK(BM_SortRowsByText)->Unit(benchmark::kMillisecond);

// The all-characters viewer's refill: 65,535 one-character cells in 1,094 rows of 60, redrawing as
// it goes (the grid repaints only what changed, once, when the event loop runs).
void BM_RefillCharacterCells(benchmark::State& state) {
    kv::widgets::FlexGrid g;
    g.setRows(1095);
    g.setCols(61);
    g.resize(800, 600);
    g.show();
    char16_t shift = 0;
    for (auto _ : state) {
        for (int k = 1; k <= 65535; ++k)
            g.setTextMatrix((k - 1) / 60 + 1, (k - 1) % 60 + 1,
                            kv::Text(1, char16_t((k + shift) % 65535 + 1)));
        ++shift;
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RefillCharacterCells)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
