// The Turbo Font Viewer switching its character grid between fonts and between layouts, for fonts
// of 3,000 characters in 300 ranges (a large text font) on the fake font system: the click handlers
// as the user runs them, the grid laid out and painted once the events have run.
#include "base/service_slot.h"
#include "core/app_paths.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "viewers/ui/turbo_font_viewer_window.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace kv;

struct Viewer {
    platform::FakeFontSystem fonts;
    platform::ScriptedMessageBoxes boxes;
    viewers::kotv* w = nullptr;
    Viewer() {
        std::vector<platform::CodeRange> ranges;
        for (std::uint16_t i = 0; i < 300; ++i)
            ranges.push_back({std::uint16_t(0x20 + i * 200), 10});
        for (int f = 0; f < 4; ++f)
            fonts.add(u"Family " + numberText(f), u"Family " + numberText(f), ranges);
        w = &forms::instance<viewers::kotv>();
        w->resize(1400, 900);
        w->show();
        QCoreApplication::processEvents();
    }
    ~Viewer() { forms::unload<viewers::kotv>(); }
};

void BM_SwitchFonts(benchmark::State& state) {
    Viewer v;
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % 4;
        v.w->flxFonts->setRow(row);
        v.w->flxFonts_EnterCell();
        QCoreApplication::processEvents();
    }
    state.counters["characters"] = double(v.w->PresentChars().size());
}
BENCHMARK(BM_SwitchFonts)->Unit(benchmark::kMillisecond);

void BM_SwitchLayouts(benchmark::State& state) {
    Viewer v;
    int option = 1;
    for (auto _ : state) {
        option = option == 1 ? 2 : 1; // Consolidated, Positional
        v.w->optDisplay[std::size_t(option)]->click();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchLayouts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The viewer resets its exchange file in the data folder: a temporary one.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kavirel-turbo-bench";
    std::filesystem::create_directories(folder / "Rizu/dodirer/execs/Rovash");
    setProgramFolder(folder.u16string());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
