// convert-docx --from ENCODING --to ENCODING [--selection START END] [--vowel-signs] IN.docx OUT.docx
// The Tamil fonts converter's own conversion of a .docx without windows: the document opens in the
// program's Word stand-in, the pair's table is the one the Convert button picks with the window's
// first choices (normal quotes, the new form of 'ir, ri, ree'), and the conversion runs as the
// button runs it, with every question answered by its default button. Legacy text is looked for in
// the encoding's default font (the only font of its list); converted to Unicode it takes the default
// Unicode font. Unicode text of any font is converted to legacy text in the encoding's default font.
// One side must be "Unicode".
#include "core/packed_resources.h"
#include "core/report_problem.h"
#include "word/hosted_word.h"
#include "word_tools/conversion_tables.h"
#include "word_tools/convert_commands.h"
#include "word_tools/encoding_list.h"
#include "word_tools/word_conversions.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <malloc.h>

namespace fs = std::filesystem;
namespace wt = kv::wordtools;

namespace {

// A big document's conversion allocates and frees much memory. The C library keeps what is freed
// for the next allocation, instead of handing it back and touching fresh pages again, when its
// thresholds are raised before the first large allocation. (Large pages are the user's to ask for,
// GLIBC_TUNABLES=glibc.malloc.hugetlb=1, as the benchmark does.)
void keepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
}

int usage(const std::string& why) {
    std::fprintf(
        stderr,
        "convert-docx: %s\nusage: convert-docx --from ENCODING --to ENCODING [--selection START END] "
        "[--vowel-signs] IN.docx OUT.docx\n"
        "OUT.docx may be IN.docx: the converted document then takes its place.\n",
        why.c_str());
    return 2;
}

// What stands at OUT when it is no file a document can be written to, or nothing.
std::optional<std::string> unwritableOut(const fs::path& out) {
    std::error_code ec;
    const fs::file_status status = fs::status(out, ec); // through a symbolic link
    if (ec || !fs::exists(status) || fs::is_regular_file(status)) return std::nullopt;
    if (fs::is_directory(status)) return "OUT is a folder (" + out.string() + ")";
    return "OUT is not a regular file (" + out.string() + ")";
}

// A character position: a whole number from 0 and nothing else.
std::optional<long> position(const char* text) {
    long value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end || value < 0) return std::nullopt;
    return value;
}

std::vector<kv::Text> dataLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    return kv::split(kv::fromUtf8(bytes), u"\r\n");
}

class QuietView : public wt::ConverterView {
  public:
    void setProgress(kv::TextView caption) override { last = kv::Text(caption); }
    void yield() override {}
    kv::Text last;
};

} // namespace

int main(int argc, char** argv) {
    keepFreedMemory();
    kv::installProblemReporter();
    std::optional<std::string> from, to, in, out;
    std::optional<std::pair<long, long>> selection;
    bool vowelSigns = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--from" || a == "--to") {
            if (i + 1 >= argc) return usage("missing value after " + a);
            (a == "--from" ? from : to) = argv[++i];
        } else if (a == "--selection") {
            if (i + 2 >= argc) return usage("--selection takes START and END");
            const auto start = position(argv[i + 1]), end = position(argv[i + 2]);
            if (!start || !end) return usage("--selection takes START and END as whole numbers from 0");
            if (*start >= *end) return usage("--selection takes a START less than its END");
            selection = {*start, *end};
            i += 2;
        } else if (a == "--vowel-signs") {
            vowelSigns = true;
        } else if (a.rfind("--", 0) == 0) {
            return usage("unknown option " + a);
        } else if (!in) {
            in = a;
        } else if (!out) {
            out = a;
        } else {
            return usage("too many arguments");
        }
    }
    if (!from || !to || !in || !out) return usage("--from, --to, IN.docx and OUT.docx are needed");
    if (const auto what = unwritableOut(*out)) return usage(*what);

    const fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path base = fs::exists(self / "Rizu") ? self : self.parent_path();
    const fs::path folder = base / "Rizu" / kv::toUtf8(wt::ConverterFolderName);
    std::vector<kv::Text> names = dataLines(folder / kv::toUtf8(wt::EncodingsFileName));
    const kv::Text encodings = kv::join(names, u"\r\n");
    const int fromIndex = wt::encodingIndexOf(encodings, kv::fromUtf8(*from));
    const int toIndex = wt::encodingIndexOf(encodings, kv::fromUtf8(*to));
    if (fromIndex < 0 || toIndex < 0) return usage("an encoding is not in the converter's list");
    if ((fromIndex == 0) == (toIndex == 0))
        return usage("one side must be Unicode and the other a legacy encoding");

    wt::ConverterChoices choices;
    choices.convertVowelSigns = vowelSigns;
    choices.fromIndex = fromIndex;
    choices.toIndex = toIndex;
    choices.toEntry = names[std::size_t(toIndex)];
    choices.encodings = names;
    choices.defaultFonts = dataLines(folder / kv::toUtf8(wt::DefaultFontsFileName));
    const int legacy = fromIndex ? fromIndex : toIndex;
    if (std::size_t(legacy) >= choices.defaultFonts.size()) return usage("the encoding has no default font");
    choices.nonUniFonts = {u"Any Font", u"Default Font", choices.defaultFonts[std::size_t(legacy)]};
    choices.nonUniIndex = 0;
    choices.uniFonts = {u"Any Font", u"Default Font"};
    // From Unicode, "Default Font" would convert only text whose complex-script font is the default
    // Unicode font, which a document made elsewhere rarely names.
    choices.uniIndex = fromIndex ? 1 : 0;

    kv::registerPackedResources();
    const wt::ConvertPlan plan = wt::planConvert(choices);
    if (!plan.refusal.empty()) return usage(kv::toUtf8(plan.refusal));
    kv::Text table;
    if (!wt::LoadConversionTable(plan.tableId, wt::ConversionTableType, table)) return 1;

    try {
        kv::word::HostedWord word;
        kv::word::setRunningWord(&word);
        word.open(*in);
        if (selection) {
            const std::size_t length = word.document()->length();
            if (std::size_t(selection->second) > length) {
                kv::word::setRunningWord(nullptr);
                return usage("--selection ends past the document's end: it has " + std::to_string(length) +
                             " characters");
            }
            word.select(std::size_t(selection->first), std::size_t(selection->second));
        }
        QuietView view;
        wt::TestWordBinding();
        wt::convertWithTable(plan, table, choices, view);
        if (wt::isNothingFoundCaption(view.last)) {
            // Nothing to convert is a failure here: no output that looks like a converted document.
            kv::word::setRunningWord(nullptr);
            std::fprintf(stderr, "convert-docx: %s\n", kv::toUtf8(view.last).c_str());
            return 1;
        }
        word.document()->saveAs(*out, true);
        kv::word::setRunningWord(nullptr);
        std::fprintf(stderr, "%s\n", kv::toUtf8(view.last).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "convert-docx: %s\n", e.what());
        return 1;
    }
    return 0;
}
