// The two Tanglish tables: Tamil comes back exactly through Tanglish, and the Tanglish is the
// Tanglish of the built-in phonetic scheme.
#include "support/build_paths.h"
#include "support/table_data.h"
#include "support/tamil_word_list.h"

#include <gtest/gtest.h>

#include <random>

using namespace kv;

namespace {

Text toTamil(TextView tanglish) {
    return convertTanglishToUnicode(tanglish, test::embeddedTables().forward, u"~");
}
Text toTanglish(TextView tamil) {
    return reverseConvertToTanglish(tamil, test::embeddedTables().reverse);
}
Text toTanglishKeepEnglish(TextView text) {
    return reverseConvertSegments(segmentEnglishRuns(text, u"~"), test::embeddedTables().reverse);
}

const Text Virama = u"\u0BCD";
const Text Consonants = u"கஙசஞடணதநபமயரலவழளறனஜஷஸஹ\u0BB6";
const std::vector<Text> Signs = {u"",  Virama, u"ா", u"ி", u"ீ",  u"ு", u"ூ",
                                 u"ெ", u"ே",   u"ை", u"ொ", u"ோ", u"ௌ"};

// Clusters the scheme cannot type: NYA right after NA or NNNA (the G or j that makes the NYA
// joins the nasal before it). The table header lists them; no word of the word list has them.
const Text NotTypeable[] = {u"ந்ஞ", u"ன்ஞ"};

bool holdsNotTypeable(TextView word) {
    for (const Text& c : NotTypeable)
        if (contains(word, c)) return true;
    return false;
}

// Every consonant (and KSSA) with every vowel sign, the virama and bare: alone and inside a
// word; the independent vowels, AAYTHAM, Sri and digits.
std::vector<Text> syllableWords() {
    std::vector<Text> words;
    std::vector<Text> letters;
    for (char16_t c : Consonants)
        letters.push_back(Text(1, c));
    letters.push_back(u"க்ஷ");
    for (const Text& c : letters)
        for (const Text& s : Signs) {
            // NNNA never starts a Tamil word; the Tanglish n there is NA.
            if (c != u"ன") words.push_back(c + s);
            words.push_back(u"அ" + c + s + u"ம்");
        }
    for (const Text w : {u"அ", u"ஆ", u"இ", u"ஈ", u"உ", u"ஊ", u"எ", u"ஏ", u"ஐ", u"ஒ", u"ஓ", u"ஔ", u"ஃ", u"ஸ்ரீ",
                         u"ஸ்ரீமான்", u"௦௧௨௩௪௫௬௭௮௯", u"க்\u200Cஷ"})
        words.push_back(w);
    return words;
}

// Every two- and three-consonant cluster (viramas between) inside a word, once at the end of the
// word and once before a vowel sign (each sign and the bare consonant in turn), leaving out the
// clusters the scheme cannot type.
std::vector<Text> clusterWords() {
    std::vector<Text> clusters;
    for (char16_t a : Consonants)
        for (char16_t b : Consonants) {
            const Text pair = Text(1, a) + Virama + Text(1, b);
            clusters.push_back(pair);
            for (char16_t c : Consonants)
                clusters.push_back(pair + Virama + Text(1, c));
        }
    std::vector<Text> words;
    std::size_t sign = 0;
    for (const Text& c : clusters) {
        if (holdsNotTypeable(c)) continue;
        words.push_back(u"அ" + c + Virama);
        do
            sign = (sign + 1) % Signs.size();
        while (Signs[sign] == Virama);
        words.push_back(u"அ" + c + Signs[sign]);
    }
    return words;
}

// The words whose Tanglish, converted back, is not the word.
std::string roundTripFailures(const std::vector<Text>& words) {
    std::string failures;
    for (const Text& w : words) {
        const Text tanglish = toTanglish(w);
        const Text back = toTamil(tanglish);
        if (back != w) failures += toUtf8(w) + " -> " + toUtf8(tanglish) + " -> " + toUtf8(back) + "\n";
    }
    return failures;
}

// Types each line key by key through the scheme (options off) and returns what it typed.
std::vector<Text> typeKeys(const std::vector<Text>& lines) {
    return test::typeKeys(kv::test::builtProgram("type-keys").c_str(), lines);
}

// The words that the scheme does not type from their Tanglish.
std::string typedFailures(const std::vector<Text>& words) {
    std::vector<Text> tanglish;
    for (const Text& w : words)
        tanglish.push_back(toTanglish(w));
    const std::vector<Text> typed = typeKeys(tanglish);
    if (typed.size() != words.size()) return "type-keys gave " + std::to_string(typed.size()) + " lines\n";
    std::string failures;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (typed[i] != words[i])
            failures += toUtf8(words[i]) + " <- " + toUtf8(tanglish[i]) + " typed " + toUtf8(typed[i]) + "\n";
    return failures;
}

// The word-like runs of a Tanglish text outside its English passages, as the scheme takes words.
std::vector<Text> tanglishWords(TextView text) {
    std::vector<Text> words;
    bool english = false;
    Text word;
    auto isWordKey = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.';
    };
    for (char16_t c : Text(text) + u" ") {
        if (c == u'~') english = !english;
        if (!english && isWordKey(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

} // namespace

TEST(TanglishTables, EveryFixtureWordComesBackThroughTanglish) {
    const std::vector<Text> words = test::fixtureLines("tamil-words.txt");
    ASSERT_GE(words.size(), 1000u);
    EXPECT_EQ(roundTripFailures(words), "");
    // Also as one text, words separated as in prose.
    const Text text = join(words, u" ");
    EXPECT_EQ(toTamil(toTanglish(text)), text);
}

TEST(TanglishTables, EverySyllableComesBack) {
    EXPECT_EQ(roundTripFailures(syllableWords()), "");
}

TEST(TanglishTables, EveryClusterComesBack) {
    EXPECT_EQ(roundTripFailures(clusterWords()), "");
}

TEST(TanglishTables, ReadableSpellings) {
    struct Case {
        const char16_t* tamil;
        const char16_t* tanglish;
    } cases[] = {
        {u"வணக்கம்", u"vaNakkam"},  {u"நன்றி", u"nandri"},   {u"தமிழ்", u"thamizh"},
        {u"காற்று", u"kaatru"},    {u"பச்சை", u"pachchai"}, {u"சிங்கம்", u"singam"},
        {u"பஞ்சம்", u"panjam"},     {u"வண்டி", u"vandi"},    {u"தம்பி", u"thambi"},
        {u"இந்த", u"intha"},       {u"ஸ்ரீ", u"sri"},        {u"அஃது", u"aqthu"},
        {u"வீடு", u"veedu"},       {u"பூ", u"poo"},        {u"போ", u"pO"},
        {u"௧௨", u"1x2x"},         {u"ஞானம்", u"gnaanam"},  {u"விஞ்ஞானம்", u"viGnGnaanam"},
        {u"அங்ஙனம்", u"anGnGanam"}, {u"ஆண்ட்ரூ", u"aaNdroo"}, {u"ஹென்ட்ரி", u"henTri"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toTanglish(c.tamil), c.tanglish) << toUtf8(c.tamil);
}

// Tamil with English words, sentences, numbers with letters, punctuation and curly quotes: only
// the curly double quotes change (into straight ones), as the English-kept conversion does.
TEST(TanglishTables, MixedTextComesBackWithEnglishKept) {
    const Text prose = fromUtf8(test::readFixture("tamil-prose.txt"));
    const Text expected = replaceAll(replaceAll(prose, u"\u201C", u"\""), u"\u201D", u"\"");
    const Text tanglish = toTanglishKeepEnglish(prose);
    EXPECT_EQ(toTamil(tanglish), expected) << toUtf8(tanglish);
    EXPECT_TRUE(contains(tanglish, u"~Chennai Central~ ")) << toUtf8(tanglish);
    EXPECT_TRUE(contains(tanglish, u"~3rd platform~ ")) << toUtf8(tanglish);

    struct Case {
        const char16_t* text;
        const char16_t* back; // nullptr: the text itself
    } cases[] = {
        {u"நான் 3rd வகுப்பு, அவன் 2nd நாள்.", nullptr},
        {u"விலை 2024 ரூபாய் (சுமார்) - சரியா?", nullptr},
        {u"10ஆம் வகுப்பு, 2024ஆம் ஆண்டு, 5ஐ விட", nullptr},
        {u"\u201Cவணக்கம்\u201D என்றார் 'அம்மா'", u"\"வணக்கம்\" என்றார் 'அம்மா'"},
        {u"Hello உலகம்\r\nநன்றி", nullptr},
        // Every kept English run ends in one space: a run right before Tamil or at the end gains it.
        {u"platform-இல்", u"platform- இல்"},
        {u"நன்றி, World!", u"நன்றி, World! "},
        // A run ending in digits closes before them, so the rest of the text stays Tamil.
        {u"Chapter 10ஆம் பகுதி", nullptr},
        {u"COVID19 தொற்று", u"COVID 19 தொற்று"},
    };
    for (const auto& c : cases) {
        const Text back = toTamil(toTanglishKeepEnglish(c.text));
        EXPECT_EQ(back, c.back ? Text(c.back) : Text(c.text)) << toUtf8(toTanglishKeepEnglish(c.text));
    }
}

TEST(TanglishTables, TypedParagraphsConvertToTheSchemesTamil) {
    const std::vector<Text> paragraphs = test::fixtureLines("tanglish-paragraphs.txt");
    const std::vector<Text> expected = test::fixtureLines("tanglish-paragraphs.expected.txt");
    ASSERT_EQ(paragraphs.size(), expected.size());
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        EXPECT_EQ(toTamil(paragraphs[i]), expected[i]);
}

TEST(TanglishTables, TypeKeysTypesTheTanglishOfEveryWord) {
    std::vector<Text> words = test::fixtureLines("tamil-words.txt");
    for (const Text& w : syllableWords())
        words.push_back(w);
    for (const Text& w : clusterWords())
        words.push_back(w);
    EXPECT_EQ(typedFailures(words), "");
}

// The word list of a Debian package, read where it is installed: every word comes back and is
// typed from its Tanglish, and none needs a cluster the scheme cannot type.
TEST(TanglishTables, AspellTamilWordsComeBack) {
    const std::vector<Text> words = test::aspellTamilWords();
    if (words.empty()) GTEST_SKIP() << "the aspell-ta word list is not installed";
    ASSERT_GT(words.size(), 10000u);
    EXPECT_EQ(roundTripFailures(words), "");
    std::string notTypeable;
    for (const Text& w : words)
        if (holdsNotTypeable(w)) notTypeable += toUtf8(w) + "\n";
    EXPECT_EQ(notTypeable, "");
    EXPECT_EQ(typedFailures(words), "");
}

// Words put together from the keys people type for Tamil syllables, thousands of them.
TEST(TanglishTables, TypeKeysAgreesWithTheTableOnGeneratedWords) {
    const std::vector<Text> consonants = {
        u"k",  u"g",  u"ch",  u"s",   u"j",  u"t",  u"d",  u"th",  u"dh", u"N",  u"n",  u"nd",
        u"ng", u"nj", u"nth", u"ndr", u"tr", u"p",  u"b",  u"m",   u"mb", u"y",  u"r",  u"R",
        u"l",  u"L",  u"v",   u"zh",  u"h",  u"sh", u"S",  u"ksh", u"kk", u"tt", u"pp", u"ll",
        u"LL", u"nn", u"mm",  u"yy",  u"vv", u"RR", u"ss", u"f",   u"Gn", u"nG", u"q",  u"x"};
    const std::vector<Text> vowels = {u"a", u"aa", u"i", u"ee", u"ii", u"u", u"oo", u"uu", u"e",
                                      u"E", u"ai", u"o", u"O",  u"au", u"A", u"I",  u"U"};
    std::mt19937 rnd(5);
    auto pick = [&](const std::vector<Text>& from) { return from[rnd() % from.size()]; };
    std::vector<Text> words;
    for (int i = 0; i < 5000; ++i) {
        Text w = rnd() % 4 == 0 ? pick(vowels) : Text();
        for (int n = 1 + rnd() % 4; n > 0; --n)
            w += pick(consonants) + pick(vowels);
        if (rnd() % 5 < 2) w += pick(consonants);
        if (rnd() % 10 == 0) w = numberText(rnd() % 100) + w;
        words.push_back(w);
    }
    const std::vector<Text> typed = typeKeys(words);
    ASSERT_EQ(typed.size(), words.size());
    std::string failures;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (toTamil(words[i]) != typed[i])
            failures += toUtf8(words[i]) + " table " + toUtf8(toTamil(words[i])) + " typed " +
                        toUtf8(typed[i]) + "\n";
    EXPECT_EQ(failures, "");
}

TEST(TanglishTables, TypeKeysAgreesWithTheTableOnTypedWords) {
    std::vector<Text> words;
    for (const Text& p : test::fixtureLines("tanglish-paragraphs.txt"))
        for (Text& w : tanglishWords(p))
            words.push_back(std::move(w));
    ASSERT_GT(words.size(), 50u);
    const std::vector<Text> typed = typeKeys(words);
    ASSERT_EQ(typed.size(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(toTamil(words[i]), typed[i]) << toUtf8(words[i]);
}
