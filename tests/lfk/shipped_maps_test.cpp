// The map files we ship: every key types its value, and common words of each language type as
// they are written.
#include "lfk/shipped_map_fixture.h"
#include "support/build_paths.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace kv::lfk::test {
namespace {

using namespace kv::engine;

// Each key is typed alone into an empty word and the screen is compared with the key's map value.
// Entry 0 is skipped because the loop starts at 1. Every mismatch is added to one string, so a
// single failing expectation lists all bad keys at once.
TEST_P(ShippedMapTest, EveryKeyTypesItsValueFromAnEmptyWord) {
    const bool holds = holdsViramaBack(GetParam().language);
    std::string failures;
    for (std::size_t j = 1; j < lfkMap.MapKeys.size(); ++j) {
        Text expected = lfkMap.MapValues[j];
        // The engine shows a consonant's trailing virama only once a consonant follows.
        if (holds && expected.size() > 1 && expected.back() == engine.script.ViramaCode) expected.pop_back();
        // typeWord resets the key buffer and the screen first, so no key's output depends on the
        // key typed before it.
        const Text typed = typeWord(lfkMap.MapKeys[j]);
        if (typed != expected)
            failures +=
                toUtf8(lfkMap.MapKeys[j]) + ": " + readable(typed) + " (not " + readable(expected) + ")\n";
        // A key typed into an empty word must never erase text before the word's start.
        EXPECT_FALSE(screen.erasedPastStart) << toUtf8(lfkMap.MapKeys[j]);
    }
    EXPECT_EQ(failures, "");
}

// Formats one UTF-16 unit as "U+" and at least four upper-case hex digits, for example 0x0B95 as
// "U+0B95". Eight bytes hold the longest result, "U+FFFF", and its terminator.
std::string codePoint(char16_t c) {
    char text[8];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// Shared by every script: digits and punctuation, the joiners and the dandas.
bool isSharedCharacter(char16_t c) {
    // The printable ASCII range leaves out the space (0x20) and DEL (0x7F).
    return (c > u' ' && c < 0x7F) || isJoiner(c) || c == u'\u0964' || c == u'\u0965';
}

// Each key's output must already be in NFC. Each code unit must also be either an assigned code
// point of the language's 128-wide block or a shared character.
TEST_P(ShippedMapTest, EveryKeyTypesNormalizedLettersOfItsScript) {
    const char16_t block = GetParam().block;
    std::string failures;
    for (std::size_t j = 1; j < lfkMap.MapKeys.size(); ++j) {
        const Text typed = typeWord(lfkMap.MapKeys[j]);
        if (nfc(typed) != typed)
            failures += toUtf8(lfkMap.MapKeys[j]) + ": " + readable(typed) + " is not NFC\n";
        for (char16_t c : typed) {
            // For a block starting at 0x0B80, the accepted range is 0x0B80 to 0x0BFF.
            const bool ofScript =
                c >= block && c < block + 0x80 && QChar::category(c) != QChar::Other_NotAssigned;
            if (!ofScript && !isSharedCharacter(c))
                failures += toUtf8(lfkMap.MapKeys[j]) + ": " + codePoint(c) + " is no letter of the script\n";
        }
    }
    EXPECT_EQ(failures, "");
}

// Each line of the words file is a key sequence, a tab, and the expected UTF-8 text. A line
// without a tab stops the test. Requiring at least 20 words keeps a truncated file from passing.
TEST_P(ShippedMapTest, CommonWordsTypeAsWritten) {
    std::ifstream in(kv::test::sourceDir().string() + "/tests/lfk/words/" + GetParam().name + ".txt");
    ASSERT_TRUE(in);
    std::string line, failures;
    int words = 0;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const Text typed = typeWord(fromUtf8(line.substr(0, tab)));
        if (toUtf8(typed) != line.substr(tab + 1))
            failures +=
                line.substr(0, tab) + ": " + readable(typed) + " (not " + line.substr(tab + 1) + ")\n";
        ++words;
    }
    EXPECT_GE(words, 20);
    EXPECT_EQ(failures, "");
}

// Runs every test once for each kShipped entry, naming each run by its language.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedMapTest, ::testing::ValuesIn(kShipped), languageName);

} // namespace
} // namespace kv::lfk::test
