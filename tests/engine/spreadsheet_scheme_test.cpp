// Keystroke tables for the spreadsheet variant: the same Tamil as the built-in scheme, erased on
// screen one consonant-with-sign at a time.
#include "engine_fixture.h"

#include "engine/tamil_scheme.h"

namespace kv::engine::test {
namespace {

// One keystroke case holds several parts: the keys typed, the steps typeKeys reports with each
// key's edits separated by " | ", the text expected on screen, the scheme options to switch on,
// and whether numerals are on.
struct ExcelCase {
    const char* name;
    const char* keys;
    const char* steps;
    const char* screen;
    std::vector<int> options = {};
    bool numerals = false;
};

// Gives gtest the case name when it prints a failing parameter.
std::ostream& operator<<(std::ostream& os, const ExcelCase& c) {
    return os << c.name;
}

class SpreadsheetKeys : public EngineTest, public ::testing::WithParamInterface<ExcelCase> {};

TEST_P(SpreadsheetKeys, TypesTheWord) {
    const ExcelCase& c = GetParam();
    // Setting excel to 1 selects the spreadsheet variant. clusterBackspace makes the screen erase
    // a whole consonant-with-sign per erase step, as that variant expects. In "ka", -1 takes away
    // all of க் before க is written, whereas in the plain scheme -1 drops only the virama.
    settings.excel = 1;
    settings.options = {c.options.begin(), c.options.end()};
    settings.numerals = c.numerals;
    screen.clusterBackspace = true;

    const std::string steps = typeKeys(c.keys);

    if (c.steps) {
        EXPECT_EQ(steps, c.steps) << "buffer: " << readable(word.PhoneticOutBuffer);
    }
    EXPECT_EQ(readable(screen.text), c.screen)
        << "steps: " << steps << "\nbuffer: " << readable(word.PhoneticOutBuffer);
    // No text precedes the word here, so the word buffer must equal the whole screen text.
    EXPECT_EQ(readable(word.PhoneticOutBuffer), c.screen);
    EXPECT_FALSE(screen.erasedPastStart);
}

const ExcelCase Cases[] = {
    {"ka", "ka", "+க் | -1 +க", "க"},
    {"kA", "kA", "+க் | -1 +க +ா", "கா"},
    {"ng", "ng", "+ந் | -1+ங் +க்", "ங்க்"},
    {"naag", "naag", "+ந் | -1 +ந | +ா | +க்", "நாக்"},
    {"ksh", "ksh", "+க் | +ச் | -1+ஸ் -2+க்ஷ்", "க்ஷ்"},
    {"Rs", "Rs", "+ற் | -1 +₹", "₹"},
    {"sri", "sri", "+ச் | -1+ஸ் +ர் | -1 +ர +ீ", "ஸ்ரீ"},
    // The Sri sequence after ீ erases only the RA syllable, so ஸ் is not doubled.
    {"srii", "srii", "+ச் | -1+ஸ் +ர் | -1 +ர +ீ | -1 +ர +ீ", "ஸ்ரீ"},
    {"srI_opt14", "srI", "+ச் | -1+ஸ் +ர் | -1 -1 +ஶ் +ர +ீ", "ஶ்ரீ", {14}},
    {"sri_opt14", "sri", "+ச் | -1+ஸ் +ர் | -2 +ஶ்ரீ", "ஶ்ரீ", {14}},
    {"kii", "kii", "+க் | -1 +க +ி | -1 +க +ீ", "கீ"},
    {"kai", "kai", "+க் | -1 +க | +ை", "கை"},
    {"kea", "kea", "+க் | -1 +க +ெ | -1 +க +ீ", "கீ"},
    {"kear", "kear", "+க் | -1 +க +ெ | -1 +க +ீ | -1 +க +ி +ய +ர்", "கியர்"},
    {"kia", "kia", "+க் | -1 +க +ி | +ய", "கிய"},
    {"kio", "kio", "+க் | -1 +க +ி | +ய +ோ", "கியோ"},
    {"keo", "keo", "+க் | -1 +க +ெ | -1 +க +ி +ய +ோ", "கியோ"},
    {"nandri", "nandri", "+ந் | -1 +ந | +ன் | -1+ண் +ட் | -2+ன் +ற் | -1 +ற +ி", "நன்றி"},
    {"kksh_opt5_opt6", "kksh", "+க் | +க் | +ச் | -1+ஸ் -2 +<zwnj> +ஷ்", "க்<zwnj>ஷ்", {5, 6}},
    {"Ksh", "Ksh", "+க் | +ச் | -1+ஸ் -1 +<zwnj> +ஷ்", "க்<zwnj>ஷ்"},
    {"ph", "ph", "+ப் | -1 +ஃ +ப்", "ஃப்"},
    {"Ma_numerals", "Ma", "+ம் | -1 +௳", "௳", {}, true},
    {"aum", "aum", "+அ | -1+ஔ | -1+ௐ", "ௐ"},
    {"xx_after_period", ".xx", "+. | -1 +। | -1 +॥", "॥"},
    {"x_after_1", "1x", "+1 | -1+௧", "௧"},
};

// Each test takes its case's name, and the engine_excel prefix keeps "engine" in the names that
// ctest selects by.
INSTANTIATE_TEST_SUITE_P(engine_excel, SpreadsheetKeys, ::testing::ValuesIn(Cases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace kv::engine::test
