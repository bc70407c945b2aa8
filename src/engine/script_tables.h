// The engine's language frame: the engine language, the offset that moves Tamil-block code points
// into that language's block, and the letter tables every phonetic scheme types from. Tables are
// written once in Tamil-block form and shifted per language.
#pragma once

#include "base/text.h"

#include <array>
#include <cstdint>
#include <string>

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

// The language frame of one engine, empty until its first SetTypingLanguage.
struct ScriptTables {
    std::int16_t TypingLanguage = 0;
    std::int16_t ScriptOffset = 0;
    std::array<Text, VowelSlots> VowelTable;
    std::array<Text, VowelSlots> VowelOutTable;
    std::array<Text, ConsonantSlots> ConsonantTable;
    std::array<Text, ConsonantSlots> ConsonantOutTable;
    std::array<Text, ConsonantSlots> BareConsonantTable;
    std::array<Text, SignSlots> SignTable;
    std::array<Text, SignOutSlots> SignOutTable;
    char16_t ViramaCode = 0;
    char16_t ConsonantFirstCode = 0;
    char16_t ConsonantLastCode = 0;
    char16_t NuktaFirstCode = 0;
    char16_t NuktaLastCode = 0;
    Text ViramaText;
    Text SriText;
    Text SriShaText;
    Text ZwjText;
    Text ZwnjText;

    // Fills the letter tables for TypingLanguage.
    void BuildScriptTables();
    // The codes and texts that follow the language (the virama, the consonant ranges, Sri).
    void setLanguageCodes();
    // The characters the language's letters are typed with, each once, the most often typed first
    // (the virama, the vowel signs, the consonants, the vowels): what a desktop that types
    // characters through key codes of its own may give codes to ahead of the typing.
    std::u32string typedCharacters() const;
};

// The offset for an engine language index (any index outside the known languages gets Hindi's).
std::int16_t scriptOffsetFor(std::int16_t language);

} // namespace kv::engine
