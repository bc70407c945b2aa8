// The master LFK list: the name test, the map-folder scan, the two loaders, the saver and the
// renumbering, on a plain grid.
#include "list_fixture.h"

#include "core/data_folders.h"
#include "core/unreadable_files.h"
#include "lfk/lfk_master_list.h"
#include "lfk/lfk_names.h"
#include "platform/message_box.h"
#include "support/build_paths.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace kv::lfk::test {
namespace {

using platform::ScriptedMessageBoxes;

using kv::test::reportedTags;

// The cases show how IsValidLfkMapFileName judges a name: it needs the "KorvelPlus-" prefix with
// its dash at position 11, exactly three non-empty parts with no blanks around them, and a .xml or
// .txt ending. The ending's letter case does not matter. Legacy encodings are accepted only for
// Tamil, and the built-in PhoneticTransliteration LFK is accepted only as .txt.
TEST(LfkNames, NameTest) {
    struct Case {
        const char16_t* name;
        bool valid;
    };
    const Case cases[] = {
        {u"KorvelPlus-Hindi-Unicode-Phonetic.xml", true},
        {u"KorvelPlus-Hindi-Unicode-Phonetic.XML", true},
        {u"KorvelPlus-Tamil-TSCII-Phonetic.txt", true},
        {u"KorvelPlus-Tamil-Unicode-PhoneticTransliteration.txt", true},
        {u"KorvelPlus-Tamil-Unicode-PhoneticTransliteration.xml", false}, // the built-in LFK has no map
        {u"KorvelPlus-Hindi-Legacy-Phonetic.txt", false},                 // legacy data is Tamil only
        {u"KorvelPlus-Hindi-Unicode-Pho-netic.xml", false},               // five parts
        {u"KorvelPlus--Unicode-Phonetic.xml", false},                     // empty language
        {u"KorvelPlus-Hindi--Phonetic.xml", false},                       // empty font encoding
        {u"KorvelPlus-Hindi -Unicode-Phonetic.xml", false},               // blank around a part
        {u"KorvelPlus-Hindi-Unicode-Phonetic.doc", false},
        {u"KorvelPlu-Hindi-Unicode-Phonetic.xml", false}, // the first "-" not at position 11
        {u"xml", false},
    };
    // Streaming the name makes a failing case say which file name it was.
    for (const Case& c : cases)
        EXPECT_EQ(IsValidLfkMapFileName(c.name), c.valid) << toUtf8(c.name);
    // With extra dashes, the language is the text before the first dash and the layout is the text
    // after the last one. The font encoding is everything in between, "Uni-code" here.
    EXPECT_EQ(lfkLanguagePart(u"Tamil-Uni-code-Layout"), u"Tamil");
    EXPECT_EQ(lfkFontEncodingPart(u"Tamil-Uni-code-Layout"), u"Uni-code");
    EXPECT_EQ(lfkKeyboardLayoutPart(u"Tamil-Uni-code-Layout"), u"Layout");
    // isListableLfkKey turns down a key that holds a path step ("/..") and a key of only two
    // parts.
    EXPECT_TRUE(isListableLfkKey(u"Tamil-Unicode-PhoneticTransliteration"));
    EXPECT_FALSE(isListableLfkKey(u"Hindi-Unicode/../x-Phonetic"));
    EXPECT_FALSE(isListableLfkKey(u"Hindi-Phonetic"));
}

// Map files are written empty, so whatever the scan and the loaders decide in these tests rests on
// file names alone. The constructor writes LangNames.txt first, so each test starts from the three
// names Tamil, Hindi and Sanskrit.
class MasterListTest : public ListTest {
  protected:
    MasterListTest() { writeLangNames(); }

    void addMap(const std::string& fileName) { folder.writeBytes(MapFolder + fileName, ""); }
    void addMaps(std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            addMap(std::string("KorvelPlus-") + key + ".xml");
    }
    // Lists are written as UTF-16LE with a byte-order mark, which is how the saver writes them
    // (see the FF FE check in the renumbering test).
    void writeList(const std::string& name, const std::string& utf8) {
        folder.writeBytes("Dored Edivuv Edori/inps/Settings-Lfks-" + name + ".txt",
                          kv::test::utf16leBytes(fromUtf8(utf8)));
    }
    std::string listBytes(const std::string& name) {
        return folder.readBytes("Dored Edivuv Edori/inps/Settings-Lfks-" + name + ".txt");
    }
    void writeLangNames() {
        folder.writeBytes("Dored Edivuv Edori/inps/LangNames.txt",
                          kv::test::utf16leBytes(u"Tamil\r\nHindi\r\nSanskrit"));
    }
    // Joins with commas into one UTF-8 string, which is empty for an empty vector, so a whole list
    // can be compared in one expectation.
    static std::string joined(const std::vector<Text>& items) {
        std::string out;
        for (const Text& t : items)
            out += (out.empty() ? "" : ",") + toUtf8(t);
        return out;
    }

    // Relative to folder.rizu(), like every other path handed to the folder helpers.
    const std::string MapFolder = "Dored Edivuv Edori/koLFKs-txts-xmls/";
};

TEST_F(MasterListTest, ScanKeepsTheKeysOfValidMapFiles) {
    addMaps({"Hindi-Unicode-A", "Tamil-Unicode-PhoneticTransliteration", "Hindi-Uni-code-Five"});
    addMap("KorvelPlus-Telugu-Unicode-B.XML");
    addMap("KorvelPlus-Tamil-TSCII-C.txt");
    addMap("KorvelPlus-Tamil-TSCII-C.xml");
    addMap("KorvelPlus-Hindi-Legacy-D.txt");
    addMap("korvelplus-Gujarati-Unicode-E.xml");
    addMap("KorvelPlus-Bengali-Uni code-F.xml");
    addMap("KorvelPlus-Bengali-Unicode=-G.xml");
    addMap("KorvelPlus-Tamil-Unicode-PhoneticTransliteration.txt");
    // The scan replaces the list rather than appending to it, so "stale" must be gone afterwards.
    list.lbxAfresh = {u"stale"};
    list.ScanLfkMapFolder();
    EXPECT_EQ(joined(list.lbxAfresh), "Hindi-Unicode-A,Tamil-TSCII-C,Tamil-TSCII-C,"
                                      "Tamil-Unicode-PhoneticTransliteration,Telugu-Unicode-B");
    // An empty folder leaves the list as it was.
    std::filesystem::remove_all(folder.rizu() / MapFolder);
    // The scan of a folder that no longer exists leaves the five keys from before in place.
    list.ScanLfkMapFolder();
    EXPECT_EQ(list.lbxAfresh.size(), 5u);
}

TEST_F(MasterListTest, FourLinesWithTwoHiddenRoundTrip) {
    addMaps({"Hindi-Unicode-A", "Telugu-Unicode-B", "Kannada-Unicode-C", "Oriya-Unicode-D"});
    // The last line, 2, is the Show Upto count. Rows that come from file lines past it are marked
    // hidden, and upto.curSel() is the count minus one.
    const std::string text =
        "Hindi-Unicode-A 1\r\nTelugu-Unicode-B 2\r\nKannada-Unicode-C 3\r\nOriya-Unicode-D 4\r\n2";
    writeList("Finalized", text);
    list.LoadLfkList(u"Finalized");
    EXPECT_EQ(rows(), "1 Hindi-Unicode-A 1 cue\n2 Telugu-Unicode-B 2 cue\n3 Kannada-Unicode-C 3 hidden cue\n"
                      "4 Oriya-Unicode-D 4 hidden cue\n");
    EXPECT_EQ(upto.curSel(), 1);
    EXPECT_EQ(goTo.curSel(), 0);
    EXPECT_EQ(joined(upto.items), "1,2,3,4");
    EXPECT_TRUE(list.finalizedJustLoaded);
    EXPECT_TRUE(list.firstLoadDone);
    EXPECT_EQ(joined(list.lbxLangNames), "Tamil,Hindi,Sanskrit,Telugu,Kannada,Oriya");
    EXPECT_EQ(grid.TextMatrix(1, UpColumn), u"\u2191");
    EXPECT_EQ(grid.TextMatrix(4, HelpColumn), u"?");
    // Saving what was just loaded reproduces the file byte for byte, count line included.
    list.SaveLfkList(u"Copy");
    EXPECT_EQ(listBytes("Copy"), kv::test::utf16leBytes(fromUtf8(text)));
    EXPECT_TRUE(boxes.shown.empty());
}

// As an editor on Linux saves them: LF line ends, UTF-8 without a mark.
TEST_F(MasterListTest, AListAndTheLanguageNamesWithLfLineEndsRead) {
    addMaps({"Hindi-Unicode-A", "Telugu-Unicode-B", "Kannada-Unicode-C"});
    folder.writeBytes("Dored Edivuv Edori/inps/Settings-Lfks-Finalized.txt",
                      "Hindi-Unicode-A 1\nTelugu-Unicode-B 2\nKannada-Unicode-C 3\n2");
    folder.writeBytes("Dored Edivuv Edori/inps/LangNames.txt", "Tamil\nHindi\nSanskrit");
    list.LoadLfkList(u"Finalized");
    EXPECT_EQ(rows(),
              "1 Hindi-Unicode-A 1 cue\n2 Telugu-Unicode-B 2 cue\n3 Kannada-Unicode-C 3 hidden cue\n");
    EXPECT_EQ(joined(list.lbxLangNames), "Tamil,Hindi,Sanskrit,Telugu,Kannada");
    // An empty result means the UTF-8 list with LF line ends is not noted as unreadable.
    EXPECT_EQ(takeUnreadableFiles(), std::vector<Text>{});
    EXPECT_TRUE(boxes.shown.empty());
}

// The lower-case "hindi-unicode-a" still finds Hindi-Unicode-A.xml. Telugu has no map file, so it
// goes to lbxAbsent, and the rows after it keep their own digits 3 and 4 while the No column
// closes the gap.
TEST_F(MasterListTest, AnAbsentLfkIsDroppedAndKeepsTheOthersDigits) {
    addMaps({"Hindi-Unicode-A", "Kannada-Unicode-C", "Oriya-Unicode-D"});
    writeList("Finalized",
              "hindi-unicode-a 1\r\nTelugu-Unicode-B 2\r\nKannada-Unicode-C 3\r\nOriya-Unicode-D 4\r\n2");
    list.LoadLfkList(u"Finalized");
    // The row shows the key as the list writes it.
    EXPECT_EQ(rows(),
              "1 hindi-unicode-a 1 cue\n2 Kannada-Unicode-C 3 hidden cue\n3 Oriya-Unicode-D 4 hidden cue\n");
    EXPECT_EQ(joined(list.lbxAbsent), "Telugu-Unicode-B");
    EXPECT_EQ(upto.curSel(), 1);
    EXPECT_TRUE(list.lbxAfresh.empty());
}

TEST_F(MasterListTest, AfterADropLinesFromTheTenthOnGetTheirRowNumber) {
    std::string text;
    for (int i = 1; i <= 12; ++i) {
        const std::string key = "Hindi-Unicode-K" + std::to_string(i);
        if (i != 2) addMap("KorvelPlus-" + key + ".xml");
        text += key + " " + std::to_string(i % 10) + "\r\n";
    }
    writeList("Finalized", text + "12");
    list.LoadLfkList(u"Finalized");
    ASSERT_EQ(grid.Rows(), 12);
    EXPECT_EQ(grid.TextMatrix(8, HotkeyDigitColumn), u"9"); // the file's ninth line keeps its digit
    EXPECT_EQ(grid.CellComboCueAt(8, HotkeyDigitColumn), 1);
    EXPECT_EQ(grid.TextMatrix(9, HotkeyDigitColumn), u"9"); // the tenth line: row 9
    EXPECT_EQ(grid.CellComboCueAt(9, HotkeyDigitColumn), 0);
    EXPECT_EQ(grid.TextMatrix(11, HotkeyDigitColumn), u"11"); // the twelfth line: row 11
    EXPECT_EQ(grid.TextMatrix(11, NoColumn), u"11");
    // A count beyond the rows left selects the last.
    EXPECT_EQ(upto.curSel(), 10);
}

// A count of 7 against 2 lines selects the last entry without any message.
TEST_F(MasterListTest, ACountLargerThanTheLinesIsClamped) {
    addMaps({"Hindi-Unicode-A", "Telugu-Unicode-B"});
    writeList("Finalized", "Hindi-Unicode-A 1\r\nTelugu-Unicode-B 2\r\n7");
    list.LoadLfkList(u"Finalized");
    EXPECT_EQ(rows(), "1 Hindi-Unicode-A 1 cue\n2 Telugu-Unicode-B 2 cue\n");
    EXPECT_EQ(upto.curSel(), 1);
    EXPECT_TRUE(boxes.shown.empty());
}

// The count of 1 hides Telugu. The two map files the list does not name are appended as visible
// rows with digits 3 and 4. Their languages, Assamese and Bengali, are not added to lbxLangNames.
TEST_F(MasterListTest, NewMapFilesAreAppendedVisibleAndNumberedOn) {
    addMaps({"Hindi-Unicode-A", "Telugu-Unicode-B", "Assamese-Unicode-N1", "Bengali-Unicode-N2"});
    writeList("Finalized", "Hindi-Unicode-A 1\r\nTelugu-Unicode-B 2\r\n1");
    list.LoadLfkList(u"Finalized");
    EXPECT_EQ(rows(),
              "1 Hindi-Unicode-A 1 cue\n2 Telugu-Unicode-B 2 hidden cue\n3 Assamese-Unicode-N1 3 cue\n"
              "4 Bengali-Unicode-N2 4 cue\n");
    EXPECT_EQ(joined(list.lbxAfresh), "Assamese-Unicode-N1,Bengali-Unicode-N2");
    EXPECT_EQ(joined(list.lbxLangNames), "Tamil,Hindi,Sanskrit,Telugu");
    EXPECT_EQ(upto.curSel(), 0);

    // A later load appends them again, but not when the list already names them.
    writeList("Sorted", "Bengali-Unicode-N2 5\r\nHindi-Unicode-A 6\r\nTelugu-Unicode-B 7\r\n3");
    // Bengali is now named by the list and is not appended again. Assamese is appended again, with
    // digit 4 taken from its row.
    list.LoadLfkList(u"Sorted");
    EXPECT_EQ(rows(), "1 Bengali-Unicode-N2 5 cue\n2 Hindi-Unicode-A 6 cue\n3 Telugu-Unicode-B 7 cue\n"
                      "4 Assamese-Unicode-N1 4 cue\n");
    EXPECT_EQ(grid.TextMatrix(4, UpColumn), u"\u2191");
}

// The list names the key once, but the scan finds it twice, so one extra row with digit 2 is
// added.
TEST_F(MasterListTest, AKeyWithBothMapFilesIsListedOnceMoreAsNew) {
    addMap("KorvelPlus-Tamil-TSCII-C.txt");
    addMap("KorvelPlus-Tamil-TSCII-C.xml");
    writeList("Finalized", "Tamil-TSCII-C 1\r\n1");
    list.LoadLfkList(u"Finalized");
    EXPECT_EQ(rows(), "1 Tamil-TSCII-C 1 cue\n2 Tamil-TSCII-C 2 cue\n");
}

TEST_F(MasterListTest, AFastLoadDropsAbsentLfksAndUnsafeKeys) {
    addMaps({"Hindi-Unicode-A", "Oriya-Unicode-D", "Kannada-Unicode-C"});
    writeList("Finalized", "Hindi-Unicode-A 1\r\nTelugu-Unicode-B 2\r\nOriya-Unicode-D 3\r\n3");
    list.LoadLfkList(u"Finalized");
    // Clearing the flag makes the next load a fast one, and the test checks that the flag stays
    // cleared.
    list.finalizedJustLoaded = false;
    // A map file for the absent LFK appears: it stays absent for this run.
    addMaps({"Telugu-Unicode-B"});
    writeList("Choices-1",
              "Oriya-Unicode-D 1\r\ntelugu-unicode-b 2\r\n../../x-y-z 3\r\nKannada-Unicode-C 4\r\n"
              "Hindi-Unicode-A 5\r\n3");
    list.LoadLfkList(u"Choices-1");
    EXPECT_EQ(rows(),
              "1 Oriya-Unicode-D 1 cue\n2 Kannada-Unicode-C 4 hidden cue\n3 Hindi-Unicode-A 5 hidden cue\n");
    EXPECT_FALSE(list.finalizedJustLoaded);
    EXPECT_EQ(upto.curSel(), 2);
    // After the first load these combos held 1 to 3, and the fast load leaves them as they were.
    EXPECT_EQ(joined(upto.items), "1,2,3"); // the combos are not rebuilt
    EXPECT_TRUE(boxes.shown.empty());
}

// A list that cannot be read whole keeps what can be read of it and is noted with what is wrong,
// for the start's one message; the LFKs it lacks come from the map folder. Only a load that leaves
// no LFK at all fails.
TEST_F(MasterListTest, ABadListKeepsWhatCanBeReadAndIsNoted) {
    addMaps({"Hindi-Unicode-A", "Telugu-Unicode-B"});
    // Each case sets out the list text, the fault wording expected in the unreadable-files
    // message, the resulting rows, and the Show Upto count.
    const struct {
        const char* list;
        const char16_t* fault;
        const char* rows;
        int shown; // the Show Upto count: every LFK where the list's cannot be read
    } cases[] = {
        {"", u"it is empty", "1 Hindi-Unicode-A 1 cue\n2 Telugu-Unicode-B 2 cue\n", 2},
        {"Telugu-Unicode-B\r\nHindi-Unicode-A 5\r\n1", u"\"Telugu-Unicode-B\" on line 1 has no select digit",
         "1 Telugu-Unicode-B 1 cue\n2 Hindi-Unicode-A 5 hidden cue\n", 1},
        {"Telugu-Unicode-B 3\r\nall", u"the Show Upto count on line 2 is no number: all",
         "1 Telugu-Unicode-B 3 cue\n2 Hindi-Unicode-A 2 cue\n", 2},
        {"Telugu-Unicode-B 3\r\nHindi-Unicode-A 4\r\n",
         u"it is cut short: it ends before its Show Upto count",
         "1 Telugu-Unicode-B 3 cue\n2 Hindi-Unicode-A 4 cue\n", 2},
    };
    const Text path = lfkListFilePath(u"Finalized");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // Resetting these three makes each case a first load on clean state, so the list file is
        // the only thing noted.
        forgetUnreadableFiles();
        list.firstLoadDone = false;
        list.lbxAbsent.clear();
        writeList("Finalized", c.list);
        list.LoadLfkList(u"Finalized");
        // No box appears during the load. The fault is only noted, to be shown later in the
        // start's single message.
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_TRUE(list.firstLoadDone);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(upto.curSel(), c.shown - 1);
        const std::vector<Text> noted = takeUnreadableFiles();
        ASSERT_EQ(noted, std::vector<Text>{path});
        EXPECT_NE(unreadableFilesMessage(noted).find(c.fault), Text::npos)
            << toUtf8(unreadableFilesMessage(noted));
    }

    // A fast load of a list that is missing names it and leaves the rows as they were.
    list.LoadLfkList(u"Choices-5");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(lfkListFilePath(u"Choices-5") + u"\r\n(it is missing)"), Text::npos);
    EXPECT_EQ(rows(), "1 Telugu-Unicode-B 3 cue\n2 Hindi-Unicode-A 4 cue\n");
    EXPECT_TRUE(grid.redraw);

    // No LFK left at all.
    boxes.shown.clear();
    list.firstLoadDone = false;
    writeList("Finalized", "Telugu-Unicode-B 1\r\n1");
    // With only readme.txt left, there is no valid map file, and the listed Telugu has none
    // either. The load fails with the "fl-fnl0" tag, and firstLoadDone stays false.
    std::filesystem::remove_all(folder.rizu() / MapFolder);
    addMap("readme.txt");
    list.LoadLfkList(u"Finalized");
    EXPECT_EQ(joined(reportedTags(boxes)), "fl-fnl0");
    EXPECT_FALSE(list.firstLoadDone);
}

// Digits run 12 down to 1. Row 11's cue is set to 1 beforehand so that the test can check
// renumbering puts it back to 0. Renumbering sets the cue to 1 only for rows 1 to 9.
TEST_F(MasterListTest, RenumberingWritesBothColumnsAndSavesIntermediate) {
    std::string text;
    for (int i = 1; i <= 12; ++i) {
        const std::string key = "Hindi-Unicode-K" + std::to_string(i);
        addMap("KorvelPlus-" + key + ".xml");
        text += key + " " + std::to_string(13 - i) + "\r\n";
    }
    writeList("Finalized", text + "5");
    list.LoadLfkList(u"Finalized");
    grid.setCellComboCueAt(11, HotkeyDigitColumn, 1);
    list.RenumberLfkRows();
    for (int r = 1; r <= 12; ++r) {
        EXPECT_EQ(grid.TextMatrix(r, NoColumn), numberText(r));
        EXPECT_EQ(grid.TextMatrix(r, HotkeyDigitColumn), numberText(r));
        EXPECT_EQ(grid.CellComboCueAt(r, HotkeyDigitColumn), r <= 9 ? 1 : 0);
    }
    // The saved list starts with a UTF-16LE byte-order mark and ends with the last row under its
    // new digit 12, followed by the count 5 as it was loaded.
    const std::string saved = listBytes("Intermediate");
    EXPECT_EQ(saved.substr(0, 2), "\xFF\xFE");
    EXPECT_NE(saved.find(kv::test::utf16leBytes(u"Hindi-Unicode-K12 12\r\n5").substr(2)), std::string::npos);
    EXPECT_TRUE(grid.redraw);
}

// With only write permission the file cannot be read. The save must leave its old bytes in place.
// Root is skipped because it can read the file regardless of permissions.
TEST_F(MasterListTest, AListThatCannotBeReadIsNeverRewritten) {
    if (geteuid() == 0) GTEST_SKIP() << "every file is readable to root";
    addMaps({"Hindi-Unicode-A"});
    writeList("Finalized", "Hindi-Unicode-A 1\r\n1");
    list.LoadLfkList(u"Finalized");
    writeList("Choices-1", "Telugu-Unicode-B 1\r\n1");
    const auto file = folder.rizu() / "Dored Edivuv Edori/inps/Settings-Lfks-Choices-1.txt";
    std::filesystem::permissions(file, std::filesystem::perms::owner_write);
    list.SaveLfkList(u"Choices-1");
    // Read permission is given back so that listBytes can check the contents.
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(listBytes("Choices-1"), kv::test::utf16leBytes(u"Telugu-Unicode-B 1\r\n1"));
}

// The first and last entries are filter items, not languages. What remains is written as UTF-16LE
// joined by CR LF, with no line end after the last name.
TEST_F(MasterListTest, AllTheLangNamesLeavesOutTheFirstAndLastFilter) {
    list.WriteAllTheLangNames({u"All Languages", u"Tamil", u"Hindi", u"Except Tamil"});
    EXPECT_EQ(folder.readBytes("Dored Edivuv Edori/inps/AllTheLangNames.txt"),
              kv::test::utf16leBytes(u"Tamil\r\nHindi"));
}

TEST_F(MasterListTest, TheShippedListsLoadEveryShippedLfk) {
    // The shipped data is copied over the temporary folder, so the real Finalized, Sorted and
    // Original lists are loaded against the real map files.
    const std::filesystem::path shipped = kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori";
    std::filesystem::copy(shipped, folder.rizu() / "Dored Edivuv Edori",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    list.LoadLfkList(u"Finalized");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(list.lbxAbsent.empty());
    EXPECT_TRUE(list.lbxAfresh.empty());
    EXPECT_EQ(grid.Rows(), 17);
    EXPECT_EQ(list.rowKey(1), u"Tamil-Unicode-PhoneticTransliteration");
    EXPECT_EQ(joined(list.lbxLangNames),
              "Tamil,Hindi,Sanskrit,Telugu,Kannada,Malayalam,Marathi,Konkani,Gujarati,"
              "Bengali,Punjabi,Oriya,Assamese");
    for (const char* name : {"Sorted", "Original"}) {
        list.LoadLfkList(fromUtf8(name));
        EXPECT_EQ(grid.Rows(), 17) << name;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
} // namespace kv::lfk::test
