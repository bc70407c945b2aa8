// Settings with the main window's mapping and copy-paste boxes, a fixture with a temporary program
// folder and scripted message boxes, and the Xmods fixture that writes the file into it.
#pragma once

#include "engine/engine_fixture.h"
#include "engine/xmods_scheme.h"
#include "engine/xmods_tables.h"
#include "platform/message_box.h"
#include "support/temp_program_folder.h"

#include <string>

namespace kv::engine::test {

class TamilSettings : public FakeSettings {
  public:
    int extendedBox = 0;
    int alternateBox = 0;
    int copyPaste = 0;
    bool wordActive = false;

    int extMapsBox(int index) override { return index == 1 ? extendedBox : index == 2 ? alternateBox : 0; }
    int copyPasteBox() override { return copyPaste; }
    bool isMsWordActive() override { return wordActive; }
};

inline void resetXmods() {
    ModifierChar = 0;
    AltMappings = {};
    AltMappingCount = 0;
    AltMappingMaxKeyLength = 0;
    EeMapped = 0;
    OoMapped = 0;
    AltMappingMatched = 0;
    ExtendedMappings = {};
    ExtendedMappingMaxKeyLength = 0;
    ExtendModsOn = 0;
}

class TamilTest : public EngineTest {
  protected:
    // The text the keys leave in an empty word.
    std::string typed(const std::string& keys) {
        ResetPhoneticBuffer();
        screen.text.clear();
        typeKeys(keys);
        return toUtf8(screen.text);
    }

    kv::test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    TamilSettings tamil; // installed over the fixture's plain settings
};

class XmodsTest : public TamilTest {
  protected:
    void SetUp() override {
        TamilTest::SetUp();
        resetXmods();
    }
    void TearDown() override {
        resetXmods();
        TamilTest::TearDown();
    }

    // Writes the Xmods file (lines joined with CR LF, UTF-8 with its mark) and loads it.
    void loadXmods(const std::string& lines) {
        folder.writeBytes("Dored Edivuv Edori/Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt",
                          "\xEF\xBB\xBF" + lines);
        LoadXmodsFile();
    }
};

} // namespace kv::engine::test
