// Documents of mixed fonts, written and read back by python-docx, converted by convert-docx and
// compared run by run: a conversion changes only the text it converts (legacy text already in the
// To encoding's fonts, English and Unicode text beside the legacy glyphs stay as they were), and
// every converted letter keeps the bold, italic and size it showed.
#include "legacy_tables.h"
#include "support/build_paths.h"
#include "support/json_text.h"
#include "support/tamil_word_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kv::wordtools::test {
namespace {

namespace fs = std::filesystem;

// A run as docx_runs.py reads it: text, ascii font, complex-script font, b, i, bCs, iCs, sz, szCs.
using RunFields = std::vector<std::string>;
using Paragraph = std::vector<RunFields>;
enum Field { TextField, Ascii, Cs, B, I, BCs, ICs, Sz, SzCs };

bool havePythonDocx() {
    return kv::test::commandOutput("/usr/bin/python3 -c 'import docx; print(1)' 2>/dev/null") == "1\n";
}

std::string textOf(const Paragraph& p) {
    std::string text;
    for (const RunFields& r : p)
        text += r[TextField];
    return text;
}

class MixedDocuments : public ::testing::Test {
  protected:
    MixedDocuments() { fs::create_directories(dir); }
    ~MixedDocuments() override { fs::remove_all(dir); }

    static std::string script() { return (kv::test::sourceDir() / "tests/word_tools/docx_runs.py").string(); }

    // A document written by python-docx from docx_runs.py's JSON.
    fs::path write(const std::string& name, const std::string& json) const {
        const fs::path docx = dir / name, spec = dir / (name + ".json");
        { std::ofstream(spec) << json; }
        kv::test::commandOutput("/usr/bin/python3 '" + script() + "' write '" + docx.string() + "' < '" +
                                spec.string() + "'");
        return docx;
    }
    // The paragraphs of a document as python-docx reads them.
    static std::vector<Paragraph> paragraphs(const fs::path& docx) {
        std::vector<Paragraph> out(1);
        for (const Text& line : split(fromUtf8(kv::test::commandOutput("/usr/bin/python3 '" + script() +
                                                                       "' read '" + docx.string() + "'")),
                                      u"\n")) {
            if (line == u"P") {
                out.emplace_back();
            } else if (!line.empty()) {
                RunFields run;
                for (const Text& field : split(line, u"\t"))
                    run.push_back(toUtf8(field));
                out.back().push_back(std::move(run));
            }
        }
        out.pop_back();
        return out;
    }
    // convert-docx's message and exit status.
    std::string convert(const std::string& arguments, const fs::path& in, const fs::path& out) const {
        return kv::test::commandOutput(std::string("'") + kv::test::builtProgram("convert-docx").string() +
                                       "' " + arguments + " '" + in.string() + "' '" + out.string() +
                                       "' 2>&1; echo \"exit $?\"");
    }

    const fs::path dir = fs::temp_directory_path() / ("kavirel-mixed-docx-" + std::to_string(::getpid()));
};

TEST_F(MixedDocuments, UnicodeToLegacyLeavesTextAlreadyInTheEncodingsFontsAlone) {
    if (!havePythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    const Text unicode = u"இந்திய இலங்கை தமிழ்";
    const std::string bamini = ",e;jpa ,yq;if jkpo;"; // the same words in Bamini: "," is I, ";" the pulli
    ASSERT_EQ(toUtf8(toLegacy(BaminiIndex, unicode)), bamini);
    // Bamini text in the encoding's default font and in another of its fonts, with its quote glyphs
    // and its own glyphs for the semicolon and the comma, around a paragraph of Unicode Tamil.
    const fs::path in =
        write("mixed.docx", "[[{\"text\":\"" + bamini +
                                "\",\"font\":\"Bamini\"}],"
                                "[{\"text\":" +
                                kv::test::jsonString(unicode) +
                                ",\"font\":\"Lohit Tamil\",\"cs\":\"Lohit Tamil\"}],"
                                "[{\"text\":\"'jkpo;' @ > \\\"k\\\"\",\"font\":\"Baamini\"}]]");
    const std::vector<Paragraph> before = paragraphs(in);
    ASSERT_EQ(before.size(), 3u);
    const fs::path out = dir / "bamini.docx";
    // The whole document, and a selection of its first two paragraphs.
    const std::size_t second = bamini.size() + 1 + unicode.size();
    for (const std::string& selection : {std::string(), "--selection 0 " + std::to_string(second)}) {
        SCOPED_TRACE(selection);
        EXPECT_TRUE(convert("--from Unicode --to Bamini " + selection, in, out).ends_with("exit 0\n"));
        const std::vector<Paragraph> after = paragraphs(out);
        ASSERT_EQ(after.size(), 3u);
        EXPECT_EQ(after[0], before[0]);
        EXPECT_EQ(textOf(after[1]), bamini);
        for (const RunFields& r : after[1]) {
            if (r[TextField].find_first_not_of(' ') != std::string::npos) {
                EXPECT_EQ(r[Ascii], "Bamini") << r[TextField];
            }
        }
        EXPECT_EQ(after[2], before[2]);
    }
}

TEST_F(MixedDocuments, VowelSignGlyphsConvertOnlyInTheLegacyFont) {
    if (!havePythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    const std::string lohit = ",\"font\":\"Lohit Tamil\",\"cs\":\"Lohit Tamil\"}";
    // A Bamini word with a blank glued to it, then Unicode Tamil beside ASCII signs that are Bamini's
    // sign glyphs (} and + its UU, p its I), in other fonts.
    const fs::path in = write("signs.docx", "[[{\"text\":\"Kftup______\",\"font\":\"Bamini\"}],"
                                            "[{\"text\":" +
                                                kv::test::jsonString(u"{தேதி}") + lohit +
                                                "],"
                                                "[{\"text\":" +
                                                kv::test::jsonString(u"க+ச") + lohit +
                                                "],"
                                                "[{\"text\":" +
                                                kv::test::jsonString(u"கணினி") + lohit +
                                                ",{\"text\":\"phone\",\"font\":\"Calibri\"}]]");
    const std::vector<Paragraph> before = paragraphs(in);
    ASSERT_EQ(before.size(), 4u);
    const fs::path out = dir / "unicode.docx";
    for (const std::string& selection : {std::string(), std::string("--selection 0 30")}) {
        SCOPED_TRACE(selection);
        EXPECT_TRUE(
            convert("--from Bamini --to Unicode --vowel-signs " + selection, in, out).ends_with("exit 0\n"));
        const std::vector<Paragraph> after = paragraphs(out);
        ASSERT_EQ(after.size(), 4u);
        EXPECT_EQ(textOf(after[0]), "முகவரி______");
        for (std::size_t p = 1; p < 4; ++p)
            EXPECT_EQ(after[p], before[p]) << textOf(after[p]);
    }

    // Vanavil's & is its U sign: after the AA of a word it is the ampersand it looks like.
    const Text vanavil = toLegacy(VanavilIndex, u"அம்மா") + u"&" + toLegacy(VanavilIndex, u"அப்பா");
    const fs::path and_ = write("vanavil.docx", "[[{\"text\":" + kv::test::jsonString(vanavil) +
                                                    ",\"font\":\"VANAVIL-Avvaiyar\"}]]");
    EXPECT_TRUE(convert("--from Vanavil --to Unicode --vowel-signs", and_, out).ends_with("exit 0\n"));
    EXPECT_EQ(textOf(paragraphs(out).at(0)), "அம்மா&அப்பா");
}

TEST_F(MixedDocuments, EveryConvertedLetterTakesTheBoldItalicAndSizeItShowed) {
    if (!havePythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    // Unicode Tamil bold, italic and 20 points for the complex script alone (w:bCs, w:iCs,
    // w:szCs), to encodings whose glyphs include signs of U+007B to U+00BF (TSCII's த, க, அ;
    // Bamini's comma for I).
    const fs::path unicode = write(
        "unicode.docx", "[[{\"text\":" + kv::test::jsonString(u"தமிழ் அம்மா இலங்கை கடல்") +
                            ",\"font\":\"Lohit Tamil\",\"cs\":\"Lohit Tamil\",\"bCs\":true,\"iCs\":true,"
                            "\"szCs\":40}]]");
    const fs::path out = dir / "out.docx";
    for (const char* to : {"'TSCII 1.7'", "Bamini"}) {
        SCOPED_TRACE(to);
        EXPECT_TRUE(convert(std::string("--from Unicode --to ") + to, unicode, out).ends_with("exit 0\n"));
        const Paragraph converted = paragraphs(out).at(0);
        for (const RunFields& r : converted) {
            if (r[TextField].find_first_not_of(' ') == std::string::npos) continue;
            EXPECT_EQ(r[B] + r[I] + r[Sz], "1140") << r[TextField];
        }
    }
    // TSCII bold and 20 points as python-docx sets them (w:b, w:sz) to Unicode.
    const Text tscii = toLegacy(TsciiIndex, u"தமிழ் அம்மா கடல்");
    const fs::path legacy = write("tscii.docx", "[[{\"text\":" + kv::test::jsonString(tscii) +
                                                    ",\"font\":\"TSCu_Paranar\",\"b\":true,\"sz\":40}]]");
    EXPECT_TRUE(convert("--from 'TSCII 1.7' --to Unicode", legacy, out).ends_with("exit 0\n"));
    const Paragraph converted = paragraphs(out).at(0);
    EXPECT_EQ(textOf(converted), "தமிழ் அம்மா கடல்");
    for (const RunFields& r : converted) {
        if (r[TextField].find_first_not_of(' ') == std::string::npos) continue;
        EXPECT_EQ(r[BCs] + r[SzCs], "140") << r[TextField];
    }
}

} // namespace
} // namespace kv::wordtools::test
