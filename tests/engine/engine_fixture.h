// Test doubles for the engine: a screen that applies the engine's "erase n, type this" answers to
// a text and keeps them as a readable trace, settings with every option set explicitly, and a
// fixture that starts each test with Tamil tables and an empty word.
#pragma once

#include "engine/engine_settings.h"
#include "engine/key_entry.h"
#include "engine/phonetic_buffer.h"
#include "engine/script_tables.h"
#include "engine/text_screen.h"
#include "engine/typing_output.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kv::engine::test {

// Invisible joiners are shown by name so a failing trace can be read.
inline std::string readable(const Text& t) {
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
    std::string trace; // this key's steps: "-2+ண் +ட்"

    RecordingScreen() { previous_ = setTypingOutput(this); }
    ~RecordingScreen() override { setTypingOutput(previous_); }
    RecordingScreen(const RecordingScreen&) = delete;
    RecordingScreen& operator=(const RecordingScreen&) = delete;

    void sendBackspacesAndText(int count, const Text& typed) override {
        if (!trace.empty()) trace += ' ';
        if (count > 0) trace += "-" + std::to_string(count);
        if (!typed.empty()) trace += "+" + readable(typed);
        if (count == 0 && typed.empty()) trace += "+";
        TextScreen::sendBackspacesAndText(count, typed);
    }

  private:
    TypingOutput* previous_ = nullptr;
};

class FakeSettings : public EngineSettings {
  public:
    std::set<int> options;
    bool silentH = false;
    bool numerals = false;
    int excel = 0;
    Text lfk = Text(BuiltInTamilLfk);

    FakeSettings() { previous_ = setEngineSettings(this); }
    ~FakeSettings() override { setEngineSettings(previous_); }
    FakeSettings(const FakeSettings&) = delete;
    FakeSettings& operator=(const FakeSettings&) = delete;

    int isSchemeOptionOn(int n) override { return options.count(n) ? 1 : 0; }
    std::optional<int> getTekoOptionValue(int index) override {
        return index == 0 ? (silentH ? 1 : 0) : (numerals ? 1 : 0);
    }
    int excelTypingMode() override { return excel; }
    Text currentLfk() override { return lfk; }

  private:
    EngineSettings* previous_ = nullptr;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetTypingLanguage(0);
        InitTransliterator();
        DigitKeyToggle = 0;
    }
    void TearDown() override {
        SetTypingLanguage(0);
        DigitKeyToggle = 0;
    }

    // Types the keys as the tool windows do (digits and periods typed through the engine) and
    // returns the steps, one group per key: "+ந் | -1 | +ன்".
    std::string typeKeys(const std::string& keys) {
        std::string steps;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            screen.trace.clear();
            ProcessPhoneticKeyDirect(static_cast<unsigned char>(keys[i]));
            if (i > 0) steps += " | ";
            steps += screen.trace.empty() ? "(none)" : screen.trace;
        }
        return steps;
    }

    RecordingScreen screen;
    FakeSettings settings;
};

} // namespace kv::engine::test
