// The shipped legacy-font LFKs. TSCII: words typed through it, read back with the C library's TSCII
// converter, are the Unicode words. TAM (checked against the TAMu fonts): its glyph order.
#include "engine/the_engine.h"
#include "nu_fixture.h"
#include "support/build_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kv::engine::test {
namespace {

// Decodes TSCII bytes with iconv; the AU sign comes back in its two-part form.
std::string decodeTscii(const std::string& bytes, const std::filesystem::path& scratch) {
    { std::ofstream(scratch, std::ios::binary) << bytes; }
    const std::string command = "iconv -f TSCII -t UTF-8 '" + scratch.string() + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
            out.append(buf, n);
        pclose(pipe);
    }
    return out;
}

std::string codePageBytes(const Text& typed) {
    std::string bytes;
    for (char16_t c : typed)
        bytes += static_cast<char>(unicodeToCp1252(c));
    return bytes;
}

using engine_tamil_tscii = NuTest;

TEST_F(engine_tamil_tscii, TsciiWordsDecodeToTheUnicodeWords) {
    const Text path =
        fromUtf8((kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls/").string()) +
        u"KorvelPlus-Tamil-TSCII-PhoneticTransliteration.txt";
    engine.LoadNuDataFile(path);
    ASSERT_TRUE(boxes.shown.empty());
    const std::vector<std::pair<std::string, std::string>> words = {
        {"vaNakkam", "வணக்கம்"},
        {"thamizh", "தமிழ்"},
        {"nandri", "நன்றி"},
        {"kaNini", "கணினி"},
        {"paadal", "பாடல்"},
        {"kuzhanthai", "குழந்தை"},
        {"pongal", "பொங்கல்"},
        {"veLLam", "வெள்ளம்"},
        {"thiruvaLLuvar", "திருவள்ளுவர்"},
        {"kaavEri", "காவேரி"},
        {"aRivu", "அறிவு"},
        {"nool", "நூல்"},
        {"ezhuththu", "எழுத்து"},
        {"mozhi", "மொழி"},
        {"kaNNaadi", "கண்ணாடி"},
        {"paattee", "பாட்டீ"},
        {"kauravar", "கௌரவர்"},
        {"sri", "ஸ்ரீ"},
        {"OM", "ஓம்"},
        {"2x", "௨"},
        {"gnaanam", "ஞானம்"},
        {"oLi", "ஒளி"},
        {"uuril", "ஊரில்"},
        {"eeram", "ஈரம்"},
        {"aiyam", "ஐயம்"},
        {"kooththu", "கூத்து"},
        {"vaazhkkai", "வாழ்க்கை"},
        {"jannal", "ஜன்னல்"},
        {"Sivam", "ஸிவம்"},
        {"pakshi", "பக்ஷி"},
        {"munthiri", "முந்திரி"},
        {"nungu", "நுங்கு"},
        {"njaayiRu", "ஞாயிறு"},
    };
    const auto scratch = folder.root() / "typed.tscii";
    for (const auto& [keys, unicode] : words) {
        const std::string decoded = decodeTscii(codePageBytes(fromUtf8(typed(keys))), scratch);
        EXPECT_EQ(decoded, toUtf8(replaceAll(fromUtf8(unicode), u"\u0BCC", u"\u0BC6\u0BD7")))
            << "keys " << keys;
    }
}

TEST_F(engine_tamil_tscii, TamFileTypesGlyphsInVisualOrder) {
    engine.LoadNuDataFile(
        fromUtf8((kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls/").string()) +
        u"KorvelPlus-Tamil-TAM-PhoneticTransliteration.txt");
    ASSERT_TRUE(boxes.shown.empty());
    const std::vector<std::pair<std::string, std::string>> words = {
        {"vaNakkam", "\xF5\xED\x82\xE8\x8B"},     // வணக்கம்
        {"kovil", "\xAA\xE8\xA3\xF5\xA4\x99"},    // கொவில்: the E sign before its consonant
        {"kauravar", "\xAA\xE8\xF7\xF3\xF5\x98"}, // கௌரவர்
        {"jannal", "\xFC\xA1\xF9\x99"},           // ஜன்னல்
        {"sri", "\xFF"},                          // ஸ்ரீ
        {"pushpam", "\xB9\xFB\xA2\xF0\x8B"},      // புஷ்பம்
    };
    for (const auto& [keys, bytes] : words)
        EXPECT_EQ(codePageBytes(fromUtf8(typed(keys))), bytes) << "keys " << keys;
}

// What the typing places on key codes before the first key: a legacy-font LFK types its font's
// characters (each glyph byte's Windows-1252 character), never a Unicode Tamil letter, so none of
// those may take the key codes its glyphs need.
TEST_F(engine_tamil_tscii, ALegacyFontLfkTypesItsGlyphsAndNoUnicodeTamilLetter) {
    const ScopedService<TransliterationEngine> installed{setTheEngine, &engine};
    const std::filesystem::path maps =
        kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls";
    for (const char* lfk : {"KorvelPlus-Tamil-TSCII-PhoneticTransliteration.txt",
                            "KorvelPlus-Tamil-TAM-PhoneticTransliteration.txt"}) {
        SCOPED_TRACE(lfk);
        engine.LoadNuDataFile(fromUtf8((maps / lfk).string()));
        const std::u32string handed = typedCharacters(TypedBy::LegacyFontScheme);
        for (char32_t c : handed)
            EXPECT_FALSE(c >= 0x0B80 && c <= 0x0BFF) << "U+" << std::hex << unsigned(c);
        for (const char* keys : {"vaNakkam", "ulagam", "kombu", "thiruvaLLuvar", "sri"})
            for (char16_t c : fromUtf8(typed(keys)))
                EXPECT_NE(handed.find(c), std::u32string::npos) << keys << ": U+" << std::hex << unsigned(c);
    }
}

} // namespace
} // namespace kv::engine::test
