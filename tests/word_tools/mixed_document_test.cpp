// Documents of mixed fonts, written and read back by python-docx, converted by convert-docx and
// compared run by run: a conversion changes only the text it converts (legacy text already in the
// To encoding's fonts, English and Unicode text beside the legacy glyphs stay as they were), and
// every converted letter keeps the bold, italic and size it showed.
#include "legacy_tables.h"
#include "support/build_paths.h"
#include "support/json_text.h"
#include "support/tamil_word_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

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
    // The paragraphs of documents as python-docx reads them, read in one start of it.
    static std::vector<std::vector<Paragraph>> documents(const std::vector<fs::path>& files) {
        std::string command = "/usr/bin/python3 '" + script() + "' read";
        for (const fs::path& f : files)
            command += " '" + f.string() + "'";
        std::vector<std::vector<Paragraph>> out(1, std::vector<Paragraph>(1));
        for (const Text& line : split(fromUtf8(kv::test::commandOutput(command)), u"\n")) {
            if (line == u"P") {
                out.back().emplace_back();
            } else if (line == u"D") {
                out.back().pop_back();
                out.emplace_back(1);
            } else if (!line.empty()) {
                RunFields run;
                for (const Text& field : split(line, u"\t"))
                    run.push_back(toUtf8(field));
                out.back().back().push_back(std::move(run));
            }
        }
        out.pop_back();
        return out;
    }
    static std::vector<Paragraph> paragraphs(const fs::path& docx) { return documents({docx}).at(0); }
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
    // and its own glyphs for the semicolon and the comma, around a paragraph of Unicode Tamil and
    // English with the same marks.
    const std::string english = " said \"yes\", ok;";
    const fs::path in =
        write("mixed.docx", "[[{\"text\":\"" + bamini +
                                "\",\"font\":\"Bamini\"}],"
                                "[{\"text\":" +
                                kv::test::jsonString(unicode) +
                                ",\"font\":\"Lohit Tamil\",\"cs\":\"Lohit Tamil\"},"
                                "{\"text\":" +
                                kv::test::jsonString(fromUtf8(english)) +
                                ",\"font\":\"Arial\"}],"
                                "[{\"text\":\"'jkpo;' @ > \\\"k\\\"\",\"font\":\"Baamini\"}]]");
    const std::vector<Paragraph> before = paragraphs(in);
    ASSERT_EQ(before.size(), 3u);
    const fs::path out = dir / "bamini.docx";
    // The whole document, and a selection of its first two paragraphs.
    const std::size_t second = bamini.size() + 1 + unicode.size() + english.size();
    for (const std::string& selection : {std::string(), "--selection 0 " + std::to_string(second)}) {
        SCOPED_TRACE(selection);
        EXPECT_TRUE(convert("--from Unicode --to Bamini " + selection, in, out).ends_with("exit 0\n"));
        const std::vector<Paragraph> after = paragraphs(out);
        ASSERT_EQ(after.size(), 3u);
        EXPECT_EQ(after[0], before[0]);
        EXPECT_EQ(textOf(after[1]), bamini + english);
        ASSERT_FALSE(after[1].empty());
        EXPECT_EQ(after[1].back(), before[1].back());
        for (std::size_t r = 0; r + 1 < after[1].size(); ++r) {
            if (after[1][r][TextField].find_first_not_of(' ') != std::string::npos) {
                EXPECT_EQ(after[1][r][Ascii], "Bamini") << after[1][r][TextField];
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

// The mixed document: a run of text, how python-docx sets it (docx_runs.py), and what it is.
struct SourceRun {
    Text text;
    std::string font, cs;
    std::vector<std::string> marks; // among "b", "i", "bCs", "iCs"
    int legacy = 0;                 // the encoding of legacy text, 0 for Unicode and English
    bool tamil = false;             // Unicode Tamil

    std::string json() const {
        std::string out = "{\"text\":" + kv::test::jsonString(text) + ",\"font\":\"" + font + "\"";
        if (!cs.empty()) out += ",\"cs\":\"" + cs + "\"";
        for (const std::string& m : marks)
            out += ",\"" + m + "\":true";
        return out + "}";
    }
};

bool isTamil(char16_t c) {
    return c >= 0x0B80 && c <= 0x0BFF;
}

// The bold and italic a character shows: its script's set, the complex-script one for Tamil.
std::string look(const RunFields& r, char16_t c) {
    const bool cs = isTamil(c);
    return std::string(r[cs ? BCs : B] == "1" ? "b" : "") + (r[cs ? ICs : I] == "1" ? "i" : "");
}

// A character a conversion should leave: the same with every property of its run (Same), the same
// character in whatever run (Blank: the blanks between converted words), or a converted one in
// `font` showing `shows`.
struct Expected {
    enum Kind { Same, Blank, Converted } kind;
    char16_t c;
    const RunFields* run = nullptr;
    std::string font, shows;
};

using ExpectedParagraph = std::vector<Expected>;

// The runs' text split at spaces: each word converted by `convert` (or kept, when it returns
// nothing), each space kept.
void expectWords(ExpectedParagraph& out, const SourceRun& s, const RunFields& r,
                 const std::function<std::optional<ExpectedParagraph>(TextView)>& convert) {
    std::size_t i = 0;
    while (i < s.text.size()) {
        if (s.text[i] == u' ') {
            out.push_back({Expected::Blank, u' '});
            ++i;
            continue;
        }
        const std::size_t end = std::min(s.text.find(u' ', i), s.text.size());
        const TextView word = TextView(s.text).substr(i, end - i);
        if (const auto converted = convert(word)) {
            out.insert(out.end(), converted->begin(), converted->end());
        } else {
            for (char16_t c : word)
                out.push_back({Expected::Same, c, &r});
        }
        i = end;
    }
}

// What differs between a converted document and what was expected, for the first few characters.
std::string differences(const std::vector<Paragraph>& got, const std::vector<ExpectedParagraph>& expected) {
    std::string out;
    int reported = 0;
    if (got.size() != expected.size()) return "paragraphs: " + std::to_string(got.size());
    for (std::size_t p = 0; p < got.size() && reported < 8; ++p) {
        std::vector<std::pair<char16_t, const RunFields*>> chars;
        for (const RunFields& r : got[p])
            for (char16_t c : fromUtf8(r[TextField]))
                chars.push_back({c, &r});
        const ExpectedParagraph& e = expected[p];
        Text text;
        for (const auto& [c, run] : chars)
            text += c;
        const auto where = [&](std::size_t i) {
            const std::size_t from = i < 8 ? 0 : i - 8;
            return "paragraph " + std::to_string(p) + ", character " + std::to_string(i) + " (after \"" +
                   toUtf8(text.substr(from, i - from)) + "\")";
        };
        std::size_t i = 0;
        for (; i < std::min(e.size(), chars.size()) && reported < 8; ++i) {
            const auto& [c, run] = chars[i];
            const Expected& x = e[i];
            // ASCII punctuation an encoding writes as itself need not take its font.
            const bool anyFont = c < 0x80 && !std::isalnum(c);
            std::string wrong;
            if (c != x.c) {
                wrong = toUtf8(Text(1, c)) + " where " + toUtf8(Text(1, x.c)) + " was expected";
            } else if (x.kind == Expected::Same &&
                       !std::equal(run->begin() + 1, run->end(), x.run->begin() + 1, x.run->end())) {
                wrong = "the properties of its run changed";
            } else if (x.kind == Expected::Converted &&
                       ((!anyFont && ((*run)[Ascii] != x.font || (*run)[Cs] != x.font)) ||
                        look(*run, c) != x.shows)) {
                wrong = "in " + (*run)[Ascii] + "/" + (*run)[Cs] + " showing '" + look(*run, c) +
                        "', not in " + x.font + " showing '" + x.shows + "'";
            }
            if (!wrong.empty()) {
                out += where(i) + ": " + wrong + "\n";
                ++reported;
            }
            if (c != x.c) break; // the rest is out of step
        }
        if (chars.size() != e.size() && i == std::min(e.size(), chars.size())) {
            out += where(i) + ": " + std::to_string(chars.size()) + " characters, not " +
                   std::to_string(e.size()) + "\n";
            ++reported;
        }
    }
    return out;
}

TEST_F(MixedDocuments, OnlyUnicodeTamilConvertsToEachEncodingAndBackWithTheLookItShowed) {
    if (!havePythonDocx()) GTEST_SKIP() << "python3-docx is not installed";
    const char* encodings[] = {"", "TSCII 1.7", "TAM", "Bamini", "Vanavil", "TAB"};
    const std::string defaultFonts[] = {"Lohit Tamil", "TSCu_Paranar",     "TAMu_Maduram",
                                        "Bamini",      "VANAVIL-Avvaiyar", "TAB-ELCOT-Kovai"};
    // Legacy paragraphs of each encoding in its default font, with its quote and punctuation glyphs,
    // bold as python-docx sets it (shown) and bold and italic for complex scripts alone (not shown).
    std::vector<std::vector<SourceRun>> blocks;
    for (int k : ShippedEncodings) {
        const std::string font = defaultFonts[k];
        blocks.push_back({{toLegacy(k, u"\u201C\u0B87\u0BB2\u0B99\u0BCD\u0B95\u0BC8\u201D அம்மா, ‘கடல்’; "),
                           font,
                           "",
                           {},
                           k},
                          {toLegacy(k, u"\"தமிழ்\" கடல் "), font, "", {"b"}, k},
                          {toLegacy(k, u"அம்மா, இலங்கை "), font, "", {"bCs", "iCs"}, k}});
    }
    // Unicode Tamil with English words inside its runs: plain, bold and italic for Latin text alone
    // (not shown on Tamil), bold and italic for complex scripts.
    const std::string lohit = "Lohit Tamil";
    blocks.push_back({{u"“தமிழ்”, இலங்கை; ‘அம்மா’ \"கடல்\" said \"yes\", don't; ok ", lohit, lohit, {}, 0, true},
                      {u"அம்மா கடல் English \"bold\", here; ", lohit, lohit, {"b", "i"}, 0, true},
                      {u"இலங்கை தமிழ் 'quoted', text ", lohit, lohit, {"bCs", "iCs"}, 0, true}});
    blocks.push_back({{u"don't say \"yes\" or 'no', “fine” ‘ok’; right ", "Arial", "", {"b"}}});
    blocks.push_back({{u"English, only; \"quoted\" it's ", "Calibri", "", {"i"}}});
    // All of them in one paragraph, and each in a cell of a table.
    std::vector<SourceRun> all;
    for (const auto& b : blocks)
        all.insert(all.end(), b.begin(), b.end());
    std::vector<std::vector<SourceRun>> paragraphsMade = blocks;
    paragraphsMade.push_back(all);
    std::string json = "[", cells = "{\"cells\":[";
    for (std::size_t p = 0; p < paragraphsMade.size(); ++p) {
        std::string runs = "[";
        for (std::size_t r = 0; r < paragraphsMade[p].size(); ++r)
            runs += (r ? "," : "") + paragraphsMade[p][r].json();
        runs += "]";
        json += runs + ",";
        if (p < blocks.size()) cells += (p ? "," : "") + runs;
    }
    json += cells + "]}]";
    for (const auto& b : blocks)
        paragraphsMade.push_back(b);
    const fs::path source = write("mixed.docx", json);

    std::vector<fs::path> files = {source};
    for (int k : ShippedEncodings) {
        const fs::path legacy = dir / ("to-" + std::to_string(k) + ".docx");
        const fs::path back = dir / ("back-" + std::to_string(k) + ".docx");
        EXPECT_TRUE(convert(std::string("--from Unicode --to '") + encodings[k] + "'", source, legacy)
                        .ends_with("exit 0\n"));
        EXPECT_TRUE(convert(std::string("--from '") + encodings[k] + "' --to Unicode", legacy, back)
                        .ends_with("exit 0\n"));
        files.push_back(legacy);
        files.push_back(back);
    }
    const std::vector<std::vector<Paragraph>> read = documents(files);
    ASSERT_EQ(read.size(), files.size());
    const std::vector<Paragraph>& made = read[0];
    ASSERT_EQ(made.size(), paragraphsMade.size());

    for (std::size_t e = 0; e < std::size(ShippedEncodings); ++e) {
        const int k = ShippedEncodings[e];
        SCOPED_TRACE(encodings[k]);
        std::vector<ExpectedParagraph> there, back;
        for (std::size_t p = 0; p < made.size(); ++p) {
            ASSERT_EQ(made[p].size(), paragraphsMade[p].size());
            ExpectedParagraph& to = there.emplace_back();
            ExpectedParagraph& from = back.emplace_back();
            for (std::size_t r = 0; r < made[p].size(); ++r) {
                const SourceRun& s = paragraphsMade[p][r];
                const RunFields& f = made[p][r];
                // Only the words of Unicode Tamil convert, in the encoding's default font, showing
                // the look its Tamil showed.
                expectWords(to, s, f, [&](TextView word) -> std::optional<ExpectedParagraph> {
                    if (!s.tamil || std::none_of(word.begin(), word.end(), isTamil)) return std::nullopt;
                    ExpectedParagraph converted;
                    for (char16_t c : toLegacy(k, word))
                        converted.push_back(
                            {Expected::Converted, c, nullptr, defaultFonts[k], look(f, u'\u0B95')});
                    return converted;
                });
                // Back: those words and the encoding's own legacy text, in the default Unicode
                // font, each character showing the look it showed before.
                expectWords(from, s, f, [&](TextView word) -> std::optional<ExpectedParagraph> {
                    const bool own = s.legacy == k;
                    if (!own && (!s.tamil || std::none_of(word.begin(), word.end(), isTamil)))
                        return std::nullopt;
                    ExpectedParagraph converted;
                    for (char16_t c : fromLegacy(k, own ? Text(word) : toLegacy(k, word), false))
                        converted.push_back(
                            {Expected::Converted, c, nullptr, lohit, look(f, own ? u'a' : c)});
                    return converted;
                });
            }
        }
        EXPECT_EQ(differences(read[1 + 2 * e], there), "");
        EXPECT_EQ(differences(read[2 + 2 * e], back), "");
    }
}

} // namespace
} // namespace kv::wordtools::test
