// The engine on its own: letters, spellings by context, the rewrites, numerals and signs, progress
// and failure.
#include "reverse_fixture.h"
#include "translit_tools/reverse_tokens.h"

using namespace kv;
using namespace kv::translit;

namespace {

// Runs the reverse engine straight over a text's plain tokens, with no dictionary pass, so each
// case shows only what the engine itself writes.
class ReverseEngineTest : public test::ReverseFixture {
  protected:
    // The engine alone over the text's plain tokens (no dictionary).
    Text engine(TextView text, ReverseOptions options = {}) {
        // The tables are loaded again on every call from the fixture's memory source, so a table a
        // test puts just before the call is the one used.
        const ReverseTables tables = loadReverseTables();
        return engineWith(tables, text, options);
    }
    Text engineWith(const ReverseTables& tables, TextView text, ReverseOptions options = {},
                    ReverseRunView* view = nullptr) {
        // The output is seeded with a marker so that a run that stops before writing anything
        // leaves it in place, as the unknown-syllable test expects for "மக".
        Text out = u"untouched";
        // The tokeniser's callback does nothing, and the one state member is passed to every run
        // of a test, so tests can look at it after a run.
        TreverseUnicode(tables, state, options, tokenisePlain(text, [] {}), out, view);
        return out;
    }
    ReverseRunState state;
};

struct Case {
    const char16_t* tamil;
    const char16_t* tanglish;
};

TEST_F(ReverseEngineTest, LettersAndFixedSpellings) {
    // An empty expected spelling means the input writes nothing at all, as with a lone vowel sign,
    // the virama or the length mark.
    const Case cases[] = {
        {u"மரம்", u"maram"},    {u"ஃஜ", u"za"},    {u"ஸ்ரீ", u"Sri"},
        {u"ஸ்ரீதர்", u"Sridhar"}, {u"ௐ", u"OM"},     {u"x சரி", u"x sari"},
        {u"க்ஷ", u"ksha"}, // KA with the virama, then SSA
        {u"ஃப", u"fa"},        {u"ஃஸ", u"xa"},    {u"ஔ கௌ", u"ow kow"},
        {u"க\u0BC3", u""}, // no vowel sign: neither character writes anything
        {u"\u0BCD", u""},      {u"\u0BD7", u""},  {u"தமிழ்,நாடு", u"thamizh,naadu"},
        {u"ஞ்", u"nj"},         {u"ஞ்ஞ", u"gnnja"}, // a bare NYA ending the token is nj
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine(c.tamil), c.tanglish) << toUtf8(c.tamil);
}

TEST_F(ReverseEngineTest, NumeralsAndSignsByOption) {
    // The first two flags turn numerals and signs into Latin together; with both false the Tamil
    // digits, the ten, hundred and thousand signs and the other signs are copied unchanged.
    const ReverseOptions plain{false, false, true};
    const ReverseOptions both{true, true, true};
    EXPECT_EQ(engine(u"௧௨ ௦", both), u"12 0");
    EXPECT_EQ(engine(u"௧௨ ௦", plain), u"௧௨ ௦");
    EXPECT_EQ(engine(u"௰ ௱ ௲", both), u"10 100 1000");
    EXPECT_EQ(engine(u"௰ ௱ ௲", plain), u"௰ ௱ ௲");
    EXPECT_EQ(engine(u"௳௹௺", both), u"dayrupeenumber");
    EXPECT_EQ(engine(u"௳௹௺", plain), u"௳௹௺");
    EXPECT_EQ(engine(u"ரூ௧௦௦", both), u"roo100");
}

// The shipped contexts: voiceless with the virama and doubled, voiced after a vowel and after a
// nasal of its own kind.
TEST_F(ReverseEngineTest, ShippedContextsGiveReadableSpellings) {
    const Case cases[] = {
        {u"வணக்கம்", u"vaNakkam"},   {u"நன்றி", u"nandri"},  {u"தமிழ்", u"thamizh"},
        {u"பச்சை", u"pachchai"},    {u"சிங்கம்", u"singam"}, {u"பஞ்சம்", u"panjam"},
        {u"வண்டி", u"vaNdi"},       {u"தம்பி", u"thambi"},  {u"இந்த", u"indha"},
        {u"அன்பு", u"anbu"},        {u"மகன்", u"magan"},    {u"கட்சி", u"katchi"},
        {u"காற்று", u"kaatru"},     {u"பாய்", u"paai"},     {u"செய்தி", u"seydhi"},
        {u"மார்கழி", u"maargazhi"}, {u"அஃது", u"aqthu"},   {u"இருக்கிறது", u"irukkiRadhu"},
        {u"சக்தி", u"sakthi"},      {u"கஷ்டம்", u"kashtam"}, {u"பத்து", u"paththu"},
        {u"உடம்பு", u"udambu"},     {u"பாடல்", u"paadal"},  {u"தென்கிழக்கு", u"thenKizhakku"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine(c.tamil), c.tanglish) << toUtf8(c.tamil);
}

TEST_F(ReverseEngineTest, RewritesWhenTheContextGivesTheTableSpellings) {
    // Every syllable key now maps to the table letters k, c, t, d and p, so a hard consonant after
    // a vowel keeps its voiceless spelling: "அக" gives "aka", not "aga".
    putTableSpellingContexts();
    const Case cases[] = {
        {u"அங்க", u"anga"},   {u"அஞ்ச", u"anja"},  {u"அச்ச", u"achcha"}, {u"அட்ச", u"atcha"},
        {u"அத்த", u"aththa"}, {u"அன்ற", u"andra"}, {u"அற்ற", u"atra"},   {u"அக", u"aka"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine(c.tamil), c.tanglish) << toUtf8(c.tamil);
    // No message box is shown, so these rewrites end without any report.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ReverseEngineTest, HardConsonantAfterAnUnknownSyllableStopsTheRun) {
    // The only key is "அ", with 65 letters, five groups of 13 like the fixture's own table; "ம"
    // has no entry, so "மக" stops the run and reports once under the tag "treverse".
    putTable(SyllableContextsId, u"\u0B85 " + Text(65, u'k'));
    EXPECT_EQ(engine(u"அக"), u"aka");
    EXPECT_EQ(engine(u"மக"), u"untouched");
    EXPECT_EQ(tags(), std::vector<Text>{u"treverse"});
}

TEST_F(ReverseEngineTest, EachRunStartsWithoutThePreviousSyllable) {
    const ReverseTables tables = loadReverseTables();
    // After this run the state holds "அ" as the previous syllable, yet the next run still gives
    // "kaa" for "கா".
    EXPECT_EQ(engineWith(tables, u"அ"), u"a");
    EXPECT_EQ(state.PreviousSyllable, u"அ");
    EXPECT_EQ(engineWith(tables, u"கா"), u"kaa");
}

// Records the progress text passed before each token and counts the calls made before each
// character.
class RecordingView : public ReverseRunView {
  public:
    std::vector<Text> shown;
    std::size_t characters = 0;
    void tokenStarting(std::size_t done, std::size_t total) override {
        shown.push_back(progressText(done, total));
    }
    void characterStarting() override { ++characters; }
};

TEST_F(ReverseEngineTest, ProgressBeforeEachToken) {
    const ReverseTables tables = loadReverseTables();
    RecordingView view;
    // Six tokens: அ " " ஆ "," இ and the closing space.
    EXPECT_EQ(engineWith(tables, u"அ ஆ,இ", {}, &view), u"a aa,i");
    EXPECT_EQ(view.shown, (std::vector<Text>{u"20% processed", u"40% processed", u"60% processed",
                                             u"80% processed", u"100% processed"}));
    // Three calls, as many as the Tamil letters in the text.
    EXPECT_EQ(view.characters, 3u);
    EXPECT_EQ(progressText(1, 8), u"12% processed"); // 12.5: halves go to the even number
    // 37.5 rounds up to 38, since 38 is the even number.
    EXPECT_EQ(progressText(3, 8), u"38% processed");
}

} // namespace
