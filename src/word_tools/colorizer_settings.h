// The Sanskrit Tamil colorizer's settings file: the colours of the markers 2, 3 and 4 and the
// extended characters (colorizer_settings_format.md). The program only reads it, afresh at every use.
#pragma once

#include "base/text.h"

#include <array>
#include <vector>

namespace kv::wordtools {

// The file's name in the colorizer's data folder.
inline constexpr char16_t ColorizerSettingsName[] = u"Settings.txt";

// Word's colour value of a marker, by the marker's digit (entries 2 to 4; 0 and 1 unused).
struct MarkerColours {
    std::array<long, 5> of{};
};
MarkerColours defaultMarkerColours();
long wordColor(long red, long green, long blue); // red + 256 * green + 65536 * blue

// The "color" value's three triples, each red,green,blue: true when all three are valid, the texts
// then hold the triples for markers 2, 3 and 4. False on any fault, without a message of its own
// (an unreadable file is reported by the file reader).
bool ReadColorSettings(TextView baseFolder, Text& marker2, Text& marker3, Text& marker4);
// The colours of three valid triples, in the order of the markers 2, 3 and 4.
MarkerColours coloursOfTriples(const Text& marker2, const Text& marker3, const Text& marker4);

// The file's two keys (matched whatever their case).
enum class ColorizerKey { Color, ExtendedCharacters1 };
// Notes the file with what is wrong (core/unreadable_files.h) when it was read but is cut short
// before the key's value: the key is not there, or its key line ends the file. True when it was.
bool noteColorizerSettingCutShort(TextView baseFolder, ColorizerKey key);

// The "extended characters 1" value split at ", "; empty when the key or its value is missing. A key
// line that is the last line reports "ec1" and gives an empty list.
std::vector<Text> ReadExtendedCharacters1(TextView baseFolder);

} // namespace kv::wordtools
