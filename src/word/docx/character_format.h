// Character formatting as the document model reads and writes it.
#pragma once

#include "base/text.h"

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace kv::word {

inline constexpr long ColorAutomatic = -16777216; // the colour Word calls automatic
inline constexpr long Undefined = 9999999;        // a value that differs across a range

// Font names, each as a run names it.
using FontNames = std::unordered_set<Text>;

// What a character looks like after run properties, character style, paragraph style and the
// document defaults have been resolved (theme fonts through the theme). A run holds two sets of
// font, bold and italic: one for Latin text, one for complex scripts (Tamil and the other Indic
// scripts among them); which one a character takes is characterTakesComplexScript's answer.
struct CharacterFormat {
    Text name;      // the ascii slot (U+0000 to U+007F)
    Text nameHAnsi; // the hAnsi slot (Latin text beyond ASCII)
    Text nameBi;    // the complex-script slot
    bool bold = false;
    bool boldBi = false;
    bool italic = false;
    bool italicBi = false;
    bool complexScript = false;  // w:cs or w:rtl: every character of the run takes the complex-script set
    bool hintCs = false;         // w:hint="cs": spaces, digits and punctuation take the complex-script set
    long size = 20;              // w:sz, in half points (Word's 10 points when nothing sets it)
    long sizeBi = 20;            // w:szCs
    long color = ColorAutomatic; // red + 256 * green + 65536 * blue
    Text language;               // the run's language tag ("en-US"), empty when none
    bool operator==(const CharacterFormat&) const = default;

    // Whether every character takes the same font, bold and italic, whatever its script.
    bool sameForEveryScript() const {
        return name == nameBi && nameHAnsi == nameBi && bold == boldBi && italic == italicBi;
    }
};

// A letter or mark of a complex script (the Indic scripts, Thai, Lao, Tibetan, Myanmar, Khmer,
// Hebrew, Arabic, Syriac, Thaana), or a joiner between them.
bool isComplexScriptCharacter(char16_t c);
// A space, digit, punctuation mark or symbol: a character that belongs to no script.
bool isNeutralCharacter(char16_t c);

inline bool characterTakesComplexScript(const CharacterFormat& f, char16_t c) {
    return f.complexScript || isComplexScriptCharacter(c) || (f.hintCs && isNeutralCharacter(c));
}
// The font Word reports and draws a character in.
inline const Text& fontNameOf(const CharacterFormat& f, char16_t c) {
    if (characterTakesComplexScript(f, c)) return f.nameBi;
    return c < 0x80 ? f.name : f.nameHAnsi;
}
inline bool boldOf(const CharacterFormat& f, char16_t c) {
    return characterTakesComplexScript(f, c) ? f.boldBi : f.bold;
}
inline bool italicOf(const CharacterFormat& f, char16_t c) {
    return characterTakesComplexScript(f, c) ? f.italicBi : f.italic;
}

// A change to apply, or criteria to look for: unset members mean "leave as is" or "any". As
// criteria, name, bold and italic are those of each character (fontNameOf, boldOf, italicOf); the
// complex-script members are the run's complex-script set.
struct FormatChange {
    std::optional<Text> name;
    std::optional<Text> nameBi;
    std::optional<bool> bold;
    std::optional<bool> boldBi;
    std::optional<bool> italic;
    std::optional<bool> italicBi;
    std::optional<long> color;
    std::optional<Text> language;
    // As a change only (no search looks for a size): w:sz and w:szCs, each written alone.
    std::optional<long> size;
    std::optional<long> sizeBi;
    // As criteria only: a character whose font's name begins with one of these (ASCII case ignored)
    // does not meet them.
    std::vector<Text> skippedFonts;
    // As criteria only: a character whose font is none of these does not meet them (one search
    // for the text of many fonts). Shared, and compared as the same set or not.
    std::shared_ptr<const FontNames> fontsAmong;

    bool empty() const {
        return !name && !nameBi && !bold && !boldBi && !italic && !italicBi && !color && !language && !size &&
               !sizeBi && skippedFonts.empty() && !fontsAmong;
    }
    // Whether the answer for a character depends on its script.
    bool dependsOnScript() const { return name || bold || italic || !skippedFonts.empty() || fontsAmong; }
    // Whether a font is one of skippedFonts.
    bool skips(TextView font) const;
    // The criteria a character c in format f meets.
    bool matches(const CharacterFormat& f, char16_t c) const {
        return matchesSet(f, characterTakesComplexScript(f, c), c < 0x80);
    }
    // The criteria a character of the complex-script set, or else of the ascii or the hAnsi slot,
    // meets in format f: every character of one meets them or none does.
    bool matchesSet(const CharacterFormat& f, bool complex, bool ascii) const {
        const Text& font = complex ? f.nameBi : ascii ? f.name : f.nameHAnsi;
        return (!name || *name == font) && (skippedFonts.empty() || !skips(font)) &&
               (!fontsAmong || fontsAmong->contains(font)) &&
               (!bold || *bold == (complex ? f.boldBi : f.bold)) &&
               (!italic || *italic == (complex ? f.italicBi : f.italic)) && matchesRun(f);
    }
    // The criteria that do not depend on a character's script.
    bool matchesRun(const CharacterFormat& f) const {
        return (!nameBi || *nameBi == f.nameBi) && (!boldBi || *boldBi == f.boldBi) &&
               (!italicBi || *italicBi == f.italicBi) && (!color || *color == f.color) &&
               (!language || *language == f.language);
    }
    bool operator==(const FormatChange&) const = default;
};

} // namespace kv::word
