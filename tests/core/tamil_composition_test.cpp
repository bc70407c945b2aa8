#include "core/tamil_composition.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(TamilComposition, TwoPartSignsBecomeOneCharacter) {
    struct Case {
        const char16_t* text;
        const char16_t* composed;
    } cases[] = {
        {u"\u0B95\u0BC6\u0BBE", u"\u0B95\u0BCA"}, // KA + E + AA: KO
        {u"\u0B95\u0BC7\u0BBE", u"\u0B95\u0BCB"}, // KA + EE + AA: KOO
        {u"\u0B95\u0BC6\u0BD7", u"\u0B95\u0BCC"}, // KA + E + AU length mark: KAU
        {u"\u0B92\u0BD7", u"\u0B94"},             // O + AU length mark: AU
        {u"\u0BC6\u0BBE\u0BBE", u"\u0BCA\u0BBE"}, // a second AA stays
        {u"\u0B95\u0BBE\u0BC6", u"\u0B95\u0BBE\u0BC6"},
        {u"\u0BC8\u0BBE a\u0BD7", u"\u0BC8\u0BBE a\u0BD7"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(composedTamil(c.text), c.composed) << toUtf8(c.text);
}
