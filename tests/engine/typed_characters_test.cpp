// What the typing places on key codes before the first key: every character the LFK in force can
// type, for the built-in Tamil LFK and each shipped map LFK in its language.
#include "engine/the_engine.h"
#include "engine_fixture.h"
#include "support/build_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include <unistd.h>

namespace kv::engine::test {
namespace {

namespace fs = std::filesystem;

class TypedCharactersTest : public EngineTest {
  protected:
    ScopedService<TransliterationEngine> installed{setTheEngine, &engine};
};

// The characters of every output a map file lists (read here straight from the file).
std::u32string mapOutputs(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex entry("<om>\\S+ ([^<]*)</om>");
    std::u32string characters;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), entry); it != std::sregex_iterator(); ++it)
        for (char16_t unit : fromUtf8((*it)[1].str()))
            if (unit >= 0x20 && characters.find(char32_t(unit)) == std::u32string::npos) characters += unit;
    return characters;
}

TEST_F(TypedCharactersTest, TheBuiltInTamilLfkTypesItsLettersFirstThenItsDigitsAndSigns) {
    const std::u32string typed = typedCharacters(TypedBy::LanguageScheme);
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ(typed[0], U'\u0BCD'); // the virama, in nearly every word
    for (char32_t c : std::u32string(U"அஆஇஈஉஊஎஏஐஒஓஔகஙசஞடணதநபமயரலவழளறனஜஷஸஹாிீுூெேைொோௌஃ௦௧௯ௐ"))
        EXPECT_NE(typed.find(c), std::u32string::npos) << toUtf8(Text(1, char16_t(c)));
    EXPECT_GT(typed.find(U'\u0BE6'), typed.find(U'\u0B85')); // digits after the letters
}

TEST_F(TypedCharactersTest, AMapLfkTypesEveryOutputOfItsMap) {
    const fs::path maps = kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls";
    int checked = 0;
    for (const auto& file : fs::directory_iterator(maps)) {
        if (file.path().extension() != ".xml") continue;
        SCOPED_TRACE(file.path().filename().string());
        engine.loadLfkMapFile(fromUtf8(file.path().string()));
        const std::u32string typed = typedCharacters(TypedBy::Map);
        for (char32_t c : mapOutputs(file.path()))
            EXPECT_NE(typed.find(c), std::u32string::npos) << "U+" << std::hex << unsigned(c);
        ++checked;
    }
    EXPECT_GE(checked, 13);
}

// A map LFK chosen before leaves its map loaded: the built-in Tamil LFK chosen after it types none of
// the map's characters, so they must not take key codes from Tamil's own letters.
TEST_F(TypedCharactersTest, AnLfkChosenAfterAMapLfkTypesNoneOfTheMapsCharacters) {
    const fs::path maps = kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls";
    const fs::path hindi = maps / "KorvelPlus-Hindi-Unicode-KavirelPhonetic.xml";
    ASSERT_TRUE(fs::exists(hindi));
    engine.loadLfkMapFile(fromUtf8(hindi.string()));
    EXPECT_NE(typedCharacters(TypedBy::Map).find(U'\u0915'), std::u32string::npos);
    engine.SetTypingLanguage(0);
    const std::u32string tamil = typedCharacters(TypedBy::LanguageScheme);
    for (char32_t c : tamil)
        EXPECT_FALSE(c >= 0x0900 && c <= 0x097F) << "U+" << std::hex << unsigned(c);
    EXPECT_NE(tamil.find(U'\u0B95'), std::u32string::npos);
}

// A map saved with LF line ends (as an editor on Linux saves it) loads as the same map with CR LF.
TEST_F(TypedCharactersTest, AMapSavedWithLfLineEndsLoadsAsWithCrLf) {
    const fs::path maps = kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls";
    const fs::path hindi = maps / "KorvelPlus-Hindi-Unicode-KavirelPhonetic.xml";
    std::ifstream in(hindi, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(bytes.find("\r\n"), std::string::npos);
    std::erase(bytes, '\r');
    const fs::path lf = fs::temp_directory_path() / ("kavirel-lf-map-" + std::to_string(::getpid()) + ".xml");
    std::ofstream(lf, std::ios::binary) << bytes;
    engine.loadLfkMapFile(fromUtf8(hindi.string()));
    const std::vector<Text> crlfKeys = engine.lfkMap.MapKeys;
    engine.loadLfkMapFile(fromUtf8(lf.string()));
    fs::remove(lf);
    EXPECT_GT(crlfKeys.size(), 100u);
    EXPECT_EQ(engine.lfkMap.MapKeys, crlfKeys);
}

} // namespace
} // namespace kv::engine::test
