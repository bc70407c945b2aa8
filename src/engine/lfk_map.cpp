#include "engine/lfk_map.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/app_info.h"
#include "core/data_folders.h"
#include "core/unreadable_files.h"
#include "engine/transliteration_engine.h"
#include "platform/message_box.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace kv::engine {

namespace {

constexpr TextView EntryOpen = u"<om>";
constexpr TextView EntryClose = u"</om>";
constexpr TextView LineFeedEscape = u"|`~`|";

bool isConsonantOfLanguage(const ScriptTables& t, char16_t c) {
    return (c >= t.ConsonantFirstCode && c <= t.ConsonantLastCode) ||
           (c >= t.NuktaFirstCode && c <= t.NuktaLastCode);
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

void buildFirstIndex(LfkMap& map) {
    for (auto& row : map.MapFirstIndex)
        row = {0, 0};
    const auto n = static_cast<std::int32_t>(map.MapKeys.size()) - 1;
    for (std::int32_t j = 1; j <= n; ++j) {
        if (map.MapKeys[j].empty()) continue;
        const int row = mapIndexRowOf(map.MapKeys[j][0]);
        if (row == 0) continue;
        if (map.MapFirstIndex[row][0] == 0) map.MapFirstIndex[row][0] = j;
        map.MapFirstIndex[row][1] = j;
    }
}

void buildSymbolPrefixes(LfkMap& map, const ScriptTables& script) {
    for (auto& entry : map.SymbolPrefixes)
        entry.clear();
    if (!holdsViramaBack(script.TypingLanguage)) return;
    const auto n = static_cast<std::int32_t>(map.MapKeys.size()) - 1;
    for (std::int32_t j = 1; j <= n; ++j) {
        const Text& key = map.MapKeys[j];
        if (key.size() < 2 || map.MapValues[j].empty()) continue;
        const int row = mapIndexRowOf(key[0]);
        if (row == 0 || !isSymbolCode(row + 32) || !isConsonantOfLanguage(script, map.MapValues[j][0]))
            continue;
        Text& entry = map.SymbolPrefixes[row];
        const TextView two = TextView(key).substr(0, 2);
        if (entry.size() >= 2 && TextView(entry).substr(entry.size() - 2) == two) continue;
        entry += two;
    }
}

} // namespace

Text lfkMapFileName(TextView lfk) {
    return u"KorvelPlus-" + Text(lfk) + u".xml";
}

void TransliterationEngine::LoadLfkMapXml(TextView lfk) {
    Text path;
    skipOnFailure([&] { path = findMapFile(lfk); });
    if (path.empty()) return;
    loadLfkMapFile(path);
}

Text tooManyMapEntriesMessage(TextView path) {
    return u"The map file '" + Text(path) + u"' holds more than " + numberText(MaxMapEntries) +
           u" entries, more than a map can hold. Hence, it is not loaded, and typing goes on with the map "
           u"loaded before.";
}

void TransliterationEngine::loadLfkMapFile(TextView path) {
    Text text;
    long encoding = 0;
    skipOnFailure([&] { ReadTextFileAnyEncoding(path, text, encoding, false, false, MapFileSizeLimit); });
    // An empty file loads as a map without entries, while a file the reader could not read (and
    // has reported) leaves the map in force.
    if (encoding == 0 && !isEmptyFile(path)) return;
    const std::vector<Text> pieces = splitLines(text);
    std::vector<Text> keys(1, Text(u" "));
    std::vector<Text> values(1, Text(u" "));
    if (script.ViramaText.empty()) skipOnFailure([&] { SetTypingLanguage(script.TypingLanguage); });
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        const Text& line = pieces[i];
        const std::size_t open = line.find(EntryOpen);
        if (open == Text::npos || line.find(EntryClose) == Text::npos) continue;
        const std::size_t from = open + EntryOpen.size();
        const std::size_t close = line.find(EntryClose, from);
        // A closing mark only before the opening one leaves an empty content: an entry never found.
        const TextView content = close == Text::npos ? TextView() : TextView(line).substr(from, close - from);
        if (static_cast<std::int32_t>(keys.size()) > MaxMapEntries) {
            skipOnFailure([&] {
                platform::showMessageBox(tooManyMapEntriesMessage(path), AppTitle, platform::MsgButtons::Ok,
                                         platform::MsgIcon::Information);
            });
            return;
        }
        Text key, value;
        parseEntryContent(content, key, value);
        keys.push_back(std::move(key));
        values.push_back(std::move(value));
    }
    // Not one entry: empty, or not a map at all.
    if (keys.size() == 1) noteUnreadableFile(path);
    SortMapPairs(keys, values, 0, 0);
    lfkMap.MapKeys = std::move(keys);
    lfkMap.MapValues = std::move(values);
    skipOnFailure([&] { buildFirstIndex(lfkMap); });
    skipOnFailure([&] { buildSymbolPrefixes(lfkMap, script); });
}

namespace {

void sortPairs(std::vector<Text>& keys, std::vector<Text>& values, std::int32_t low, std::int32_t high,
               std::mt19937& random) {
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
            if (low < j) sortPairs(keys, values, low, j, random);
            low = i;
        } else {
            if (i < high) sortPairs(keys, values, i, high, random);
            high = j;
        }
    }
}

} // namespace

void SortMapPairs(std::vector<Text>& keys, std::vector<Text>& values, std::int32_t low, std::int32_t high) {
    if (high == 0) {
        low = 0;
        high = static_cast<std::int32_t>(keys.size()) - 1;
    }
    // A generator of its own per sort: a load never depends on the loads before it.
    std::mt19937 random(20241);
    sortPairs(keys, values, low, high, random);
}

} // namespace kv::engine
