// A typed key from the keyboard hook to the injected batch, per key, next to the engine's own cost
// for the same keys: the built-in Tamil LFK over a stream of everyday Tanglish words. "Hook to
// batch" hands each key-down and key-up to the hook procedure with a desktop that only counts the
// records it is given; "simulated desktop" presses the keys on the simulated desktop, where the
// injected keys come back through the hook and are applied to an editor's text.
#include "engine/fixed_engine_settings.h"
#include "engine/the_engine.h"
#include "platform/input_injection.h"
#include "platform/sim/sim_desktop.h"
#include "typing/hook_procedures.h"
#include "typing/output_primitive.h"
#include "typing/typing_state.h"

#include "everyday_words.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace kv;

// A fresh engine for the built-in Tamil LFK, installed as the program's, with its typing state.
struct TamilTyping {
    engine::FixedEngineSettings settings;
    engine::TransliterationEngine engine;
    ScopedService<engine::TransliterationEngine> installedEngine{engine::setTheEngine, &engine};
    typing::TypingState state;
    ScopedService<typing::TypingState> installedState{typing::setTypingState, &state};
    const std::string keys = kv::bench::everydayWordStream();

    TamilTyping() {
        engine.options.setEngineSettings(&settings);
        engine.SetTypingLanguage(0);
        engine.InitTransliterator();
        state.SetCurrentLfk(engine::BuiltInTamilLfk);
        typing::PrepareInjectedInputs();
    }
    void count(benchmark::State& s) const {
        s.SetItemsProcessed(s.iterations() * static_cast<std::int64_t>(keys.size()));
        // Shown as seconds per key with an SI prefix (for example "60ns").
        s.counters["time_per_key"] = benchmark::Counter(
            double(keys.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
};

std::uint16_t keyOf(char c) {
    return c == ' ' ? 32 : static_cast<std::uint16_t>(c >= 'a' ? c - 'a' + 'A' : c);
}

void BM_EngineAlonePerKey(benchmark::State& s) {
    TamilTyping t;
    for (auto _ : s)
        for (char k : t.keys)
            benchmark::DoNotOptimize(&t.engine.ProcessPhoneticKey(static_cast<unsigned char>(k)));
    t.count(s);
}

// Nothing held, the tick standing still, and injection counted, not delivered.
struct CountingDesktop : platform::InputInjector, platform::KeyStateSource {
    std::size_t records = 0;
    std::size_t inject(std::span<const platform::KeyRecord> r) override {
        return records += r.size(), r.size();
    }
    bool isKeyDown(int) const override { return false; }
    std::uint32_t tickCount() const override { return 1000; }
    ScopedService<platform::InputInjector> injector{platform::setInputInjector, this};
    ScopedService<platform::KeyStateSource> keyState{platform::setKeyStateSource, this};
};

void BM_HookToBatchPerKey(benchmark::State& s) {
    TamilTyping t;
    CountingDesktop desktop;
    for (auto _ : s) {
        for (char k : t.keys) {
            const platform::KeyEvent event{keyOf(k), 0, 0, 1000};
            benchmark::DoNotOptimize(typing::KeyboardHookProc(0, platform::hook_message::KeyDown, event));
            const platform::KeyEvent up{keyOf(k), 0, platform::hook_flag::Up, 1000};
            benchmark::DoNotOptimize(typing::KeyboardHookProc(0, platform::hook_message::KeyUp, up));
        }
    }
    benchmark::DoNotOptimize(desktop.records);
    t.count(s);
}

void BM_SimulatedDesktopPerKey(benchmark::State& s) {
    TamilTyping t;
    platform::sim::SimDesktop desk;
    platform::sim::SimApplication& editor = desk.addApplication(u"Notepad", u"Untitled - Notepad");
    t.state.hooks.TypingHookHandle = desk.installKeyboardHook(typing::KeyboardHookProc);
    for (auto _ : s) {
        editor.setText(u"");
        for (char k : t.keys)
            desk.tap(keyOf(k));
    }
    benchmark::DoNotOptimize(editor.text.data());
    t.count(s);
}

BENCHMARK(BM_EngineAlonePerKey);
BENCHMARK(BM_HookToBatchPerKey);
BENCHMARK(BM_SimulatedDesktopPerKey);

} // namespace

BENCHMARK_MAIN();
