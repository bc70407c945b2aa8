// The engine module's language frame: the current engine language, the offset that moves
// Tamil-block code points into that language's block, and the letter tables every phonetic scheme
// types from. Tables are written once in Tamil-block form and shifted per language.
#pragma once

#include "base/text.h"

#include <array>
#include <cstdint>

namespace kv::engine {

inline constexpr int VowelSlots = 32;     // 0..31
inline constexpr int ConsonantSlots = 52; // 1..51 (slot 0 unused)
inline constexpr int SignSlots = 32;      // 0..31
inline constexpr int SignOutSlots = 33;   // 0..32

// Named slots of the letter tables that the schemes' rules refer to.
namespace slot {
inline constexpr int VowelEe = 8;
inline constexpr int VowelOo = 11;
inline constexpr int ConsonantNya = 4;
inline constexpr int ConsonantYa = 11;
inline constexpr int ConsonantRa = 12;
inline constexpr int ConsonantSa = 21;
inline constexpr int SignI = 3;
inline constexpr int SignIi = 4;
inline constexpr int SignEe = 8;
inline constexpr int SignOo = 11;
} // namespace slot

// Module state: one instance for the process, empty until the first SetTypingLanguage.
extern std::int16_t TypingLanguage;
extern std::int16_t ScriptOffset;
extern std::array<Text, VowelSlots> VowelTable;
extern std::array<Text, VowelSlots> VowelOutTable;
extern std::array<Text, ConsonantSlots> ConsonantTable;
extern std::array<Text, ConsonantSlots> ConsonantOutTable;
extern std::array<Text, ConsonantSlots> BareConsonantTable;
extern std::array<Text, SignSlots> SignTable;
extern std::array<Text, SignOutSlots> SignOutTable;
extern char16_t ViramaCode;
extern char16_t ConsonantFirstCode;
extern char16_t ConsonantLastCode;
extern char16_t NuktaFirstCode;
extern char16_t NuktaLastCode;
extern Text ViramaText;
extern Text SriText;
extern Text SriShaText;
extern Text ZwjText;
extern Text ZwnjText;

// The offset for an engine language index (any index outside the known languages gets Hindi's).
std::int16_t scriptOffsetFor(std::int16_t language);

void SetTypingLanguage(std::int16_t language);
void InitTransliterator();
std::int16_t GetTypingLanguage();
void BuildScriptTables();

} // namespace kv::engine
