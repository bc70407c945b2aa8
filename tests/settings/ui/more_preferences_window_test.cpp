/*
 * Tests the koset2 window against a temporary program folder. SetUp writes an eight-line key list,
 * and each test writes the ini text through load before the window is created, so the window reads
 * both files as it is built. The window is unloaded before and after each test, so every
 * forms::instance call starts again from the files on disk. Message boxes go to a scripted
 * recorder, and reportsOf counts those that name a module tag.
 */
#include "core/app_info.h"
#include "core/data_folders.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/shell.h"
#include "settings/ui/more_preferences_window.h"
#include "settings/ui/report_count.h"
#include "support/build_paths.h"
#include "support/temp_program_folder.h"
#include "winkit/forms.h"

#include <gtest/gtest.h>

using namespace kv;
using platform::toQ;

namespace {

// Paths relative to the temporary program folder: the option list, the ini holding the ticks, and
// the spare ini used by the repair test.
constexpr const char* Keys = "dodirer/inis/ko-setkeys.txt";
constexpr const char* Ini = "dodirer/inis/ko-settings-2.ini";
constexpr const char* Replica = "dodirer/inis/ko-settings-2.replica";

class Koset2Test : public ::testing::Test {
  protected:
    void SetUp() override {
        forms::unload<koset2>();
        SetTypingDataFolders();
        // List rows come out as 0 header, 1 "Keep me ticked", 2 empty, 3 "Opt A", 4 "Opt B", 5 a
        // second "Opt A", 6 "Opt C", 7 "Opt D"; the tests address entries by these row numbers.
        folder.writeBytes(
            Keys, "------ head ------\r\nKeep me ticked\r\n\r\nOpt A\r\nOpt B\r\nOpt A\r\nOpt C\r\nOpt D");
    }
    void TearDown() override { forms::unload<koset2>(); }
    // The ini must be written before forms::instance, because the window reads it when it is
    // created; SetUp has already unloaded any earlier window.
    koset2& load(const std::string& ini) {
        folder.writeBytes(Ini, ini);
        return forms::instance<koset2>();
    }
    QListWidgetItem* entry(koset2& w, int i) { return w.lset2->item(i); }
    std::string ini() const { return folder.readBytes(Ini); }
    int reportsOf(TextView tag) const { return test::reportsOf(boxes, tag); }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
};

TEST_F(Koset2Test, TicksComeFromTheIniLines) {
    // Besides exact names, the ini holds a name with two spaces before "=", an "Opt C" line with
    // an empty value and a line with no "=" at all.
    koset2& w = load("Keep me ticked = 1\r\nOpt A = 1\r\nOpt B  = 1\r\nOpt C = \r\nno equals here\r\n");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("More Preferences..."));
    ASSERT_EQ(w.lset2->count(), 8);
    EXPECT_EQ(PreferenceOptionTexts.size(), 8u);
    EXPECT_EQ(w.lset2->currentRow(), 0);
    EXPECT_EQ(IsListEntrySelected(u"Keep me ticked"), 1);
    EXPECT_EQ(IsListEntrySelected(u"Opt A"), 1);
    EXPECT_EQ(entry(w, 5)->checkState(), Qt::Unchecked); // the second "Opt A" is never looked at
    EXPECT_EQ(IsListEntrySelected(u"Opt B"), 0);         // two spaces before "=": another name
    EXPECT_EQ(IsListEntrySelected(u"Opt C"), 1);         // no value: reported and ticked
    EXPECT_EQ(reportsOf(u"LA-Get2"), 1);
    EXPECT_EQ(IsListEntrySelected(u"Opt D"), 0);
    EXPECT_EQ(IsListEntrySelected(u"opt a"), 0);
    EXPECT_EQ(IsListEntrySelected(u"Nothing"), 0);
}

// The shipped options each show whole: no entry runs past the list's right edge, and the window
// stays inside a 1024-pixel-wide screen.
TEST_F(Koset2Test, EveryShippedOptionShowsWhole) {
    // Swaps in the shipped key list from the source tree, so the width checks measure the real
    // option texts.
    folder.writeBytes(Keys, test::readFileBytes(kv::test::sourceDir() / "data/Rizu" / Keys));
    koset2& w = load("");
    w.show();
    ASSERT_GT(w.lset2->count(), 10);
    // The widest entry, its tick box and text, within what the list shows beside its scroll bar.
    EXPECT_LE(w.lset2->sizeHintForColumn(0), w.lset2->viewport()->width());
    EXPECT_TRUE(w.rect().contains(w.lset2->geometry()));
    EXPECT_TRUE(w.rect().contains(w.bhelp->geometry()));
    EXPECT_LE(w.frameGeometry().width(), 1024);
}

TEST_F(Koset2Test, BadSchemeValueOrLeadingEqualsEndsTheLoading) {
    koset2& w = load("Opt A = 1\r\nClassic scheme = x\r\nOpt B = 1\r\n");
    EXPECT_EQ(reportsOf(u"L-Settings2"), 1);
    EXPECT_EQ(IsListEntrySelected(u"Opt A"), 1);
    EXPECT_EQ(IsListEntrySelected(u"Opt B"), 0);
    // Unloading makes the next load build a fresh window from the new ini; the scripted boxes are
    // not cleared, so the report count rises to 2.
    forms::unload<koset2>();
    (void)w;
    load("= 1\r\nOpt A = 1\r\n");
    EXPECT_EQ(reportsOf(u"L-Settings2"), 2);
    EXPECT_EQ(IsListEntrySelected(u"Opt A"), 0);
}

TEST_F(Koset2Test, SeparatorsAndEmptyEntriesCannotBeTicked) {
    const std::string before = "Opt A = 0\r\n";
    koset2& w = load(before);
    // Rows 0 and 2 are the header and the empty line of the key list; checking them is undone, and
    // the ini keeps its bytes unchanged.
    entry(w, 0)->setCheckState(Qt::Checked);
    entry(w, 2)->setCheckState(Qt::Checked);
    EXPECT_EQ(entry(w, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(entry(w, 2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(ini(), before);
}

TEST_F(Koset2Test, TickChangesReplaceExistingLinesOnly) {
    koset2& w = load("Keep me ticked = 1\r\nOpt A = 0\r\nOpt B = 1\r\n");
    // Drops the boxes shown during loading, so the final check sees only those caused by ticking.
    boxes.shown.clear();
    // Row 3 is the first "Opt A"; its "= 0" line is rewritten to "= 1" in place, and the other
    // lines keep their order.
    entry(w, 3)->setCheckState(Qt::Checked);
    EXPECT_EQ(ini(), "Keep me ticked = 1\r\nOpt A = 1\r\nOpt B = 1\r\n");
    // No line for the option: the tick changes, the file does not.
    entry(w, 7)->setCheckState(Qt::Checked);
    EXPECT_EQ(IsListEntrySelected(u"Opt D"), 1);
    EXPECT_EQ(ini(), "Keep me ticked = 1\r\nOpt A = 1\r\nOpt B = 1\r\n");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Koset2Test, UntickingTheFirstOptionWarnsOnceAndIsStored) {
    koset2& w = load("Keep me ticked = 1\r\n");
    boxes.shown.clear();
    // Row 1 is "Keep me ticked": unticking it shows one warning titled with the app title and
    // stores 0, while ticking it again stores 1 and shows no further box.
    entry(w, 1)->setCheckState(Qt::Unchecked);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(
        boxes.shown[0].text,
        u"Untick this option only if you find it necessary. Otherwise, always keep this option ticked.");
    EXPECT_EQ(boxes.shown[0].title, AppTitle);
    EXPECT_EQ(ini(), "Keep me ticked = 0\r\n");
    entry(w, 1)->setCheckState(Qt::Checked);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ini(), "Keep me ticked = 1\r\n");
}

// An ini file hand-edited in the system's code page ("é" as the lone byte E9) ticks the same boxes
// before its first rewrite and after it.
TEST_F(Koset2Test, AnIniFromAWindowsEditorTicksTheSameBeforeAndAfterARewrite) {
    // The key list is UTF-8, while the ini holds the same name with a single byte for the accented
    // letter.
    folder.writeBytes(Keys, "------ head ------\r\nKeep me ticked\r\nCaf\xC3\xA9 option\r\nOpt A");
    koset2& w = load("Keep me ticked = 1\r\nCaf\xE9 option = 1\r\nOpt A = 0\r\n");
    EXPECT_EQ(IsListEntrySelected(u"Caf\u00E9 option"), 1);
    // Ticking row 3 makes the window rewrite the whole ini, and the rewritten file holds the name
    // as UTF-8.
    entry(w, 3)->setCheckState(Qt::Checked);
    EXPECT_EQ(ini(), "Keep me ticked = 1\r\nCaf\xC3\xA9 option = 1\r\nOpt A = 1\r\n");
    forms::unload<koset2>();
    // A fresh window reads the rewritten UTF-8 ini and must tick the same rows without reporting
    // anything.
    forms::instance<koset2>();
    EXPECT_EQ(IsListEntrySelected(u"Caf\u00E9 option"), 1);
    EXPECT_EQ(IsListEntrySelected(u"Opt A"), 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Koset2Test, MissingFilesGiveEveryOptionOff) {
    folder.writeBytes(Keys, "");
    // With the key list gone, the list is empty and PreferenceOptionTexts is cleared too.
    std::filesystem::remove(folder.rizu() / Keys);
    koset2& w = forms::instance<koset2>();
    EXPECT_EQ(w.lset2->count(), 0);
    EXPECT_TRUE(PreferenceOptionTexts.empty());
    EXPECT_EQ(IsListEntrySelected(u"Opt A"), 0);
}

TEST_F(Koset2Test, RepairCopiesTheSpareOnlyWhenAnOptionIsMissing) {
    // The spare differs from the complete ini only by a trailing CRLF, so the ini's bytes show
    // whether repair copied it: no copy while all five options have lines, a copy once "Opt B" to
    // "Opt D" are missing.
    const std::string complete = "Keep me ticked = 1\r\nOpt A = 0\r\nOpt B = 0\r\nOpt C = 0\r\nOpt D = 0";
    const std::string spare = complete + "\r\n";
    folder.writeBytes(Replica, spare);
    koset2& w = load(complete);
    w.SetRightSecondInifile();
    EXPECT_EQ(ini(), complete);
    folder.writeBytes(Ini, "Keep me ticked = 1\r\nOpt A = 0\r\n");
    w.SetRightSecondInifile();
    EXPECT_EQ(ini(), spare);
}

TEST_F(Koset2Test, HelpOpensTheOptionsPage) {
    // The spy records each address that a shell open is asked for while it lives.
    platform::SpyShell shell;
    koset2& w = load("");
    w.bhelp->click();
    ASSERT_EQ(shell.addresses.size(), 1u);
    EXPECT_EQ(shell.addresses[0], Text(SiteAddress) + u"hnd/options2.html");
}

} // namespace
