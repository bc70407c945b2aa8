// Each encoding's default font, as the shipped converter data name it, draws every character the
// encoding's tables write (the Unicode default every character written toward Unicode): its
// character map, as fontconfig reads it from the installed font, covers them. A default font that
// is not installed (the charted encodings' fonts are no Debian package) is left out.
#include "legacy_tables.h"
#include "platform/fontconfig/fontconfig_fonts.h"
#include "support/build_paths.h"
#include "word_tools/converter_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kv::wordtools::test {
namespace {

// The characters the tables write, placeholders (a table's own, never left in a document) aside.
std::set<char16_t> writtenBy(const std::vector<std::pair<long, RuleSide>>& tables) {
    std::set<char16_t> written;
    for (const auto& [id, side] : tables)
        for (const Text& r : ParseRuleTable(shippedTable(id), side, RuleMode::Plain, true).Replacements)
            for (char16_t c : r)
                if (c < FirstPlaceholder || c > LastPlaceholder) written.insert(c);
    return written;
}

bool covers(const std::vector<platform::CodeRange>& ranges, char16_t c) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const platform::CodeRange& r) { return c >= r.first && c - r.first < r.count; });
}

TEST(DefaultFonts, EachEncodingsDefaultFontDrawsEveryCharacterItsTablesWrite) {
    const ConverterData data =
        loadConverterData(fromUtf8((kv::test::sourceDir() / "data/Rizu/Tamil Fonts Converter/").string()));
    platform::FontconfigFontSystem fonts;
    std::size_t checked = 0;
    for (std::size_t e = 0; e < data.encodings.size(); ++e) {
        const Text& font = data.defaultFonts[e];
        SCOPED_TRACE(toUtf8(data.encodings[e] + u": " + font));
        if (fonts.enumerateFonts(font).empty()) continue;
        std::vector<std::pair<long, RuleSide>> tables;
        for (int legacy = 1; legacy < int(data.encodings.size()); ++legacy) {
            if (e != 0 && legacy != int(e)) continue;
            for (bool option : {false, true})
                tables.push_back(
                    e == 0 ? std::pair{towardUnicodeTableId(legacy, option), RuleSide::TowardUnicode}
                           : std::pair{fromUnicodeTableId(legacy, option), RuleSide::FromUnicode});
        }
        const std::vector<platform::CodeRange> ranges = fonts.unicodeRanges(font);
        std::string missing;
        for (char16_t c : writtenBy(tables)) {
            if (covers(ranges, c)) continue;
            char code[8];
            std::snprintf(code, sizeof code, " U+%04X", unsigned(c));
            missing += code;
        }
        EXPECT_EQ(missing, "");
        ++checked;
    }
    // Lohit Tamil, TSCu_Paranar and the TAM default are Debian's.
    if (checked == 0) GTEST_SKIP() << "none of the default fonts is installed";
    EXPECT_GE(checked, 3u);
}

} // namespace
} // namespace kv::wordtools::test
