// Reading map files and typing through them key by key.
#include "lfk/map_fixture.h"

#include "platform/message_box.h"
#include "support/reported_tags.h"
#include "support/utf16le_bytes.h"

#include <cstdio>

namespace kv::lfk::test {
namespace {

using namespace kv::engine;

std::string keysText(const LfkMap& lfkMap) {
    std::string out;
    for (std::size_t i = 1; i < lfkMap.MapKeys.size(); ++i)
        out += (i > 1 ? " " : "") + toUtf8(lfkMap.MapKeys[i]) + "=" +
               readable(replaceAll(lfkMap.MapValues[i], u"\n", u"<lf>"));
    return out;
}

TEST_F(MapTest, EntriesAreTheMarkedLinesBetweenTheFirstAndTheLast) {
    writeMapBytes("Hindi-Unicode-T",
                  "<om>a first</om>\r\n" // the first line is never an entry
                  "<om>k क्</om>\r\n"
                  "  junk <om>b  two words</om> after\r\n"
                  "<om>e</om>\r\n"               // no value
                  "<om>g  lead</om>\r\n"         // two spaces: the value begins with one
                  "<om>c x|`~`|y   z  </om>\r\n" // line feed escape, runs of spaces shrink
                  "only <om> no close\r\n"
                  "<!-- <om>h commented</om> -->\r\n"
                  "<om>z last</om>"); // the last line is never an entry
    loadMap(1, "Hindi-Unicode-T");
    EXPECT_EQ(keysText(lfkMap), "b= two words c=x<lf>y z e= g= lead h=commented k=क्");
    EXPECT_EQ(lfkMap.MapKeys[0], u" ");
    EXPECT_EQ(lfkMap.MapValues[0], u" ");
    EXPECT_EQ(lfkMap.MapFirstIndex[u'k' - 32], (std::array<std::int32_t, 2>{6, 6}));
    EXPECT_EQ(lfkMap.MapFirstIndex[u'q' - 32], (std::array<std::int32_t, 2>{0, 0}));
}

TEST_F(MapTest, LineEndsDecideWhatIsAnEntry) {
    // LF alone ends a line as CR LF does (a map saved by an editor on Linux).
    writeMapBytes("Hindi-Unicode-Lf", "head\n<om>k x</om>\n<om>g y</om>\nend\n");
    loadMap(1, "Hindi-Unicode-Lf");
    EXPECT_EQ(keysText(lfkMap), "g=y k=x");

    // So does CR alone (as old Mac editors saved a file).
    writeMapBytes("Hindi-Unicode-Cr", "head\r<om>k x</om>\r<om>g y</om>\rend\r");
    loadMap(1, "Hindi-Unicode-Cr");
    EXPECT_EQ(keysText(lfkMap), "g=y k=x");

    writeMapBytes("Hindi-Unicode-Open", "head\r\n<om>k x</om>\r\n<om>g y</om>");
    loadMap(1, "Hindi-Unicode-Open");
    EXPECT_EQ(keysText(lfkMap), "k=x");

    // A UTF-16 file with a byte-order mark reads the same.
    const Text text = u"head\r\n<om>k क</om>\r\n\r\n";
    writeMapBytes("Hindi-Unicode-Wide", kv::test::utf16leBytes(text));
    loadMap(1, "Hindi-Unicode-Wide");
    EXPECT_EQ(keysText(lfkMap), "k=क");
}

TEST_F(MapTest, AMissingFileKeepsThePreviousMap) {
    writeMap("Hindi-Unicode-A", {"<om>k क्</om>"});
    loadMap(1, "Hindi-Unicode-A");
    folder.writeBytes("Dored Edivuv Edori/koLFKs-txts-xmls/KorvelPlus-Hindi-Unicode-A.xml", "");
    std::filesystem::remove(folder.rizu() /
                            "Dored Edivuv Edori/koLFKs-txts-xmls/KorvelPlus-Hindi-Unicode-A.xml");
    engine.LoadLfkMapXml(u"Hindi-Unicode-A");
    engine.LoadLfkMapXml(u"Hindi-Unicode-Never");
    engine.LoadLfkMapXml(u"../koLFKs-txts-xmls/KorvelPlus-Hindi-Unicode-A");
    EXPECT_EQ(keysText(lfkMap), "k=क्");
}

// The entries q00000 -> v00000 .. in key order, so that an entry's slot is its number plus one.
std::vector<std::string> numberedEntries(int count) {
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(count));
    char line[48];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "<om>q%05d v%05d</om>", i, i);
        entries.push_back(line);
    }
    return entries;
}

TEST_F(MapTest, AFailedLoadKeepsTheMapInForce) {
    platform::ScriptedMessageBoxes boxes;
    writeMap("Hindi-Unicode-A", {"<om>k क्</om>"});
    loadMap(1, "Hindi-Unicode-A");

    // One stray byte after the UTF-16 text: the reader refuses the whole file and says so.
    writeMapBytes("Hindi-Unicode-A", kv::test::utf16leBytes(u"head\r\n<om>g ग</om>\r\nend\r\n") + "\x0A");
    engine.LoadLfkMapXml(u"Hindi-Unicode-A");
    EXPECT_EQ(keysText(lfkMap), "k=क्");
    ASSERT_EQ(kv::test::reportedTags(boxes).size(), 1u);
    EXPECT_TRUE(kv::test::reportedTags(boxes)[0].starts_with(u"RFF"));

    // One entry more than a map may hold: refused whole, with a message naming the file.
    writeMap("Hindi-Unicode-A", numberedEntries(MaxMapEntries + 1));
    engine.LoadLfkMapXml(u"Hindi-Unicode-A");
    ASSERT_EQ(lfkMap.MapKeys.size(), 2u);
    EXPECT_EQ(keysText(lfkMap), "k=क्");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_NE(boxes.shown[1].text.find(u"KorvelPlus-Hindi-Unicode-A.xml' holds more than 100000 entries"),
              Text::npos);

    // An empty file is read in order: it loads a map without entries.
    writeMapBytes("Hindi-Unicode-A", "");
    engine.LoadLfkMapXml(u"Hindi-Unicode-A");
    EXPECT_EQ(keysText(lfkMap), "");
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(MapTest, AFileNamedInOtherLetterCaseIsFound) {
    writeMap("hindi-unicode-lower", {"<om>k क्</om>"});
    loadMap(1, "Hindi-Unicode-Lower");
    EXPECT_EQ(keysText(lfkMap), "k=क्");
}

TEST_F(MapTest, SymbolPrefixesOnlyForLanguagesThatHoldTheViramaBack) {
    writeMap("X-Unicode-S", {"<om>.D ड़</om>", "<om>.a ऽ</om>", "<om>.Dh ढ़</om>", "<om>~n ङ्</om>",
                             "<om>. .</om>", "<om>kh ख्</om>"});
    for (std::int16_t language : {1, 6, 7, 8, 9, 10, 11, 12, 0, 2, 3, 4, 5}) {
        loadMap(language, "X-Unicode-S");
        const bool holds = language == 1 || language >= 6;
        SCOPED_TRACE(language);
        if (language == 1 || language == 6 || language == 7) {
            EXPECT_EQ(lfkMap.SymbolPrefixes[u'.' - 32], u".D");
            EXPECT_EQ(lfkMap.SymbolPrefixes[u'~' - 32], u"~n");
        } else if (!holds) {
            for (const Text& entry : lfkMap.SymbolPrefixes)
                EXPECT_EQ(entry, u"");
        } else {
            // Devanagari values are no consonants of the other scripts' blocks.
            EXPECT_EQ(lfkMap.SymbolPrefixes[u'.' - 32], u"");
        }
        EXPECT_EQ(lfkMap.SymbolPrefixes[u'k' - 32], u"");
    }
}

TEST_F(MapTest, SortingOrdersByCodeUnitAndKeepsPairs) {
    std::vector<Text> keys{u" "}, values{u" "};
    for (int i = 0; i < 500; ++i) {
        Text key = numberText((i * 7919) % 1000);
        keys.push_back(key + (i % 3 == 0 ? u"a" : u"A"));
        values.push_back(key);
    }
    SortMapPairs(keys, values, 0, 0);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        EXPECT_LE(keys[i - 1], keys[i]);
        EXPECT_EQ(keys[i].substr(0, keys[i].size() - 1), values[i]);
    }
    EXPECT_EQ(keys[0], u" ");
}

// The map of the worked example: k, ka and kaa only.
class MapWordTest : public MapTest {
  protected:
    void loadKaa(std::int16_t language, const char* k, const char* ka, const char* kaa) {
        writeMap("Any-Unicode-Kaa",
                 {std::string("<om>k ") + k + "</om>", std::string("<om>ka ") + ka + "</om>",
                  std::string("<om>kaa ") + kaa + "</om>"});
        loadMap(language, "Any-Unicode-Kaa");
    }
};

TEST_F(MapWordTest, HindiHoldsTheViramaBackUntilAConsonantFollows) {
    loadKaa(1, "क्", "क", "का");
    EXPECT_EQ(typeKeys("kaaq"), "+क् -1 | +् -1 | +ा | (none)");
    EXPECT_EQ(shown(), "का");
    EXPECT_EQ(word.MapKeyBuffer, u"q");
    EXPECT_EQ(word.ViramaHeld, 0);
}

TEST_F(MapWordTest, TamilShowsTheViramaAsTyped) {
    loadKaa(0, "க்", "க", "கா");
    EXPECT_EQ(typeKeys("kaaq"), "+க் | -1 | +ா | (none)");
    EXPECT_EQ(shown(), "கா");
    EXPECT_EQ(typeKeys("k"), "+க்");
    engine.ResetMapKeyBuffer();
    EXPECT_EQ(shown(), "காக்");
}

TEST_F(MapWordTest, ConsonantsJoinThroughTheHeldVirama) {
    writeMap("Hindi-Unicode-W", {"<om>k क्</om>", "<om>ka क</om>", "<om>t त्</om>", "<om>ta त</om>",
                                 "<om>r र्</om>", "<om>ra र</om>", "<om>a अ</om>", "<om>M ं</om>"});
    loadMap(1, "Hindi-Unicode-W");
    typeKeys("aktraM");
    EXPECT_EQ(shown(), "अक्त्रं");
    // A space ends the word: the held virama stays off the screen.
    engine.ResetMapKeyBuffer();
    typeKeys("k");
    engine.ResetMapKeyBuffer();
    typeKeys("a");
    EXPECT_EQ(shown(), "अक्त्रंकअ");
}

TEST_F(MapWordTest, ASymbolThatBeginsAConsonantKeyGetsTheViramaBackInFront) {
    writeMap("Hindi-Unicode-D", {"<om>k क्</om>", "<om>. .</om>", "<om>.D ड़्</om>", "<om>.Da ड़</om>"});
    loadMap(1, "Hindi-Unicode-D");
    EXPECT_EQ(typeKeys("k.Da"), "+क् -1 | +. | -1+्. -1+ड़् -1 | +् -1");
    EXPECT_EQ(shown(), "क्ड़");
}

TEST_F(MapWordTest, AValueAlreadyOnScreenTypesNothing) {
    writeMap("Tamil-Unicode-Same", {"<om>n ந்</om>", "<om>nn ந்</om>", "<om>nna ந</om>"});
    loadMap(0, "Tamil-Unicode-Same");
    EXPECT_EQ(typeKeys("nna"), "+ந் | + | -1");
    EXPECT_EQ(shown(), "ந");
}

TEST_F(MapWordTest, AnUnmatchedKeyAfterALongerKeyKeepsTheHeldVirama) {
    // k and kxy are keys: after k, the x builds kxy but matches nothing alone.
    writeMap("Hindi-Unicode-Held",
             {"<om>k क्</om>", "<om>kxy क्ष्</om>", "<om>t त्</om>", "<om>ta त</om>", "<om>a अ</om>"});
    loadMap(1, "Hindi-Unicode-Held");
    EXPECT_EQ(typeKeys("kx"), "+क् -1 | (none)");
    EXPECT_EQ(word.ViramaHeld, 1);
    typeKeys("ta");
    EXPECT_EQ(shown(), "क्त");

    engine.ResetMapKeyBuffer();
    screen.text.clear();
    typeKeys("kxy");
    EXPECT_EQ(shown(), "क्ष");
    engine.ResetMapKeyBuffer();
    screen.text.clear();
    // An unmapped key that restarts the word keeps the held virama for the next value too.
    typeKeys("kqa");
    EXPECT_EQ(shown(), "कअ");
    EXPECT_FALSE(screen.erasedPastStart);
}

// The separator (a key that types nothing) and the virama key of the shipped maps.
class SeparatorTest : public MapWordTest {
  protected:
    void SetUp() override {
        MapWordTest::SetUp();
        writeMap("Hindi-Unicode-Sep",
                 {"<om>k क्</om>", "<om>ka क</om>", "<om>ki कि</om>", "<om>kii की</om>", "<om>kh ख्</om>",
                  "<om>h ह्</om>", "<om>i इ</om>", "<om>. .</om>", "<om>.h ्</om>", "<om>`</om>",
                  "<om>a अ</om>", "<om>ax</om>", "<om>_ \u200C</om>", "<om>+ \u200D</om>"});
        loadMap(1, "Hindi-Unicode-Sep");
    }
    std::string typed(const std::string& keys) {
        engine.ResetMapKeyBuffer();
        screen.text.clear();
        typeKeys(keys);
        return shown();
    }
};

TEST_F(SeparatorTest, AKeyThatTypesNothingEndsTheRunAndLeavesTheHeldVirama) {
    EXPECT_EQ(typeKeys("k`h"), "+क् -1 | + | +् +ह् -1");
    EXPECT_EQ(shown(), "क्ह");
    EXPECT_EQ(typed("kh"), "ख");
    EXPECT_EQ(typed("ki`i"), "किइ");
    EXPECT_EQ(typed("kii"), "की");
    EXPECT_EQ(typed("k`i"), "कइ"); // a vowel after it: the virama stays off
    EXPECT_EQ(typed("k`"), "क");
    // A key that types nothing in place of earlier keys still erases what they typed.
    EXPECT_EQ(typed("kiax"), "कि");
}

TEST_F(SeparatorTest, AJoinerBringsTheHeldViramaBack) {
    EXPECT_EQ(typed("k+"), "क्<zwj>");
    EXPECT_EQ(typed("k_h"), "क्<zwnj>ह");
    EXPECT_EQ(typed("ka+"), "क<zwj>");
    EXPECT_EQ(typed("k`+"), "क्<zwj>");
}

TEST_F(SeparatorTest, TheViramaAloneIsTypedForGood) {
    EXPECT_EQ(typed("k.h"), "क्");
    EXPECT_EQ(word.ViramaHeld, 0);
    EXPECT_EQ(typed("k.hi"), "क्इ");
    EXPECT_EQ(typed("k.hh"), "क्ह");
    EXPECT_FALSE(screen.erasedPastStart);
}

TEST_F(MapWordTest, KeysOutsideTheIndexRangeNeverMatch) {
    writeMap("Tamil-Unicode-Range",
             {"<om>\xC2\xAC not</om>", "<om>\xC2\xAD soft</om>", "<om>\xE0\xAE\x95 ka</om>"});
    loadMap(0, "Tamil-Unicode-Range");
    EXPECT_EQ(typeKeys("\xAC\xAD"), "+not | (none)");
    screen.trace.clear();
    screen.show(engine.TransliterateKeyByMap(0x0B95));
    EXPECT_EQ(screen.trace, "");
}

TEST_F(MapWordTest, LongWordsKeepWorking) {
    // A long key that every run of a's begins keeps the word growing past 50 and 100 keys.
    writeMap("Tamil-Unicode-Long", {"<om>a அ</om>", "<om>" + std::string(200, 'a') + " long</om>"});
    loadMap(0, "Tamil-Unicode-Long");
    typeKeys(std::string(130, 'a'));
    Text expected;
    for (int i = 0; i < 130; ++i)
        expected += u"அ";
    EXPECT_EQ(screen.text, expected);
    EXPECT_EQ(word.MapKeyBuffer.size(), 130u);
    EXPECT_EQ(word.mapOutputText, expected);
    typeKeys(std::string(70, 'a'));
    EXPECT_EQ(shown(), "long");
}

TEST_F(MapWordTest, EveryKeyOfTheBiggestMapTypesItsOwnValue) {
    // Slots past 32,767 and past 65,535 among them.
    writeMap("Tamil-Unicode-Big", numberedEntries(MaxMapEntries));
    loadMap(0, "Tamil-Unicode-Big");
    ASSERT_EQ(lfkMap.MapKeys.size(), static_cast<std::size_t>(MaxMapEntries) + 1);
    for (const char* key : {"q00000", "q32767", "q40000", "q65535", "q65537", "q99999"}) {
        engine.ResetMapKeyBuffer();
        screen.text.clear();
        typeKeys(key);
        EXPECT_EQ(shown(), "v" + std::string(key + 1)) << key;
    }
}

TEST_F(MapWordTest, ALanguageChangeEndsTheWord) {
    loadKaa(1, "क्", "क", "का");
    typeKeys("k");
    engine.SetTypingLanguage(1);
    EXPECT_EQ(word.MapKeyBuffer, u"");
    EXPECT_EQ(word.ViramaHeld, 0);
    EXPECT_EQ(typeKeys("a"), "(none)");
}

} // namespace
} // namespace kv::lfk::test
