#include "engine/lfk_map.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/data_folders.h"
#include "engine/script_tables.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace kv::engine {

std::vector<Text> MapKeys;
std::vector<Text> MapValues;
std::array<std::array<std::int32_t, 2>, MapIndexRows + 1> MapFirstIndex{};
std::array<Text, MapIndexRows + 1> SymbolPrefixes;

namespace {

constexpr TextView EntryOpen = u"<om>";
constexpr TextView EntryClose = u"</om>";
constexpr TextView LineFeedEscape = u"|`~`|";

bool isConsonantOfLanguage(char16_t c) {
    return (c >= ConsonantFirstCode && c <= ConsonantLastCode) || (c >= NuktaFirstCode && c <= NuktaLastCode);
}

bool isSymbolCode(int c) {
    return (c >= 33 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126) || c == 172;
}

// Key and value of an entry line's content: the key up to the first space, the value the rest
// with each run of spaces after its first piece shrunk to one.
void parseEntryContent(TextView content, Text& key, Text& value) {
    const std::vector<Text> pieces = split(content, u" ");
    key = pieces[0];
    value.clear();
    if (pieces.size() > 1) value = pieces[1];
    for (std::size_t i = 2; i < pieces.size(); ++i) {
        if (pieces[i].empty()) continue;
        value += u' ';
        value += pieces[i];
    }
    value = replaceAll(value, LineFeedEscape, u"\n");
}

// The map file of an LFK: the exact name, else a file of the folder whose name differs only in
// letter case (file names on this system are case-sensitive, LFK keys are not). Empty when none.
Text findMapFile(TextView lfk) {
    // A key names one file of the map folder, never a path.
    if (lfk.empty() || lfk.find(u'/') != TextView::npos || lfk.find(u'\0') != TextView::npos) return Text();
    const Text name = lfkMapFileName(lfk);
    const Text exact = LfkMapFolder + name;
    if (fileExists(exact)) return exact;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(fs::path(toUtf8(LfkMapFolder)), ec);
    if (ec) return Text();
    for (const auto& entry : it) {
        const Text found = fromUtf8(entry.path().filename().string());
        if (equalsIgnoreCase(found, name) && entry.is_regular_file(ec)) return LfkMapFolder + found;
    }
    return Text();
}

void buildFirstIndex() {
    for (auto& row : MapFirstIndex)
        row = {0, 0};
    const auto n = static_cast<std::int32_t>(MapKeys.size()) - 1;
    for (std::int32_t j = 1; j <= n; ++j) {
        if (MapKeys[j].empty()) continue;
        const int row = mapIndexRowOf(MapKeys[j][0]);
        if (row == 0) continue;
        if (MapFirstIndex[row][0] == 0) MapFirstIndex[row][0] = j;
        MapFirstIndex[row][1] = j;
    }
}

void buildSymbolPrefixes() {
    for (auto& entry : SymbolPrefixes)
        entry.clear();
    if (!holdsViramaBack(TypingLanguage)) return;
    const auto n = static_cast<std::int32_t>(MapKeys.size()) - 1;
    for (std::int32_t j = 1; j <= n; ++j) {
        const Text& key = MapKeys[j];
        if (key.size() < 2 || MapValues[j].empty()) continue;
        const int row = mapIndexRowOf(key[0]);
        if (row == 0 || !isSymbolCode(row + 32) || !isConsonantOfLanguage(MapValues[j][0])) continue;
        Text& entry = SymbolPrefixes[row];
        const TextView two = TextView(key).substr(0, 2);
        if (entry.size() >= 2 && TextView(entry).substr(entry.size() - 2) == two) continue;
        entry += two;
    }
}

} // namespace

bool holdsViramaBack(std::int16_t language) {
    return language == 1 || language < 0 || language > 5;
}

Text lfkMapFileName(TextView lfk) {
    return u"KorvelPlus-" + Text(lfk) + u".xml";
}

int mapIndexRowOf(char16_t c) {
    const int code = c < 0x80 ? c : unicodeToCp1252(c);
    return code >= 33 && code <= 172 ? code - 32 : 0;
}

void LoadLfkMapXml(TextView lfk) {
    Text path;
    skipOnFailure([&] { path = findMapFile(lfk); });
    if (path.empty()) return;
    loadLfkMapFile(path);
}

void loadLfkMapFile(TextView path) {
    Text text;
    skipOnFailure([&] { text = readTextFile(path, false, false); });
    const std::vector<Text> pieces = splitLines(text);
    std::vector<Text> keys(1, Text(u" "));
    std::vector<Text> values(1, Text(u" "));
    if (ViramaText.empty()) skipOnFailure([] { SetTypingLanguage(TypingLanguage); });
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        const Text& line = pieces[i];
        const std::size_t open = line.find(EntryOpen);
        if (open == Text::npos || line.find(EntryClose) == Text::npos) continue;
        const std::size_t from = open + EntryOpen.size();
        const std::size_t close = line.find(EntryClose, from);
        // A closing mark only before the opening one leaves an empty content: an entry never found.
        const TextView content = close == Text::npos ? TextView() : TextView(line).substr(from, close - from);
        Text key, value;
        parseEntryContent(content, key, value);
        keys.push_back(std::move(key));
        values.push_back(std::move(value));
    }
    SortMapPairs(keys, values, 0, 0);
    MapKeys = std::move(keys);
    MapValues = std::move(values);
    skipOnFailure([] { buildFirstIndex(); });
    skipOnFailure([] { buildSymbolPrefixes(); });
}

void SortMapPairs(std::vector<Text>& keys, std::vector<Text>& values, std::int32_t low, std::int32_t high) {
    if (high == 0) {
        low = 0;
        high = static_cast<std::int32_t>(keys.size()) - 1;
    }
    static std::mt19937 random(20241);
    // The larger part is sorted by the loop, the smaller by recursion: the stack stays shallow.
    while (low < high) {
        std::uniform_int_distribution<std::int32_t> pick(low, high);
        const std::int32_t a = pick(random), b = pick(random), c = pick(random);
        std::int32_t pivotAt = c;
        if (keys[a] <= keys[b] && keys[b] <= keys[c])
            pivotAt = b;
        else if (keys[b] <= keys[a] && keys[a] <= keys[c])
            pivotAt = a;
        const Text pivot = keys[pivotAt];
        std::int32_t i = low, j = high;
        do {
            while (keys[i] < pivot && i < high)
                ++i;
            while (pivot < keys[j] && j > low)
                --j;
            if (i <= j) {
                std::swap(keys[i], keys[j]);
                std::swap(values[i], values[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - low < high - i) {
            if (low < j) SortMapPairs(keys, values, low, j);
            low = i;
        } else {
            if (i < high) SortMapPairs(keys, values, i, high);
            high = j;
        }
    }
}

} // namespace kv::engine
