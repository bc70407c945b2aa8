// convert-docx on documents python-docx writes, as another program would: ordinary Tamil words
// (Debian's aspell list) in paragraphs of plain, bold and italic runs. What it saves is about as
// lean as what it read, both ways; and where the memory a process may map is too small for the
// conversion, it ends with a failure that says so and writes nothing.
#include "base/text.h"
#include "support/build_paths.h"
#include "support/json_text.h"
#include "support/tamil_word_list.h"
#include "word/docx/docx_document.h"
#include "word/docx/docx_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace kv::word {
namespace {

namespace fs = std::filesystem;

// Paragraphs of 8 to 40 words, each cut into a plain, a bold and an italic run, in `font`, as JSON
// for the python-docx writer of the converter's tests.
std::string paragraphsJson(const std::vector<Text>& words, std::size_t paragraphs) {
    std::mt19937 rnd(29);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1), length(8, 40);
    std::string json = "[";
    for (std::size_t p = 0; p < paragraphs; ++p) {
        const std::size_t n = length(rnd);
        Text runs[3];
        for (std::size_t w = 0; w < n; ++w)
            runs[w * 3 / n] += words[pick(rnd)] + (w + 1 < n ? u" " : u".");
        json += std::string(p ? "," : "") + "[[" + kv::test::jsonString(runs[0]) + ",\"\"],[" +
                kv::test::jsonString(runs[1]) + ",\"b\"],[" + kv::test::jsonString(runs[2]) + ",\"i\"]]";
    }
    return json + "]";
}

class ConvertedDocument : public ::testing::Test {
  protected:
    // A python-docx document of `paragraphs` paragraphs in a Unicode font, at name.
    fs::path written(const std::string& name, std::size_t paragraphs) const {
        const std::vector<Text> words = kv::test::aspellTamilWords();
        EXPECT_FALSE(words.empty()) << "the aspell Tamil list (scripts/setup installs aspell-ta)";
        const fs::path json = folder / (name + ".json"), docx = folder / name;
        std::ofstream(json, std::ios::binary) << paragraphsJson(words, paragraphs);
        const fs::path writer = kv::test::sourceDir() / "tests" / "word_tools" / "write_legacy_docx.py";
        kv::test::commandOutput("/usr/bin/python3 '" + writer.string() + "' '" + docx.string() +
                                "' 'Lohit Tamil' < '" + json.string() + "'");
        EXPECT_TRUE(fs::exists(docx)) << "python-docx (scripts/setup installs python3-docx)";
        return docx;
    }
    // What convert-docx says on standard error, then its exit status; under an address-space limit
    // of limitMB when it is given.
    static std::string convert(const fs::path& in, const fs::path& out, const char* from, const char* to,
                               std::size_t limitMB = 0) {
        const std::string limit =
            limitMB ? "prlimit --as=" + std::to_string(limitMB << 20) + " " : std::string();
        return kv::test::commandOutput(limit + "'" + kv::test::builtProgram("convert-docx").string() +
                                       "' --from '" + from + "' --to '" + to + "' '" + in.string() + "' '" +
                                       out.string() + "' 2>&1; echo \"exit $?\"");
    }
    static std::size_t mainPartBytes(const fs::path& docx) {
        return DocxPackage::fromFile(docx.string()).find("word/document.xml")->data.size();
    }

    test::TempDir dir;
    const fs::path folder = dir.path();
};

TEST_F(ConvertedDocument, IsAtMostHalfAgainAsLargeAsItsSourceBothWays) {
    const fs::path unicode = written("unicode.docx", 300), tscii = folder / "tscii.docx",
                   back = folder / "back.docx";
    ASSERT_TRUE(convert(unicode, tscii, "Unicode", "TSCII 1.7").ends_with("exit 0\n"));
    ASSERT_TRUE(convert(tscii, back, "TSCII 1.7", "Unicode").ends_with("exit 0\n"));
    const double source = double(mainPartBytes(unicode)), toTscii = double(mainPartBytes(tscii)),
                 toUnicode = double(mainPartBytes(back));
    EXPECT_LE(toTscii, 1.5 * source);
    EXPECT_LE(toUnicode, 1.5 * toTscii);
    EXPECT_LE(toUnicode, 1.5 * source);
    // Converted both ways, it says what it said.
    EXPECT_EQ(DocxDocument::open(back.string())->text().size(),
              DocxDocument::open(unicode.string())->text().size());
}

// Not in the sanitizers' build: their allocator maps terabytes of address space of its own.
#if !defined(__SANITIZE_ADDRESS__)
// Converting this document (3000 paragraphs, a 2.8 MB main part) took at most 107 MB of address
// space with the estimates out of the way, opening it 79 MB (the least limits under which they
// finished). The estimates are within a quarter of that: a limit a quarter above lets it through,
// and limits below it stop it, for want of memory, before anything is written: one that the
// opening does not fit in, and one that it fits in and the conversion does not.
TEST_F(ConvertedDocument, AnAddressSpaceLimitAboveWhatTheConversionTakesLetsItThroughAndOneBelowStopsIt) {
    const fs::path unicode = written("unicode.docx", 3000), out = folder / "out.docx";
    const std::string saidOpening = convert(unicode, out, "Unicode", "TSCII 1.7", 85);
    EXPECT_TRUE(saidOpening.ends_with("exit 1\n")) << saidOpening;
    EXPECT_NE(saidOpening.find("There is not enough memory to open the document"), std::string::npos)
        << saidOpening;
    EXPECT_EQ(saidOpening.find("not a document"), std::string::npos) << saidOpening;
    EXPECT_FALSE(fs::exists(out));

    const std::string saidConverting = convert(unicode, out, "Unicode", "TSCII 1.7", 104);
    EXPECT_TRUE(saidConverting.ends_with("exit 1\n")) << saidConverting;
    EXPECT_NE(saidConverting.find("convert-docx: there is not enough memory to convert the document; nothing "
                                  "was written"),
              std::string::npos)
        << saidConverting;
    EXPECT_FALSE(fs::exists(out));

    const std::string saidAbove = convert(unicode, out, "Unicode", "TSCII 1.7", 107 * 5 / 4);
    EXPECT_TRUE(saidAbove.ends_with("exit 0\n")) << saidAbove;
    EXPECT_TRUE(fs::exists(out));
}
#endif

} // namespace
} // namespace kv::word
