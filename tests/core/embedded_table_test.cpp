#include "base/failure.h"
#include "core/embedded_table.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

TEST(TableSourceTest, EscapesThatNameNoCharacterAreRefusedWithTheirLine) {
    // The limits U+10FFFF, U+D7FF and U+E000 pass: the first becomes a surrogate pair, and the
    // line break comes out as CR LF.
    EXPECT_EQ(readableTableSource("a\t\\u{10FFFF}\n\\u{D7FF}\t\\u{E000}"),
              u"a\t\U0010FFFF\r\n\uD7FF\t\uE000");
    const std::pair<const char*, const char*> cases[] = {
        {"# head\n\na\t\\u{D800}\n", "Line 3: \\u{D800} is no character"},
        {"a\tb\n\\u{DFFF}\tx", "Line 2: \\u{DFFF} is no character"},
        {"x\t\\u{110000}", "Line 1: \\u{110000} is no character"},
        // Large enough to wrap round to U+0041 in 32 bits.
        {"x\t\\u{100000041}", "Line 1: \\u{100000041} is no character"},
    };
    for (const auto& [source, message] : cases) {
        SCOPED_TRACE(source);
        try {
            readableTableSource(source);
            // Reached only when nothing was thrown, so an accepted source fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const FailureError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

} // namespace
