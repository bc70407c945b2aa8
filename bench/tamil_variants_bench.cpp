// Per-key cost of the legacy-font scheme (the shipped TSCII LFK, each key matched against the
// glyph strings at the end of the word) and of the Xmods scheme, over everyday Tanglish words typed
// through the key entry.
#include "base/text_file.h"
#include "core/app_paths.h"
#include "engine/engine_settings.h"
#include "engine/key_entry.h"
#include "engine/legacy_font_data.h"
#include "engine/legacy_font_scheme.h"
#include "engine/script_tables.h"
#include "engine/typing_output.h"
#include "engine/xmods_tables.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace kv;
using namespace kv::engine;

const char* const Words[] = {
    "vaNakkam", "nandri",      "thamizh",   "naadu",      "ungaL",  "peyar",       "enna",
    "naan",     "inRu",        "kaalai",    "maalai",     "iravu",  "saappaadu",   "thaNNeer",
    "kaatru",   "panjam",      "sri",       "raamar",     "kovil",  "thiruvizhaa", "makkaL",
    "paadal",   "kavithai",    "ezhuththu", "aRivu",      "ulagam", "iyaRkai",     "veedu",
    "paLLi",    "maaNavar",    "aasiriyar", "puththagam", "kaNini", "thozhil",     "vaazhththukkaL",
    "ponggal",  "theepaavaLi", "kauravar",  "nenjam",     "anbu",
};

class Discard : public TypingOutput {
  public:
    void sendBackspacesAndText(int count, const Text& text) override {
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(text.data());
    }
};

class Lfk : public EngineSettings {
  public:
    Text lfk;
    Text currentLfk() override { return lfk; }
    int extMapsBox(int) override { return 1; }
};

void typeWords(benchmark::State& state) {
    std::string keys;
    for (const char* w : Words)
        (keys += w) += ' ';
    for (auto _ : state) {
        for (char k : keys)
            ProcessPhoneticKey(static_cast<unsigned char>(k));
    }
    state.counters["time_per_key"] =
        benchmark::Counter(static_cast<double>(keys.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LegacyFontTsciiPerKey(benchmark::State& state) {
    Discard output;
    Lfk settings;
    settings.lfk = u"Tamil-TSCII-PhoneticTransliteration";
    setTypingOutput(&output);
    setEngineSettings(&settings);
    // build/bench/ beside build/Rizu/.
    const Text data =
        FolderOfPath(programFolder()) +
        u"/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls/KorvelPlus-Tamil-TSCII-PhoneticTransliteration.txt";
    if (!fileExists(data)) {
        state.SkipWithError("the TSCII data file is not beside the program");
    } else {
        SetTypingLanguageNU(0);
        LoadNuDataFile(data);
        typeWords(state);
    }
    setEngineSettings(nullptr);
    setTypingOutput(nullptr);
}

void BM_XmodsPerKey(benchmark::State& state) {
    Discard output;
    Lfk settings;
    settings.lfk = Text(BuiltInTamilLfk);
    setTypingOutput(&output);
    setEngineSettings(&settings);
    SetTypingLanguage(0);
    InitTransliterator();
    // Alternate mappings of a few keys, and the modifier that sends the letters to the Xmods scheme.
    ModifierChar = u'`';
    AltMappingCount = 3;
    AltMappingMaxKeyLength = 2;
    AltMappings[1] = {u"ny", u"\u0B9E\u0BCD", u"2"};
    AltMappings[2] = {u"jn", u"\u0B9E\u0BCD", u"2"};
    AltMappings[3] = {u"rr", u"\u0BB1\u0BCD", u"2"};
    typeWords(state);
    ModifierChar = 0;
    AltMappingCount = 0;
    setEngineSettings(nullptr);
    setTypingOutput(nullptr);
}

BENCHMARK(BM_LegacyFontTsciiPerKey);
BENCHMARK(BM_XmodsPerKey);

} // namespace

BENCHMARK_MAIN();
