// A legacy-font data file whose glyphs are the Unicode Tamil letters themselves, so that what the
// legacy-font scheme types reads as Tamil in a test, and a fixture that loads it into a temporary
// program folder.
#pragma once

#include "engine/legacy_font_data.h"
#include "engine/legacy_font_scheme.h"
#include "tamil_fixture.h"

#include <string>
#include <vector>

namespace kv::engine::test {

inline const std::vector<Text>& tamilVowels() {
    static const std::vector<Text> v = split(u"அ ஆ இ ஈ உ ஊ எ ஏ ஐ ஒ ஓ ஔ", u" ");
    return v;
}
inline const std::vector<Text>& tamilConsonants() {
    static const std::vector<Text> c = split(u"க ங ச ஞ ட ண த ந ப ம ய ர ல வ ழ ள ற ன ஜ ஷ ஸ ஹ க்ஷ ஶ", u" ");
    return c;
}

// The 40 records of a complete data file, one string per record, without line ends.
inline std::vector<Text> unicodeGlyphRecords() {
    const std::vector<Text> signs = split(u"- ா ி ீ ு ூ ெ ே ை ொ ோ ௌ", u" ");
    const Text pulli = u"\u0BCD";
    auto syllables = [&](const Text& c) {
        Text r = c;
        for (std::size_t v = 1; v < signs.size(); ++v)
            r += u" " + c + signs[v];
        return r;
    };
    std::vector<Text> r;
    r.push_back(u"ஃ");
    r.push_back(join(tamilVowels(), u" "));
    Text pullis;
    for (int c = 0; c < 18; ++c)
        pullis += (c ? u" " : u"") + tamilConsonants()[static_cast<std::size_t>(c)] + pulli;
    r.push_back(pullis);
    for (int c = 0; c < 18; ++c)
        r.push_back(syllables(tamilConsonants()[static_cast<std::size_t>(c)]));
    r.push_back(u"ஸ்ரீ\u200D"); // a joiner keeps it apart from the syllable ரீ
    Text grantha;
    for (int c = 18; c < 24; ++c)
        grantha += (c > 18 ? u" " : u"") + tamilConsonants()[static_cast<std::size_t>(c)] + pulli;
    r.push_back(grantha);
    for (int c = 18; c < 24; ++c)
        r.push_back(syllables(tamilConsonants()[static_cast<std::size_t>(c)]));
    r.push_back(u"௦ ௧ ௨ ௩ ௪ ௫ ௬ ௭ ௮ ௯");
    r.push_back(u"௰ ௱ ௲");
    r.push_back(u"௳ ௴ ௵ ௶ ௷ ௸ ௹ ௺ <i> <j> <k> <l> <m> <n> <o> <p> <q> <r> <s> <t> <u> <v> <w>");
    r.push_back(u"ௐ");
    r.push_back(u"all");
    r.push_back(u"keys:");
    r.push_back(u"-");
    r.push_back(u"0 1 2");
    r.push_back(u"0 1 2");
    r.push_back(u"quotes:");
    r.push_back(u"' ' \" \"");
    return r;
}

inline std::string utf8File(const std::vector<Text>& records, const char* lineEnd = "\r\n") {
    std::string bytes = "\xEF\xBB\xBF";
    for (const Text& r : records)
        bytes += toUtf8(r) + lineEnd;
    return bytes;
}

class NuTest : public TamilTest {
  protected:
    void SetUp() override {
        engine.options.lfkChanged(u"Tamil-Unicode7-PhoneticTransliteration");
        load(unicodeGlyphRecords());
        engine.SetTypingLanguageNU(0);
    }

    // Writes the records as a data file and loads it; returns its path.
    Text load(const std::vector<Text>& records, const std::string& name = "data.txt") {
        folder.writeBytes(name, utf8File(records));
        const Text path = folder.rizuPath(name);
        engine.LoadNuDataFile(path);
        return path;
    }
};

} // namespace kv::engine::test
