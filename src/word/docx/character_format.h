// Character formatting as the document model reads and writes it.
#pragma once

#include "base/text.h"

#include <optional>

namespace kv::word {

inline constexpr long ColorAutomatic = -16777216; // the colour Word calls automatic
inline constexpr long Undefined = 9999999;        // a value that differs across a range

// What a character looks like after run properties, character style, paragraph style and the
// document defaults have been resolved (theme fonts through the theme).
struct CharacterFormat {
    Text name;   // the ascii slot (Latin text)
    Text nameBi; // the complex-script slot (Tamil and other complex scripts)
    bool bold = false;
    bool boldBi = false;
    long color = ColorAutomatic; // red + 256 * green + 65536 * blue
    Text language;               // the run's language tag ("en-US"), empty when none
    bool operator==(const CharacterFormat&) const = default;
};

// A change to apply, or criteria to look for: unset members mean "leave as is" or "any".
struct FormatChange {
    std::optional<Text> name;
    std::optional<Text> nameBi;
    std::optional<bool> bold;
    std::optional<bool> boldBi;
    std::optional<long> color;
    std::optional<Text> language;

    bool empty() const { return !name && !nameBi && !bold && !boldBi && !color && !language; }
    bool matches(const CharacterFormat& f) const {
        return (!name || *name == f.name) && (!nameBi || *nameBi == f.nameBi) && (!bold || *bold == f.bold) &&
               (!boldBi || *boldBi == f.boldBi) && (!color || *color == f.color) &&
               (!language || *language == f.language);
    }
    bool operator==(const FormatChange&) const = default;
};

} // namespace kv::word
