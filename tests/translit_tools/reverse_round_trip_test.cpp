// Every word of a real Tamil word list, reverse transliterated and typed back key by key through the
// built-in phonetic scheme, is the word again. Each word stands on a line of its own, as in a text: a
// dictionary word is replaced only between two boundary characters.
#include "reverse_fixture.h"
#include "support/build_paths.h"
#include "support/tamil_word_list.h"
#include "translit_tools/reverse_transliteration.h"

using namespace kv;
using namespace kv::translit;

namespace {

class ReverseRoundTrip : public test::ReverseFixture {};

TEST_F(ReverseRoundTrip, AspellTamilWordsComeBackThroughTheScheme) {
    const std::vector<Text> words = test::aspellTamilWords();
    if (words.empty()) GTEST_SKIP() << "the aspell-ta word list is not installed";
    ASSERT_GT(words.size(), 10000u);
    const ReverseTables tables = loadReverseTables();
    std::vector<Text> tanglish;
    for (const Text& w : words) {
        ReverseRunState state; // each word as if it were the window's first run
        const Text line = reverseTransliterate(tables, state, {}, u"\r\n" + w + u"\r\n").output;
        tanglish.push_back(line.substr(2, line.size() - 4));
    }
    const std::vector<Text> typed = test::typeKeys(kv::test::builtProgram("type-keys").c_str(), tanglish);
    ASSERT_EQ(typed.size(), words.size());
    std::string failures;
    std::size_t back = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (typed[i] == words[i])
            ++back;
        else
            failures += toUtf8(words[i]) + " -> " + toUtf8(tanglish[i]) + " typed " + toUtf8(typed[i]) + "\n";
    }
    std::printf("reverse transliteration round trip: %zu of %zu words come back\n", back, words.size());
    EXPECT_EQ(failures, "");
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
