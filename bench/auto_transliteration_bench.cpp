// Auto transliteration of 1 MB of Tanglish (a million characters, as a file of that size holds):
// the run itself over the program's engine, and the auto transliteration window's button with its
// progress, yields and panes, where the longest time the window's message loop waited is shown as
// "pause_ms".
//
// The text is the real Tanglish paragraphs of tests/support/tables/tanglish-paragraphs.txt (English
// runs, punctuation and numbers in it) repeated to 1 MB.
#include "engine/the_engine.h"
#include "support/build_paths.h"
#include "translit_tools/auto_transliteration.h"
#include "translit_tools/ui/auto_transliteration_windows.h"
#include "typing/typing_state.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr std::size_t MegaByte = 1 << 20;

const kv::Text& tanglish() {
    static const kv::Text t = [] {
        const auto path = kv::test::sourceDir() / "tests" / "support" / "tables" / "tanglish-paragraphs.txt";
        std::ifstream in(path, std::ios::binary);
        const kv::Text unit = kv::replaceAll(
            kv::fromUtf8(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())),
            u"\n", u"\r\n");
        kv::Text out;
        while (out.size() < MegaByte)
            out += unit;
        out.resize(MegaByte);
        return out;
    }();
    return t;
}

void setUpEngine() {
    kv::engine::InitTransliterator();
    kv::engine::SetTypingLanguage(0);
    kv::engine::lfkChanged(kv::engine::BuiltInTamilLfk);
}

void BM_AutoTransliterate_1MB(benchmark::State& state) {
    setUpEngine();
    kv::translit::AutoOptions options;
    options.variant = state.range(0) ? kv::translit::AutoVariant::Twin : kv::translit::AutoVariant::Window;
    for (auto _ : state) {
        auto r = kv::translit::autoTransliterate(tanglish(), options);
        benchmark::DoNotOptimize(r.output.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tanglish().size()));
}
BENCHMARK(BM_AutoTransliterate_1MB)->Arg(0)->Arg(1)->ArgNames({"twin"})->Unit(benchmark::kMillisecond);

// The window's button on 1 MB: the input pane's text, the run with its progress and yields, the
// output pane filled. A timer ticking every 5 ms measures how long the message loop waited.
void BM_AutoTransliterationWindow_1MB(benchmark::State& state) {
    setUpEngine();
    kv::translit::kopat& w = kv::forms::instance<kv::translit::kopat>();
    w.teng->setText(tanglish());
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    for (auto _ : state) {
        clock.start();
        last = 0;
        ticker.start();
        w.bAT_Click();
        longest = std::max(longest, clock.elapsed() - last);
        ticker.stop();
    }
    state.counters["pause_ms"] = double(longest);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tanglish().size()));
    kv::forms::unload<kv::translit::kopat>();
}
BENCHMARK(BM_AutoTransliterationWindow_1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
