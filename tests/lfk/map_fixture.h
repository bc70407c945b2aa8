// A temporary data folder for map files, a fresh engine, a screen that records the engine's steps,
// and helpers that write a map and type keys through the map engine.
#pragma once

#include "core/data_folders.h"
#include "engine/engine_fixture.h"
#include "engine/lfk_map.h"
#include "support/temp_program_folder.h"

#include <string>
#include <vector>

namespace kv::lfk::test {

using kv::engine::test::readable;
using kv::engine::test::RecordingScreen;

class MapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetTypingDataFolders();
        engine.SetTypingLanguage(0);
        engine.InitTransliterator();
    }

    // Writes a map file (UTF-8 lines, CR LF after each, a header line first and a closing line last).
    void writeMap(const std::string& lfk, const std::vector<std::string>& entries) {
        std::string bytes = "<map lfk=\"" + lfk + "\">\r\n";
        for (const auto& e : entries)
            bytes += e + "\r\n";
        bytes += "</map>\r\n";
        writeMapBytes(lfk, bytes);
    }
    void writeMapBytes(const std::string& lfk, const std::string& bytes) {
        folder.writeBytes("Dored Edivuv Edori/koLFKs-txts-xmls/KorvelPlus-" + lfk + ".xml", bytes);
    }
    void loadMap(std::int16_t language, const std::string& lfk) {
        engine.SetTypingLanguage(language);
        engine.LoadLfkMapXml(fromUtf8(lfk));
    }

    // Types the keys one by one and returns the steps of each key: "+क् -1 | +् -1 | +ा".
    std::string typeKeys(const std::string& keys) {
        std::string steps;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            screen.trace.clear();
            screen.show(engine.TransliterateKeyByMap(static_cast<unsigned char>(keys[i])));
            if (i > 0) steps += " | ";
            steps += screen.trace.empty() ? "(none)" : screen.trace;
        }
        return steps;
    }
    std::string shown() const { return readable(screen.text); }

    kv::test::TempProgramFolder folder;
    engine::TransliterationEngine engine;
    engine::WordState& word = engine.word;
    engine::LfkMap& lfkMap = engine.lfkMap;
    RecordingScreen screen;
};

} // namespace kv::lfk::test
