/*
 * Reads the user's Xmods file into the engine's XmodsTables and applies the two kinds of mapping
 * while typing. loadXmods walks the file's <Maps>, <ModifierCharacter>, <Mods> and <ExtendMods>
 * markers in that order. It reads the alternate mappings with their erase counts, then the
 * modifier character, then the extended pairs filed by the Tamil character they start with, then
 * the switch that derives pairs for bare consonants. applyAltMappings matches the word's last
 * typed keys against the alternate mappings, and ApplyExtendedModifier, run for the modifier key,
 * matches the end of the output buffer against the extended pairs. Any table overflow or malformed
 * line stops the load with a subscript failure.
 */
#include "engine/xmods_tables.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/data_folders.h"
#include "core/keyed_settings.h"
#include "core/unreadable_files.h"
#include "engine/legacy_font_data.h"
#include "engine/phonetic_buffer.h"
#include "engine/tamil_scheme.h"
#include "engine/transliteration_engine.h"

#include <algorithm>
#include <vector>

namespace kv::engine {

namespace {

constexpr char16_t FirstBase = 0x0B81;
constexpr char16_t LastBase = 0x0BCD;

// Every malformed or overflowing input ends here; since the load runs under reportOnFailure, it
// stops with whatever was already stored.
[[noreturn]] void notInOrder() {
    throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range");
}

int length(const Text& t) {
    return static_cast<int>(t.size());
}

// The index of the first line equal to `marker` from `from` on; lines.size() when there is none.
std::size_t find(const std::vector<Text>& lines, TextView marker, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i] == marker) return i;
    return lines.size();
}

// The index is the offset from U+0B81, so க (U+0B95) is column 20; a character outside
// U+0B81..U+0BCD throws.
template <class Tables> auto& column(Tables& x, char16_t base) {
    if (base < FirstBase || base > LastBase) notInOrder();
    return x.ExtendedMappings[static_cast<std::size_t>(base - FirstBase)];
}

// Pairs are 1-based: count is raised first, so the first pair lands in slot 1, and adding to a
// column that already holds 50 throws.
void addPair(XmodsTables& x, ExtendedColumn& col, const Text& key, const Text& replacement) {
    if (col.count >= ExtendedPairsPerColumn) notInOrder();
    ++col.count;
    col.pairs[static_cast<std::size_t>(col.count)] = {key, replacement};
    x.ExtendedMappingMaxKeyLength = std::max(x.ExtendedMappingMaxKeyLength, length(key));
}

// Alternate-mapping lines, from `from` up to "<ModifierCharacter>"; returns that marker's index.
std::size_t readAltMappings(XmodsTables& x, const std::vector<Text>& lines, std::size_t from, bool boxOn) {
    // Only lines that start with an ASCII letter are mappings, and only while the alternate box is
    // ticked. The fields are key, an unread second field, output and erase count, so a line "ee =
    // X 2" stores key ee, output X and erase count 2.
    int stored = 0;
    std::size_t i = from;
    for (; i < lines.size() && lines[i] != u"<ModifierCharacter>"; ++i) {
        const std::vector<Text> fields = split(lines[i], u" ");
        const char16_t first = fields[0].empty() ? 0 : fields[0][0];
        const bool counts = (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z');
        if (!counts || !boxOn) continue;
        // A thirtieth mapping, or a line with fewer than four fields, stops the load.
        if (stored == AltMappingSlots || fields.size() < 4) notInOrder();
        ++stored;
        x.AltMappings[static_cast<std::size_t>(stored)] = {fields[0], fields[2], fields[3]};
        x.AltMappingMaxKeyLength = std::max(x.AltMappingMaxKeyLength, length(fields[0]));
        // EeMapped and OoMapped switch the scheme's e and o rows to their longer forms.
        if (fields[0] == u"ee")
            x.EeMapped = 1;
        else if (fields[0] == u"oo")
            x.OoMapped = 1;
    }
    // The modifier is the first character of the line after the marker. A code at 0x8000 or above
    // is stored as its signed 16-bit value, so 0x8000 becomes -32768, which reads as no modifier.
    // With no marker, or no line after it, the earlier value stays.
    if (i < lines.size() && i + 1 < lines.size() && !lines[i + 1].empty()) {
        const char16_t c = lines[i + 1][0];
        x.ModifierChar = c >= 0x8000 ? static_cast<std::int32_t>(c) - 0x10000 : c;
    }
    // With the box off this is 0, even if slots still hold keys from an earlier load.
    x.AltMappingCount = stored;
    return i;
}

// Extended-mapping lines, from `from` up to "<ExtendMods>"; returns that marker's index.
std::size_t readExtendedMappings(XmodsTables& x, const std::vector<Text>& lines, std::size_t from) {
    std::size_t i = from;
    for (; i < lines.size() && lines[i] != u"<ExtendMods>"; ++i) {
        const char16_t first = lines[i][0];
        // Only lines starting between U+0B81 and U+7FFF are pairs; ASCII lines such as comments
        // are passed over.
        if (first <= 0x0B80 || first >= 0x8000) continue;
        const std::vector<Text> fields = split(lines[i], u" ");
        // Field 1 is the key and one more character.
        if (fields.size() < 3 || fields[0].size() < 2) notInOrder();
        // The key's first character picks its column, so a key starting above U+0BCD throws inside
        // column.
        const Text key = fields[0].substr(0, fields[0].size() - 1);
        addPair(x, column(x, key[0]), key, fields[2]);
    }
    return i;
}

// Each pair of a consonant column also serves after the consonant whose virama is gone.
void deriveBareConsonantPairs(XmodsTables& x) {
    // n is taken before the inner loop so the copies added here are not copied again. Each column
    // doubles, so a column already holding more than 25 pairs overflows.
    for (char16_t c = 0x0B95; c <= 0x0BB9; ++c) {
        ExtendedColumn& col = column(x, c);
        const int n = col.count;
        for (int k = 1; k <= n; ++k) {
            const auto [key, replacement] = col.pairs[static_cast<std::size_t>(k)];
            // A key K plus one character with replacement R plus one character gives the pair K
            // and R; an empty replacement stays empty.
            addPair(x, col, key.substr(0, key.size() - 1),
                    replacement.empty() ? Text() : replacement.substr(0, replacement.size() - 1));
        }
    }
}

void loadXmods(TransliterationEngine& e, TextView path) {
    XmodsTables& x = e.xmods;
    // Read as every data file is: a file that cannot be read is named with what is wrong and gives
    // no mappings; a damaged one keeps its good lines.
    const DataFileText read = readDataFileText(path);
    // A file not read whole gives empty content, so every section below finds nothing.
    Text content = read.whole ? withDamagedLinesEmptied(read.text) : Text();
    const bool altOn = e.options.ExtMapsBox(2) == 1;
    const bool extOn = e.options.ExtMapsBox(1) == 1;
    // Ticking the alternate box enables the commented ee, oo and w lines by dropping their #. Only
    // lines that follow a CRLF are matched, so such a line on the first line stays commented.
    if (altOn) {
        for (TextView commented : {u"#ee = ", u"#oo = ", u"#w = "})
            replaceAllInPlace(content, u"\r\n" + Text(commented), u"\r\n" + Text(commented.substr(1)));
    }
    const std::vector<Text> lines = CompactLines(splitLines(replaceAll(content, u"\t", u" ")));
    // Only the first problem found is noted; the load still goes on, so the tables below are reset
    // even for an unreadable file.
    if (!read.fault.empty())
        noteUnreadableFile(path, read.fault);
    else if (read.text.empty())
        noteUnreadableFile(path, u"it is empty");
    else if (find(lines, u"<Maps>", 0) == lines.size())
        noteUnreadableFile(path, u"it holds no <Maps> part: it is no xmods file");
    else if (find(lines, u"<Mods>", 0) == lines.size())
        noteUnreadableFile(path, u"it is cut short: it holds no <Mods> part");

    // Both maximum key lengths restart at 1, not 0, so each applier tries at least one character
    // or key whenever the word has one.
    for (ExtendedColumn& col : x.ExtendedMappings)
        col.count = 0;
    x.ExtendedMappingMaxKeyLength = 1;
    x.AltMappingMaxKeyLength = 1;

    // <Maps> is searched from the second line; without it, alternate lines are read from the first
    // line. Each later section starts after the marker that ended the one before, or, when its own
    // marker is missing, where that marker was looked for.
    const std::size_t maps = find(lines, u"<Maps>", 1);
    const std::size_t modifier = readAltMappings(x, lines, maps < lines.size() ? maps + 1 : 0, altOn);
    const std::size_t modsSearch = modifier + 1;
    const std::size_t mods = find(lines, u"<Mods>", modsSearch);
    const std::size_t modsStart = mods < lines.size() ? mods + 1 : modsSearch;
    // With the extended box off, the extended tables stay emptied and ExtendModsOn keeps its
    // earlier value.
    if (!extOn) return;
    const std::size_t extend = readExtendedMappings(x, lines, modsStart);
    const std::size_t switchLine = extend < lines.size() ? extend + 1 : modsStart;
    long long on = 0;
    // The line after <ExtendMods> is the switch; anything that is not a number leaves it 0, and
    // only the value 1 derives bare-consonant pairs.
    if (switchLine < lines.size() && !parseInt(lines[switchLine], on)) on = 0;
    x.ExtendModsOn = static_cast<int>(on);
    if (x.ExtendModsOn == 1) deriveBareConsonantPairs(x);
}

bool isVowelSign(char16_t c) {
    return c >= 0x0BBE && c <= 0x0BCC;
}

} // namespace

Text xmodsFilePath() {
    // An unset TypingDataFolder falls back to the named base folder, and the relative path is
    // appended to it directly.
    const Text folder = TypingDataFolder.empty() ? GetBaseFolder(TypingDataFolderName) : TypingDataFolder;
    return folder + u"Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt";
}

void TransliterationEngine::LoadXmodsFile() {
    loadXmodsFileFrom(xmodsFilePath());
}

void TransliterationEngine::loadXmodsFileFrom(TextView path) {
    reportOnFailure(XmodsFillTag, [&] { loadXmods(*this, path); });
}

void TransliterationEngine::ClearXmodsTables(int what) {
    // The value 10 clears the extended mappings and their switch, and 20 clears the alternate
    // mappings' keys and the ee/oo flags; any other value does nothing. AltMappingCount is kept,
    // but applyAltMappings stops at the first empty key.
    reportOnFailure(u"IXm", [&] {
        if (what == 10) {
            for (ExtendedColumn& col : xmods.ExtendedMappings)
                col.count = 0;
            xmods.ExtendModsOn = 0;
        } else if (what == 20) {
            xmods.EeMapped = 0;
            xmods.OoMapped = 0;
            for (AltMapping& m : xmods.AltMappings)
                m.key.clear();
        }
    });
}

void applyAltMappings(TransliterationEngine& e) {
    XmodsTables& x = e.xmods;
    const WordState& w = e.word;
    const int count = w.PhoneticKeyCount;
    reportOnFailure([count] { return u"DT-schm " + numberText(count); },
                    [&] {
                        x.AltMappingMatched = 0;
                        // Tails are counted in key slots but bounded by the longest mapping key's
                        // character count; with no keys nothing is matched.
                        const int longest = std::min(x.AltMappingMaxKeyLength, count);
                        if (longest < 1) return;
                        // The word's last keys one after another, once: each shorter tail ends the longer
                        // one.
                        Text keys;
                        // Slots are 1-based: for keys s, h, a and longest 3 the string is sha, and
                        // the loop below tries sha, then ha, then a, trimming each slot's key off
                        // the front.
                        for (int slot = count - longest + 1; slot <= count; ++slot)
                            keys += w.PhoneticKeys.at(slot);
                        std::size_t start = 0;
                        for (int i = longest; i >= 1; --i) {
                            const TextView tail = TextView(keys).substr(start);
                            start += w.PhoneticKeys.at(count - i + 1).size();
                            // A tail that reads ng is passed over when the slot two before the
                            // last holds g, as in g n g.
                            if (tail == u"ng" && w.PhoneticKeys.at(count - 2) == u"g") continue;
                            // The first mapping in slot order whose key equals the tail wins, and
                            // longer tails are tried before shorter ones.
                            for (int k = 1; k <= std::min(x.AltMappingCount, AltMappingSlots); ++k) {
                                const AltMapping& m = x.AltMappings[static_cast<std::size_t>(k)];
                                if (m.key.empty()) break;
                                if (m.key != tail) continue;
                                x.AltMappingMatched = 1;
                                // An erase count that is not a whole number throws after
                                // AltMappingMatched is already 1; zero or a negative count erases
                                // nothing.
                                long long erase = 0;
                                if (!parseInt(m.eraseCount, erase))
                                    throw FailureError(failure_no::TypeMismatch, u"Type mismatch");
                                // Never more than the word holds: the emitters stop at its start.
                                if (erase > 0)
                                    EraseChars(e, static_cast<int>(std::min<long long>(erase, 1000)));
                                EmitText(e, m.output);
                                return;
                            }
                        }
                    });
}

void ApplyExtendedModifier(TransliterationEngine& e, int& applied) {
    const XmodsTables& x = e.xmods;
    WordState& w = e.word;
    // applied must come in as 0, because the search below runs only while it is. A trailing
    // backtick is dropped from the output before matching and stays dropped.
    skipOnFailure([&] {
        if (!w.PhoneticOutBuffer.empty() && w.PhoneticOutBuffer.back() == u'`')
            w.PhoneticOutBuffer.pop_back();
    });
    const Text word = w.PhoneticOutBuffer;
    const int n = std::min(x.ExtendedMappingMaxKeyLength, length(word));
    // Nothing is tried unless the word ends in a character between U+0B81 and U+0BCD.
    if (n < 1 || word.back() < FirstBase || word.back() > LastBase) return;
    const char16_t lastChar = word.back();
    // Tails are tried longest first, and each is compared only with pairs of the same length in
    // the column of its first character.
    for (int len = n; len >= 1 && applied == 0; --len) {
        skipOnFailure([&] {
            const Text tail = word.substr(word.size() - static_cast<std::size_t>(len));
            if (tail[0] < FirstBase || tail[0] > LastBase) return;
            const ExtendedColumn& col = column(x, tail[0]);
            for (int k = 1; k <= col.count; ++k) {
                const auto& [key, replacement] = col.pairs[static_cast<std::size_t>(k)];
                if (length(key) != len) continue;
                if (key == tail) {
                    EraseChars(e, len);
                    EmitText(e, replacement);
                    applied = 1;
                    return;
                }
                // With the extension on, a pair for ள் also serves ளி, ளா, ...
                if (isVowelSign(lastChar) && x.ExtendModsOn == 1 &&
                    tail == key.substr(0, key.size() - 1) + lastChar) {
                    // For key ள் and tail ளி, the replacement loses its last character and takes ி
                    // in its place.
                    EraseChars(e, len);
                    EmitText(e,
                             (replacement.empty() ? Text() : replacement.substr(0, replacement.size() - 1)) +
                                 lastChar);
                    applied = 1;
                    return;
                }
            }
        });
    }
    // The modifier key does not count as a typed key; a modifier that the key entry did not
    // record leaves the word's keys alone.
    if (applied == 1 && w.PhoneticKeyCount >= 1 &&
        w.PhoneticKeys.at(w.PhoneticKeyCount) == Text(1, char16_t(x.ModifierChar))) {
        // Emptying the slot and lowering the count drop the modifier from the word's keys, so
        // applyAltMappings no longer sees it.
        w.PhoneticKeys.store(w.PhoneticKeyCount, Text());
        --w.PhoneticKeyCount;
    }
}

} // namespace kv::engine
