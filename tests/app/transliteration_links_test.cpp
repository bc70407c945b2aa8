// The program's links between the typing main window and the transliteration windows: the main
// window loads the auto transliteration windows hidden, and a run unticks its boxes for the run and
// ticks them again, each change through the box's click handler and so into the settings file.
#include "app/program_links.h"
#include "platform/message_box.h"
#include "support/build_paths.h"
#include "support/close_typing_windows.h"
#include "support/fresh_tamil_engine.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"
#include "translit_tools/ui/auto_transliteration_windows.h"
#include "typing/ui/typing_main_window.h"
#include "winkit/form_controls.h"
#include "winkit/forms.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

using namespace kv;
using namespace kv::typing;

namespace {

// The fixture puts the shipped data folder into a temporary program folder, then replaces its
// typing settings with values whose boxes start ticked.
class TransliterationLinksTest : public ::testing::Test, protected test::FreshTamilEngine {
  protected:
    void SetUp() override {
        // The shipped data folder (the Xmods file among it), then the test's typing settings.
        std::filesystem::copy(kv::test::sourceDir() / "data/Rizu", folder.rizu(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        // Written after the copy so it replaces the shipped file; each setting is a line of
        // backquotes and its name, then its value on the next line, in UTF-16LE with CRLF line
        // ends.
        folder.writeBytes(
            "Dored Edivuv Edori/Settings.txt",
            test::utf16leBytes(u"Typing settings\r\n`````Fast Editing\r\n1\r\n"
                               u"`````Extended Mappings\r\n1\r\n`````Alternate Mappings\r\n1\r\n"
                               u"`````TopTool Fixed\r\n3"));
    }
    void TearDown() override { test::closeTypingWindows(); }
    // The two extended-mappings boxes, then chbEasy: the order used in every expectation below.
    std::array<int, 3> boxes(BelovedMirel& w) {
        return {checkValue(w.chbwExtMaps[1]), checkValue(w.chbwExtMaps[2]), checkValue(w.chbEasy)};
    }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes messages;
    ProgramLinks links;
};

TEST_F(TransliterationLinksTest, TheRunUnticksTheMainWindowsBoxesAndTicksThemAgain) {
    BelovedMirel& main = forms::instance<BelovedMirel>();
    EXPECT_TRUE(forms::isLoaded<translit::kopat>());
    EXPECT_TRUE(forms::isLoaded<translit::kopat2>());
    EXPECT_FALSE(forms::instance<translit::kopat>().isVisible());
    // All three are ticked, matching the value 1 of each setting written in SetUp.
    ASSERT_EQ(boxes(main), (std::array<int, 3>{1, 1, 1}));

    translit::kopat& w = forms::instance<translit::kopat>();
    w.teng->setText(u"amma");
    std::array<int, 3> during{};
    Text fileDuring;
    // The zero-delay timer fires only when the event loop runs inside bAT_Click, so it records the
    // boxes and the settings file in the middle of the run.
    QTimer::singleShot(0, &w, [&] {
        during = boxes(main);
        fileDuring = test::textOfUtf16leBytes(folder.readBytes("Dored Edivuv Edori/Settings.txt"));
    });
    w.bAT_Click();
    EXPECT_EQ(during, (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(contains(fileDuring, u"`````Fast Editing\r\n0\r\n`````Extended Mappings\r\n0\r\n"
                                     u"`````Alternate Mappings\r\n0"));
    // After the run, the boxes and the file are back to 1.
    EXPECT_EQ(boxes(main), (std::array<int, 3>{1, 1, 1}));
    EXPECT_TRUE(
        contains(test::textOfUtf16leBytes(folder.readBytes("Dored Edivuv Edori/Settings.txt")),
                 u"`````Fast Editing\r\n1\r\n`````Extended Mappings\r\n1\r\n`````Alternate Mappings\r\n1"));
    // The run writes the transliteration of the English box into the Tamil box, the same text
    // typed() gives for the input.
    EXPECT_EQ(w.ttam->text(), typed(u"amma"));

    // The hidden twin of the dual screen window touches only the fast-editing box.
    QTimer::singleShot(0, &w, [&] { during = boxes(main); });
    forms::instance<translit::kopat2>().AutoIT(u"appa");
    // Only chbEasy was unticked during this run; the two mapping boxes stayed ticked.
    EXPECT_EQ(during, (std::array<int, 3>{1, 1, 0}));
    EXPECT_EQ(boxes(main), (std::array<int, 3>{1, 1, 1}));
    // Every message box shown fails the test and prints its text.
    for (const auto& m : messages.shown)
        ADD_FAILURE() << toUtf8(m.text);
}

TEST_F(TransliterationLinksTest, TheWordToolsOpenWithTheProgramsDocumentWindow) {
    ProgramToolWindows tools;
    ASSERT_EQ(word::runningWord(), nullptr);
    // Opening the first tool also creates the document window, and its host becomes the running
    // word.
    EXPECT_TRUE(tools.showTool(1));
    word::WordDocumentWindow* document = word::WordDocumentWindow::current();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(word::runningWord(), &document->host());
    EXPECT_TRUE(document->isVisible());
    EXPECT_TRUE(tools.showTool(2)); // the open one serves the colorizer too
    EXPECT_EQ(word::WordDocumentWindow::current(), document);
    // Deleting the document window clears the running word, as the next line checks.
    delete document;
    EXPECT_EQ(word::runningWord(), nullptr);
}

TEST_F(TransliterationLinksTest, TheFontViewersConverterMenuOpensTheConverter) {
    viewers::kopviewer& viewer = forms::instance<viewers::kopviewer>();
    // Triggering the menu action opens the converter and a visible document window with it.
    viewer.mnuToolsFontConverter->trigger();
    ASSERT_TRUE(forms::isLoaded<wordtools::frmConverter>());
    EXPECT_TRUE(forms::instance<wordtools::frmConverter>().isVisible());
    ASSERT_NE(word::WordDocumentWindow::current(), nullptr);
    EXPECT_TRUE(word::WordDocumentWindow::current()->isVisible());
    forms::unload<wordtools::frmConverter>();
    forms::unload<viewers::kopviewer>();
    // Deleted last, after both forms are unloaded.
    delete word::WordDocumentWindow::current();
}

} // namespace
