// The c-to-s fix-ups, on a string and on a raw text alike.
#include "core/table_fix_ups.h"

#include <gtest/gtest.h>

using namespace kv;

// A 'c' becomes 's' at the start of the text when atStart is set, and after a space, a single
// quote or a double quote. It stays a 'c' after a letter or a comma.
TEST(TableFixUps, LeadingCBecomesSOnBothForms) {
    struct Case {
        const char16_t* text;
        bool atStart;
        const char16_t* fixed;
    } cases[] = {
        {u"cat", true, u"sat"},
        {u"cat", false, u"cat"},
        {u"a cat 'cat \"cat", true, u"a sat 'sat \"sat"},
        {u"acc,cc", true, u"acc,cc"},
        {u"  c", false, u"  s"},
        {u"", true, u""},
    };
    for (const auto& c : cases) {
        Text onString(c.text);
        const bool changed = leadingCToS(onString, c.atStart);
        EXPECT_EQ(onString, c.fixed) << toUtf8(c.text);
        // The bool return reports whether any character changed.
        EXPECT_EQ(changed, Text(c.text) != c.fixed) << toUtf8(c.text);
        Text raw(c.text);
        // The raw pointer-and-length form must change the same characters and give the same
        // answer.
        EXPECT_EQ(leadingCToS(raw.data(), raw.size(), c.atStart), changed) << toUtf8(c.text);
        EXPECT_EQ(raw, c.fixed) << toUtf8(c.text);
    }
    // LeadingCToS touches 's', the letter it writes; None touches nothing.
    EXPECT_TRUE(fixUpsTouch(LineFixUps::LeadingCToS, u's'));
    EXPECT_FALSE(fixUpsTouch(LineFixUps::None, u'c'));
}
