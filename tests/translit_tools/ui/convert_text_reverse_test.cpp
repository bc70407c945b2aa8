// convert-text reverse-transliterate gives what the window's button gives, with the window's boxes as
// options, and reads its tables from a folder when asked.
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "support/build_paths.h"
#include "support/temp_program_folder.h"
#include "translit_tools/ui/reverse_transliteration_window.h"
#include "winkit/forms.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::translit;

namespace {

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

ToolRun runTool(const QStringList& args, const std::string& input) {
    QProcess p;
    p.start(QString::fromStdString(kv::test::builtProgram("convert-text").string()),
            QStringList{"reverse-transliterate"} + args);
    p.write(QByteArray::fromStdString(input));
    p.closeWriteChannel();
    p.waitForFinished(20000);
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

class ConvertTextReverse : public ::testing::Test {
  protected:
    void TearDown() override { forms::unload<koprt>(); }

    // The window's output for `text` (line breaks as LF) with the boxes set as given.
    std::string button(const std::string& text, bool numerals = true, bool signs = false,
                       bool backquotes = true) {
        koprt& w = forms::instance<koprt>();
        w.chkNumerals->setChecked(numerals);
        w.chkSigns->setChecked(signs);
        w.chkBQ->setChecked(backquotes);
        w.ttam->setText(fromUtf8(text));
        w.bRT_Click();
        return toUtf8(replaceAll(w.teng->text(), u"\r\n", u"\n"));
    }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
};

// A paragraph with dictionary words, a backquoted part across a line break, numerals and signs.
const std::string paragraph = "ஸ்ரீ அய்யா, தமிழ்நாடு `Chennai\nநகரம்` ௨௦௨௪ ௹ ௐ\n"
                              "வணக்கம் நன்றி பச்சை கட்சி `kept` கொ\n";

TEST_F(ConvertTextReverse, SameOutputAsTheButtonWithEachBox) {
    struct Case {
        QStringList args;
        bool numerals, signs, backquotes;
    } cases[] = {
        {{}, true, false, true},
        {{"--no-numerals", "--signs", "--no-backquotes"}, false, true, false},
        {{"--signs", "--numerals", "--backquotes"}, true, true, true},
    };
    for (const auto& c : cases) {
        const ToolRun tool = runTool(c.args, paragraph);
        EXPECT_EQ(tool.exitCode, 0) << tool.err;
        EXPECT_EQ(tool.out, button(paragraph, c.numerals, c.signs, c.backquotes))
            << c.args.join(' ').toStdString();
    }
    EXPECT_EQ(runTool({}, paragraph).out.substr(0, 10), "Sri ayyaa,"); // a dictionary word, not at the start
    // CR LF comes back when the input has it.
    EXPECT_EQ(runTool({}, "x மரம்\r\nமரம்").out, "x maram\r\nmaram");
}

TEST_F(ConvertTextReverse, TablesFromAFolderAndFailures) {
    const auto shipped = kv::test::sourceDir() / "data/tables";
    const auto dir = folder.root() / "tables";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(shipped / "ROVASH-102.txt", dir / "ROVASH-102.txt");
    test::writeFileBytes(dir / "ROVASH-103.txt", "# fixture\nமரம் MARAM\n");
    const QStringList fromDir{"--table-dir", QString::fromStdString(dir.string())};
    EXPECT_EQ(runTool(fromDir, "\nமரம் மரம்\n").out, "\nMARAM maram\n");

    // A dictionary line without a space stops the run with its report.
    test::writeFileBytes(dir / "ROVASH-103.txt", "மரம் MARAM\nbroken\n");
    ToolRun bad = runTool(fromDir, "மரம்\n");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("RT 1"), std::string::npos) << bad.err;

    std::filesystem::remove(dir / "ROVASH-103.txt");
    EXPECT_EQ(runTool(fromDir, "x").exitCode, 1);
    EXPECT_EQ(runTool({"--toggler", "~"}, "x").exitCode, 2);
    QProcess p;
    p.start(QString::fromStdString(kv::test::builtProgram("convert-text").string()), {"to-tamil", "--signs"});
    p.closeWriteChannel();
    p.waitForFinished(10000);
    EXPECT_EQ(p.exitCode(), 2);
}

} // namespace
