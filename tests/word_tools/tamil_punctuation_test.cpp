// Which punctuation a conversion from Unicode converts: the stretches of Tamil words, found in the
// text before any rule runs.
#include "word_tools/tamil_punctuation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kv::wordtools {
namespace {

// The text's stretches drawn under it: '^' for each character in one.
std::string marked(TextView text, TextView marks) {
    std::string out(text.size(), ' ');
    for (const TextStretch& s : tamilPunctuationStretches(text, marks))
        for (std::size_t i = s.start; i < s.end; ++i)
            out[i] = '^';
    return out;
}

TEST(TamilPunctuation, TheMarksOfTamilWordsConvertAndThoseOfOtherWordsStay) {
    const char16_t* marks = u"\"',;";
    struct Case {
        const char* name;
        const char16_t* text;
        std::string stretches;
    };
    // Tamil letters are written here as T (one code unit each: U+0B95).
    const Case cases[] = {
        {"no other word holds a mark: all of it", u"\"T\", x y", "^^^^^^^^"},
        {"English beside Tamil", u"\"T\", \"x\"", "^^^^    "},
        {"English inside a Tamil stretch", u"T, \"yes\", T; x", "^^        ^^  "},
        {"a word of marks goes with a Tamil neighbour", u"x; ; T x;", "   ^     "},
        {"a word of marks between English words stays", u"T; x ; y", "^^      "},
        {"not past the end of a paragraph", u"T;\r; x;", "^^     "},
        {"a word of English and Tamil is Tamil", u"T's, x;", "^^^^   "},
        {"digits are no Tamil", u"1,000; T;", "       ^^"},
        {"curly quotes go with the straight ones", u"\u201Cx\u201D \u2018T\u2019", "    ^^^"},
        {"no-break space and tab are blanks", u"x;\u00A0T;\tx;", "   ^^   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text text = c.text;
        std::replace(text.begin(), text.end(), u'T', u'\u0B95');
        EXPECT_EQ(marked(text, marks), c.stretches);
    }
}

} // namespace
} // namespace kv::wordtools
