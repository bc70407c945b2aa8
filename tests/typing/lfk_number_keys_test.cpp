// The LFK-select keys from the general settings, the digit-to-row table and the highest number,
// and the language of a row.
#include "typing_desk.h"

#include "lfk/lfk_master_list.h"
#include "settings/general_settings.h"
#include "typing/lfk_number_keys.h"

namespace kv::typing::test {
namespace {

// Checks how the LFK number keys are built from a small master list and from the general settings,
// and how a PrtScr-then-digit entry then picks a row or falls through as text. FixedSettings
// answers settings by number from a map, and NumberKeysTest wires it in as the global settings
// access for the fixture's lifetime. Each test fills the grid and the "upto" combo, calls
// RefreshLfkNumberKeys, LoadLfkNumberKeys, GetLfkIndex or SetLfkSelectKeysFromSettings, and reads
// the result from state.lfkNumbers or from the fakes driven by hand().
struct FixedSettings : GeneralSettingsAccess {
    std::map<long, Text> choices;
    // Reads the same map as choiceText, so a setting is 0 whenever parseInt rejects its text.
    long value(long n) override {
        long long v = 0;
        return parseInt(choiceText(n), v) ? long(v) : 0;
    }
    // The count check keeps operator[] from inserting an entry when a setting that was never given
    // is read.
    Text choiceText(long n) override { return choices.count(n) ? choices[n] : Text(); }
};

class NumberKeysTest : public TypingDesk {
  protected:
    // The settings access is global, so the destructor resets it to nullptr and later tests never
    // reach this fixture's destroyed settings.
    NumberKeysTest() { setGeneralSettingsAccess(&settings); }
    ~NumberKeysTest() override { setGeneralSettingsAccess(nullptr); }

    // Rows 1..rows, the first `shown` of them finalized; digits of rows 1..9 as given, later
    // rows their own number.
    void fill(int rows, int shown, const std::vector<int>& digits, const std::vector<Text>& languages = {}) {
        // Row 0 is the header, so the grid holds one more row than there are LFKs.
        grid.setRows(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            // Example: with digits {2, 1, ...}, row 1 gets digit 2; with an empty list, as in
            // fill(12, 11, {}), every row r gets digit r.
            const int d = r <= int(digits.size()) ? digits[std::size_t(r - 1)] : r;
            grid.setTextMatrix(r, lfk::HotkeyDigitColumn, numberText(d));
            // Rows past `shown` are hidden, which marks them as not finalized.
            grid.setRowHidden(r, r > shown);
            if (r <= int(languages.size()))
                grid.setTextMatrix(r, lfk::LanguageColumn, languages[std::size_t(r - 1)]);
        }
        upto.clear();
        for (int n = 1; n <= rows; ++n)
            upto.addItem(numberText(n));
        // The combo lists 1..rows, so index shown-1 is the entry for `shown`; it is set quietly so
        // no change handler runs.
        upto.setCurSelQuiet(shown - 1);
    }

    FixedSettings settings;
    lfk::PlainLfkGrid grid{lfk::MasterListColumns};
    lfk::PlainLfkCombo upto, goTo;
    // Declared after the grid and both combos, so they are constructed before the list that is
    // built on them.
    lfk::LfkMasterList list{grid, upto, goTo};
};

TEST_F(NumberKeysTest, FiveVisibleLfksTakeNumbersUpToFive) {
    fill(8, 5, {2, 1, 3, 5, 4, 6, 7, 8});
    RefreshLfkNumberKeys(1, list);
    EXPECT_EQ(state.lfkNumbers.maxNumber(), 5);
    // Hidden rows 6 to 8 still get their digits; digits 0 and 9 belong to no row and read 0.
    EXPECT_EQ(state.lfkNumbers.rowOfDigit(), (std::array<long, 10>{0, 2, 1, 3, 5, 4, 6, 7, 8, 0}));
    // With the highest number at 5, digit 6 after PrtScr is out of range and reaches the editor as
    // text, while '1' goes through rowOfDigit[1] to row 2.
    hand(vk::PrintScreen);
    hand('6');
    EXPECT_EQ(editor.text, u"6");
    hand(vk::PrintScreen);
    hand('1');
    EXPECT_EQ(lfkSwitch.chosen, std::vector<long>{2});
}

TEST_F(NumberKeysTest, SettingNineteenOneTakesEveryRow) {
    // With setting 19 at this choice, all 20 rows count and the highest number is 20 rather than
    // the 5 finalized; rows past 9 keep their own numbers, so "1" then "5" ends at row 15.
    settings.choices[19] = u"1 - all";
    fill(20, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    lfkSwitch.hidden = {15};
    RefreshLfkNumberKeys(1, list);
    EXPECT_EQ(state.lfkNumbers.maxNumber(), 20);
    hand(vk::PrintScreen);
    hand('1');
    hand('5');
    EXPECT_EQ(lfkSwitch.chosen, (std::vector<long>{1, 15}));
}

TEST_F(NumberKeysTest, TheTableIsBuiltAfreshAndOnlyOnRefreshOne) {
    fill(3, 3, {1, 2, 3});
    LoadLfkNumberKeys(list);
    fill(3, 3, {1, 2, 5});
    // Only refresh kind 1 rebuilds the table, so the new digit 5 is not seen yet.
    RefreshLfkNumberKeys(2, list); // no refresh
    EXPECT_EQ(state.lfkNumbers.rowOfDigit()[3], 3);
    RefreshLfkNumberKeys(1, list);
    // With fewer than ten finalized rows, the highest number is the largest digit in use, here 5.
    EXPECT_EQ(state.lfkNumbers.rowOfDigit()[3], 0); // no row carries 3 any more
    EXPECT_EQ(state.lfkNumbers.rowOfDigit()[5], 3);
    EXPECT_EQ(state.lfkNumbers.maxNumber(), 5);
    // Ten or more finalized: the count itself.
    fill(12, 11, {});
    LoadLfkNumberKeys(list);
    EXPECT_EQ(state.lfkNumbers.maxNumber(), 11);
}

TEST_F(NumberKeysTest, LanguageOfARow) {
    fill(3, 3, {1, 2, 3}, {u"Hindi", u"Klingon", u"Tamil"});
    list.lbxLangNames = {u"Tamil", u"Hindi", u"Sanskrit"};
    // The index is the position of the row's language in lbxLangNames: Hindi is at 1, while
    // Klingon, which is not listed, and row 9, which is past the grid, both give 0.
    EXPECT_EQ(GetLfkIndex(1, list), 1);
    EXPECT_EQ(GetLfkIndex(2, list), 0); // a missing language is Tamil's
    EXPECT_EQ(GetLfkIndex(3, list), 0);
    EXPECT_EQ(GetLfkIndex(9, list), 0);
}

TEST_F(NumberKeysTest, SelectKeysFromSettingsTenToTwelve) {
    struct Case {
        Text ten, eleven, twelve;
        std::array<long, 3> slots;
    };
    const Case cases[] = {
        {u"1 - yes", u"1 - yes", u"2 - Left Alt", {44, 20, 164}},
        {u"0 - no", u"0 - no", u"0 - none", {NoLfkSelectKey, NoLfkSelectKey, NoLfkSelectKey}},
        {u"", u"2", u"8 - Right Win", {NoLfkSelectKey, NoLfkSelectKey, 92}},
        // The main window gives key 0 for a row-12 choice beyond "0" to "8".
        {u"1", u"0", u"9", {44, NoLfkSelectKey, 0}},
    };
    for (const Case& c : cases) {
        settings.choices = {{10, c.ten}, {11, c.eleven}, {12, c.twelve}};
        SetLfkSelectKeysFromSettings();
        // Streams the setting-12 text so that a failing case can be identified.
        EXPECT_EQ(state.lfkNumbers.selectKeys(), c.slots) << toUtf8(c.twelve);
    }
    // With setting 12 at "2" a left Alt press starts number entry.
    settings.choices = {{12, u"2"}};
    SetLfkSelectKeysFromSettings();
    // A press of the chosen select key alone starts number entry, and CancelLfkNumberEntry ends
    // it.
    hand(vk::LeftAlt);
    EXPECT_TRUE(state.lfkNumbers.selecting());
    CancelLfkNumberEntry();
    EXPECT_FALSE(state.lfkNumbers.selecting());
}

} // namespace
} // namespace kv::typing::test
