// Per-key cost of the legacy-font scheme (the shipped TSCII LFK, each key matched against the
// glyph strings at the end of the word) and of the Xmods scheme, over everyday Tanglish words typed
// through the key entry.
#include "base/text_file.h"
#include "core/app_paths.h"
#include "engine/fixed_engine_settings.h"
#include "engine/transliteration_engine.h"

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

void typeWords(benchmark::State& state, TransliterationEngine& engine) {
    std::string keys;
    for (const char* w : Words)
        (keys += w) += ' ';
    for (auto _ : state) {
        for (char k : keys) {
            const KeyEdits& edits = engine.ProcessPhoneticKey(static_cast<unsigned char>(k));
            benchmark::DoNotOptimize(&edits);
        }
    }
    state.counters["time_per_key"] =
        benchmark::Counter(static_cast<double>(keys.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Both mapping boxes ticked.
FixedEngineSettings mappingsOn() {
    FixedEngineSettings settings;
    settings.extendedBox = 1;
    settings.alternateBox = 1;
    return settings;
}

void BM_LegacyFontTsciiPerKey(benchmark::State& state) {
    FixedEngineSettings settings = mappingsOn();
    TransliterationEngine engine;
    engine.options.setEngineSettings(&settings);
    engine.options.lfkChanged(u"Tamil-TSCII-PhoneticTransliteration");
    // build/bench/ beside build/Rizu/.
    const Text data =
        FolderOfPath(programFolder()) +
        u"/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls/KorvelPlus-Tamil-TSCII-PhoneticTransliteration.txt";
    if (!fileExists(data)) {
        state.SkipWithError("the TSCII data file is not beside the program");
    } else {
        engine.SetTypingLanguageNU(0);
        engine.LoadNuDataFile(data);
        typeWords(state, engine);
    }
}

void BM_XmodsPerKey(benchmark::State& state) {
    FixedEngineSettings settings = mappingsOn();
    TransliterationEngine engine;
    engine.options.setEngineSettings(&settings);
    engine.options.lfkChanged(BuiltInTamilLfk);
    engine.SetTypingLanguage(0);
    engine.InitTransliterator();
    // Alternate mappings of a few keys, and the modifier that sends the letters to the Xmods scheme.
    XmodsTables& x = engine.xmods;
    x.ModifierChar = u'`';
    x.AltMappingCount = 3;
    x.AltMappingMaxKeyLength = 2;
    x.AltMappings[1] = {u"ny", u"\u0B9E\u0BCD", u"2"};
    x.AltMappings[2] = {u"jn", u"\u0B9E\u0BCD", u"2"};
    x.AltMappings[3] = {u"rr", u"\u0BB1\u0BCD", u"2"};
    typeWords(state, engine);
}

BENCHMARK(BM_LegacyFontTsciiPerKey);
BENCHMARK(BM_XmodsPerKey);

} // namespace

BENCHMARK_MAIN();
