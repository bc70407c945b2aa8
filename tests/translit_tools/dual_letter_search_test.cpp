// The search for dual-sounding letters and their swap, on a pane held in memory.
#include "translit_tools/dual_letter_search.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::translit;

namespace {

class FakePane : public SearchPane {
  public:
    explicit FakePane(Text t) : text_(std::move(t)) {}
    Text text() const override { return text_; }
    long selectionStart() const override { return start_; }
    long selectionLength() const override { return length_; }
    void select(long start, long length) override {
        start_ = start;
        length_ = length;
    }
    void replaceSelection(TextView with) override {
        text_.replace(std::size_t(start_), std::size_t(length_), with);
        length_ = long(with.size());
    }
    void focus() override { ++focused; }

    Text selected() const { return text_.substr(std::size_t(start_), std::size_t(length_)); }
    Text text_;
    long start_ = 0;
    long length_ = 0;
    int focused = 0;
};

class DualLetterSearchTest : public ::testing::Test {
  protected:
    Text direction;
    DualLetterSearch search{direction};
};

TEST_F(DualLetterSearchTest, ForwardFindsTheEarliestRowFirstOnATie) {
    struct Case {
        const char16_t* text;
        long start;
        const char16_t* selected;
        const char16_t* alternate;
    } cases[] = {
        {u"gk", 0, u"g", u"k"},     {u"th", 0, u"th", u"dh"}, {u"aKa", 1, u"K", u"g"},
        {u"Sa sa", 3, u"s", u"ch"}, {u"chu", 0, u"ch", u"s"}, {u"oof", 2, u"f", u"ph"},
        {u"Dh", 0, u"Dh", u"th"},
    };
    for (const auto& c : cases) {
        FakePane pane(c.text);
        search.forward(pane);
        EXPECT_EQ(pane.start_, c.start) << toUtf8(c.text);
        EXPECT_EQ(pane.selected(), c.selected) << toUtf8(c.text);
        EXPECT_EQ(search.AlternateSpelling, c.alternate) << toUtf8(c.text);
        EXPECT_EQ(direction, u"a");
    }
}

TEST_F(DualLetterSearchTest, ForwardWalksOnAndGoesOnFromTheTop) {
    FakePane pane(u"aka pa");
    search.forward(pane);
    EXPECT_EQ(pane.selected(), u"k");
    search.forward(pane);
    EXPECT_EQ(pane.selected(), u"p");
    search.forward(pane); // nothing after it: the first from the top
    EXPECT_EQ(pane.selected(), u"k");
    EXPECT_EQ(search.AlternateSpelling, u"g");
    EXPECT_EQ(search.SearchPosition, 2);
    // With the caret at the end, as a run leaves it, the first click shows the first letters.
    pane.select(6, 0);
    search.forward(pane);
    EXPECT_EQ(pane.selected(), u"k");
    // A text without any: the caret goes to the start.
    FakePane none(u"aa ee");
    none.select(5, 0);
    search.forward(none);
    EXPECT_EQ(none.start_, 0);
    EXPECT_EQ(none.length_, 0);
    EXPECT_EQ(search.SearchPosition, 0);
    EXPECT_EQ(search.AlternateSpelling, u"");
    EXPECT_EQ(none.focused, 1);
}

TEST_F(DualLetterSearchTest, BackwardKeepsTheCaseAndGoesToTheEndWhenNothingIsBefore) {
    FakePane pane(u"ka Ka pa");
    pane.select(8, 0);
    search.backward(pane);
    EXPECT_EQ(pane.start_, 6);
    EXPECT_EQ(pane.selected(), u"p");
    search.backward(pane);
    EXPECT_EQ(pane.start_, 0); // the K is passed over
    EXPECT_EQ(pane.selected(), u"k");
    search.backward(pane); // at the start: to the end, nothing searched
    EXPECT_EQ(pane.start_, 8);
    EXPECT_EQ(pane.length_, 0);
    EXPECT_EQ(direction, u"b");

    FakePane none(u"aa ee");
    none.select(4, 0);
    search.backward(none);
    EXPECT_EQ(none.start_, 5);
    EXPECT_EQ(none.length_, 0);
}

TEST_F(DualLetterSearchTest, ChangingDirectionPassesOverTheLettersFound) {
    FakePane pane(u"ka ga da");
    search.forward(pane);
    search.forward(pane);
    EXPECT_EQ(pane.start_, 3);
    search.backward(pane); // from just before the g
    EXPECT_EQ(pane.start_, 0);
    search.forward(pane); // from just after the k
    EXPECT_EQ(pane.start_, 3);
}

TEST_F(DualLetterSearchTest, ReplaceSwapsTheNextLettersOnly) {
    FakePane pane(u"aka thu aa");
    pane.select(2, 0);
    search.replace(pane);
    EXPECT_EQ(pane.text_, u"aka dhu aa");
    EXPECT_EQ(pane.selected(), u"dh");
    pane.select(1, 0);
    search.replace(pane);
    EXPECT_EQ(pane.text_, u"aga dhu aa");
    // After the last dual-sounding letter nothing changes and the caret stays.
    pane.select(8, 0);
    search.replace(pane);
    EXPECT_EQ(pane.text_, u"aga dhu aa");
    EXPECT_EQ(pane.start_, 8);
    EXPECT_EQ(pane.length_, 0);
}

} // namespace
