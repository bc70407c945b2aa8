#include "word_tools/colorizer_settings.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "base/whole_number.h"
#include "core/keyed_settings.h"
#include "core/unreadable_files.h"

#include <optional>

namespace kv::wordtools {

namespace {

constexpr TextView ColorKey = u"color";
constexpr TextView ExtendedKey = u"extended characters 1";
constexpr TextView TripleSeparator = u" ||||| ";

// The key's value (a key matches whatever its case); a key line that is the last line is a failure.
std::optional<Text> keyValue(TextView baseFolder, TextView key) {
    return KeyedSettingsFile::read(Text(baseFolder) + ColorizerSettingsName).value(key, KeyCase::IgnoreAscii);
}

// The first three parts of a triple as numbers 0 to 255; false when they are not.
bool tripleOf(const Text& triple, long (&rgb)[3]) {
    const std::vector<Text> parts = split(triple, u",");
    if (parts.size() < 3) return false;
    for (int k = 0; k < 3; ++k)
        if (!wholeNumberOf(parts[std::size_t(k)], rgb[k]) || rgb[k] < 0 || rgb[k] > 255) return false;
    return true;
}

} // namespace

bool noteColorizerSettingCutShort(TextView baseFolder, ColorizerKey key) {
    const Text path = Text(baseFolder) + ColorizerSettingsName;
    // A missing file is reported by the reader of the value, once.
    if (!fileExists(path)) return false;
    const KeyedSettingsFile file = KeyedSettingsFile::read(path);
    // A file that could not be read at all has been reported or noted by its reader.
    if (file.lines().empty()) return false;
    const TextView name = key == ColorizerKey::Color ? u"Color" : u"Extended Characters 1";
    const std::optional<std::size_t> line =
        file.find(key == ColorizerKey::Color ? ColorKey : ExtendedKey, KeyCase::IgnoreAscii);
    if (line && !file.endsBeforeValueOf(*line)) return false;
    noteUnreadableFile(path, line ? noValueFault(*file.keyAt(*line), *line)
                                  : u"it is cut short: it lacks \"" + Text(name) + u"\"");
    return true;
}

MarkerColours defaultMarkerColours() {
    MarkerColours c;
    c.of[2] = wordColor(192, 0, 0);
    c.of[3] = wordColor(0, 0, 255);
    c.of[4] = wordColor(0, 128, 128);
    return c;
}

long wordColor(long red, long green, long blue) {
    return red + 256 * green + 65536 * blue;
}

bool ReadColorSettings(TextView baseFolder, Text& marker2, Text& marker3, Text& marker4) {
    try {
        const std::optional<Text> value = keyValue(baseFolder, ColorKey);
        const std::vector<Text> triples = split(value.value_or(Text()), TripleSeparator);
        Text* out[3] = {&marker2, &marker3, &marker4};
        for (std::size_t t = 0; t < 3; ++t) {
            long rgb[3];
            if (t >= triples.size() || !tripleOf(triples[t], rgb)) return false;
            *out[t] = triples[t];
        }
        return true;
    } catch (...) {
        return false;
    }
}

MarkerColours coloursOfTriples(const Text& marker2, const Text& marker3, const Text& marker4) {
    MarkerColours c = defaultMarkerColours();
    const Text* in[3] = {&marker2, &marker3, &marker4};
    for (std::size_t t = 0; t < 3; ++t) {
        long rgb[3];
        if (tripleOf(*in[t], rgb)) c.of[t + 2] = wordColor(rgb[0], rgb[1], rgb[2]);
    }
    return c;
}

std::vector<Text> ReadExtendedCharacters1(TextView baseFolder) {
    return reportOnFailure(u"ec1", std::vector<Text>{}, [&] {
        const std::optional<Text> value = keyValue(baseFolder, ExtendedKey);
        if (!value || value->empty()) return std::vector<Text>{};
        return split(*value, u", ");
    });
}

} // namespace kv::wordtools
