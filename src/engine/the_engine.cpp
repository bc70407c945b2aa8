/*
 * Gives the program one engine and forwards the system's routine names to it. theEngine is looked
 * up again on every call: an engine in the service slot wins, otherwise a built-in static engine
 * serves, so installing one redirects all later calls. The key routines run inside answer(), which
 * clears the engine's edit list, runs the scheme on it and returns that list; the list is reused
 * for the next key. typedCharacters gathers what the current LFK can type, in the order first
 * added and without repeats.
 */
#include "engine/the_engine.h"

#include "base/service_slot.h"
#include "engine/key_entry.h"
#include "engine/legacy_font_scheme.h"
#include "engine/tamil_scheme.h"
#include "engine/xmods_scheme.h"

#include <algorithm>
#include <map>
#include <vector>

namespace kv::engine {

namespace {
// A function-local static, so the slot exists at its first use regardless of the order of static
// initialisation.
ServiceSlot<TransliterationEngine>& installedEngine() {
    // Optional: the program's own engine serves when no other is installed.
    static ServiceSlot<TransliterationEngine> slot{u"transliteration engine", SlotUse::Optional};
    return slot;
}
} // namespace

TransliterationEngine& theEngine() {
    if (TransliterationEngine* installed = installedEngine().get()) return *installed;
    // Built on first use, and only when no engine is installed at that moment.
    static TransliterationEngine programEngine;
    return programEngine;
}

TransliterationEngine* setTheEngine(TransliterationEngine* engine) {
    return installedEngine().install(engine);
}

const KeyEdits& ProcessPhoneticKey(std::uint16_t code) {
    return theEngine().ProcessPhoneticKey(code);
}
const KeyEdits& ProcessPhoneticKeyDirect(std::uint16_t code) {
    return theEngine().ProcessPhoneticKeyDirect(code);
}
const KeyEdits& TransliterateKeyByMap(std::uint16_t code) {
    return theEngine().TransliterateKeyByMap(code);
}
const KeyEdits& DispatchTamilScheme(std::uint16_t code) {
    TransliterationEngine& e = theEngine();
    // Calls the overload that takes the engine, inside answer() so its edits land in a fresh list.
    return e.answer([&] { DispatchTamilScheme(e, code); });
}
const KeyEdits& ProcessTamilKey(char16_t key) {
    TransliterationEngine& e = theEngine();
    return e.answer([&] { ProcessTamilKey(e, key); });
}
const KeyEdits& ProcessTamilKeyExcel(char16_t key) {
    TransliterationEngine& e = theEngine();
    return e.answer([&] { ProcessTamilKeyExcel(e, key); });
}
const KeyEdits& ProcessTamilKeyXmods(char16_t key) {
    TransliterationEngine& e = theEngine();
    return e.answer([&] { ProcessTamilKeyXmods(e, key); });
}
const KeyEdits& ProcessNuKey(std::uint16_t key) {
    TransliterationEngine& e = theEngine();
    return e.answer([&] { ProcessNuKey(e, key); });
}
void ResetPhoneticBuffer() {
    theEngine().ResetPhoneticBuffer();
}
void ResetMapKeyBuffer() {
    theEngine().ResetMapKeyBuffer();
}
Text GetPhoneticBuffer() {
    return theEngine().GetPhoneticBuffer();
}
void SetPhoneticBuffer(const Text& text) {
    theEngine().SetPhoneticBuffer(text);
}
void SetTypingLanguage(std::int16_t language) {
    theEngine().SetTypingLanguage(language);
}
namespace {

// The loaded map's outputs: the characters in the most outputs first.
template <class Add> void addMapOutputs(const LfkMap& map, Add add) {
    // Counts each UTF-16 unit across every map value. std::map keeps codes ascending and
    // stable_sort keeps that order among equal counts: values "ab" and "a" give a (2), then b (1).
    std::map<char16_t, std::size_t> counts;
    for (const Text& value : map.MapValues)
        for (char16_t unit : value)
            ++counts[unit];
    std::vector<std::pair<char16_t, std::size_t>> byCount(counts.begin(), counts.end());
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [unit, count] : byCount)
        add(unit);
}

// Order: the Aytham, Sri and Om glyphs, then vowels, consonants, the syllable grid row by row,
// digits, numbers and symbols. add drops repeats.
template <class Add> void addLegacyFontGlyphs(const NuGlyphTables& g, Add add) {
    const auto addText = [&](const Text& text) {
        for (char16_t unit : text)
            add(unit);
    };
    addText(g.NuAythamGlyph);
    addText(g.NuSriGlyph);
    addText(g.NuOmGlyph);
    for (const Text& text : g.NuVowelGlyphs)
        addText(text);
    for (const Text& text : g.NuConsonantGlyphs)
        addText(text);
    for (const auto& row : g.NuSyllableGlyphs)
        for (const Text& text : row)
            addText(text);
    for (const Text& text : g.NuDigitGlyphs)
        addText(text);
    for (const Text& text : g.NuNumberGlyphs)
        addText(text);
    for (const Text& text : g.NuSymbolGlyphs)
        addText(text);
}

} // namespace

std::u32string typedCharacters(TypedBy by) {
    const TransliterationEngine& e = theEngine();
    std::u32string characters;
    // Skips control codes below 0x20, lone surrogate units and characters already present, so each
    // character keeps the place where it was first added.
    const auto add = [&](char16_t unit) {
        if (unit < 0x20 || (unit >= 0xD800 && unit <= 0xDFFF) ||
            characters.find(char32_t(unit)) != std::u32string::npos)
            return;
        characters += char32_t(unit);
    };
    // A legacy-font LFK types its glyphs alone: the Unicode letters of the language are no
    // character of its font.
    if (by == TypedBy::LegacyFontScheme) {
        addLegacyFontGlyphs(e.legacyFont.glyphs, add);
        return characters;
    }
    // Replaces the list with the script's own, unfiltered; the adds that follow skip characters
    // already in it.
    characters = e.script.typedCharacters();
    // ZWNJ and ZWJ follow the script's characters.
    add(u'\u200C');
    add(u'\u200D');
    // The map outputs are added only for TypedBy::Map.
    if (by == TypedBy::Map) addMapOutputs(e.lfkMap, add);
    return characters;
}
void SetTypingLanguageNU(std::int16_t language) {
    theEngine().SetTypingLanguageNU(language);
}
void InitTransliterator() {
    theEngine().InitTransliterator();
}
std::int16_t GetTypingLanguage() {
    return theEngine().GetTypingLanguage();
}
void LoadLfkMapXml(TextView lfk) {
    theEngine().LoadLfkMapXml(lfk);
}
void LoadNuDataFile(TextView path) {
    theEngine().LoadNuDataFile(path);
}
void LoadXmodsFile() {
    theEngine().LoadXmodsFile();
}
void ClearXmodsTables(int what) {
    theEngine().ClearXmodsTables(what);
}

// These read the options of whichever engine theEngine returns at the moment of the call.
EngineSettings* setEngineSettings(EngineSettings* settings) {
    return theEngine().options.setEngineSettings(settings);
}
int IsSchemeOptionOn(int n) {
    return theEngine().options.IsSchemeOptionOn(n);
}
std::optional<int> GetTekoOptionValue(int index) {
    return theEngine().options.GetTekoOptionValue(index);
}
int ExcelTypingMode() {
    return theEngine().options.ExcelTypingMode();
}
int ExtMapsBox(int index) {
    return theEngine().options.ExtMapsBox(index);
}
int CopyPasteBox() {
    return theEngine().options.CopyPasteBox();
}
bool IsMsWordActive() {
    return theEngine().options.IsMsWordActive();
}
void lfkChanged(TextView lfk) {
    theEngine().options.lfkChanged(lfk);
}

} // namespace kv::engine
