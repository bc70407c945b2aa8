// convert-text's legacy modes: the converter's plain-text run on files, its bytes readable by the
// C library's TSCII converter.
#include "core/tamil_composition.h"
#include "legacy_tables.h"
#include "support/build_paths.h"
#include "support/tamil_word_list.h"
#include "tool_with_converter_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>

namespace kv::wordtools::test {
namespace {

class ConvertTextLegacy : public ::testing::Test {
  protected:
    ConvertTextLegacy() { std::filesystem::create_directories(dir); }
    ~ConvertTextLegacy() override { std::filesystem::remove_all(dir); }

    std::string file(const std::string& name, const std::string& bytes) {
        const auto p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return "'" + p.string() + "'";
    }
    static std::string tool(const std::string& args) {
        return std::string("'") + kv::test::builtProgram("convert-text").string() + "' " + args;
    }

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kavirel-convert-legacy-" + std::to_string(::getpid()));
};

TEST_F(ConvertTextLegacy, TsciiBytesTheCLibraryReadsAndBack) {
    // ௦, ௩ and ௱ as the bytes the TSCu fonts draw them from (0x80, 0x8E, 0x9E).
    const std::string sentence = "வணக்கம், ‘தமிழ்’ கௌரவம் ஸ்ரீ ஜெயம் 42 ௦௩௱\n";
    const std::string in = file("in.txt", sentence);
    const std::string legacy = kv::test::commandOutput(tool("to-legacy 'TSCII 1.7' " + in));
    const std::string back = file("legacy.txt", legacy);
    Text read = fromUtf8(kv::test::commandOutput("iconv -f TSCII -t UTF-8 " + back));
    composeTamilVowelSigns(read);
    EXPECT_EQ(toUtf8(read), "வணக்கம், ‘தமிழ்’ கௌரவம் ஸ்ரீ \u0BC6ஜயம் 42 ௦௩௱\n"); // the C library's JE
    EXPECT_EQ(kv::test::commandOutput(tool("from-legacy 'TSCII 1.7' --decorative-quotes " + back)), sentence);
    EXPECT_EQ(kv::test::commandOutput(tool("from-legacy 'TSCII 1.7' " + back)),
              "வணக்கம், 'தமிழ்' கௌரவம் ஸ்ரீ ஜெயம் 42 ௦௩௱\n");
}

TEST_F(ConvertTextLegacy, TheOldFormOfIrRiReeAndUnknownNames) {
    const std::string in = file("in.txt", "ரிஷி ஓர்");
    EXPECT_EQ(kv::test::commandOutput(tool("to-legacy TAM --old-ir-form < " + in)), "KS \xE6\x98");
    EXPECT_EQ(kv::test::commandOutput(tool("to-legacy TAM " + in)), "\xF3\xA4S \xE6\xF3\xA2");
    // The names are the encodings file's lines, their letters in either case; a name that is none
    // of them is answered with those there are.
    EXPECT_EQ(kv::test::commandOutput(tool("to-legacy tam " + in)), "\xF3\xA4S \xE6\xF3\xA2");
    EXPECT_EQ(kv::test::commandOutput(tool("to-legacy TSCII " + in) + " 2>&1"),
              "convert-text: no legacy encoding is named TSCII: the legacy encodings are TSCII 1.7, TAM, "
              "Bamini, Vanavil, TAB\n");
    EXPECT_NE(WEXITSTATUS(std::system((tool("to-legacy TSCII " + in) + " 2>/dev/null").c_str())), 0);
}

// What a user may get wrong at the edges: each case its arguments, its input, and the start of what
// the tool writes (standard error comes first: it is not held back) and its exit status.
TEST_F(ConvertTextLegacy, ArgumentsAndInputsAtTheEdges) {
    const std::string tamil = "\"தமிழ்\"";
    const std::string tscii = kv::test::commandOutput(tool("to-legacy 'TSCII 1.7' " + file("t.txt", tamil)));
    const std::string bamini = kv::test::commandOutput(tool("to-legacy Bamini " + file("b.txt", tamil)));
    ASSERT_FALSE(tscii.empty());
    const struct {
        const char* name;
        std::string arguments, input, said;
    } cases[] = {
        {"a UTF-8 byte-order mark is no text of the legacy output", "to-legacy 'TSCII 1.7'",
         "\xEF\xBB\xBF" + tamil, tscii + "exit 0\n"},
        {"a name in other case, with the quote rules of its encoding", "to-legacy BAMINI", tamil,
         bamini + "exit 0\n"},
        {"a misspelt mode is named", "to-legcy 'TSCII 1.7'", tamil,
         "convert-text: unknown mode to-legcy: the modes are to-tamil, to-tanglish, "
         "to-tanglish-keep-english, "
         "reverse-transliterate, to-legacy, from-legacy\nusage: "},
        {"an empty encoding", "to-legacy ''", tamil, "convert-text: argument 2 is empty\nusage: "},
        {"an empty toggler", "to-tamil --toggler ''", tamil, "convert-text: argument 3 is empty\nusage: "},
        {"an odd last byte of UTF-16", "to-legacy Bamini", std::string("\xFF\xFE\xA4\x0B\x0B", 5),
         "convert-text: the UTF-16 input ends in a lone byte, which was read as U+FFFD\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string said = kv::test::commandOutput(tool(c.arguments + " " + file("in.txt", c.input)) +
                                                         " 2>&1; echo \"exit $?\"");
        EXPECT_TRUE(said.starts_with(c.said)) << said;
    }
}

// The converter's data are read by the converter's own loader: a damaged file is named as the
// converter window and convert-docx name it, and nothing is written.
TEST_F(ConvertTextLegacy, ADamagedDataFileIsNamedAsTheConverterNamesIt) {
    namespace fs = std::filesystem;
    const fs::path program = dir / "program";
    const fs::path data = copyToolWithConverterData(program, "convert-text");
    const std::string in = file("in.txt", "தமிழ்");
    const auto convert = [&] {
        return kv::test::commandOutput("'" + (program / "convert-text").string() +
                                       "' to-legacy 'TSCII 1.7' " + in + " 2>&1; echo \"exit $?\"");
    };
    EXPECT_TRUE(convert().ends_with("exit 0\n"));

    const fs::path fonts = data / "KorvelPlus-TamilFontEncodings-DefaultFontToBeUsed.txt";
    std::ofstream(fonts, std::ios::binary) << "Lohit Tamil\r\nTSCu_Paranar";
    EXPECT_EQ(convert(),
              "convert-text: The converter's data file "
              "\"KorvelPlus-TamilFontEncodings-DefaultFontToBeUsed.txt\" is damaged: it has 2 lines for "
              "the 6 encodings of \"KorvelPlus-TamilFontEncodings.txt\" (" +
                  fonts.string() + ")\nexit 1\n");
}

TEST_F(ConvertTextLegacy, LettersAnEncodingCannotWriteAreLeftAsTheyAreCountedAndNamed) {
    // Bamini has no SHA and no Om; Vanavil has both.
    const std::string in = file("in.txt", "ஶ தமிழ் ௐ ஶ");
    EXPECT_EQ(kv::test::commandOutput(tool("to-legacy Bamini " + in + " 2>/dev/null")), "ஶ jkpo; ௐ ஶ");
    EXPECT_EQ(
        kv::test::commandOutput(tool("to-legacy Bamini " + in + " 2>&1 >/dev/null")),
        "convert-text: 3 characters cannot be written in Bamini and were left as they are (UTF-8): ஶ, ௐ\n");
    EXPECT_EQ(kv::test::commandOutput(tool("to-legacy Vanavil " + in + " 2>&1")), "\xB5 j\xE4\x9C \xB1 \xB5");
    // Vanavil's SHA has no pulli glyph: the pulli alone is left, named on a dotted circle.
    EXPECT_EQ(kv::test::commandOutput(tool("to-legacy Vanavil " + file("sha.txt", "ஶ்") + " 2>&1 >/dev/null")),
              "convert-text: 1 character cannot be written in Vanavil and was left as it is (UTF-8): ◌்\n");
    // A character that draws nothing is named by its code and name.
    EXPECT_EQ(kv::test::commandOutput(
                  tool("to-legacy Bamini " + file("zwnj.txt", "ஶ\u200Cக") + " 2>&1 >/dev/null")),
              "convert-text: 2 characters cannot be written in Bamini and were left as they are (UTF-8): ஶ, "
              "U+200C ZERO WIDTH NON-JOINER\n");
    // The first five different ones are named, then "...".
    EXPECT_EQ(kv::test::commandOutput(
                  tool("to-legacy TAB " + file("many.txt", "ஶ அ ௐ ஶ ক ख ग घ\n") + " 2>&1 >/dev/null")),
              "convert-text: 7 characters cannot be written in TAB and were left as they are (UTF-8): "
              "ஶ, ௐ, ক, ख, ग, ...\n");
}

TEST_F(ConvertTextLegacy, BaminiAsTypistsWriteIt) {
    // From a real application form and quiz: RA with a pulli as the AA glyph and the pulli, a
    // fill-in blank, yuu as A+.
    EXPECT_EQ(kv::test::commandOutput(
                  tool("from-legacy Bamini " + file("typed.txt", "ngah; : ______\nNjh;T A+fk; xs;spa\n"))),
              "பெயர் : ______\nதேர்வு யூகம் ஒள்ளிய\n");
    // A blank glued to a word: a sign glyph right after a vowel sign is no sign (ூ never follows ி).
    EXPECT_EQ(kv::test::commandOutput("printf 'Kftup______' | " + tool("from-legacy Bamini")),
              "முகவரி______");
    EXPECT_EQ(kv::test::commandOutput("printf 'Kftup}' | " + tool("from-legacy Bamini")), "முகவரி}");
}

// Bamini writes a straight quote as its closing quote's glyph (Unicode's 'ஆம்' as |Mk;|): with
// decorative quotes a quote opens at the start of the text, after a space or an opening bracket
// (of the text read: Bamini's "[" is a letter), and every other stays as the glyph reads.
TEST_F(ConvertTextLegacy, BaminiDecorativeQuotesOpenWhereAQuoteOpens) {
    const struct {
        const char *bamini, *decorative, *normal;
    } cases[] = {
        {"|Mk;|", "‘ஆம்’", "'ஆம்'"},
        {"\"Mk;\"", "“ஆம்”", "\"ஆம்\""},
        {"xx |Mk;| (\"Mk;\")\n|a|\t{|a|}", "ஒஒ ‘ஆம்’ (“ஆம்”)\n‘ய’\t{‘ய’}", "ஒஒ 'ஆம்' (\"ஆம்\")\n'ய'\t{'ய'}"},
        {"[|a|] Mk;|", "ஜ’ய’ஸ ஆம்’", "ஜ'ய'ஸ ஆம்'"},
        {"'Mk;'", "“ஆம்“", "\"ஆம்\""}, // the glyph of the opening double quote
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bamini);
        const std::string in = file("quoted.txt", c.bamini);
        EXPECT_EQ(kv::test::commandOutput(tool("from-legacy Bamini --decorative-quotes " + in)),
                  c.decorative);
        EXPECT_EQ(kv::test::commandOutput(tool("from-legacy Bamini " + in)), c.normal);
    }
    // Unicode's straight quotes there and back.
    const std::string bamini =
        kv::test::commandOutput("printf \"'ஆம்' \\\"இல்லை\\\"\" | " + tool("to-legacy Bamini"));
    EXPECT_EQ(bamini, "|Mk;| \",y;iy\"");
    EXPECT_EQ(
        kv::test::commandOutput(tool("from-legacy Bamini --decorative-quotes " + file("back.txt", bamini))),
        "‘ஆம்’ “இல்லை”");
}

TEST_F(ConvertTextLegacy, HelpPrintsTheUsageAndSucceeds) {
    const std::string said = kv::test::commandOutput(tool("--help 2>/dev/null; echo \"exit $?\""));
    EXPECT_TRUE(said.starts_with("usage: convert-text ")) << said;
    EXPECT_TRUE(said.ends_with("exit 0\n")) << said;
}

TEST_F(ConvertTextLegacy, AnOutputThatCannotBeWrittenIsSaid) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string in = file("in.txt", "தமிழ்\n");
    for (const char* mode : {"to-legacy Bamini ", "to-tanglish "}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(kv::test::commandOutput(tool(mode + in + " 2>&1 >/dev/full; echo \"exit $?\"")),
                  "convert-text: cannot write the output: No space left on device\nexit 1\n");
    }
}

TEST_F(ConvertTextLegacy, Utf16InputIsReadByItsMarkAndRefusedWithoutOne) {
    const std::string utf16le =
        std::string("\xFF\xFE") + std::string("\xA4\x0B\xAE\x0B\xBF\x0B\xB4\x0B\xCD\x0B\n\0", 12);
    const std::string utf16be =
        std::string("\xFE\xFF") + std::string("\x0B\xA4\x0B\xAE\x0B\xBF\x0B\xB4\x0B\xCD\0\n", 12);
    for (const std::string& bytes : {utf16le, utf16be}) {
        const std::string in = file("utf16.txt", bytes);
        EXPECT_EQ(kv::test::commandOutput(tool("to-legacy Bamini " + in)), "jkpo;\n");
        EXPECT_EQ(kv::test::commandOutput("cat " + in + " | " + tool("to-legacy Bamini")), "jkpo;\n");
    }
    const std::string unmarked = file("unmarked.txt", utf16le.substr(2));
    const std::string said =
        kv::test::commandOutput(tool("to-legacy Bamini " + unmarked + " 2>&1; echo \"exit $?\""));
    EXPECT_TRUE(
        said.starts_with("convert-text: the input holds NUL bytes, as UTF-16 text without a byte-order "
                         "mark does"))
        << said;
    EXPECT_TRUE(said.ends_with("exit 1\n")) << said;
}

TEST_F(ConvertTextLegacy, OneLongLineConvertsAsTheWholeTextDoes) {
    // The tool converts a line in parts, cut after characters no rule uses; a line of many
    // 16 KB blocks must come out as the whole line run through the table at once.
    const std::vector<Text> words = kv::test::aspellTamilWords();
    if (words.empty()) GTEST_SKIP() << "needs aspell-ta (scripts/setup)";
    Text line;
    for (std::size_t i = 0; line.size() < 150'000; i += 7)
        line += words[i % words.size()] + (i % 5 ? u" " : u", ");
    // Where two long outputs first differ (npos: nowhere), instead of both whole.
    auto firstDifference = [](const std::string& a, const std::string& b) {
        return a == b ? std::string::npos
                      : std::size_t(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    };
    for (const int encoding : {TsciiIndex, BaminiIndex}) {
        const std::string name = encoding == TsciiIndex ? "TSCII 1.7" : "Bamini";
        SCOPED_TRACE(name);
        const std::string legacy = textToLegacyBytes(toLegacy(encoding, line));
        const std::string written = kv::test::commandOutput(
            tool("to-legacy '" + name + "' " + file("line.txt", toUtf8(line)) + " 2>/dev/null"));
        EXPECT_EQ(firstDifference(written, legacy), std::string::npos);
        const std::string unicode = toUtf8(fromLegacy(encoding, charactersOf(legacy), false));
        const std::string read =
            kv::test::commandOutput(tool("from-legacy '" + name + "' " + file("line.legacy", legacy)));
        EXPECT_EQ(firstDifference(read, unicode), std::string::npos);
    }
}

} // namespace
} // namespace kv::wordtools::test
