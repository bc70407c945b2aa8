// The map files we ship: every key types its value, and common words of each language type as
// they are written.
#include "lfk/map_fixture.h"

#include <fstream>
#include <sstream>

namespace kv::lfk::test {
namespace {

using namespace kv::engine;

struct ShippedLanguage {
    const char* name;
    std::int16_t language;
};

const ShippedLanguage kShipped[] = {
    {"Tamil", 0},     {"Hindi", 1},   {"Sanskrit", 2},  {"Telugu", 3},   {"Kannada", 4},
    {"Malayalam", 5}, {"Marathi", 6}, {"Konkani", 7},   {"Gujarati", 8}, {"Bengali", 9},
    {"Punjabi", 10},  {"Oriya", 11},  {"Assamese", 12},
};

const std::string kShippedData = std::string(LFK_TEST_SOURCE_DIR) + "/data/Rizu/Dored Edivuv Edori/";

class ShippedMapTest : public MapTest, public ::testing::WithParamInterface<ShippedLanguage> {
  protected:
    void SetUp() override {
        MapTest::SetUp();
        const std::string lfk = std::string(GetParam().name) + "-Unicode-KavirelPhonetic";
        const std::string bytes =
            kv::test::readFileBytes(kShippedData + "koLFKs-txts-xmls/KorvelPlus-" + lfk + ".xml");
        ASSERT_FALSE(bytes.empty());
        writeMapBytes(lfk, bytes);
        loadMap(GetParam().language, lfk);
        ASSERT_GT(lfkMap.MapKeys.size(), 100u);
    }

    Text typeWord(const Text& keys) {
        engine.ResetMapKeyBuffer();
        screen.text.clear();
        for (char16_t k : keys)
            screen.show(engine.TransliterateKeyByMap(k));
        return screen.text;
    }
};

TEST_P(ShippedMapTest, EveryKeyTypesItsValueFromAnEmptyWord) {
    const bool holds = holdsViramaBack(GetParam().language);
    std::string failures;
    for (std::size_t j = 1; j < lfkMap.MapKeys.size(); ++j) {
        Text expected = lfkMap.MapValues[j];
        // The engine shows a trailing virama only once a consonant follows.
        if (holds && !expected.empty() && expected.back() == engine.script.ViramaCode) expected.pop_back();
        const Text typed = typeWord(lfkMap.MapKeys[j]);
        if (typed != expected)
            failures +=
                toUtf8(lfkMap.MapKeys[j]) + ": " + readable(typed) + " (not " + readable(expected) + ")\n";
        EXPECT_FALSE(screen.erasedPastStart) << toUtf8(lfkMap.MapKeys[j]);
    }
    EXPECT_EQ(failures, "");
}

TEST_P(ShippedMapTest, CommonWordsTypeAsWritten) {
    std::ifstream in(std::string(LFK_TEST_SOURCE_DIR) + "/tests/lfk/words/" + GetParam().name + ".txt");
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

INSTANTIATE_TEST_SUITE_P(Languages, ShippedMapTest, ::testing::ValuesIn(kShipped),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace kv::lfk::test
