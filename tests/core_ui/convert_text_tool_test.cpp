// The developer tool runs exactly the start window's button code.
#include "base/service_slot.h"
#include "core/embedded_table.h"
#include "core/ui/beloved_mirel_cosmic.h"
#include "core/ui/forms.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/resources.h"
#include "support/temp_program_folder.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// Writes the input to the tool's standard input and closes it so the tool sees end of input, waits
// up to ten seconds, and returns what the tool wrote to standard output; the exit code is stored
// only when a pointer is given.
QByteArray runTool(const QStringList& args, const QByteArray& input, int* exitCode = nullptr) {
    QProcess p;
    p.start(QStringLiteral(KAVIREL_CONVERT_TEXT), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(10000);
    if (exitCode) *exitCode = p.exitCode();
    return p.readAllStandardOutput();
}

TEST(ConvertTextTool, SameOutputAsTheWindowButtons) {
    test::TempProgramFolder folder;
    const std::string forward =
        "# fixture\nthamiz\t\xE0\xAE\xA4\xE0\xAE\xAE\xE0\xAE\xBF\xE0\xAE\xB4\xE0\xAF\x8D\n";
    const std::string reverse = "\xE0\xAE\xA4\xE0\xAE\xAE\xE0\xAE\xBF\xE0\xAE\xB4\xE0\xAF\x8D\tthamiz\n";
    // The reverse table holds the forward pair with its columns swapped; the tool reads these
    // files through --table-dir, while the window gets the same tables from the in-memory
    // resources below, so both sides convert with identical data.
    folder.writeBytes("tables/GGG-100.txt", forward);
    folder.writeBytes("tables/GGG-1000.txt", reverse);
    // The ~ here is the same toggler the tool is given on its command line.
    folder.writeBytes("inps/toggler.txt", "~");
    platform::MemoryResources res;
    res.put(u"GGG", 100, packTableText(readableTableSource(forward)));
    res.put(u"GGG", 1000, packTableText(readableTableSource(reverse)));
    // The in-memory resources stay installed only while this scope lasts.
    const ScopedService<const platform::ResourceSource> useRes(platform::setResourceSource, &res);
    platform::ScriptedMessageBoxes boxes;

    auto& w = forms::instance<BelovedMirelCosmic>();
    const QString tableDir = QString::fromStdString((folder.rizu() / "tables").string());
    const Text tamil = u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD";
    struct Case {
        const char* mode;
        Text input;
        void (BelovedMirelCosmic::*button)();
    } cases[] = {
        {"to-tamil", u"thamiz ~stay\u00A0as is~ thamiz\r\nthamiz 5~x", &BelovedMirelCosmic::btnConvert_Click},
        {"to-tanglish", tamil + u" \u201Cquoted\u201D " + tamil, &BelovedMirelCosmic::Command2_Click},
        {"to-tanglish-keep-english", tamil + u" \u201Cquoted\u201D 3rd " + tamil + u"\r\n" + tamil,
         &BelovedMirelCosmic::Command3_Click},
    };
    // Each case runs the window's button on the input, then the tool with the same mode on the
    // same text as UTF-8, and expects the tool's output to equal the window's output box; the
    // inputs include a ~-delimited span, a no-break space, CRLF and curly quotes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        w.rtb1->setText(c.input);
        (w.*c.button)();
        int code = -1;
        QByteArray out = runTool({c.mode, "--toggler", "~", "--table-dir", tableDir},
                                 QByteArray::fromStdString(toUtf8(c.input)), &code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(fromUtf8(out.toStdString()), w.rtbDnv->text());
    }
    // Unloads the form taken from forms::instance above, so it does not carry over into later
    // tests.
    forms::unload<BelovedMirelCosmic>();
}

// Three bad command lines, each expected to end with a nonzero exit: an unknown mode, an input
// file that does not exist, and --toggler with no value after it.
TEST(ConvertTextTool, BadArgumentsFailClearly) {
    int code = 0;
    runTool({"to-klingon"}, "", &code);
    EXPECT_NE(code, 0);
    runTool({"to-tamil", "/nonexistent/file.txt"}, "", &code);
    EXPECT_NE(code, 0);
    runTool({"to-tamil", "--toggler"}, "", &code);
    EXPECT_NE(code, 0);
}

} // namespace
