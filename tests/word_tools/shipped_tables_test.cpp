// The shipped tables (TSCII 1.7, TAM, Bamini, Vanavil, TAB): their layout as the parse reads it, TSCII
// against the C library's TSCII converter, and real Tamil words through each encoding and back.
#include "core/tamil_composition.h"
#include "legacy_tables.h"
#include "platform/message_box.h"
#include "support/tamil_word_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kv::wordtools::test {
namespace {

TEST(ShippedTables, EachParsesWithItsQuoteRulesBlockAndTail) {
    platform::ScriptedMessageBoxes boxes;
    for (int encoding : ShippedEncodings) {
        for (bool option : {false, true}) {
            const ParsedRuleTable toward =
                ParseRuleTable(shippedTable(towardUnicodeTableId(encoding, option)), RuleSide::TowardUnicode,
                               RuleMode::Formatted, false);
            const ParsedRuleTable from = ParseRuleTable(shippedTable(fromUnicodeTableId(encoding, option)),
                                                        RuleSide::FromUnicode, RuleMode::Formatted, false);
            for (const ParsedRuleTable* t : {&toward, &from}) {
                ASSERT_TRUE(t->hasBlock()) << encoding;
                EXPECT_LT(t->BlockEnd, t->TailStart);
                // Toward Unicode the tail of TSCII, TAM and TAB runs unasked: their sign glyphs are
                // no ASCII that English text could hold, and a lone one left would stay a Latin-1
                // sign. Bamini's and Vanavil's are letters and marks, and wait to be asked for.
                const bool unasked = t == &toward && encoding != BaminiIndex && encoding != VanavilIndex;
                EXPECT_EQ(t->LastRule, unasked ? long(t->Finds.size()) - 1 : t->TailStart - 1) << encoding;
                ASSERT_EQ(t->WildcardRules.size(), 2u);
                for (long line : t->WildcardRules) {
                    const Text& straight = t->Finds[std::size_t(line)];
                    EXPECT_TRUE(straight == u"\"" || straight == u"'") << toUtf8(straight);
                }
            }
        }
        EXPECT_NE(shippedTable(towardUnicodeTableId(encoding, false)),
                  shippedTable(towardUnicodeTableId(encoding, true)));
    }
    EXPECT_TRUE(boxes.shown.empty());
    // The table of an index without an encoding is missing.
    Text none;
    EXPECT_FALSE(LoadConversionTable(towardUnicodeTableId(6, false), ConversionTableType, none));
}

// Each line of `lines` decoded by iconv from TSCII and put in NFC (Tamil's two-part vowel signs joined).
std::vector<Text> iconvTscii(const std::vector<std::string>& lines) {
    const auto path =
        std::filesystem::temp_directory_path() / ("kavirel-tscii-" + std::to_string(::getpid()));
    {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& l : lines)
            out << l << '\n';
    }
    std::vector<Text> decoded =
        split(fromUtf8(kv::test::commandOutput("iconv -f TSCII -t UTF-8 '" + path.string() + "'")), u"\n");
    std::filesystem::remove(path);
    for (Text& d : decoded)
        composeTamilVowelSigns(d);
    return decoded;
}

TEST(TsciiTable, ReadsEveryByteAndSyllableAsTheCLibraryDoes) {
    std::vector<std::string> samples;
    for (int b = 0x80; b <= 0xFF; ++b)
        if (b != 0xA0 && b != 0xFF && b != 0xA9) samples.push_back(std::string(1, char(b)));
    // Prefix vowel signs stand before the consonant; suffix signs and the AU length mark after it.
    const std::string consonants = "\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9";
    for (char c : consonants) {
        for (const char* p : {"\xA6", "\xA7", "\xA8"})
            samples.push_back(p + std::string(1, c));
        for (const char* s : {"\xA1", "\xA2", "\xA3", "\xA4", "\xA5"})
            samples.push_back(std::string(1, c) + s);
        samples.push_back("\xA6" + std::string(1, c) + "\xA1");
        samples.push_back("\xA7" + std::string(1, c) + "\xA1");
        samples.push_back("\xA6" + std::string(1, c) + "\xAA");
        samples.push_back("\xA7" + std::string(1, c) + "\xAA");
    }
    samples.push_back("\xC0\xA1\xC8\xA1\xB8\xEC\xAF\xF2\xA4\xC1\xB8\xC3\xE5\xB7"); // a sentence's worth
    const std::vector<Text> expected = iconvTscii(samples);
    ASSERT_GE(expected.size(), samples.size()) << "iconv -f TSCII did not run";
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(toUtf8(fromLegacy(TsciiIndex, charactersOf(samples[i]))), toUtf8(expected[i]))
            << "bytes " << std::hex << int((unsigned char)samples[i][0]) << " " << samples[i].size();
}

TEST(TsciiTable, PrefixSignsBeforeGranthaFollowTheFont) {
    // The C library reads a prefix sign before JA, SSA, SA, HA and KSSA (0x83 to 0x87) in logical
    // order, as a sign of the letter before it; the fonts draw it before the consonant that follows,
    // and the table reads it so.
    const std::vector<std::pair<std::string, Text>> cases = {
        {"\xA6\x83", u"ஜெ"},     {"\xA7\x84", u"ஷே"},      {"\xA8\x85", u"ஸை"},
        {"\xA6\x86\xA1", u"ஹொ"}, {"\xA7\x87\xA1", u"க்ஷோ"}, {"\xA6\x85\xAA", u"ஸௌ"},
    };
    const std::vector<Text> library = iconvTscii({cases[0].first});
    ASSERT_FALSE(library.empty());
    EXPECT_EQ(library[0], u"\u0BC6ஜ");
    for (const auto& [bytes, unicode] : cases)
        EXPECT_EQ(fromLegacy(TsciiIndex, charactersOf(bytes)), unicode) << toUtf8(unicode);
}

// Text written by the C library's TSCII converter (iconv) is read word for word as it reads it:
// the aspell list's words and words with grantha letters it writes its own way (ஸு, ஹு, ஸூ, ஹூ as
// the letter with the pulli and the sign glyph; a prefix sign after a grantha letter). A prefix sign
// between two grantha letters is read as the fonts draw it, before the letter it belongs to, as the
// converter writes it, unless a sign glyph read after a letter follows: the words with such a
// prefix sign otherwise are left out.
TEST(TsciiTable, ReadsWhatTheCLibraryWritesAsItReadsIt) {
    std::vector<Text> words = kv::test::aspellTamilWords();
    if (words.empty()) GTEST_SKIP() << "aspell-ta is not installed";
    for (const char16_t* w :
         {u"ஆடியன்ஸுக்கு", u"ராஹு", u"ஹுசைனி", u"ஸூர்யா", u"ஹூ", u"ஹூஸ்டன்", u"ஸுந்தர்", u"ஜேம்ஸ்", u"ஷேக்ஸ்பியர்",
          u"ராஜேஷ்", u"ராஜேஷும்", u"ஜேஷு", u"ஹைஸூ", u"ஜெஸி", u"ஜோதி", u"ஹைதராபாத்", u"க்ஷுத்ர"})
        words.push_back(w);
    const auto path =
        std::filesystem::temp_directory_path() / ("kavirel-words-" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary) << toUtf8(join(words, u"\n")) << '\n';
    const std::vector<Text> written =
        split(fromUtf8(kv::test::commandOutput("iconv -f UTF-8 -t TSCII '" + path.string() +
                                               "' | iconv -f "
                                               "ISO-8859-1 -t UTF-8")),
              u"\n");
    const std::vector<Text> read = split(
        fromUtf8(kv::test::commandOutput("iconv -f UTF-8 -t TSCII '" + path.string() + "' | iconv -f TSCII")),
        u"\n");
    std::filesystem::remove(path);
    ASSERT_GE(written.size(), words.size()) << "iconv -t TSCII did not run";
    ASSERT_GE(read.size(), words.size());
    const auto isGrantha = [](char16_t c) { return c >= 0x83 && c <= 0x87; };
    const auto isPrefixSign = [](char16_t c) { return c >= 0xA6 && c <= 0xA8; };
    std::size_t compared = 0, failed = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Text& bytes = written[i]; // each byte as the code point of its value
        bool between = false;
        for (std::size_t k = 0; k + 2 < bytes.size(); ++k)
            between =
                between || (isGrantha(bytes[k]) && isPrefixSign(bytes[k + 1]) && isGrantha(bytes[k + 2]) &&
                            !(k + 3 < bytes.size() && bytes[k + 3] >= 0xA2 && bytes[k + 3] <= 0xA5));
        if (between) continue;
        std::string raw;
        for (char16_t c : bytes)
            raw += char(c);
        Text expected = read[i];
        composeTamilVowelSigns(expected);
        ++compared;
        const Text ours = fromLegacy(TsciiIndex, charactersOf(raw));
        if (ours == expected) continue;
        if (++failed <= 20)
            ADD_FAILURE() << toUtf8(words[i]) << " is read as " << toUtf8(ours) << ", not "
                          << toUtf8(expected);
    }
    EXPECT_EQ(failed, 0u) << "of " << compared << " words";
    EXPECT_GT(compared, words.size() * 99 / 100);
}

// Without the vowel-sign option a lone TSCII sign glyph is still read as its sign: the glyphs are
// no ASCII that English text or a fill-in blank could hold.
TEST(TsciiTable, ALoneSignGlyphIsReadWithoutTheVowelSignOption) {
    const ParsedRuleTable table = ParseRuleTable(shippedTable(towardUnicodeTableId(TsciiIndex, false)),
                                                 RuleSide::TowardUnicode, RuleMode::Plain, false);
    const std::pair<const char*, const char16_t*> cases[] = {
        {"\xA1", u"ா"}, {"\xA2", u"ி"}, {"\xA3", u"ீ"},
        {"\xA4", u"ு"}, {"\xA5", u"ூ"}, {"\xA6", u"ெ"},
        {"\xA7", u"ே"}, {"\xA8", u"ை"}, {"\xC0\xA2\xC8\xF3\xA7", u"பிறந்ே"},
    };
    for (const auto& [bytes, unicode] : cases) {
        Text text = charactersOf(bytes);
        PlainRuleRun(table).apply(text);
        EXPECT_EQ(toUtf8(text), toUtf8(unicode)) << bytes;
    }
}

// Letters that an encoding cannot write at all.
bool lacks(int encoding, TextView word) {
    for (char16_t c : word) {
        if (c < 0x0B80 || c > 0x0BFF) return true; // letters of other scripts
        // SHA and Om: only Vanavil has them
        if ((c == 0x0BB6 || c == 0x0BD0) && encoding != VanavilIndex) return true;
        // Tamil digits and signs: only TSCII has them
        if (c >= 0x0BE6 && c <= 0x0BFA && encoding != TsciiIndex) return true;
    }
    return false;
}

// What a word comes back as: itself, except that the encodings that draw the AU length mark as LLA
// read a consonant, E and an LLA as that consonant with AU. TAM does so unless a sign other than AA
// follows the LLA; the others unless any sign does (their tables read LLA with AA after E too).
Text expectedBack(int encoding, const Text& word) {
    if (encoding == TsciiIndex) return word;
    Text out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char16_t next = i + 2 < word.size() ? word[i + 2] : 0;
        const bool ownGlyph = next >= (encoding == TamIndex ? 0x0BBF : 0x0BBE) && next <= 0x0BCD;
        if (word[i] == 0x0BC6 && i + 1 < word.size() && word[i + 1] == 0x0BB3 && !ownGlyph) {
            out += u'\u0BCC';
            ++i;
        } else {
            out += word[i];
        }
    }
    return out;
}

// Words the word list lacks whose glyphs another reading could take: O, LLA and a pulli or sign
// (the glyphs of the vowel AU in the encodings that draw it so).
const std::vector<Text> OwnWords = {u"ஒள்ளிய", u"ஒள்", u"ஒள்வாள்", u"ஒளி", u"ஒளிர்", u"ஒளீ", u"தெள்ளிய"};

void roundTrip(int encoding, bool newForm) {
    std::vector<Text> words = kv::test::aspellTamilWords();
    if (words.empty()) GTEST_SKIP() << "aspell-ta is not installed";
    words.insert(words.end(), OwnWords.begin(), OwnWords.end());
    Text all;
    std::vector<Text> kept;
    for (const Text& w : words)
        if (!lacks(encoding, w)) kept.push_back(w);
    // One text of every word, a line each, converted both ways.
    const Text legacy = toLegacy(encoding, join(kept, u"\n"), newForm);
    for (char16_t c : legacy)
        ASSERT_TRUE(c == u'\n' || unicodeToCp1252(c) != 0) << "U+" << std::hex << int(c) << " has no byte";
    const std::vector<Text> back = split(fromLegacy(encoding, legacy), u"\n");
    ASSERT_EQ(back.size(), kept.size());
    std::size_t failed = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (back[i] == expectedBack(encoding, kept[i])) continue;
        if (++failed <= 20) ADD_FAILURE() << toUtf8(kept[i]) << " came back as " << toUtf8(back[i]);
    }
    EXPECT_EQ(failed, 0u) << "of " << kept.size() << " words";
    EXPECT_GT(kept.size(), words.size() * 9 / 10);
}

TEST(TsciiTable, RealWordsComeBackThroughTscii) {
    roundTrip(TsciiIndex, true);
    roundTrip(TsciiIndex, false);
}

TEST(TamTable, RealWordsComeBackThroughTam) {
    roundTrip(TamIndex, true);
    roundTrip(TamIndex, false);
}

TEST(ChartedTables, RealWordsComeBackThroughBaminiVanavilAndTab) {
    for (int encoding : {BaminiIndex, VanavilIndex, TabIndex}) {
        SCOPED_TRACE(encoding);
        roundTrip(encoding, true);
    }
    // The three have no separate glyphs for the old form of ir, ri, ree: both runs write alike.
    for (int encoding : {BaminiIndex, VanavilIndex, TabIndex})
        EXPECT_EQ(shippedTable(fromUnicodeTableId(encoding, true)),
                  shippedTable(fromUnicodeTableId(encoding, false)));
}

TEST(ChartedTables, WhatTheChartsAndFontsSettle) {
    struct Case {
        int encoding;
        const char* legacy;
        const char16_t* unicode;
    };
    // Written forms, and the read-only forms that draw alike (Bamini's ா-stemmed ri and ree, Vanavil's
    // old NNAA, RRAA, NNNAA and AI sign, TAB's LII with its sign twice).
    const Case written[] = {
        {BaminiIndex, "b B up uP H f;\\_ =", u"டி டீ ரி ரீ ர் க்ஷூ ஸ்ரீ"},
        {BaminiIndex, "nfhy;iy ntsthy;", u"கொல்லை வௌவால்"},
        {BaminiIndex, "jkpo;>", u"தமிழ்,"},
        // Syllables the chart lacks, from the font: the lone sign glyphs after NGA, NYA and LLU.
        {BaminiIndex, "q{ Q{ Q+ S}", u"ஙு ஞு ஞூ ளூ"},
        {VanavilIndex, "\xB5h b\xB5h", u"ஶா ஶொ"},
        {VanavilIndex, "j\xE4\x9C bfh\x9Ay\xAB \xB5 \xB1", u"தமிழ் கொல்லம் ஶ ௐ"},
        {TabIndex, "\xAE \xF4\xA6 \xEE\xF1\xA4\xF6\xA2", u"டி லீ தமிழ்"},
    };
    for (const Case& c : written) {
        EXPECT_EQ(toUtf8(toLegacy(c.encoding, c.unicode)), toUtf8(charactersOf(c.legacy)))
            << toUtf8(c.unicode);
        EXPECT_EQ(toUtf8(fromLegacy(c.encoding, charactersOf(c.legacy))), toUtf8(c.unicode)) << c.legacy;
    }
    const Case readOnly[] = {
        {BaminiIndex, "hp hP u; G+", u"ரி ரீ ர் பூ"},
        {VanavilIndex, "\x82 \x83 \x84 \x98y", u"ணா றா னா லை"},
        {TabIndex, "\xF4\xA6\xA6 \x83", u"லீ கு"},
    };
    for (const Case& c : readOnly)
        EXPECT_EQ(toUtf8(fromLegacy(c.encoding, charactersOf(c.legacy))), toUtf8(c.unicode)) << c.legacy;
}

// Legacy text as typists write it, from real documents (a Bamini application form and a quiz) and
// words spelt their way: each reads as its font draws it. The vowel-sign tail runs here.
TEST(ChartedTables, TextAsTypistsWriteIt) {
    struct Case {
        int encoding;
        const char* legacy;
        const char16_t* unicode;
    };
    const Case typed[] = {
        // RA with a pulli as the AA glyph and the pulli, as often as H; before I and II it is RA's
        // stem too, also after a prefix sign.
        {BaminiIndex, "ngah; Njh;T nghpahh; jpUg;G+h;", u"பெயர் தேர்வு பெரியார் திருப்பூர்"},
        {BaminiIndex, "Njh; nghp nghP kh;kk; fhh;", u"தேர் பெரி பெரீ மர்மம் கார்"},
        {BaminiIndex, "ngsh;zkp ngsH", u"பௌர்ணமி பௌர்"}, // as with H
        // Bamini's other UU spellings; after a U glyph a + is no sign (a vowel sign never follows another)
        {BaminiIndex, "A+ T+ R+ Jh Yh", u"யூ வூ சூ தூ லூ"},
        {BaminiIndex, "A+fk; R+hpad; Jha YhHJ", u"யூகம் சூரியன் தூய லூர்து"},
        {BaminiIndex, "F+ Kftup______ fp}", u"கு+ முகவரி______ கி}"},
        // a run of underscores is a blank; a lone sign glyph attaches only to a letter that takes it
        {BaminiIndex, "ngah; : ______ $l;Lk; ______", u"பெயர் : ______ கூட்டும் ______"},
        {BaminiIndex, "k_ 2+3 ngah;______", u"மூ 2+3 பெயர்______"},
        {VanavilIndex, "1]2 &", u"1]2 &"},
        {TabIndex, "\xA3\xA3 \xE8\xA3", u"\u00A3\u00A3 கா"},
        // O, LLA and a pulli or sign: the LLA is no AU length mark there
        {BaminiIndex, "xs;spa xs; xsp", u"ஒள்ளிய ஒள் ஒளி"},
        {TabIndex, "\xE5\xF7\xA2\xF7\xA4\xF2 \xE5\xF7\xA2", u"ஒள்ளிய ஒள்"},
        {TamIndex, "\xE5\xF7\xA2 \xE5\x9C", u"ஒள் ஒள்"},
    };
    for (const Case& c : typed)
        EXPECT_EQ(toUtf8(fromLegacy(c.encoding, charactersOf(c.legacy))), toUtf8(c.unicode)) << c.legacy;
    // The project's own writing of ஒள்: every encoding reads it back.
    for (int encoding : ShippedEncodings)
        EXPECT_EQ(toUtf8(fromLegacy(encoding, toLegacy(encoding, u"ஒள்ளிய ஒள்"))), "ஒள்ளிய ஒள்") << encoding;
}

// What Vanavil cannot write: its font has SHA (0xB5) but no glyph for SHA with I, II or a pulli,
// nor a lone I, II or pulli sign to draw after it; those signs are left in Unicode.
TEST(ChartedTables, VanavilWritesShaAndLeavesTheSignsItHasNoGlyphFor) {
    EXPECT_EQ(toLegacy(VanavilIndex, u"ஶ ஶா ஶு ஶி ஶீ ஶ்"), u"\u00B5 \u00B5h \u00B5& \u00B5ி \u00B5ீ \u00B5்");
}

TEST(TamTable, TheTwoFormsOfIrRiRee) {
    EXPECT_EQ(toLegacy(TamIndex, u"ர் ரி ரீ", true), charactersOf("\xF3\xA2 \xF3\xA4 \xF3\xA6"));
    EXPECT_EQ(toLegacy(TamIndex, u"ர் ரி ரீ", false), charactersOf("\x98 K g"));
    for (const char* legacy : {"\xF3\xA2 \xF3\xA4 \xF3\xA6", "\x98 K g"})
        EXPECT_EQ(fromLegacy(TamIndex, charactersOf(legacy)), u"ர் ரி ரீ");
}

TEST(ShippedTables, QuotesAsTheOptionsAsk) {
    const Text legacyQuotes = u"\u2018a\u2019 \u201Cb\u201D 'c' \"d\"";
    EXPECT_EQ(fromLegacy(TsciiIndex, legacyQuotes, false), u"'a' \"b\" 'c' \"d\"");
    EXPECT_EQ(fromLegacy(TsciiIndex, legacyQuotes, true), legacyQuotes);
    EXPECT_EQ(fromLegacy(TamIndex, charactersOf("\xD4\xDD\xD5"), false), u"'ஆ'");
    EXPECT_EQ(toLegacy(TsciiIndex, u"\u2018க\u2019 \"க\""), u"\u2018\u00B8\u2019 \"\u00B8\"");
    // Bamini draws “ at ' and ” at ", and has no straight quotes: a straight one takes the closing glyph.
    EXPECT_EQ(fromLegacy(BaminiIndex, u"'f\" ~f|", true), u"“க” ‘க’");
    EXPECT_EQ(fromLegacy(BaminiIndex, u"'f\" ~f|", false), u"\"க\" 'க'");
    EXPECT_EQ(toLegacy(BaminiIndex, u"\u201Cக\u201D \"க\" ம'"), u"'f\" \"f\" k|");
    EXPECT_EQ(fromLegacy(TabIndex, charactersOf("\xD2\xDD\xD3"), true), u"“ஆ”");
}

} // namespace
} // namespace kv::wordtools::test
