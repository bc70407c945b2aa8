// The map files we ship, each loaded from the source tree into a temporary data folder with its
// language, for tests parameterised over the thirteen languages.
#pragma once

#include "lfk/map_fixture.h"
#include "support/build_paths.h"

#include <QString>

#include <string>

namespace kv::lfk::test {

struct ShippedLanguage {
    const char* name;
    std::int16_t language;
    char16_t block; // the first code point of the script's Unicode block
};

inline const ShippedLanguage kShipped[] = {
    {"Tamil", 0, 0x0B80},     {"Hindi", 1, 0x0900},     {"Sanskrit", 2, 0x0900}, {"Telugu", 3, 0x0C00},
    {"Kannada", 4, 0x0C80},   {"Malayalam", 5, 0x0D00}, {"Marathi", 6, 0x0900},  {"Konkani", 7, 0x0900},
    {"Gujarati", 8, 0x0A80},  {"Bengali", 9, 0x0980},   {"Punjabi", 10, 0x0A00}, {"Oriya", 11, 0x0B00},
    {"Assamese", 12, 0x0980},
};

// Text in Unicode's normalization form C.
inline Text nfc(const Text& t) {
    return QString::fromStdU16String(t).normalized(QString::NormalizationForm_C).toStdU16String();
}

inline bool isJoiner(char16_t c) {
    return c == u'\u200C' || c == u'\u200D';
}

inline void PrintTo(const ShippedLanguage& l, std::ostream* os) {
    *os << l.name;
}

inline const std::string kShippedData = kv::test::sourceDir().string() + "/data/Rizu/Dored Edivuv Edori/";

inline std::string shippedLfk(const ShippedLanguage& l) {
    return std::string(l.name) + "-Unicode-KavirelPhonetic";
}

class ShippedMapTest : public MapTest, public ::testing::WithParamInterface<ShippedLanguage> {
  protected:
    void SetUp() override {
        MapTest::SetUp();
        const std::string lfk = shippedLfk(GetParam());
        const std::string bytes =
            kv::test::readFileBytes(kShippedData + "koLFKs-txts-xmls/KorvelPlus-" + lfk + ".xml");
        ASSERT_FALSE(bytes.empty());
        writeMapBytes(lfk, bytes);
        loadMap(GetParam().language, lfk);
        ASSERT_GT(lfkMap.MapKeys.size(), 100u);
    }

    // The text the keys leave on screen, typed into an empty word.
    Text typeWord(TextView keys) {
        engine.ResetMapKeyBuffer();
        screen.text.clear();
        for (char16_t k : keys)
            screen.show(engine.TransliterateKeyByMap(k));
        return screen.text;
    }
};

inline std::string languageName(const ::testing::TestParamInfo<ShippedLanguage>& p) {
    return p.param.name;
}

} // namespace kv::lfk::test
