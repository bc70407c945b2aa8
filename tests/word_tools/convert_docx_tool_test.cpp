// convert-docx as a process: arguments it cannot honour are usage errors (exit 2, the usage text,
// no output file), --help is the usage on standard output, an OUT it cannot write is named for what it is,
// OUT may be IN, and a converter data file that is missing or damaged is named as the converter window names
// it.
#include "support/build_paths.h"
#include "support/failing_allocation.h"
#include "support/tamil_word_list.h"
#include "tool_with_converter_data.h"
#include "word/docx/docx_document.h"
#include "word/docx/docx_fixture.h"
#include "word_tools/legacy_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace kv::wordtools::test {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ConvertDocxTool : public ::testing::Test {
  protected:
    ConvertDocxTool() {
        std::ofstream(in, std::ios::binary) << word::test::docxWithBody(
            "<w:p>" + word::test::run("வணக்கம் தமிழ்", "<w:rFonts w:cs=\"Latha\"/>") + "</w:p>");
    }
    // What the tool says converting a document of body from the encoding to Unicode (its standard
    // error, then its exit status).
    std::string toUnicode(const std::string& from, const std::string& body,
                          const std::string& arguments) const {
        const fs::path legacy = fs::path(dir.path()) / "legacy.docx";
        std::ofstream(legacy, std::ios::binary) << word::test::docxWithBody(body);
        return kv::test::commandOutput("'" + kv::test::builtProgram("convert-docx").string() + "' --from " +
                                       from + " --to Unicode " + arguments + " '" + legacy.string() + "' '" +
                                       out.string() + "' 2>&1; echo \"exit $?\"");
    }
    // What the tool says on standard error, then its exit status.
    std::string run(const std::string& arguments) const {
        return kv::test::commandOutput(std::string("'") + kv::test::builtProgram("convert-docx").string() +
                                       "' --from Unicode --to 'TSCII 1.7' " + arguments +
                                       " 2>&1; echo \"exit $?\"");
    }

    word::test::TempDir dir;
    const fs::path in = fs::path(dir.path()) / "in.docx";
    const fs::path out = fs::path(dir.path()) / "out.docx";
};

TEST_F(ConvertDocxTool, WhatItCannotHonourIsAUsageErrorAndWritesNothing) {
    const std::string files = " '" + in.string() + "' '" + out.string() + "'";
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--selection 10 5", "convert-docx: --selection takes a START less than its END\n"},
        {"--selection 4 4", "convert-docx: --selection takes a START less than its END\n"},
        {"--selection 2 15",
         "convert-docx: --selection ends past the document's end: it has 14 characters\n"},
        {"--selection 20 30",
         "convert-docx: --selection ends past the document's end: it has 14 characters\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string said = run(std::string(c.arguments) + files);
        EXPECT_TRUE(said.starts_with(c.message)) << said;
        EXPECT_NE(said.find("\nusage: convert-docx "), std::string::npos) << said;
        EXPECT_TRUE(said.ends_with("exit 2\n")) << said;
        EXPECT_FALSE(fs::exists(out));
    }
    // The whole document is 14 characters: a selection to its end converts.
    EXPECT_TRUE(run("--selection 8 14" + files).ends_with("exit 0\n"));
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(ConvertDocxTool, NamesAndEmptyArguments) {
    const std::string files = " '" + in.string() + "' '" + out.string() + "'";
    const std::string tool = "'" + kv::test::builtProgram("convert-docx").string() + "' ";
    const struct {
        std::string arguments, said;
    } cases[] = {
        {"--from unicode --to 'tscii 1.7'" + files, "exit 0\n"},
        {"--from Unicode --to TSCII" + files, "convert-docx: no encoding is named TSCII: the encodings are "
                                              "Unicode, TSCII 1.7, TAM, Bamini, Vanavil, TAB\nusage: "},
        {"--from '' --to TAM" + files, "convert-docx: argument 2 is empty\nusage: "},
        {"--from Unicode --to TAM '' '" + out.string() + "'", "convert-docx: argument 5 is empty\nusage: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string said = kv::test::commandOutput(tool + c.arguments + " 2>&1; echo \"exit $?\"");
        EXPECT_TRUE(c.said.starts_with("exit") ? said.ends_with(c.said) : said.starts_with(c.said)) << said;
        EXPECT_TRUE(said.ends_with(c.said.starts_with("exit") ? "exit 0\n" : "exit 2\n")) << said;
    }
}

// A selection converts whole letters: an end inside one is moved to its edge and said, and so is
// the answer taken for the question whether the selection alone is converted.
TEST_F(ConvertDocxTool, ASelectionNeverCutsALetterInTwo) {
    // வ ண க ் க ம ் space த ம ி ழ ்: positions 0 to 12; in TSCII கோவில் is § ¸ ¡ Å ¢ ø.
    const std::string tscii = toUtf8(legacyBytesToText("\xA7\xB8\xA1\xC5\xA2\xF8"));
    const fs::path legacy = fs::path(dir.path()) / "tscii.docx";
    std::ofstream(legacy, std::ios::binary) << word::test::docxWithBody(
        "<w:p>" + word::test::run(tscii, "<w:rFonts w:ascii=\"TSCu_Paranar\" w:hAnsi=\"TSCu_Paranar\"/>") +
        "</w:p>");
    // க்கம் in TSCII, and the தமிழ் after it; ல் in TSCII.
    const Text converted = u"வண" + legacyBytesToText("\xEC\xB8\xF5") + u" தமிழ்\r";
    const struct {
        std::string arguments, widened;
        Text text;
    } cases[] = {
        {"--from Unicode --to 'TSCII 1.7' --selection 3 6 '" + in.string(),
         "convert-docx: --selection 3 6 would cut a letter in two: 2 7 is converted\n", converted},
        {"--from Unicode --to 'TSCII 1.7' --selection 2 7 '" + in.string(), "", converted},
        {"--from 'TSCII 1.7' --to Unicode --selection 1 4 '" + legacy.string(),
         "convert-docx: --selection 1 4 would cut a letter in two: 0 5 is converted\n",
         u"கோவி" + legacyBytesToText("\xF8") + u"\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string said =
            kv::test::commandOutput("'" + kv::test::builtProgram("convert-docx").string() + "' " +
                                    c.arguments + "' '" + out.string() + "' 2>&1; echo \"exit $?\"");
        EXPECT_EQ(said.starts_with("convert-docx: --selection"), !c.widened.empty()) << said;
        EXPECT_TRUE(said.starts_with(c.widened)) << said;
        EXPECT_NE(said.find("selected text alone will get converted"), std::string::npos) << said;
        EXPECT_NE(said.find("\nconvert-docx: answered Yes\n"), std::string::npos) << said;
        EXPECT_TRUE(said.ends_with("exit 0\n")) << said;
        EXPECT_EQ(toUtf8(word::DocxDocument::open(out.string())->text()), toUtf8(c.text));
    }
}

// Legacy text is found in each of the encoding's fonts the document names (a name that begins with
// one of the encoding's prefixes, in any case), as the window lists the installed ones; --font
// chooses one, as the window's list does, and a name that is no font of the encoding is a usage error.
TEST_F(ConvertDocxTool, LegacyTextIsFoundInAnyOfItsFontsOrInTheOneNamed) {
    // கோவில் in TSCII, கொல்லை in Bamini.
    const std::string tscii = toUtf8(legacyBytesToText("\xA7\xB8\xA1\xC5\xA2\xF8"));
    const std::string bamini = "nfhy;iy";
    const auto paragraph = [](const std::string& text, const std::string& font) {
        return "<w:p>" +
               word::test::run(text, "<w:rFonts w:ascii=\"" + font + "\" w:hAnsi=\"" + font + "\"/>") +
               "</w:p>";
    };
    const struct {
        std::string from, body, arguments;
        Text text;
    } cases[] = {
        {"'TSCII 1.7'", paragraph(tscii, "TSCu_Times"), "", u"கோவில்\r"},
        {"'TSCII 1.7'", paragraph(tscii, "tscu_paranar"), "", u"கோவில்\r"},
        {"'TSCII 1.7'", paragraph(tscii, "TSCu_InaiMathi") + paragraph(tscii, "TSCu_Paranar"), "",
         u"கோவில்\rகோவில்\r"},
        {"'TSCII 1.7'", paragraph(tscii, "TSCu_InaiMathi") + paragraph(tscii, "TSCu_Paranar"),
         "--font TSCu_InaiMathi", u"கோவில்\r" + fromUtf8(tscii) + u"\r"},
        // The font named, as the fonts found without it, in any case.
        {"'TSCII 1.7'", paragraph(tscii, "TSCu_Times") + paragraph(tscii, "TSCu_Paranar"),
         "--font TSCU_TIMES", u"கோவில்\r" + fromUtf8(tscii) + u"\r"},
        {"'TSCII 1.7'", paragraph(tscii, "TSCU_TIMES"), "--font TSCu_Times", u"கோவில்\r"},
        {"'TSCII 1.7'", paragraph(tscii, "TSCU_TIMES") + paragraph(tscii, "TSCu_Times"), "--font tscu_times",
         u"கோவில்\rகோவில்\r"},
        {"'TSCII 1.7'", paragraph(tscii, "TSCu_Paranar"), "--font tscu_paranar", u"கோவில்\r"},
        {"Bamini", paragraph(bamini, "BAMINI") + paragraph(bamini, "Baamini"), "", u"கொல்லை\rகொல்லை\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body + " " + c.arguments);
        const std::string said = toUnicode(c.from, c.body, c.arguments);
        ASSERT_TRUE(said.ends_with("exit 0\n")) << said;
        EXPECT_EQ(toUtf8(word::DocxDocument::open(out.string())->text()), toUtf8(c.text));
        fs::remove(out);
    }
    // To legacy text in the font named.
    EXPECT_TRUE(run("--font TSCu_Times '" + in.string() + "' '" + out.string() + "'").ends_with("exit 0\n"));
    EXPECT_EQ(toUtf8(word::DocxDocument::open(out.string())->formatAt(0).name), "TSCu_Times");
    fs::remove(out);
    const std::string said = run("--font Latha '" + in.string() + "' '" + out.string() + "'");
    EXPECT_TRUE(
        said.starts_with("convert-docx: --font Latha is no font of TSCII 1.7: their names begin with "))
        << said;
    EXPECT_TRUE(said.ends_with("exit 2\n")) << said;
    EXPECT_FALSE(fs::exists(out));
}

// A document with no text to convert writes nothing, and the message names what was searched:
// the font chosen, or the encoding and its fonts (the default font alone where the document names
// none of them, each of them where it names some).
TEST_F(ConvertDocxTool, NothingToConvertNamesWhatWasSearched) {
    const auto paragraph = [](const std::string& font) {
        return "<w:p>" +
               word::test::run("Only English",
                               "<w:rFonts w:ascii=\"" + font + "\" w:hAnsi=\"" + font + "\"/>") +
               "</w:p>";
    };
    const struct {
        std::string from, body, arguments, said;
    } cases[] = {
        {"Vanavil", paragraph("Arial"), "",
         "No text in the chosen encoding (Vanavil) was found: its font VANAVIL-Avvaiyar was searched"},
        {"'TSCII 1.7'", paragraph("Arial"), "",
         "No text in the chosen encoding (TSCII 1.7) was found: its font TSCu_Paranar was searched"},
        {"'TSCII 1.7'", paragraph("Arial") + paragraph("TSCu_Times") + paragraph("tscu_InaiMathi"), "",
         "No text in the chosen encoding (TSCII 1.7) was found: its 3 fonts were searched (TSCu_Paranar, "
         "TSCu_Times, tscu_InaiMathi)"},
        {"'TSCII 1.7'", paragraph("Arial"), "--font TSCu_Times",
         "No text in the chosen font (TSCu_Times) was found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body + " " + c.arguments);
        const std::string said = toUnicode(c.from, c.body, c.arguments);
        EXPECT_TRUE(said.ends_with("convert-docx: " + c.said + "\nexit 1\n")) << said;
        EXPECT_FALSE(fs::exists(out));
    }
}

// Curly quotes beside Tamil words go to legacy text and come back curly with --decorative-quotes,
// as with the window's decorative quotes; straight without it.
TEST_F(ConvertDocxTool, DecorativeQuotesComeBackCurly) {
    std::ofstream(in, std::ios::binary) << word::test::docxWithBody(
        "<w:p>" + word::test::run("‘தமிழ்’ “வணக்கம்”", "<w:rFonts w:cs=\"Latha\"/>") + "</w:p>");
    const fs::path legacy = fs::path(dir.path()) / "legacy.docx";
    ASSERT_TRUE(run("'" + in.string() + "' '" + legacy.string() + "'").ends_with("exit 0\n"));
    for (const bool decorative : {true, false}) {
        const std::string said = kv::test::commandOutput(
            "'" + kv::test::builtProgram("convert-docx").string() + "' --from 'TSCII 1.7' --to Unicode " +
            (decorative ? "--decorative-quotes '" : "'") + legacy.string() + "' '" + out.string() +
            "' 2>&1; echo \"exit $?\"");
        ASSERT_TRUE(said.ends_with("exit 0\n")) << said;
        EXPECT_EQ(toUtf8(word::DocxDocument::open(out.string())->text()),
                  decorative ? "‘தமிழ்’ “வணக்கம்”\r" : "'தமிழ்' \"வணக்கம்\"\r");
        fs::remove(out);
    }
}

// Bamini writes a straight quote as its closing quote's glyph: back with --decorative-quotes a
// quote opens where one opens (at the start of the document, after a space or an opening bracket,
// also one in another font; and after the space before a selection), the rest stays closing, and
// every character keeps the format it takes without the option.
TEST_F(ConvertDocxTool, BaminiDecorativeQuotesOpenWhereAQuoteOpens) {
    const std::string latha = "<w:rFonts w:cs=\"Latha\"/>";
    std::ofstream(in, std::ios::binary) << word::test::docxWithBody(
        "<w:p>" + word::test::run("'ஆம்' \"ஆம்\" (\"இல்லை\")", latha) + "</w:p><w:p>" +
        word::test::run("சொல் ", latha) + word::test::run("x ") + word::test::run("'ஆம்'", latha) + "</w:p>");
    const fs::path bamini = fs::path(dir.path()) / "bamini.docx",
                   normal = fs::path(dir.path()) / "normal.docx";
    const std::string tool = "'" + kv::test::builtProgram("convert-docx").string() + "' ";
    ASSERT_TRUE(kv::test::commandOutput(tool + "--from Unicode --to Bamini '" + in.string() + "' '" +
                                        bamini.string() + "' 2>&1; echo \"exit $?\"")
                    .ends_with("exit 0\n"));
    const struct {
        std::string selection, text;
    } cases[] = {
        {"", "‘ஆம்’ “ஆம்” (“இல்லை”)\rசொல் x ‘ஆம்’\r"},
        {"--selection 6 21", "|Mk;| “ஆம்” (“இல்லை”)\rnrhy; x |Mk;|\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        for (const auto& [option, written] :
             {std::pair{"--decorative-quotes ", out}, std::pair{"", normal}}) {
            const std::string said = kv::test::commandOutput(tool + "--from Bamini --to Unicode " + option +
                                                             c.selection + " '" + bamini.string() + "' '" +
                                                             written.string() + "' 2>&1; echo \"exit $?\"");
            ASSERT_TRUE(said.ends_with("exit 0\n")) << said;
        }
        const auto decorative = word::DocxDocument::open(out.string()),
                   plain = word::DocxDocument::open(normal.string());
        EXPECT_EQ(toUtf8(decorative->text()), c.text);
        ASSERT_EQ(decorative->length(), plain->length());
        for (std::size_t at = 0; at < plain->length(); ++at)
            EXPECT_EQ(decorative->formatAt(at), plain->formatAt(at)) << "at " << at;
        fs::remove(out);
        fs::remove(normal);
    }
}

TEST_F(ConvertDocxTool, HelpPrintsTheUsageAndSucceeds) {
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const std::string said =
            kv::test::commandOutput(std::string("'") + kv::test::builtProgram("convert-docx").string() +
                                    "' " + help + " 2>/dev/null; echo \"exit $?\"");
        EXPECT_TRUE(said.starts_with("usage: convert-docx --from ENCODING --to ENCODING")) << said;
        EXPECT_TRUE(said.ends_with("exit 0\n")) << said;
    }
}

#if !defined(__SANITIZE_ADDRESS__) // valgrind cannot run a program built with the sanitizers
// The tool runs as the process it was started as: under valgrind too, which cannot follow a
// program that starts itself again.
TEST_F(ConvertDocxTool, RunsUnderValgrind) {
    const std::string valgrind =
        "valgrind --tool=none -q '" + kv::test::builtProgram("convert-docx").string() + "' ";
    EXPECT_TRUE(kv::test::commandOutput(valgrind + "--help 2>&1; echo \"exit $?\"")
                    .starts_with("usage: convert-docx --from ENCODING --to ENCODING"));
    const std::string said =
        kv::test::commandOutput(valgrind + "--from Unicode --to 'TSCII 1.7' '" + in.string() + "' '" +
                                out.string() + "' 2>&1; echo \"exit $?\"");
    EXPECT_TRUE(said.ends_with("exit 0\n")) << said;
    EXPECT_TRUE(fs::exists(out));
}
#endif

#if !defined(__SANITIZE_ADDRESS__) // the sanitizers' allocator cannot be taken over
// Memory that runs out anywhere in the tool (the XML library's pages, zlib's and libzip's buffers,
// operator new): each allocation of 32 KB or more (the XML library takes its pages so) fails in turn,
// preloaded, in a conversion and its save. The tool then either converts as it does with memory enough (an
// allocation whose failure it goes round) or stops for memory, exit 1 and nothing written; never a crash,
// never a changed document saved as converted, and IN as it was.
TEST_F(ConvertDocxTool, AFailedAllocationIsNeverASuccessNorACrash) {
    std::string body;
    const std::string latha = "<w:rFonts w:cs=\"Latha\"/>";
    for (int i = 0; i < 150; ++i)
        body += "<w:p>" + word::test::run("வணக்கம் தமிழ் உலகம் ", latha) + word::test::run("English ") +
                word::test::run("கோவில் பள்ளி " + std::to_string(i), latha + (i % 2 ? "<w:b/>" : "")) +
                "</w:p>";
    std::ofstream(in, std::ios::binary) << word::test::docxWithBody(body);
    const std::string original = readBytes(in);
    const fs::path expected = fs::path(dir.path()) / "expected.docx";
    ASSERT_TRUE(run("'" + in.string() + "' '" + expected.string() + "'").ends_with("exit 0\n"));
    const auto reference = word::DocxDocument::open(expected.string());
    const std::string module = kv::test::builtProgram("kavirel_failing_allocation").string();
    bool reached = true;
    for (long n = 0; reached; ++n) {
        SCOPED_TRACE("the allocation of 32 KB or more that fails: " + std::to_string(n));
        const fs::path written = fs::path(dir.path()) / ("out" + std::to_string(n) + ".docx");
        const std::string said = kv::test::commandOutput(
            "KAVIREL_FAIL_ALLOCATION='" + std::to_string(n) + " 32768' LD_PRELOAD='" + module + "' '" +
            kv::test::builtProgram("convert-docx").string() + "' --from Unicode --to 'TSCII 1.7' '" +
            in.string() + "' '" + written.string() + "' 2>&1; echo \"exit $?\"");
        reached = said.find(kv::test::FailedAllocationSaid) != std::string::npos;
        ASSERT_TRUE(said.ends_with("exit 0\n") || said.ends_with("exit 1\n")) << said;
        EXPECT_EQ(readBytes(in), original);
        if (said.ends_with("exit 1\n")) {
            EXPECT_TRUE(reached) << said;
            EXPECT_NE(said.find("memory"), std::string::npos) << said;
            EXPECT_FALSE(fs::exists(written));
            continue;
        }
        const auto converted = word::DocxDocument::open(written.string());
        ASSERT_EQ(toUtf8(converted->text()), toUtf8(reference->text()));
        for (std::size_t at = 0; at < reference->length(); ++at)
            ASSERT_EQ(converted->formatAt(at), reference->formatAt(at)) << "at " << at;
        fs::remove(written);
        ASSERT_LT(n, 10000);
    }
}
#endif

TEST_F(ConvertDocxTool, AnOutThatIsNoFileIsNamedForWhatItIs) {
    const fs::path folder = fs::path(dir.path()) / "folder.docx";
    const fs::path fifo = fs::path(dir.path()) / "fifo.docx";
    const fs::path link = fs::path(dir.path()) / "link.docx";
    fs::create_directory(folder);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(folder, link);
    const struct {
        fs::path out;
        const char* message;
    } cases[] = {
        {folder, "convert-docx: OUT is a folder ("},
        {link, "convert-docx: OUT is a folder ("},
        {fifo, "convert-docx: OUT is not a regular file ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out.string());
        const std::string said = run("'" + in.string() + "' '" + c.out.string() + "'");
        EXPECT_TRUE(said.starts_with(c.message)) << said;
        EXPECT_TRUE(said.ends_with("exit 2\n")) << said;
    }
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
}

TEST_F(ConvertDocxTool, OutMayBeInAndTheUsageSaysSo) {
    EXPECT_NE(run("").find("OUT.docx may be IN.docx"), std::string::npos);
    const std::string said = run("'" + in.string() + "' '" + in.string() + "'");
    EXPECT_TRUE(said.ends_with("exit 0\n")) << said;
    const auto converted = word::DocxDocument::open(in.string());
    // Now in TSCII: not one Tamil letter left.
    const Text& text = converted->text();
    EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x0B80 && c < 0x0C00; }))
        << toUtf8(text);
}

TEST_F(ConvertDocxTool, AMissingOrDamagedDataFileIsNamedAndNothingIsWritten) {
    // A copy of the tool with a program data folder of its own beside it.
    const fs::path program = fs::path(dir.path()) / "program";
    const fs::path data = copyToolWithConverterData(program, "convert-docx");
    const auto convert = [&] {
        return kv::test::commandOutput("'" + (program / "convert-docx").string() +
                                       "' --from Unicode --to 'TSCII 1.7' '" + in.string() + "' '" +
                                       out.string() + "' 2>&1; echo \"exit $?\"");
    };
    EXPECT_TRUE(convert().ends_with("exit 0\n"));
    fs::remove(out);

    const fs::path patterns = data / "KorvelPlus-NonUniSearchPatterns.txt";
    fs::rename(patterns, program / "kept.txt");
    EXPECT_EQ(convert(),
              "convert-docx: The converter's data file \"KorvelPlus-NonUniSearchPatterns.txt\" is missing (" +
                  patterns.string() + ")\nexit 1\n");
    fs::rename(program / "kept.txt", patterns);

    const fs::path fonts = data / "KorvelPlus-TamilFontEncodings-DefaultFontToBeUsed.txt";
    std::ofstream(fonts, std::ios::binary) << "Lohit Tamil\r\nTSCu_Paranar";
    EXPECT_EQ(convert(),
              "convert-docx: The converter's data file "
              "\"KorvelPlus-TamilFontEncodings-DefaultFontToBeUsed.txt\" is damaged: it has 2 lines for the "
              "6 encodings of \"KorvelPlus-TamilFontEncodings.txt\" (" +
                  fonts.string() + ")\nexit 1\n");
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
} // namespace kv::wordtools::test
