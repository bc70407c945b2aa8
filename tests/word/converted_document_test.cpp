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
TEST_F(ConvertedDocument, TooLittleAddressSpaceEndsTheConversionAndWritesNothing) {
    const fs::path unicode = written("unicode.docx", 3000), out = folder / "out.docx";
    // The least limit under which a tiny conversion runs, then limits that open the document but
    // are far from what converting it takes (some thirty times its main part).
    const std::size_t part = (mainPartBytes(unicode) >> 20) + 1;
    bool stopped = false;
    for (const std::size_t limit : {std::size_t(150), 150 + 4 * part, 150 + 10 * part}) {
        SCOPED_TRACE("limit " + std::to_string(limit) + " MB");
        const std::string said = convert(unicode, out, "Unicode", "TSCII 1.7", limit);
        ASSERT_FALSE(said.ends_with("exit 0\n")) << said;
        EXPECT_NE(said.find("memory"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(out));
        stopped = stopped || said.find("the conversion did not finish") != std::string::npos;
    }
    EXPECT_TRUE(stopped) << "no limit let the document open and stopped the conversion";
    ASSERT_TRUE(convert(unicode, out, "Unicode", "TSCII 1.7").ends_with("exit 0\n"));
}
#endif

} // namespace
} // namespace kv::word
