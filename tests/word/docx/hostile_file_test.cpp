// A .docx is outside input: hostile or broken files are refused with a clear error and change
// nothing; saving never leaves a half-written file and never replaces a file unasked.
#include "word/docx/docx_document.h"
#include "word/docx/docx_fixture.h"
#include "word/docx/word_errors.h"
#include "word/hosted_word.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace kv::word {
namespace {

using test::docxWithBody;
using test::TempDir;

// The failure opening bytes gives: its number and description.
std::pair<long, std::string> refusal(const std::string& bytes) {
    try {
        DocxDocument::fromBytes(bytes);
    } catch (const FailureError& e) {
        return {e.failure().number, e.what()};
    }
    return {0, {}};
}

std::string withDocument(const std::string& documentXml) {
    return test::fixtureBytes({documentXml, test::fixtureStyles(), test::fixtureTheme(), {}, {}});
}

TEST(HostileFile, EachIsRefusedWithAClearError) {
    const std::string good = docxWithBody("<w:p><w:r><w:t>x</w:t></w:r></w:p>");

    DocxPackage bomb = test::fixturePackage({test::documentXml(""), {}, {}, {}, {}});
    bomb.add({"word/media/zeros.bin", std::string(16u << 20, '\0'), false, 0});

    DocxPackage crowd;
    for (int i = 0; i < 10001; ++i)
        crowd.add({"p" + std::to_string(i), "", true, 0});

    const std::string entity = "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY a \"aaaaaaaaaa\">"
                               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>" +
                               test::documentXml("<w:p><w:r><w:t>&b;</w:t></w:r></w:p>").substr(56);

    DocxPackage onlyTypes;
    onlyTypes.add({"[Content_Types].xml", "<Types/>", false, 0});
    // A document of another program, renamed, and a zip archive of a text file.
    DocxPackage openDocument;
    openDocument.add({"mimetype", "application/vnd.oasis.opendocument.text", true, 0});
    openDocument.add({"content.xml", "<office:document-content/>", false, 0});
    openDocument.add({"META-INF/manifest.xml", "<manifest:manifest/>", false, 0});
    DocxPackage textZip;
    textZip.add({"notes.txt", "Only a text file", false, 0});

    // A list of parts whose first entry is whole and a later one damaged: the zip library calls it
    // no zip, as it does a list it had no memory to read; with memory enough it is a damaged file.
    std::string damagedList = good;
    damagedList[damagedList.rfind("PK\1\2")] = 'Q';

    std::string deep;
    for (int i = 0; i < 400; ++i)
        deep += "<w:sdt><w:sdtContent>";
    for (int i = 0; i < 400; ++i)
        deep += "</w:sdtContent></w:sdt>";

    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"zip bomb", bomb.toBytes(9), "zip bomb"},
        {"huge entry count", crowd.toBytes(), "10001 parts"},
        {"truncated archive", good.substr(0, good.size() / 2), "no complete zip package"},
        {"entity declaration", withDocument(entity), "declares a document type"},
        {"not a zip at all", "PK\3\4 this is text", "no complete zip package"},
        {"a later part's entry in the list damaged", damagedList, "no complete zip package"},
        {"no main part", onlyTypes.toBytes(), "no main document part"},
        {"empty file", "", "opened: it is an empty file"},
        {"renamed OpenDocument file", openDocument.toBytes(),
         "opened: it is an OpenDocument file, not a Word document"},
        {"zip of a text file", textZip.toBytes(), "opened: it is a zip archive that holds no Word document"},
        {"malformed XML", withDocument("<w:document xmlns:w=\"x\"><w:body>"), "no well-formed XML"},
        {"nesting without end", withDocument(test::documentXml(deep)), "nests too deeply"},
    };
    for (const auto& c : cases) {
        const auto [number, text] = refusal(c.bytes);
        EXPECT_EQ(number, word_error::FileNotOpened) << c.what;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.what << ": " << text;
    }
}

// A converted document's main part is many times the one read (a run for each converted word and
// one for the space after it): whatever the program writes opens again under the limits it was
// opened with. Here the fixed limits are set low so that a small document shows it; the bytes go
// through the reader as a file's do.
TEST(HostileFile, ADocumentItWroteOpensAgainPastTheFixedLimits) {
    std::string words;
    for (int i = 0; i < 400; ++i)
        words += "word" + std::to_string(i) + " ";
    PackageLimits limits;
    limits.maxEntryBytes = 16u << 10;
    limits.maxTotalBytes = 32u << 10;
    const auto doc =
        DocxDocument::fromBytes(docxWithBody("<w:p><w:r><w:t>" + words + "</w:t></w:r></w:p>"), {}, limits);
    // Every other word in a font of its own, as a conversion leaves them.
    for (std::size_t at = doc->length(); at-- > 0;)
        if (doc->text()[at] == u'w' && at % 2 == 0)
            doc->applyFormat(at, at + 4, FormatChange{.name = u"Latha"});
    const std::string saved = doc->toBytes();
    const std::string mainPart = DocxPackage::fromBytes(saved, {}).find("word/document.xml")->data;
    ASSERT_GT(mainPart.size(), limits.maxTotalBytes);

    const auto again = DocxDocument::fromBytes(saved, {}, limits);
    EXPECT_EQ(again->text(), doc->text());
    EXPECT_EQ(again->formatAt(doc->text().find(u"word0")).name,
              doc->formatAt(doc->text().find(u"word0")).name);

    // Past the fixed limits the parts must still fit in the memory they may take.
    limits.memoryBytes = (limits.maxTotalBytes + mainPart.size()) / 2;
    const std::string says = [&] {
        try {
            DocxDocument::fromBytes(saved, {}, limits);
        } catch (const FailureError& e) {
            return std::string(e.what());
        }
        return std::string();
    }();
    // A want of memory, not a fault of the file.
    EXPECT_TRUE(says.starts_with("There is not enough memory to open the document")) << says;
    EXPECT_EQ(says.find("not a document"), std::string::npos) << says;
}

TEST(HostileFile, ARefusedFileLeavesTheOpenDocumentAsItWas) {
    TempDir dir;
    const std::string goodPath = dir.path() + "/good.docx";
    const std::string badPath = dir.path() + "/bad.docx";
    std::ofstream(goodPath, std::ios::binary) << docxWithBody("<w:p><w:r><w:t>kept</w:t></w:r></w:p>");
    std::ofstream(badPath, std::ios::binary) << "PK\3\4 broken";
    HostedWord word;
    word.open(goodPath);
    EXPECT_THROW(word.open(badPath), FailureError);
    ASSERT_TRUE(word.document());
    EXPECT_EQ(word.document()->text(), u"kept\r");
}

TEST(HostileFile, SavingNeverReplacesUnaskedAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.path() + "/doc.docx";
    std::ofstream(path, std::ios::binary) << docxWithBody("<w:p><w:r><w:t>one</w:t></w:r></w:p>");
    auto doc = DocxDocument::open(path);
    doc->setText(0, 3, u"two");
    EXPECT_THROW(doc->saveAs(path, false), FailureError);
    EXPECT_EQ(DocxDocument::open(path)->text(), u"one\r");
    doc->saveAs(dir.path() + "/doc (2).docx", false);
    EXPECT_EQ(DocxDocument::open(dir.path() + "/doc (2).docx")->text(), u"two\r");
    doc->saveAs(path, true);
    EXPECT_EQ(DocxDocument::open(path)->text(), u"two\r");
    EXPECT_THROW(doc->saveAs(dir.path() + "/no such folder/x.docx", false), FailureError);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 2u);
}

// Saving goes through the same writer as every text file: through a link, never over a read-only
// file, keeping a private file private.
TEST(HostileFile, SavingKeepsLinksModesAndReadOnlyFiles) {
    TempDir dir;
    namespace fs = std::filesystem;
    const fs::path folder = dir.path();
    auto doc = DocxDocument::fromBytes(docxWithBody("<w:p><w:r><w:t>one</w:t></w:r></w:p>"));
    doc->setText(0, 3, u"two");
    const auto modeOf = [&](const char* name) {
        struct stat st {};
        ::stat((folder / name).c_str(), &st);
        return st.st_mode & 07777;
    };

    doc->saveAs((folder / "private.docx").string(), false);
    ::chmod((folder / "private.docx").c_str(), 0600);
    fs::create_symlink("private.docx", folder / "link.docx");
    doc->saveAs((folder / "link.docx").string(), true);
    EXPECT_TRUE(fs::is_symlink(folder / "link.docx"));
    EXPECT_EQ(modeOf("private.docx"), 0600u);

    const mode_t saved = ::umask(077);
    doc->saveAs((folder / "new.docx").string(), false);
    ::umask(saved);
    EXPECT_EQ(modeOf("new.docx"), 0600u);

    std::ofstream(folder / "locked.docx") << "old";
    ::chmod((folder / "locked.docx").c_str(), 0444);
    try {
        doc->saveAs((folder / "locked.docx").string(), true);
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const FailureError& e) {
        EXPECT_EQ(e.failure().number, word_error::FileNotSaved);
        EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
    }
    std::ifstream locked(folder / "locked.docx");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(locked), {}), "old");
    EXPECT_EQ(modeOf("locked.docx"), 0444u);
    EXPECT_EQ(DocxDocument::open((folder / "private.docx").string())->text(), u"two\r");
}

} // namespace
} // namespace kv::word
