// The SQLite grid data source over a table of 100,000 records (ID, Name, City): binding it to a
// grid, and a header click that sorts it by the Name column (read anew, sorted, bound again);
// beside them the recordset's own read and in-memory sort. Goals: bind under 300 ms, the sort under
// 200 ms.
#include "samples/recordset.h"
#include "samples/ui/sqlite_grid_data_source.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace kv::samples;
using kv::widgets::FlexGrid;

// Names of three Tamil letters and cities of a few hundred, in scrambled order.
SqlConnection& database() {
    static std::unique_ptr<SqlConnection> db;
    if (!db) {
        db = std::make_unique<SqlConnection>(":memory:");
        db->execute("CREATE TABLE T(ID INTEGER PRIMARY KEY, Name TEXT, City TEXT);"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                    "INSERT INTO T(Name, City) SELECT char(2965 + i * 7919 % 37, 2965 + i * 104729 % 37, "
                    "3006 + i % 11) || ' ' || (i * 7919 % 100000), 'City ' || (i * 31 % 487) FROM n;");
    }
    return *db;
}

// The mouse over a column's header, as before a header click.
void pointAtHeader(FlexGrid& g, int col) {
    QHeaderView* header = g.horizontalHeader();
    const QPoint p(header->sectionViewportPosition(col - g.FixedCols()) + 3, 3);
    QMouseEvent move(QEvent::MouseMove, p, header->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &move);
}

void BM_ReadTable(benchmark::State& state) {
    for (auto _ : state) {
        Recordset rs(database(), u"T");
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}
BENCHMARK(BM_ReadTable)->Unit(benchmark::kMillisecond);

void BM_BindToGrid(benchmark::State& state) {
    Recordset rs(database(), u"T");
    for (auto _ : state) {
        state.PauseTiming();
        rs.ReQuery();
        auto g = std::make_unique<FlexGrid>();
        g->resize(800, 600);
        cFlexSQLiteDS ds;
        state.ResumeTiming();
        ds.BindTo(*g, rs, true, true);
        benchmark::DoNotOptimize(g->Rows());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BindToGrid)->Unit(benchmark::kMillisecond);

void BM_SortRecordsetByText(benchmark::State& state) {
    Recordset rs(database(), u"T");
    bool descending = false;
    for (auto _ : state) {
        rs.setSort(descending ? u"Name Desc" : u"Name Asc");
        descending = !descending;
    }
}
BENCHMARK(BM_SortRecordsetByText)->Unit(benchmark::kMillisecond);

void BM_HeaderClickSortsByText(benchmark::State& state) {
    Recordset rs(database(), u"T");
    FlexGrid g;
    g.resize(800, 600);
    g.show();
    cFlexSQLiteDS ds;
    ds.BindTo(g, rs, true, true);
    QCoreApplication::processEvents();
    pointAtHeader(g, 1);
    for (auto _ : state) {
        ds.ColSortOn(g, false);
        QCoreApplication::processEvents(); // laid out and painted
    }
}
BENCHMARK(BM_HeaderClickSortsByText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    database(); // filled before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
