#include "platform/rich_text.h"
#include "typing/help_links.h"

#include "core/app_info.h"
#include "support/build_paths.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace kv::typing {
namespace {

namespace fs = std::filesystem;

const fs::path Shipped = kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori";
const fs::path Golden = kv::test::sourceDir() / "tests/typing/ui/data/help";

// Each shipped rich-text page reads with text; the help pages as their golden text says (with
// KAVIREL_UPDATE_GOLDEN set, the golden files are rewritten).
TEST(HelpPages, ShippedRichTextFilesReadAsTheirGoldenText) {
    for (const char* relative : {"infs/info1.rtf", "infs/Tools.rtf", "tips/Hotkeys.rtf"}) {
        const auto doc = platform::readRichText(test::readFileBytes(Shipped / relative));
        std::string name = relative;
        name.replace(name.find('/'), 1, "-");
        const fs::path golden = Golden / (name + ".txt");
        const std::string got = platform::describeRichText(doc);
        if (std::getenv("KAVIREL_UPDATE_GOLDEN")) test::writeFileBytes(golden, got);
        EXPECT_EQ(test::readFileBytes(golden), got) << relative;
    }
    for (const char* folder : {"infs", "tips"})
        for (const auto& entry : fs::directory_iterator(Shipped / folder))
            if (entry.path().extension() == ".rtf") {
                EXPECT_FALSE(platform::readRichText(test::readFileBytes(entry.path())).plainText().empty())
                    << entry.path();
            }
}

TEST(HelpPages, HelpPageHasTheCaretPhraseAndLinksAreWebAddresses) {
    const auto doc = platform::readRichText(test::readFileBytes(Shipped / "tips/Hotkeys.rtf"));
    EXPECT_NE(doc.plainText().find(u"towards it."), Text::npos);
    for (const char* relative : {"infs/info1.rtf", "infs/Tools.rtf", "tips/Hotkeys.rtf"})
        for (const auto& p : platform::readRichText(test::readFileBytes(Shipped / relative)).paragraphs)
            for (const auto& r : p.runs)
                if (!r.link.empty()) {
                    EXPECT_EQ(r.link, r.text) << "a link shows its own address";
                }
}

TEST(HelpLinks, LinkAddressArithmetic) {
    struct Case {
        const char16_t* text;
        long s, e;
        const char16_t* expected;
    };
    const Case cases[] = {
        // Begins with its scheme: exactly the link's text.
        {u"see https://a.example/x now", 4, 25, u"https://a.example/x n"},
        {u"see https://a.example/x", 4, 23, u"https://a.example/x"},
        {u"http://b.example", 0, 16, u"http://b.example"},
        // No scheme: the text 8 characters before it, as long as the link.
        {u"https://c.example", 8, 17, u"https://c"},
        {u"xx https://dd.example", 11, 21, u"https://dd"},
        // Before the start of the text: the link itself.
        {u"abc.example", 2, 11, u"c.example"},
        // A scheme inside the link: 7 after it, or 8 before it when the link ends in "http://".
        {u"0123456789 go http://e.example", 11, 23, u"://e.example"},
        {u"0123456789 go http://", 11, 21, u"3456789 go"},
        {u"", 0, 0, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(richTextLinkAddress(c.text, c.s, c.e), c.expected) << toUtf8(c.text) << " " << c.s;
}

TEST(HelpLinks, LabelsOpenTheirPagesInOrder) {
    const Text site = SiteAddress;
    EXPECT_EQ(labelPages(12),
              (std::vector<Text>{site + u"demos2.php", site + u"demos3.php", site + u"demos.php"}));
    EXPECT_EQ(labelPages(14).size(), 2u);
    EXPECT_EQ(labelPages(1), (std::vector<Text>{site + u"users.php"}));
    EXPECT_TRUE(labelPages(0).empty());
    EXPECT_TRUE(labelPages(23).empty());
}

} // namespace
} // namespace kv::typing
