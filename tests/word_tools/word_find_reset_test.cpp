// The search state every converter pass starts from, on the Word stand-in.
#include "word/docx/docx_fixture.h"
#include "word/hosted_word.h"
#include "word_tools/word_find_reset.h"

#include <gtest/gtest.h>

namespace kv::wordtools {
namespace {

TEST(ResetWordFind, SetsTheSearchToItsStartingState) {
    word::HostedWord host;
    host.adopt(
        word::DocxDocument::fromBytes(word::test::docxWithBody("<w:p>" + word::test::run("ab") + "</w:p>")));
    auto range = host.application()->ActiveDocument()->Content();
    word::WordFind& find = range->Find();
    find.Font().SetName(u"Latha");
    find.Replacement().Font().SetName(u"Arial");
    find.SetForward(true);
    find.SetWrap(word::wdFindContinue);
    find.SetMatchWholeWord(true);
    find.SetMatchWildcards(true);
    for (bool format : {false, true}) {
        ResetWordFind(*range, format);
        EXPECT_EQ(find.Font().Name(), u"");
        EXPECT_EQ(find.Replacement().Font().Name(), u"");
        EXPECT_FALSE(find.Forward());
        EXPECT_EQ(find.Wrap(), word::wdFindStop);
        EXPECT_TRUE(find.MatchCase());
        EXPECT_EQ(find.Format(), format);
        EXPECT_FALSE(find.MatchWholeWord());
        EXPECT_FALSE(find.MatchWildcards());
        EXPECT_FALSE(find.MatchSoundsLike());
        EXPECT_FALSE(find.MatchAllWordForms());
    }
}

} // namespace
} // namespace kv::wordtools
