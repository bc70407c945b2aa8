#include "typing/letter_in_parts.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kv;
using namespace kv::typing;

namespace {

// Backspace as the toolkits were seen to do it: one character (Tk, Qt, a terminal), or (GTK) a
// letter that holds a composed two-part character whole.
Text erasedByCharacter(Text s, int n) {
    s.resize(s.size() - std::min<std::size_t>(s.size(), std::size_t(n)));
    return s;
}
Text erasedByLetter(Text s, int n) {
    for (; n > 0 && !s.empty(); --n) {
        std::size_t start = s.size() - 1;
        while (start > 0 && joinsLetter(s[start]))
            --start;
        bool composed = false;
        for (std::size_t i = start; i < s.size(); ++i)
            composed = composed || !partsOf(s[i]).empty();
        s.resize(composed ? start : s.size() - 1);
    }
    return s;
}

struct Edit {
    int erase;
    Text text;
};
// One step: the engine's edits for a key, or (outside) a character typed after the letter at the
// caret is composed.
struct Step {
    std::vector<Edit> edits;
    Text outside;
};
struct Case {
    const char* name;
    std::vector<Step> steps;
    Text want;
};

// The engine's answers, as type-keys traces them.
const Case Cases[] = {
    {"Tamil koodam: the O sign becomes UU",
     {{{{0, u"க்"}}}, {{{1, u"ொ"}}}, {{{1, u"ூ"}}}, {{{0, u"ட்"}}}, {{{1, u""}}}, {{{0, u"ம்"}}}},
     u"கூடம்"},
    {"Tamil kOvil: the sign stays, then a letter follows",
     {{{{0, u"க்"}}}, {{{1, u"ோ"}}}, {{{0, u"வ்"}}}, {{{1, u"ி"}}}, {{{0, u"ல்"}}}},
     u"கோவில்"},
    {"Tamil koo then ko: the word ends with a space typed outside the engine",
     {{{{0, u"க்"}}}, {{{1, u"ொ"}}}, {{}, u" "}, {{{0, u"க்"}}}, {{{1, u"ொ"}}}},
     u"கொ கொ"},
    {"Malayalam kou: the O sign becomes the AU length mark",
     {{{{0, u"ക്"}}}, {{{1, u"ൊ"}}}, {{{1, u"ൗ"}}}, {{{0, u"ത്"}}}, {{{1, u"ു"}}}},
     u"കൗതു"},
    {"Malayalam kOm: a mark after the sign, then erased for a letter",
     {{{{0, u"ക്"}}}, {{{1, u"ോ"}}}, {{{0, u"ം"}}}, {{{1, u"മ"}}}},
     u"കോമ"},
    {"Bengali: a key of two edits, the sign typed by the second",
     {{{{0, u"ক্"}, {1, u""}}}, {{{0, u"্"}, {1, u"ো"}}}, {{{0, u"ম্"}, {1, u""}}}},
     u"কোম"},
    {"Kannada OO: three parts", {{{{0, u"ಕ್"}}}, {{{1, u"ೋ"}}}, {{{1, u"ೊ"}}}, {{{0, u"ಡ"}}}}, u"ಕೊಡ"},
    {"an erase past the letter: consonant and sign go",
     {{{{0, u"ப்"}}}, {{{0, u"க்"}}}, {{{1, u"ொ"}}}, {{{3, u"ச"}}}},
     u"பச"},
    {"Tamil AU, a letter in two parts", {{{{0, u"அ"}}}, {{{1, u"ஔ"}}}, {{{1, u"ஆ"}}}}, u"ஆ"},
};

TEST(LetterInParts, EveryToolkitGetsTheEnginesTextWhateverItsBackspaceErases) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        LetterInParts letter;
        Text engine, byCharacter, byLetter;
        const auto apply = [&](const ScreenEdit& e) {
            byCharacter = erasedByCharacter(byCharacter, e.erase) + e.text;
            byLetter = erasedByLetter(byLetter, e.erase) + e.text;
        };
        for (const Step& step : c.steps) {
            for (const Edit& e : step.edits) {
                engine = erasedByCharacter(engine, e.erase) + e.text;
                apply(letter.rewrite(e.erase, e.text));
            }
            if (!step.outside.empty()) {
                apply(letter.compose());
                engine += step.outside;
                apply({0, step.outside});
            }
            EXPECT_EQ(byLetter, byCharacter) << "after " << toUtf8(engine);
        }
        apply(letter.compose());
        EXPECT_EQ(byCharacter, c.want);
        EXPECT_EQ(byLetter, c.want);
        EXPECT_EQ(engine, c.want);
    }
}

TEST(LetterInParts, TheSignAtTheCaretIsInPartsAndComposedOnceALetterFollows) {
    LetterInParts letter;
    EXPECT_EQ(letter.rewrite(0, u"க்"), (ScreenEdit{0, u"க்"}));
    EXPECT_EQ(letter.rewrite(1, u"ொ"), (ScreenEdit{1, u"\u0BC6\u0BBE"}));
    EXPECT_TRUE(letter.holdsParts());
    EXPECT_EQ(letter.rewrite(1, u"ோ"), (ScreenEdit{2, u"\u0BC7\u0BBE"}));
    EXPECT_EQ(letter.rewrite(0, u"வ்"), (ScreenEdit{2, u"ோவ்"}));
    EXPECT_FALSE(letter.holdsParts());
    EXPECT_EQ(letter.compose(), (ScreenEdit{0, u""}));
}

TEST(LetterInParts, ALetterTheNextKeyCannotReachIsTypedComposed) {
    LetterInParts letter;
    (void)letter.rewrite(0, u"க்");
    EXPECT_EQ(letter.rewrite(1, u"ோ", 0), (ScreenEdit{1, u"ோ"})); // no key erases it
    EXPECT_FALSE(letter.holdsParts());
    EXPECT_EQ(letter.rewrite(0, u"ம்", 2), (ScreenEdit{0, u"ம்"}));
    EXPECT_EQ(letter.rewrite(0, u"மொ", 2), (ScreenEdit{0, u"ம\u0BC6\u0BBE"})); // the sign in reach
}

TEST(LetterInParts, AForgottenLetterIsNeitherErasedNorTypedAgain) {
    LetterInParts letter;
    (void)letter.rewrite(0, u"கொ");
    letter.forget();
    EXPECT_EQ(letter.rewrite(0, u"ப"), (ScreenEdit{0, u"ப"}));
    EXPECT_EQ(letter.compose(), (ScreenEdit{0, u""}));
}

TEST(LetterInParts, TwoPartCharactersAndMarks) {
    EXPECT_EQ(partsOf(u'\u0BCA'), u"\u0BC6\u0BBE");
    EXPECT_EQ(partsOf(u'\u0CCB'), u"\u0CC6\u0CC2\u0CD5"); // decomposed all the way
    EXPECT_EQ(partsOf(u'\u0BC6'), u"");
    EXPECT_EQ(partsOf(u'a'), u"");
    EXPECT_TRUE(endsWithTwoPartLetter(u"கொ"));
    EXPECT_TRUE(endsWithTwoPartLetter(u"കോം")); // a mark after the sign
    EXPECT_FALSE(endsWithTwoPartLetter(u"கொட"));
    EXPECT_TRUE(joinsLetter(u'\u0BCD'));  // virama
    EXPECT_TRUE(joinsLetter(u'\u0D02'));  // anusvara
    EXPECT_TRUE(joinsLetter(u'\u200D'));  // zero-width joiner
    EXPECT_FALSE(joinsLetter(u'\u0D54')); // a chillu is a letter
    EXPECT_FALSE(joinsLetter(u'\u0B83')); // so is the aytham
    EXPECT_FALSE(joinsLetter(u' '));
}

// What typing places on key codes ahead: the parts a two-part sign is typed in too (Telugu's AI
// length mark is in no map's output).
TEST(LetterInParts, ThePartsOfTheTwoPartCharactersAreTypedToo) {
    EXPECT_EQ(withParts(U"\u0C15\u0C48\u0C46"), U"\u0C15\u0C48\u0C46\u0C56");
    EXPECT_EQ(withParts(U"\u0B95\u0BCC"), U"\u0B95\u0BCC\u0BC6\u0BD7");
}

} // namespace
