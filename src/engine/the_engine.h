// The program's one engine, and the system's routine names as thin functions over it: live typing
// and the auto transliterator (which shares this engine, typing with output mode 2) reach the
// engine through these. A key's edits go to the output primitive. Tests build engines of their
// own, or install one here for the windows under test. The engine's own files never include this
// header: inside the engine every routine works on the engine it is given.
#pragma once

#include "engine/transliteration_engine.h"

#include <optional>

namespace kv::engine {

TransliterationEngine& theEngine();
// Installs an engine as the program's (nullptr: the program's own again). Returns the previous one.
TransliterationEngine* setTheEngine(TransliterationEngine* engine);

// A key's edits, until the engine answers the next key.
[[nodiscard]] const KeyEdits& ProcessPhoneticKey(std::uint16_t code);
[[nodiscard]] const KeyEdits& ProcessPhoneticKeyDirect(std::uint16_t code);
[[nodiscard]] const KeyEdits& TransliterateKeyByMap(std::uint16_t code);
// The Tamil dispatcher and the per-key routines of the schemes it chooses from.
[[nodiscard]] const KeyEdits& DispatchTamilScheme(std::uint16_t code);
[[nodiscard]] const KeyEdits& ProcessTamilKey(char16_t key);
[[nodiscard]] const KeyEdits& ProcessTamilKeyExcel(char16_t key);
[[nodiscard]] const KeyEdits& ProcessTamilKeyXmods(char16_t key);
[[nodiscard]] const KeyEdits& ProcessNuKey(std::uint16_t key);
void ResetPhoneticBuffer();
void ResetMapKeyBuffer();
Text GetPhoneticBuffer();
void SetPhoneticBuffer(const Text& text);
void SetTypingLanguage(std::int16_t language);
void SetTypingLanguageNU(std::int16_t language);
void InitTransliterator();
std::int16_t GetTypingLanguage();
// What types the current LFK's letters: the language's own scheme, the legacy-font scheme or the
// loaded map. A map or legacy-font tables loaded for an LFK chosen before stay loaded, but the
// LFK in force types none of their characters.
enum class TypedBy { LanguageScheme, LegacyFontScheme, Map };
// The characters the current LFK can type, the most often typed first: the language's letters, the
// loaded map's outputs (TypedBy::Map), the language's digits and signs; for a legacy-font LFK
// (TypedBy::LegacyFontScheme) its font's glyphs alone.
std::u32string typedCharacters(TypedBy by);
void LoadLfkMapXml(TextView lfk);
void LoadNuDataFile(TextView path);
void LoadXmodsFile();
void ClearXmodsTables(int what);

// The options seam: installs the settings (nullptr: all off). Returns the previous one.
EngineSettings* setEngineSettings(EngineSettings* settings);
int IsSchemeOptionOn(int n);
std::optional<int> GetTekoOptionValue(int index);
int ExcelTypingMode();
int ExtMapsBox(int index);
int CopyPasteBox();
bool IsMsWordActive();
// The typing side tells the engine when the LFK in use changes.
void lfkChanged(TextView lfk);

} // namespace kv::engine
