// The transliteration engine: one object that owns all it works from (the word being typed, the
// script tables, the loaded map, the legacy-font and Xmods tables) and its options. A key goes in
// and its edits come out ("erase n, type this", in order): the engine never types by itself. The
// program uses one engine (engine/the_engine.h); each test builds its own.
#pragma once

#include "engine/engine_settings.h"
#include "engine/key_edits.h"
#include "engine/legacy_font_data.h"
#include "engine/lfk_map.h"
#include "engine/script_tables.h"
#include "engine/word_state.h"
#include "engine/xmods_tables.h"

#include <cstdint>

namespace kv::engine {

class TransliterationEngine {
  public:
    WordState word;
    ScriptTables script;
    LfkMap lfkMap;
    LegacyFontTables legacyFont;
    XmodsTables xmods;
    EngineOptions options;

    // Each key answers with its edits. The answer is the engine's until it answers the next key
    // (reusing it keeps a key free of allocations); copy it to keep it longer.
    //
    // Keys from the keyboard hook's dispatcher and the auto transliterator: letters go to the
    // Tamil scheme of the LFK and mode, digits, periods and backquotes are kept in the word, a
    // space or any other key ends the word (key_entry.cpp).
    [[nodiscard]] const KeyEdits& ProcessPhoneticKey(std::uint16_t code);
    // Keys from the tool windows, which type digits and periods through the engine.
    [[nodiscard]] const KeyEdits& ProcessPhoneticKeyDirect(std::uint16_t code);
    // The tool windows' Tamil entry: one key as ProcessPhoneticKeyDirect answers it in Tamil; while
    // typing uses another language, as the built-in Tamil LFK answers it, and that language and
    // its LFK stay in force for the engine's other keys (key_entry.cpp).
    [[nodiscard]] const KeyEdits& processBuiltInTamilKey(std::uint16_t code);
    // One keystroke through the loaded map: `code` is the character's code in the system code page
    // (map_transliteration.cpp).
    [[nodiscard]] const KeyEdits& TransliterateKeyByMap(std::uint16_t code);

    // Starts a new phonetic word (phonetic_buffer.cpp).
    void ResetPhoneticBuffer();
    // Goes on from a word typed before, as if its keys had just typed `typed` (the first 100 keys
    // are kept); the typing side seeds it from the text before the caret (phonetic_buffer.cpp).
    void seedWord(TextView keys, TextView typed);
    // Ends the map word: the next key starts a new one. A held virama is not typed back.
    void ResetMapKeyBuffer();
    const Text& GetPhoneticBuffer() const { return word.PhoneticOutBuffer; }
    void SetPhoneticBuffer(const Text& text) { word.PhoneticOutBuffer = text; }

    // Sets the engine language, builds its script tables and starts a new word (script_tables.cpp).
    void SetTypingLanguage(std::int16_t language);
    void InitTransliterator();
    std::int16_t GetTypingLanguage() const;
    // Sets the language and starts a new word, keeping the script tables; fills the legacy-font
    // scheme's code tables (legacy_font_scheme.cpp).
    void SetTypingLanguageNU(std::int16_t language);

    // Loads the map of an LFK from the map folder, replacing the loaded map; a missing file leaves
    // it in force (lfk_map.cpp).
    void LoadLfkMapXml(TextView lfk);
    // Loads a map file by its path (the developer tools load a file outside the data folder).
    void loadLfkMapFile(TextView path);
    // Loads the data file of a legacy-font LFK; a file not in order leaves the tables in force
    // (legacy_font_data.cpp).
    void LoadNuDataFile(TextView path);
    // Loads the user's Xmods file, or one elsewhere (the developer tools) (xmods_tables.cpp).
    void LoadXmodsFile();
    void loadXmodsFileFrom(TextView path);
    // 10: extended mappings off; 20: alternate mappings off.
    void ClearXmodsTables(int what);

    // The answer being built: answer() starts a new one, runs a routine (the emitters add the edits
    // of the key in hand) and returns it.
    void addEdit(int erase, TextView text) { answer_.add(erase, text); }
    template <class Routine> const KeyEdits& answer(Routine&& routine) {
        answer_.clear();
        routine();
        return answer_;
    }

  private:
    KeyEdits answer_;
    // The built-in Tamil entry's language frame, made at its first key in another language.
    ScriptTables tamilScript_;
    bool tamilScriptMade_ = false;
};

} // namespace kv::engine
