// A fixture with a temporary program folder and scripted message boxes, and the Xmods fixture that
// writes the file into it.
#pragma once

#include "engine/engine_fixture.h"
#include "engine/xmods_scheme.h"
#include "engine/xmods_tables.h"
#include "platform/message_box.h"
#include "support/temp_program_folder.h"

#include <string>

namespace kv::engine::test {

class TamilTest : public EngineTest {
  protected:
    // The text the keys leave in an empty word.
    std::string typed(const std::string& keys) {
        engine.ResetPhoneticBuffer();
        screen.text.clear();
        typeKeys(keys);
        return toUtf8(screen.text);
    }

    kv::test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    XmodsTables& xmods = engine.xmods;
};

class XmodsTest : public TamilTest {
  protected:
    // Writes the Xmods file (lines joined with CR LF, UTF-8 with its mark) and loads it.
    void loadXmods(const std::string& lines) {
        folder.writeBytes("Dored Edivuv Edori/Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt",
                          "\xEF\xBB\xBF" + lines);
        engine.LoadXmodsFile();
    }
};

} // namespace kv::engine::test
