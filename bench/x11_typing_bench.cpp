// A key pressed on a real X server (a private Xvfb) to the engine's text arriving in an
// application there: the built-in Tamil LFK over 1,000 keys of everyday Tanglish words, typed one
// by one through XTest, each timed from its press until the application holds the text the
// simulated desktop gives for the same keys. Goal: p99 under 5 ms.
#include "engine/fixed_engine_settings.h"
#include "engine/the_engine.h"
#include "platform/sim/sim_desktop.h"
#include "platform/x11/x_test_desktop.h"
#include "typing/hook_procedures.h"
#include "typing/output_primitive.h"
#include "typing/typing_state.h"

#include "everyday_words.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace kv;

struct TamilTyping {
    engine::FixedEngineSettings settings;
    engine::TransliterationEngine engine;
    ScopedService<engine::TransliterationEngine> installedEngine{engine::setTheEngine, &engine};
    typing::TypingState state;
    ScopedService<typing::TypingState> installedState{typing::setTypingState, &state};

    TamilTyping() {
        engine.options.setEngineSettings(&settings);
        engine.SetTypingLanguage(0);
        engine.InitTransliterator();
        state.SetCurrentLfk(engine::BuiltInTamilLfk);
        typing::PrepareInjectedInputs();
    }
    void typingOn(platform::GlobalHooks& hooks) {
        state.hooks.TypingHookHandle = hooks.installKeyboardHook(typing::KeyboardHookProc);
        state.hooks.MouseHookHandle = hooks.installMouseHook(typing::MouseHookProc);
    }
};

// Whole words, at least 1,000 keys.
std::string thousandKeys() {
    std::string keys;
    while (keys.size() < 1000)
        keys += kv::bench::everydayWordStream();
    return keys.substr(0, keys.find(' ', 1000) + 1);
}

// The editor's text after each key, as the simulated desktop types it.
std::vector<std::u16string> textsAfterEachKey(const std::string& keys) {
    TamilTyping t;
    platform::sim::SimDesktop desk;
    platform::sim::SimApplication& editor = desk.addApplication(u"Editor", u"Editor");
    t.typingOn(desk);
    std::vector<std::u16string> texts;
    for (char k : keys) {
        desk.typeText(std::string(1, k));
        texts.push_back(editor.text);
    }
    return texts;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

void BM_X11KeyPressToTextInTheApplication(benchmark::State& s) {
    const std::string keys = thousandKeys();
    const std::vector<std::u16string> expected = textsAfterEachKey(keys);
    std::vector<double> ms;
    std::size_t ringSize = 0;
    for (auto _ : s) {
        test::x11::XvfbServer server;
        if (server.display().empty()) {
            s.SkipWithError("Xvfb did not start");
            return;
        }
        std::string why;
        auto desktop = platform::x11::X11Desktop::open(server.display(), &why);
        if (!desktop) {
            s.SkipWithError(why.c_str());
            return;
        }
        test::x11::XTextClient client(server.display(), "Editor", "Editor");
        test::x11::XUser user(server.display());
        TamilTyping t;
        t.typingOn(*desktop);
        // As typing on does: the LFK's alphabet on key codes before the first key.
        desktop->prepareCharacters(t.engine.script.typedCharacters());
        ringSize = desktop->ringSize();
        // The application reads the new map as it is told, before the user's first key.
        test::x11::pumpFor(*desktop, client, std::chrono::milliseconds(100));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            user.typeText(std::string(1, keys[i]));
            if (!test::x11::pumpUntil(*desktop, client, [&] { return client.text == expected[i]; })) {
                s.SkipWithError("the application's text differs from the simulated desktop's");
                return;
            }
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    s.counters["keys"] = double(ms.size());
    s.counters["ring"] = double(ringSize);
    s.counters["median_ms"] = percentile(ms, 0.5);
    s.counters["p99_ms"] = percentile(ms, 0.99);
    s.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
}
BENCHMARK(BM_X11KeyPressToTextInTheApplication)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
