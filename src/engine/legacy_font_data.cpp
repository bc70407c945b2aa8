/*
 * Loads a legacy-font data file into fresh NuGlyphTables, or shows a message box when the file is
 * not in order. The file's tabs become spaces and its text is split into records, one for each
 * nonblank trimmed line. readRecord then fills the tables record by record, from record 1 up to at
 * most record 40; record 34 also reads records 37, 38 and 40 through readKeypadRemap. A record
 * that breaks the layout throws RecordNotInOrder carrying its number, and loadNuDataFile catches
 * it, names that number in the message and returns with the tables in force untouched. Only after
 * every record it read has passed are the common lengths computed and the fresh tables moved over
 * the ones in force.
 */
#include "engine/legacy_font_data.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/app_info.h"
#include "engine/transliteration_engine.h"
#include "platform/message_box.h"

#include <algorithm>
#include <cstddef>

namespace kv::engine {

namespace {

const Text GroupAddress = Text(SiteAddress) + u"join-korvel-facebook-group.php";

// A record that is not in order: loading stops there.
struct RecordNotInOrder {
    // The 1-based record number the message shows. readKeypadRemap reports 34 for faults in
    // records 37, 38 and 40, and an empty file reports 128.
    int record;
};

// A field whose first character is "0" stands for an empty glyph.
Text glyphOf(const Text& field) {
    // Any field that starts with 0, such as "05", also gives the empty glyph.
    return startsWith(field, u"0") ? Text() : field;
}

// The ANSI code of a field's first character.
int ansiCode(const Text& field) {
    // Only the field's first character is converted; an empty field gives 0.
    return field.empty() ? 0 : unicodeToCp1252(field.front());
}

// Writes the fields in order into table[first] up to table[first + room - 1]. More fields than
// room fails the record; fewer fields leave the remaining slots empty, as the fresh tables had
// them. Example: record 23, with first 19 and room 6, fills consonants 19..24, and a seventh field
// throws RecordNotInOrder{23}.
template <std::size_t N>
void fillGlyphs(std::array<Text, N>& table, std::size_t first, std::size_t room,
                const std::vector<Text>& fields, int record) {
    if (fields.size() > room) throw RecordNotInOrder{record};
    for (std::size_t i = 0; i < fields.size(); ++i)
        table[first + i] = glyphOf(fields[i]);
}

std::vector<Text> fieldsOf(const Text& record) {
    // Splitting on single spaces leaves empty pieces between runs of spaces; CompactLines drops
    // them, so several spaces separate fields just as one space does.
    return CompactLines(split(trimSpaces(record), u" "));
}

// Record 34 names a keypad remapping: keys in record 37, what they type in record 38, and the
// font's four quote characters in record 40.
void readKeypadRemap(NuGlyphTables& t, const std::vector<Text>& records) {
    constexpr int Record = 34;
    // All 40 records must exist here, although records 35, 36 and 39 are never read. A file of 34
    // to 39 records therefore fails at record 34.
    if (records.size() < 40) throw RecordNotInOrder{Record};
    const std::vector<Text> keys = fieldsOf(records[36]);
    const std::vector<Text> values = fieldsOf(records[37]);
    const std::vector<Text> quotes = fieldsOf(records[39]);

    // Key a must exist and convert to a code in 1..126 so that it can index NuKeyRemap. A values
    // record longer than the keys record fails here.
    auto keyCode = [&](std::size_t a) {
        if (a >= keys.size()) throw RecordNotInOrder{Record};
        const int code = ansiCode(keys[a]);
        if (code < 1 || code > NuRemapLastCode) throw RecordNotInOrder{Record};
        return code;
    };
    // Each value pairs with the key at the same position. A "0" maps nothing unless the next value
    // is "1", which sets code 48 for this key; that "1" is then still read as the next key's own
    // value.
    for (std::size_t a = 0; a < values.size(); ++a) {
        if (values[a] != u"0")
            t.NuKeyRemap[static_cast<std::size_t>(keyCode(a))] = ansiCode(values[a]);
        else if (a + 1 < values.size() && values[a + 1] == u"1")
            t.NuKeyRemap[static_cast<std::size_t>(keyCode(a))] = 48;
    }

    // Quote n (1..4) is looked at only where a test reaches it; "0" counts as absent.
    auto present = [&](std::size_t n) {
        if (n > quotes.size()) throw RecordNotInOrder{Record};
        return quotes[n - 1] != u"0";
    };
    auto code = [&](std::size_t n) { return ansiCode(quotes[n - 1]); };
    int& apostrophe = t.NuKeyRemap[39];
    int& doubleQuote = t.NuKeyRemap[34];
    // The quotes fill codes 39 and 34 only where the keys in record 37 left them 0. Example:
    // quotes "0 0 a b" leave the apostrophe 0 at this point, give the double quote the code of b,
    // and the last line then gives the apostrophe the code of a.
    if (apostrophe == 0) {
        if (present(2))
            apostrophe = code(2);
        else if (present(1))
            apostrophe = code(1);
    }
    if (doubleQuote == 0) {
        if (present(4))
            doubleQuote = code(4);
        else if (present(3))
            doubleQuote = code(3);
        else if (present(2) && present(1))
            doubleQuote = code(1);
    }
    if (apostrophe == 0 && present(4) && present(3)) apostrophe = code(3);
}

// Record r is records[r - 1]. Records 35..40 match no branch here. Syllable rows are r - 3 for
// records 4..21 (consonants 1..18) and r - 5 for records 24..29 (consonants 19..24).
void readRecord(NuGlyphTables& t, const std::vector<Text>& records, int r) {
    const std::vector<Text> fields = fieldsOf(records[static_cast<std::size_t>(r - 1)]);
    const Text first = fields.empty() ? Text() : fields.front();
    if (r == 1) {
        t.NuAythamGlyph = glyphOf(first);
    } else if (r == 2) {
        fillGlyphs(t.NuVowelGlyphs, 1, NuVowelCount, fields, r);
    } else if (r == 3) {
        fillGlyphs(t.NuConsonantGlyphs, 1, NuConsonantCount, fields, r);
    } else if (r >= 4 && r <= 21) {
        fillGlyphs(t.NuSyllableGlyphs[static_cast<std::size_t>(r - 3)], 1, NuVowelCount, fields, r);
    } else if (r == 22) {
        t.NuSriGlyph = glyphOf(first);
    } else if (r == 23) {
        fillGlyphs(t.NuConsonantGlyphs, 19, 6, fields, r);
    } else if (r >= 24 && r <= 29) {
        fillGlyphs(t.NuSyllableGlyphs[static_cast<std::size_t>(r - 5)], 1, NuVowelCount, fields, r);
    } else if (r == 30) {
        fillGlyphs(t.NuDigitGlyphs, 0, NuDigitCount, fields, r);
    } else if (r == 31) {
        fillGlyphs(t.NuNumberGlyphs, 1, NuNumberCount, fields, r);
    } else if (r == 32) {
        fillGlyphs(t.NuSymbolGlyphs, 1, NuSymbolCount, fields, r);
    } else if (r == 33) {
        t.NuOmGlyph = glyphOf(first);
    } else if (r == 34) {
        // "all" maps every code from 32 to 126 to itself and never reads records 37, 38 or 40.
        if (first == u"all") {
            for (int c = 32; c <= NuRemapLastCode; ++c)
                t.NuKeyRemap[static_cast<std::size_t>(c)] = c;
        } else {
            readKeypadRemap(t, records);
        }
    }
}

// Returns the length of *first when every glyph in [first, last) has that length, and 0 otherwise.
// A range of empty glyphs also gives 0. first must not equal last.
int commonLength(const Text* first, const Text* last) {
    const std::size_t len = first->size();
    for (const Text* g = first; g != last; ++g)
        if (g->size() != len) return 0;
    return static_cast<int>(len);
}

void showNotInOrder(const Text& message) {
    platform::showMessageBox(message, AppTitle, platform::MsgButtons::Ok, platform::MsgIcon::Information);
}

} // namespace

std::vector<Text> CompactLines(const std::vector<Text>& texts) {
    std::vector<Text> out;
    for (const Text& t : texts) {
        Text trimmed = trimSpaces(t);
        if (!trimmed.empty()) out.push_back(std::move(trimmed));
    }
    return out;
}

// Used for a file of exactly one record; unlike nuRecordFailureMessage, it names no record number.
Text nuSingleRecordMessage(TextView path) {
    return u"NOTE: The following is only an INFORMATIONAL message generated by 'Korvel+' (and not an error "
           u"message generated by your system)\r\n\r\nDear User,\r\n\r\nThe data in the data file '" +
           Text(path) +
           u"' is not in order. Hence, unable to process the data file.\r\n\r\nSo, kindly check and ensure "
           u"that the data in the abovementioned data file is in order in ALL respects so that it can be "
           u"processed successfully. Otherwise, when you start typing, EITHER no characters will get "
           u"displayed OR some or all of the characters will get displayed incorrectly.";
}

Text nuRecordFailureMessage(TextView path, int record) {
    return u"NOTE: The following is only an INFORMATIONAL message generated by 'Korvel++' (and not an error "
           u"message generated by your system)\r\n\r\nDear User,\r\n\r\nThe data in the data file '" +
           Text(path) +
           u"' is not in order. Hence, unable to process the data file.\r\n\r\nSo, kindly check and ensure "
           u"that the data in the abovementioned data file is in order in all respects so that it can be "
           u"processed successfully. Otherwise, when you start typing, EITHER no characters will get "
           u"displayed OR some or all of the characters will get displayed incorrectly.\r\n\r\nIf you "
           u"require any help in this regard, please write to me at Korvel's Facebook Group - " +
           GroupAddress + u". Mention this number - " + numberText(record);
}

// Loads into legacyFont.glyphs, the engine's tables in force, so a file that fails leaves the
// scheme typing the glyphs it already had.
void TransliterationEngine::LoadNuDataFile(TextView path) {
    loadNuDataFile(path, legacyFont.glyphs);
}

void loadNuDataFile(TextView path, NuGlyphTables& inForce) {
    // Fresh tables: a file never leaves glyphs of an earlier encoding behind, and a file that is
    // not in order leaves the tables in force as they were.
    NuGlyphTables fresh;
    // Space starts out mapped to itself; a key in record 37 can still remap it.
    fresh.NuKeyRemap[32] = 32;

    Text content;
    long encoding = 0;
    // If skipOnFailure lets a failed read pass, content stays empty and the load fails as record
    // 128. The variable encoding is not used after the read.
    skipOnFailure([&] { ReadTextFileAnyEncoding(path, content, encoding, false, false); });
    // Tabs separate fields just as spaces do. Blank lines are dropped, so record numbers count
    // only nonblank lines.
    const std::vector<Text> records = CompactLines(splitLines(replaceAll(content, u"\t", u" ")));

    if (records.size() == 1) {
        skipOnFailure([&] { showNotInOrder(nuSingleRecordMessage(path)); });
        return;
    }
    // Starts at 128, the number an empty file reports. Inside the loop it holds the record being
    // read, which the catch-all handler reports.
    int record = 128;
    try {
        if (records.empty()) throw RecordNotInOrder{128};
        // Lines after the 40th are ignored. A shorter file reads only the records it has and
        // leaves the other tables empty, unless it reaches record 34.
        const int last = static_cast<int>(std::min<std::size_t>(records.size(), 40));
        for (record = 1; record <= last; ++record)
            readRecord(fresh, records, record);
    } catch (const RecordNotInOrder& failed) {
        skipOnFailure([&] { showNotInOrder(nuRecordFailureMessage(path, failed.record)); });
        return;
    } catch (...) {
        skipOnFailure([&] { showNotInOrder(nuRecordFailureMessage(path, record)); });
        return;
    }

    // The three groups are vowels 1..12, consonants 1..18 and consonants 19..24. Example: twelve
    // vowel glyphs that are all two units long give 2; if one of them is three units long, the
    // result is 0.
    fresh.NuCommonLengths = {
        commonLength(&fresh.NuVowelGlyphs[1], &fresh.NuVowelGlyphs[NuVowelCount] + 1),
        commonLength(&fresh.NuConsonantGlyphs[1], &fresh.NuConsonantGlyphs[18] + 1),
        commonLength(&fresh.NuConsonantGlyphs[19], &fresh.NuConsonantGlyphs[NuConsonantCount] + 1)};
    // The only place the tables in force change, reached only when every record read has passed.
    inForce = std::move(fresh);
}

} // namespace kv::engine
