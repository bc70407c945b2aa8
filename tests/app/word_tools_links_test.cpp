// The Word tools as the Tools menu opens them with the program's document window: the document
// window closed (File, Close) and opened again from the menu is the one they work on; their licence
// and web links on a desktop where nothing is set up to open them.
// The document model names a member "emit": it comes before Qt's headers.
#include "word/ui/word_document_window.h"

#include "app/program_links.h"
#include "platform/message_box.h"
#include "platform/qt/qt_services.h"
#include "support/build_paths.h"
#include "support/reported_tags.h"
#include "support/scoped_environment.h"
#include "support/temp_program_folder.h"
#include "typing/tool_launcher.h"
#include "winkit/forms.h"
#include "word/docx/docx_fixture.h"
#include "word_tools/ui/colorizer_window.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace kv;

namespace {

class WordToolsLinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy(kv::test::sourceDir() / "data/Rizu", folder.rizu(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        word::WordGlobal() = word::WordGlobalObject();
        std::ofstream(path, std::ios::binary) << word::test::docxWithBody(
            "<w:p>" + word::test::run("\u0B95\u0BBE\u2082 \u0B9A\u2082") + "</w:p>");
    }
    void TearDown() override {
        forms::unload<wordtools::frmColorizer>();
        delete word::WordDocumentWindow::current();
    }
    // The document window's File menu entry by its caption.
    static QAction* fileMenuAction(word::WordDocumentWindow& w, const QString& caption) {
        for (QAction* menu : w.menuBar()->actions())
            if (menu->menu())
                for (QAction* a : menu->menu()->actions())
                    if (a->text().remove(u'&') == caption) return a;
        return nullptr;
    }
    // Opens the colorizer from the Tools menu, the fixture's document in the document window, and
    // colorizes it without its markers.
    void colorizeFromTheToolsMenu() {
        ASSERT_TRUE(typing::toolWindows()->showTool(long(typing::ToolNumber::SanskritTamilColorizer)));
        word::WordDocumentWindow* document = word::WordDocumentWindow::current();
        ASSERT_NE(document, nullptr);
        ASSERT_TRUE(document->openFile(QString::fromStdString(path)));
        wordtools::frmColorizer& w = forms::instance<wordtools::frmColorizer>();
        w.cmode[0]->setChecked(true);
        w.cmdColorize_Click();
        EXPECT_EQ(document->host().document()->text(), u"\u0B95\u0BBE \u0B9A\r");
    }

    test::TempProgramFolder folder;
    word::test::TempDir dir;
    std::string path = dir.path() + "/sanskrit.docx";
    platform::ScriptedMessageBoxes messages;
    ProgramLinks links;
};

TEST_F(WordToolsLinksTest, TheColorizerWorksOnTheDocumentWindowOpenedAgain) {
    colorizeFromTheToolsMenu();
    QAction* close = fileMenuAction(*word::WordDocumentWindow::current(), QStringLiteral("Close"));
    ASSERT_NE(close, nullptr);
    messages.answer(platform::MsgResult::No); // the colorized document is not saved
    close->trigger();
    QApplication::processEvents(); // the closed window deletes itself
    ASSERT_EQ(word::WordDocumentWindow::current(), nullptr);
    colorizeFromTheToolsMenu();
    EXPECT_EQ(test::reportedTags(messages), std::vector<Text>{});
}

// No browser and no opener on the path: the desktop's handler opens nothing, and the user is told
// which page or file that was.
TEST_F(WordToolsLinksTest, TheLicenceAndWebLinksSayWhatCouldNotBeOpened) {
    const QTemporaryDir emptyFolder;
    kv::test::ScopedEnvironment environment;
    environment.set("PATH", emptyFolder.path().toLocal8Bit());
    environment.unset("BROWSER");
    platform::QtShell desktop;
    const ScopedService<platform::ShellService> shell(platform::setShellService, &desktop);
    ASSERT_TRUE(typing::toolWindows()->showTool(long(typing::ToolNumber::SanskritTamilColorizer)));
    wordtools::frmColorizer& w = forms::instance<wordtools::frmColorizer>();
    messages.shown.clear();  // what opening the tool said
    w.cmdAboutHelp_Click(0); // the licence
    w.lblLove_Click(1);      // the motto's page
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.shown[0].text.starts_with(u"The file could not be opened"));
    EXPECT_TRUE(messages.shown[0].text.ends_with(folder.rizuPath("License/License.txt")));
    EXPECT_TRUE(messages.shown[1].text.starts_with(u"The page could not be opened"));
    EXPECT_TRUE(messages.shown[1].text.ends_with(u"motto#love-all-serve-all"));
    EXPECT_EQ(test::reportedTags(messages), std::vector<Text>{});
}

} // namespace
