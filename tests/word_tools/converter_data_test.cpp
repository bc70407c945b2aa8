// The converter's data loader: the shipped data folder read whole, and the clear error that names a
// data file which is missing or damaged.
#include "platform/message_box.h"
#include "support/build_paths.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"
#include "word_tools/converter_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace kv::wordtools {
namespace {

namespace fs = std::filesystem;

// A program folder whose converter data folder holds a copy of the shipped one.
class ConverterDataTest : public ::testing::Test {
  protected:
    ConverterDataTest() {
        for (const auto& f :
             fs::directory_iterator(kv::test::sourceDir() / "data/Rizu/Tamil Fonts Converter"))
            write(fromUtf8(f.path().filename().string()), test::readFileBytes(f.path()));
    }
    void write(TextView file, const std::string& bytes) {
        folder.writeBytes("Tamil Fonts Converter/" + toUtf8(file), bytes);
    }
    Text path(TextView file) const { return converterDataFolder() + Text(file); }
    // The loader's error for the folder as it stands; empty when it loads.
    Text loadError() {
        try {
            loadConverterData(converterDataFolder());
        } catch (const ConverterDataError& e) {
            return e.failure().description;
        }
        return {};
    }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
};

TEST_F(ConverterDataTest, TheShippedFolderLoadsWholeInAnyOfTheReadersEncodings) {
    EXPECT_EQ(converterDataFolder(), folder.rizuPath("Tamil Fonts Converter/"));
    const ConverterData data = loadConverterData(converterDataFolder());
    EXPECT_EQ(data.encodings,
              (std::vector<Text>{u"Unicode", u"TSCII 1.7", u"TAM", u"Bamini", u"Vanavil", u"TAB"}));
    EXPECT_EQ(data.defaultFonts, (std::vector<Text>{u"Lohit Tamil", u"TSCu_Paranar", u"TAMu_Maduram",
                                                    u"Bamini", u"VANAVIL-Avvaiyar", u"TAB-ELCOT-Kovai"}));
    EXPECT_EQ(data.searchPatterns.at(1), u"TSCu_, TSC-");
    EXPECT_EQ(data.unicodeFonts.front(), u"Lohit Tamil");
    ASSERT_EQ(data.quoteGlyphs.size(), data.encodings.size());
    EXPECT_TRUE(data.quoteGlyphs[3].starts_with(u"Bamini     "));
    EXPECT_EQ(data.encodingIndexOf(u"Bamini"), 3);
    EXPECT_EQ(data.encodingIndexOf(u"bamini"), -1);
    EXPECT_TRUE(boxes.shown.empty());

    // The same lines written as UTF-16 with a mark, or as UTF-8 with one, are the same data.
    write(EncodingsFileName, test::utf16leBytes(u"Unicode\r\nTSCII 1.7\r\nTAM\r\nBamini\r\nVanavil\r\nTAB"));
    write(DefaultFontsFileName,
          "\xEF\xBB\xBF" + folder.readBytes("Tamil Fonts Converter/" + toUtf8(DefaultFontsFileName)));
    EXPECT_EQ(loadConverterData(converterDataFolder()), data);
}

TEST_F(ConverterDataTest, LinesEndingInLfOrCrAloneAreTheSameData) {
    const ConverterData data = loadConverterData(converterDataFolder());
    for (const char16_t* end : {u"\n", u"\r"}) {
        SCOPED_TRACE(end[0] == u'\n' ? "LF" : "CR");
        for (const char16_t* file :
             {EncodingsFileName, DefaultFontsFileName, SearchPatternsFileName, UnicodeFontsFileName}) {
            const Text shipped = fromUtf8(test::readFileBytes(
                kv::test::sourceDir() / "data/Rizu/Tamil Fonts Converter" / toUtf8(file)));
            write(file, toUtf8(replaceAll(shipped, u"\r\n", end)));
        }
        EXPECT_EQ(loadConverterData(converterDataFolder()), data);
    }
}

// Whatever keeps a file from being read is said in one line with the file and its path: nothing
// but an ordinary file of a data file's size is read, and no message box is shown on the way.
TEST_F(ConverterDataTest, AFileThatCannotBeReadIsNamedWithTheReason) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char16_t* said;
    } cases[] = {
        {"missing", [](const fs::path& p) { fs::remove(p); }, u"is missing"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); },
         u"cannot be read: it is a folder, not a file"},
        {"a named pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); },
         u"cannot be read: it is a named pipe, not a file"},
        {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         u"cannot be read: it is a device, not a file"},
        {"2 GB",
         [](const fs::path& p) {
             std::ofstream(p).close();
             fs::resize_file(p, std::uintmax_t{2} << 30);
         },
         u"cannot be read: it is far larger than such a file can be (2147483648 bytes)"},
        {"unreadable",
         [](const fs::path& p) {
             std::ofstream(p) << "Unicode";
             fs::permissions(p, fs::perms::none);
         },
         u"cannot be read: it may not be read (permission denied)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whoever may read every file reads this one too.
        if (std::string(c.name) == "unreadable" && ::geteuid() == 0) continue;
        const fs::path p = toUtf8(path(EncodingsFileName));
        const std::string kept = test::readFileBytes(p);
        fs::remove(p);
        c.make(p);
        EXPECT_EQ(loadError(), u"The converter's data file \"" + Text(EncodingsFileName) + u"\" " + c.said +
                                   u" (" + path(EncodingsFileName) + u")");
        fs::remove(p);
        write(EncodingsFileName, kept);
    }
    EXPECT_EQ(loadError(), u"");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ConverterDataTest, AMissingFileIsNamedWithItsPath) {
    for (const char16_t* file :
         {EncodingsFileName, DefaultFontsFileName, SearchPatternsFileName, UnicodeFontsFileName}) {
        SCOPED_TRACE(toUtf8(file));
        const std::string kept = folder.readBytes("Tamil Fonts Converter/" + toUtf8(file));
        fs::remove(toUtf8(path(file)));
        EXPECT_EQ(loadError(),
                  u"The converter's data file \"" + Text(file) + u"\" is missing (" + path(file) + u")");
        write(file, kept);
    }
    EXPECT_EQ(loadError(), u"");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ConverterDataTest, ADamagedFileIsNamedWithWhatIsWrong) {
    std::string fiftyTwo = "Unicode";
    for (int i = 1; i <= 52; ++i)
        fiftyTwo += "\r\nE" + std::to_string(i);
    const struct {
        const char16_t* file;
        std::string bytes;
        const char16_t* said; // empty: the file is accepted
    } cases[] = {
        {EncodingsFileName, "", u"is damaged: it is empty"},
        {EncodingsFileName, "Tamil\r\nTSCII 1.7",
         u"is damaged: its first line is \"Tamil\", not \"Unicode\""},
        {EncodingsFileName, "Unicode\r\nTSCII 1.7\r\n", u"is damaged: line 3 is empty"},
        {EncodingsFileName, "Unicode\r\nTAM\r\nTAM", u"is damaged: line 3 names \"TAM\" again"},
        {EncodingsFileName, "Unicode\r\nB\xE4mini", u"is damaged: line 2 holds bytes that are not UTF-8"},
        {EncodingsFileName, fiftyTwo,
         u"is damaged: it lists 52 NonUnicode encodings; the conversion tables provide for 51"},
        {EncodingsFileName, std::string("\xFF\xFEU\0n\0i", 7),
         u"is damaged: it is cut short: it ends in half a character"},
        {DefaultFontsFileName, "Lohit Tamil\r\nTSCu_Paranar\r\nTAMu_Kalyani\r\nBamini\r\nVANAVIL-Avvaiyar",
         u"is damaged: it has 5 lines for the 6 encodings of \"KorvelPlus-TamilFontEncodings.txt\""},
        {DefaultFontsFileName, "Lohit Tamil\r\nTSCu_Paranar\r\nTAMu_Kalyani\r\n\r\nVANAVIL-Avvaiyar\r\nTAB",
         u"is damaged: line 4 is empty"},
        {SearchPatternsFileName, "Unicode\r\nTSCu_, \r\nTAMu_\r\nBamini\r\nVANAVIL\r\nTAB-",
         u"is damaged: line 2 has an empty prefix, which every font name begins with"},
        {SearchPatternsFileName, "\r\nTSCu_\r\nTAMu_\r\nBamini\r\nVANAVIL\r\nTAB-\r\nextra", u""},
        {UnicodeFontsFileName, "", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.file) + ": " + c.bytes);
        const std::string kept = folder.readBytes("Tamil Fonts Converter/" + toUtf8(c.file));
        write(c.file, c.bytes);
        const Text said = loadError();
        if (*c.said)
            EXPECT_EQ(said, u"The converter's data file \"" + Text(c.file) + u"\" " + c.said + u" (" +
                                path(c.file) + u")");
        else
            EXPECT_EQ(said, u"");
        write(c.file, kept);
    }
}

} // namespace
} // namespace kv::wordtools
