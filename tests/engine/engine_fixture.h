// Test doubles for the engine: a screen that carries out the engine's "erase n, type this" edits on
// a text and keeps them as a readable trace, and a fixture that starts each test with a fresh
// engine of its own, Tamil tables, settings with every option set explicitly and an empty word.
#pragma once

#include "engine/fixed_engine_settings.h"
#include "engine/text_screen.h"
#include "engine/transliteration_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace kv::engine::test {

// Invisible joiners are shown by name so a failing trace can be read.
inline std::string readable(TextView t) {
    std::string out;
    for (char16_t c : t) {
        if (c == u'\u200C')
            out += "<zwnj>";
        else if (c == u'\u200D')
            out += "<zwj>";
        else
            out += toUtf8(Text(1, c));
    }
    return out;
}

class RecordingScreen : public TextScreen {
  public:
    std::string trace; // the steps shown since it was cleared: "-2+ண் +ட்"

    void show(const KeyEdits& edits) {
        for (const Edit& edit : edits) {
            if (!trace.empty()) trace += ' ';
            if (edit.erase > 0) trace += "-" + std::to_string(edit.erase);
            if (!edit.text.empty()) trace += "+" + readable(edit.text);
            if (edit.erase == 0 && edit.text.empty()) trace += "+";
            apply(edit);
        }
    }
};

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() {
        engine.options.setEngineSettings(&settings);
        engine.options.lfkChanged(BuiltInTamilLfk);
        engine.SetTypingLanguage(0);
        engine.InitTransliterator();
    }

    // Runs engine routines outside a key and shows the edits they made.
    template <class Routine> void run(Routine&& routine) { screen.show(engine.answer(routine)); }

    // Types the keys as the tool windows do (digits and periods typed through the engine) and
    // returns the steps, one group per key: "+ந் | -1 | +ன்".
    std::string typeKeys(const std::string& keys) {
        std::string steps;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            screen.trace.clear();
            screen.show(engine.ProcessPhoneticKeyDirect(static_cast<unsigned char>(keys[i])));
            if (i > 0) steps += " | ";
            steps += screen.trace.empty() ? "(none)" : screen.trace;
        }
        return steps;
    }

    FixedEngineSettings settings;
    TransliterationEngine engine;
    WordState& word = engine.word;
    ScriptTables& script = engine.script;
    RecordingScreen screen;
};

} // namespace kv::engine::test
