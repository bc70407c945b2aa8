// The developer tool runs exactly the start window's button code.
#include "base/service_slot.h"
#include "core/embedded_table.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/resources.h"
#include "start_window/tanglish_conversion.h"
#include "start_window/ui/start_window.h"
#include "support/build_paths.h"
#include "support/temp_program_folder.h"
#include "winkit/forms.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace kv;

namespace {

QByteArray runTool(const QStringList& args, const QByteArray& input, int* exitCode = nullptr,
                   QByteArray* errors = nullptr) {
    QProcess p;
    p.start(QString::fromStdString(kv::test::builtProgram("convert-text").string()), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(10000);
    if (exitCode) *exitCode = p.exitCode();
    if (errors) *errors = p.readAllStandardError();
    return p.readAllStandardOutput();
}

// The fixture tables: "thamiz" and its Tamil both ways, "ca" for the c-to-s fix-ups, and "ko" for a
// vowel sign the reverse buttons compose from its two parts first.
const std::string tamilUtf8 = "\xE0\xAE\xA4\xE0\xAE\xAE\xE0\xAE\xBF\xE0\xAE\xB4\xE0\xAF\x8D";
const std::string forwardTable = "# fixture\nthamiz\t" + tamilUtf8 + "\n";
const std::string ca = "\xE0\xAE\x9A";
const std::string koTwoParts = "\xE0\xAE\x95\xE0\xAF\x86\xE0\xAE\xBE";
const std::string reverseTable = tamilUtf8 + "\tthamiz\n" + ca + "\tca\n\xE0\xAE\x95\xE0\xAF\x8A\tko\n";

TEST(ConvertTextTool, SameOutputAsTheWindowButtons) {
    test::TempProgramFolder folder;
    folder.writeBytes("tables/GGG-100.txt", forwardTable);
    folder.writeBytes("tables/GGG-1000.txt", reverseTable);
    folder.writeBytes("inps/toggler.txt", "~");
    platform::MemoryResources res;
    res.put(u"GGG", 100, packTableText(readableTableSource(forwardTable)));
    res.put(u"GGG", 1000, packTableText(readableTableSource(reverseTable)));
    const ScopedService<const platform::ResourceSource> useRes(platform::setResourceSource, &res);
    platform::ScriptedMessageBoxes boxes;

    auto& w = forms::instance<BelovedMirelCosmic>();
    const QString tableDir = QString::fromStdString((folder.rizu() / "tables").string());
    const Text tamil = u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD" + fromUtf8(koTwoParts);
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
    forms::unload<BelovedMirelCosmic>();
}

// The tool's line breaks: the conversion sees CR LF everywhere, as in the input box, and the output
// keeps CR LF only when the input has one.
TEST(ConvertTextTool, LineBreaksByteOrderMarkAndBadBytes) {
    test::TempProgramFolder folder;
    folder.writeBytes("tables/GGG-100.txt", forwardTable);
    folder.writeBytes("tables/GGG-1000.txt", reverseTable);
    const QString tableDir = QString::fromStdString((folder.rizu() / "tables").string());
    const std::string t = tamilUtf8;
    struct Case {
        const char* name;
        std::string input, expected;
    } cases[] = {
        {"empty", "", ""},
        {"LF stays LF", t + "\n" + t + "\n", "thamiz\nthamiz\n"},
        {"a lone CR becomes LF", t + "\r" + t, "thamiz\nthamiz"},
        {"one CR LF makes every break CR LF", t + "\n" + t + "\r" + t + "\r\n\r\r\n",
         "thamiz\r\nthamiz\r\nthamiz\r\n\r\n\r\n"},
        {"byte-order mark passed over", "\xEF\xBB\xBF" + t + "\n", "thamiz\n"},
        {"bad bytes become U+FFFD", t + "\xE0\xAE\n\xFF", "thamiz\xEF\xBF\xBD\n\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int code = -1;
        EXPECT_EQ(runTool({"to-tanglish", "--table-dir", tableDir}, QByteArray::fromStdString(c.input), &code)
                      .toStdString(),
                  c.expected);
        EXPECT_EQ(code, 0);
    }
    // Bad bytes are counted on the standard error, in every mode that reads UTF-8.
    for (const char* mode : {"to-tamil", "to-tanglish", "reverse-transliterate"}) {
        QByteArray errors;
        // Reverse transliteration with its own packed tables.
        const QStringList args = std::string(mode) == "reverse-transliterate"
                                     ? QStringList{mode}
                                     : QStringList{mode, "--table-dir", tableDir};
        runTool(args, QByteArray::fromStdString(t + "\xE0\xAE\n\xFF"), nullptr, &errors);
        EXPECT_TRUE(errors.contains("3 bytes were no valid UTF-8")) << mode << ": " << errors.toStdString();
    }
    QByteArray errors;
    runTool({"to-tanglish", "--table-dir", tableDir}, QByteArray::fromStdString(t + "\n"), nullptr, &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    // A UTF-8 byte-order mark is no text: no mode's output begins with one, from a pipe or a file.
    folder.writeBytes("marked.txt", "\xEF\xBB\xBF" + t + "\n");
    const QString marked = QString::fromStdString((folder.rizu() / "marked.txt").string());
    for (const char* mode :
         {"to-tamil", "to-tanglish", "to-tanglish-keep-english", "reverse-transliterate"}) {
        QStringList args = std::string(mode) == "reverse-transliterate"
                               ? QStringList{mode}
                               : QStringList{mode, "--table-dir", tableDir, "--toggler", "~"};
        if (std::string(mode) == "to-tanglish") args.removeLast(), args.removeLast();
        for (const bool fromFile : {false, true}) {
            SCOPED_TRACE(std::string(mode) + (fromFile ? " from a file" : " from a pipe"));
            int code = -1;
            const QByteArray out = runTool(
                fromFile ? args + QStringList{marked} : args,
                fromFile ? QByteArray() : QByteArray::fromStdString("\xEF\xBB\xBF" + t + "\n"), &code);
            EXPECT_EQ(code, 0);
            EXPECT_FALSE(out.isEmpty());
            EXPECT_FALSE(out.startsWith("\xEF\xBB\xBF")) << out.toStdString();
        }
    }
}

// What the tool must give: the window's button over the whole text, with every line break CR LF
// as in the input box, and CR LF back to LF unless the input has one.
std::string buttonResult(const char* mode, const std::string& input) {
    Text text = fromUtf8(input);
    const bool crlf = contains(text, u"\r\n");
    text = replaceAll(replaceAll(replaceAll(text, u"\r\n", u"\n"), u"\r", u"\n"), u"\n", u"\r\n");
    Text out = std::string(mode) == "to-tamil"      ? runConvertButton(text)
               : std::string(mode) == "to-tanglish" ? runReverseConvertButton(text)
                                                    : runReverseKeepEnglishButton(text);
    return toUtf8(crlf ? out : replaceAll(out, u"\r\n", u"\n"));
}

// The fixture tables in the tool's table folder and in the window's resources, and "~" as the
// window's toggler while it lives.
struct ToolAndButtons {
    ToolAndButtons() {
        folder.writeBytes("tables/GGG-100.txt", forwardTable);
        folder.writeBytes("tables/GGG-1000.txt", reverseTable);
        res.put(u"GGG", 100, packTableText(readableTableSource(forwardTable)));
        res.put(u"GGG", 1000, packTableText(readableTableSource(reverseTable)));
        overrideToggler(&tilde);
    }
    ~ToolAndButtons() { overrideToggler(nullptr); }

    // In every mode the tool gives the buttons' result, reading a file and reading a pipe.
    void expectTheButtonsResult(const std::string& input, const std::string& name) {
        folder.writeBytes("input.txt", input);
        const QString file = QString::fromStdString((folder.rizu() / "input.txt").string());
        const QString tableDir = QString::fromStdString((folder.rizu() / "tables").string());
        for (const char* mode : {"to-tamil", "to-tanglish", "to-tanglish-keep-english"}) {
            SCOPED_TRACE(std::string(mode) + ", " + name);
            const std::string expected = buttonResult(mode, input);
            const QStringList args = {mode, "--toggler", "~", "--table-dir", tableDir};
            EXPECT_TRUE(runTool(args + QStringList{file}, "").toStdString() == expected);
            EXPECT_TRUE(runTool(args, QByteArray::fromStdString(input)).toStdString() == expected);
        }
    }

    test::TempProgramFolder folder;
    platform::MemoryResources res;
    const ScopedService<const platform::ResourceSource> useRes{platform::setResourceSource, &res};
    platform::ScriptedMessageBoxes boxes;
    const Text tilde = u"~";
};

// A text of a megabyte is read and converted a part at a time, from a file and from a pipe:
// a CR LF astride the tool's 256 KB reads, the one CR LF that decides the output's line breaks at
// the very end.
TEST(ConvertTextTool, LongTextAsTheWholeText) {
    // Every line break of the unit lies inside an English passage (for to-tamil) and before a
    // "ca" (for the c-to-s fix-ups), wherever a part ends.
    const std::string t = tamilUtf8, after = ca + "thamiz~ ";
    const std::string unit = "thamiz ~Eng\n" + after + t + " Hello 10 ~a\r" + after + "5~x '" + ca +
                             " ~b\n\r" + after + t + koTwoParts + "\xE0\xAE ~\r\r" + after;
    std::string lf;
    while (lf.size() < 1024 * 1024)
        lf += unit;
    std::string astride = lf;
    astride.insert(256 * 1024 - 1, "\r\n");
    const struct {
        const char* name;
        std::string input;
    } inputs[] = {
        {"LF only", lf}, {"a CR LF astride two reads", astride}, {"the one CR LF at the end", lf + "\r\n"}};
    ToolAndButtons tables;
    for (const auto& in : inputs)
        tables.expectTheButtonsResult(in.input, in.name);
}

// Lines too long to hold whole are converted in parts cut where the conversion allows (a character
// that neither the table nor the toggler uses, never inside an English run, a toggler or a CR LF),
// with the result of the whole text: the fix-ups after a space, a toggler after a digit, curly
// quotes, a vowel sign in two parts and bad bytes all lie at every distance from a cut.
TEST(ConvertTextTool, LongLinesAsTheWholeText) {
    const std::string t = tamilUtf8, nbsp = "\xC2\xA0";
    std::string units[] = {t + " " + ca + " thamiz ~Eng lish~ " + ca + "thamiz~ " + t,
                           " Hello 10 ~a 5~x '" + ca + " \xE2\x80\x9Cquoted\xE2\x80\x9D " + t + koTwoParts,
                           "\xE0\xAE ~ " + ca + nbsp + ca + " " + t + " x" + ca + "\t" + ca + " "};
    std::string line;
    for (std::size_t n = 0; line.size() < 300 * 1024; ++n)
        line += units[n % 3] + std::string(n % 5, ' ');
    ToolAndButtons tables;
    tables.expectTheButtonsResult(line, "one line");
    tables.expectTheButtonsResult(line + "\n" + line.substr(1000) + "\r\n" + t, "two lines");
}

TEST(ConvertTextTool, BadArgumentsFailClearly) {
    int code = 0;
    runTool({"to-klingon"}, "", &code);
    EXPECT_NE(code, 0);
    runTool({"to-tamil", "--toggler"}, "", &code);
    EXPECT_NE(code, 0);
}

// A file that cannot be read is named with the reason, and nothing is written.
TEST(ConvertTextTool, AnInputThatCannotBeReadIsNamedWithWhy) {
    test::TempProgramFolder folder;
    const struct {
        std::string file, reason;
    } cases[] = {{(folder.root() / "missing.txt").string(), "No such file or directory"},
                 {folder.root().string(), "Is a directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        int code = 0;
        QByteArray errors;
        EXPECT_TRUE(runTool({"to-tamil", QString::fromStdString(c.file)}, "", &code, &errors).isEmpty());
        EXPECT_EQ(code, 1);
        EXPECT_EQ(errors.toStdString(), "convert-text: cannot read " + c.file + ": " + c.reason + "\n");
    }
}

TEST(ConvertTextTool, AnUnreadableTableEndsWithItsReason) {
    test::TempProgramFolder folder;
    folder.writeBytes("tables/GGG-100.txt", "Ksh\t\\u{D800}\n");
    QProcess p;
    p.start(QString::fromStdString(kv::test::builtProgram("convert-text").string()),
            {"to-tamil", "--table-dir", QString::fromStdString((folder.rizu() / "tables").string())});
    p.write("Ksha");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit); // not an abort
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("Line 1: \\u{D800} is no character"));
}

} // namespace
