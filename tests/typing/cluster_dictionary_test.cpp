// The cluster dictionary as shipped (generated from the built-in scheme) and the re-editing of the
// Tamil text before the caret.
#include "core/embedded_table.h"
#include "engine/text_screen.h"
#include "typing/cluster_dictionary.h"
#include "typing_desk.h"

namespace kv::typing::test {
namespace {

ClusterDictionary shippedDictionary() {
    Text table;
    EXPECT_TRUE(LoadResourceText(105, u"ROVASH", table));
    ClusterDictionary d;
    d.load(table);
    return d;
}

// Each shipped line is a cluster and its keys, split by one space; replaying the keys through the
// built-in Tamil scheme must put exactly that cluster on the screen, and the loaded dictionary
// must keep every line.
TEST(ClusterDictionary, EveryShippedLineTypesItsCluster) {
    Text table;
    ASSERT_TRUE(LoadResourceText(105, u"ROVASH", table));
    const std::vector<Text> lines = split(table, u"\r\n");
    // More than 300 lines are required, so an empty or short resource fails here instead of
    // passing the loop with nothing checked.
    ASSERT_GT(lines.size(), 300u);
    engine::FixedEngineSettings settings;
    engine::TransliterationEngine e;
    e.options.setEngineSettings(&settings);
    e.options.lfkChanged(engine::BuiltInTamilLfk);
    e.SetTypingLanguage(0);
    e.InitTransliterator();
    for (const Text& line : lines) {
        const std::vector<Text> fields = split(line, u" ");
        ASSERT_EQ(fields.size(), 2u) << toUtf8(line);
        // The buffer is reset before each line so that no line's keys go on from the word the
        // previous line left behind.
        e.ResetPhoneticBuffer();
        engine::TextScreen screen;
        for (char16_t k : fields[1])
            screen.apply(e.ProcessPhoneticKeyDirect(k));
        EXPECT_EQ(screen.text, fields[0]) << toUtf8(line);
    }
    const ClusterDictionary d = shippedDictionary();
    // Equal counts show that loading stopped at no line, since a bad or repeated line ends it, as
    // the next test shows.
    EXPECT_EQ(d.size(), lines.size());
    EXPECT_EQ(d.GetRT(u"\u0B95\u0BBF"), u"ki");
    EXPECT_EQ(d.GetRT(u"\u0B95\u0BCD-\u0BB7\u0BBF"), u"cshi"); // the non-joiner written "-"
}

// Both tables go wrong at their fourth line, one with no keys and one repeating the first cluster;
// loading reports the tag once, keeps the three lines before it and never reads the fifth.
TEST(ClusterDictionary, ABadLineEndsTheLoadingAndKeepsTheLinesBefore) {
    struct Case {
        const char16_t* table;
        const char16_t* tag;
    };
    const Case cases[] = {{u"\u0B85 a\r\n\u0B86 A\r\n\u0B87 i\r\n\u0B88\r\n\u0B89 u", u"RT2-Srt 3"},
                          {u"\u0B85 a\r\n\u0B86 A\r\n\u0B87 i\r\n\u0B85 a\r\n\u0B89 u", u"RT2-Srt 3"}};
    for (const Case& c : cases) {
        platform::ScriptedMessageBoxes boxes;
        ClusterDictionary d;
        d.load(c.table);
        EXPECT_EQ(kv::test::reportedTags(boxes), std::vector<Text>{c.tag});
        EXPECT_EQ(d.size(), 3u);
        EXPECT_EQ(d.GetRT(u"\u0B87"), u"i");
        // The fifth line's cluster was never loaded, so looking it up gives empty keys.
        EXPECT_EQ(d.GetRT(u"\u0B89"), u"");
    }
}

// ReverseTransliterateContext returns the keys that retype the end of the tail and trims the tail
// to what those keys cover. For example, "a" followed by KI gives "ki" and drops the Latin "a",
// while a Latin letter or a space at the end gives no keys and leaves the tail as it was.
TEST(ClusterDictionary, ContextTail) {
    const ClusterDictionary d = shippedDictionary();
    const Text kssh(KsshCluster), kssha(KsshaCluster), nhtr(NhtrCluster);
    struct Case {
        const char* name;
        Text tail;
        Text keys;
        Text tailAfter;
    };
    const Case cases[] = {
        {"Latin letter", u"\u0B95ab", u"", u"\u0B95ab"},
        {"space", u"\u0B95 ", u"", u"\u0B95 "},
        {"empty", u"", u"", u""},
        {"consonant with sign", u"a\u0B95\u0BBF", u"ki", u"\u0B95\u0BBF"},
        {"two consonants", u"\u0B95\u0B9F", u"kata", u"\u0B95\u0B9F"},
        {"NHTR", nhtr, u"nHTr", nhtr},
        {"KSSH", kssh, u"csh", kssh},
        {"KSSHA", kssha, u"csha", kssha},
        {"KSSHA after a unit", u"\u0B85" + kssha, u"csha", kssha},
        {"KSSHA with a sign", kssha + u"\u0BBF", u"cshi", kssha + u"\u0BBF"},
        {"KSSH after a unit", u"\u0B85" + kssh, u"csh", kssh},
        // The last four units: a consonant with the virama, and two consonants that no line holds.
        {"virama in the middle", u"\u0BAA\u0B9F\u0BCD\u0B9F\u0BAE", u"t", u"\u0B9F\u0BCD\u0B9F\u0BAE"},
        {"eight units cut to six", u"\u0BAE\u0B95\u0BCD\u0B95\u0BB3\u0BCD\u0B95\u0BC1", u"Lku",
         u"\u0BB3\u0BCD\u0B95\u0BC1"},
        {"unknown cluster", u"\u0B95\u0B82", u"ka", u"\u0B95\u0B82"},
    };
    for (const Case& c : cases) {
        // The copy is needed because the call trims its argument in place.
        Text tail = c.tail;
        EXPECT_EQ(ReverseTransliterateContext(tail, d), c.keys) << c.name;
        EXPECT_EQ(tail, c.tailAfter) << c.name;
    }
}

// `shipped` is declared before `installed`, so it exists when `installed` registers it, and it is
// destroyed only after `installed` has been removed.
class Reediting : public TypingDesk {
  protected:
    EmbeddedClusterContext shipped;
    ScopedService<ClusterContext> installed{setClusterContext, &shipped};
};

// "|" marks the caret. Serving the Word context first lets the typed key go on from the cluster
// before the caret: KA with virama plus "u" gives KU, and PA with virama plus "a" gives PA.
TEST_F(Reediting, KeysAfterTheCaretExtendTheClusterBeforeIt) {
    struct Case {
        const char16_t* before;
        const char* keys;
        const char16_t* after;
    };
    const Case cases[] = {{u"\u0B95\u0BCD|", "u", u"\u0B95\u0BC1"}, {u"\u0BAA\u0BCD|", "a", u"\u0BAA"}};
    typingOn();
    for (const Case& c : cases) {
        editor.setText(c.before);
        serveWordContext();
        type(c.keys);
        EXPECT_EQ(editor.text, c.after) << toUtf8(c.before);
    }
}

} // namespace
} // namespace kv::typing::test
