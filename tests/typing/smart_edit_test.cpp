// Smart editing as a value: the Word character before the caret and the vowel key about to extend
// it give the edits on screen and the character the scheme goes on from.
#include "typing/smart_edit.h"

#include <gtest/gtest.h>

namespace kv::typing {
namespace {

TEST(SmartEdit, EachRuleGivesItsEditsAndTheCharacterAfterThem) {
    struct Case {
        const char* name;
        Text before;
        char16_t key;
        engine::KeyEdits edits;
        Text after;
    };
    const Case cases[] = {
        {"a bare consonant takes its virama", u"\u0B95", u'i', {{0, u"\u0BCD"}}, u"\u0B95\u0BCD"},
        {"not for a consonant key", u"\u0B95", u'k', {}, u"\u0B95"},
        {"short E and e: A", u"\u0B8E", u'e', {{1, u"\u0B85"}}, u"\u0B85"},
        {"short O and o: UU", u"\u0B92", u'o', {{1, u"\u0B8A"}}, u"\u0B8A"},
        {"the E sign and e: the bare consonant", u"\u0B95\u0BC6", u'e', {{2, u"\u0B95"}}, u"\u0B95"},
        {"the E sign and another vowel stays", u"\u0B95\u0BC6", u'a', {}, u"\u0B95\u0BC6"},
        {"the O sign and o: the UU sign", u"\u0B95\u0BCA", u'o', {{2, u"\u0B95\u0BC2"}}, u"\u0B95\u0BC2"},
        {"three units take a virama",
         u"\u0B95\u0BCD\u0BB7",
         u'a',
         {{0, u"\u0BCD"}},
         u"\u0B95\u0BCD\u0BB7\u0BCD"},
        {"a syllable of two other units stays", u"\u0B95\u0BBF", u'i', {}, u"\u0B95\u0BBF"},
        {"a sign that is no letter stays", u"\u0B81", u'i', {}, u"\u0B81"},
    };
    for (const Case& c : cases) {
        const SmartEdit e = smartEdit(c.before, long(c.before[0]), c.key);
        EXPECT_EQ(e.edits, c.edits) << c.name;
        EXPECT_EQ(e.before, c.after) << c.name;
    }
}

} // namespace
} // namespace kv::typing
