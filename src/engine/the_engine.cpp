#include "engine/the_engine.h"

#include "base/service_slot.h"
#include "engine/key_entry.h"
#include "engine/legacy_font_scheme.h"
#include "engine/tamil_scheme.h"
#include "engine/xmods_scheme.h"

namespace kv::engine {

namespace {
ServiceSlot<TransliterationEngine>& installedEngine() {
    // Optional: the program's own engine serves when no other is installed.
    static ServiceSlot<TransliterationEngine> slot{u"transliteration engine", SlotUse::Optional};
    return slot;
}
} // namespace

TransliterationEngine& theEngine() {
    if (TransliterationEngine* installed = installedEngine().get()) return *installed;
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
std::u32string typedCharacters() {
    return theEngine().script.typedCharacters();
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
