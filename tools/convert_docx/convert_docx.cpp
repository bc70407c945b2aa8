// convert-docx --from ENCODING --to ENCODING [--font FONT] [--selection START END] [--vowel-signs]
//              [--decorative-quotes] IN.docx OUT.docx
// convert-docx --help
// The Tamil fonts converter's own conversion of a .docx without windows: the document opens in the
// program's Word stand-in, the pair's table is the one the Convert button picks with the window's
// first choices (normal quotes unless --decorative-quotes, the new form of 'ir, ri, ree'), and the
// conversion runs as the button runs it, with every question answered by its default button. The
// converter's data are the window's (converter_data.h) and so are its lists, as on a system whose
// fonts are the legacy encoding's default font and the fonts the document's text is in
// (defaultFontChoices): the legacy font list holds those whose names begin with one of the
// encoding's prefixes, in any case, and legacy text is looked for in each of them (or in FONT
// alone); converted to Unicode it takes the default Unicode font. Unicode text of any font is converted to
// legacy text in the encoding's default font (or FONT). FONT is chosen as from the window's list: a name that
// begins with one of the encoding's prefixes, matched with the document's fonts in any case. One side must be
// "Unicode"; an encoding's name matches in either case. Each question is written to the standard error with
// the answer taken; a selection whose end would cut a letter in two (a consonant from its vowel sign, a
// legacy syllable's glyphs) is widened to the letter's edge, and that is said too.
#include "large_pages.h"
#include "whole_letters.h"

#include "base/failure.h"
#include "core/packed_resources.h"
#include "core/report_problem.h"
#include "platform/message_box.h"
#include "tool_support/tool_support.h"
#include "word/docx/docx_document.h"
#include "word/hosted_word.h"
#include "word_tools/conversion_tables.h"
#include "word_tools/convert_commands.h"
#include "word_tools/converter_data.h"
#include "word_tools/converter_lists.h"
#include "word_tools/encoding_names.h"
#include "word_tools/rule_table.h"
#include "word_tools/word_conversions.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace wt = kv::wordtools;

namespace {

// A big document's conversion allocates and frees much memory. The C library keeps what is freed
// for the next allocation, instead of handing it back and touching fresh pages again, when its
// thresholds are raised before the first large allocation. The threads that deflate a part
// allocate from the one heap too: what they free (megabytes of deflated chunks) is then the next
// allocation's, not kept aside in heaps of their own (a few allocations a megabyte: no wait).
void keepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_ARENA_MAX, 1);
}

constexpr char Usage[] =
    "usage: convert-docx --from ENCODING --to ENCODING [--font FONT] [--selection START END] "
    "[--vowel-signs] [--decorative-quotes] IN.docx OUT.docx\n"
    "OUT.docx may be IN.docx: the converted document then takes its place.\n"
    "--decorative-quotes reads legacy quotes as the curly ones toward Unicode, opening where a\n"
    "quote opens (at the start of the text, after a space or an opening bracket).\n"
    "FONT is the legacy encoding's font to convert from or to (a name that begins as the\n"
    "encoding's fonts do); without it legacy text is looked for in each of them.\n";

int usage(const std::string& why) {
    std::fprintf(stderr, "convert-docx: %s\n%s", why.c_str(), Usage);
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

// The conversion's questions are answered with their default buttons, as on the standard error
// of a program without windows; the tool says which answer it took.
class DefaultAnswers : public kv::platform::MessageBoxService {
  public:
    kv::platform::MsgResult show(const kv::platform::MessageBoxRequest& request) override {
        using kv::platform::MsgButtons, kv::platform::MsgResult;
        // A conversion stopped for memory: the tool says so in its own one line.
        if (conversion && conversion->end() == wt::ConversionEnd::OutOfMemory)
            return kv::platform::defaultAnswer(request);
        const kv::Text text = kv::replaceAll(kv::replaceAll(request.text, u"\r\n", u"\n"), u"\r", u"\n");
        std::fprintf(stderr, "%s: %s\n", kv::toUtf8(request.title).c_str(), kv::toUtf8(text).c_str());
        const MsgResult answer = kv::platform::defaultAnswer(request);
        if (request.buttons == MsgButtons::Ok) return answer;
        const bool save = request.buttons == MsgButtons::SaveDontSaveCancel;
        const char* name = answer == MsgResult::Yes  ? (save ? "Save" : "Yes")
                           : answer == MsgResult::No ? (save ? "Don't Save" : "No")
                           : answer == MsgResult::Ok ? "OK"
                                                     : "Cancel";
        std::fprintf(stderr, "convert-docx: answered %s\n", name);
        return answer;
    }

    const wt::ConverterView* conversion = nullptr;

  private:
    kv::ScopedService<kv::platform::MessageBoxService> installed_{kv::platform::setMessageBoxService, this};
};

// The fonts the document's text is in, for the fonts list: a document made elsewhere names fonts
// this system need not have, in any case.
std::vector<kv::Text> fontsOfDocument(kv::word::DocxDocument& document) {
    const kv::word::DocxStory& story = document.story();
    std::set<kv::Text> fonts;
    kv::word::CharacterFormat spare;
    for (std::size_t i = 0; i < story.pieces().size(); ++i) {
        if (story.pieces()[i]->kind != kv::word::PieceKind::Text) continue;
        const kv::word::CharacterFormat& f = story.formatRef(i, spare);
        for (const kv::Text* name : {&f.name, &f.nameHAnsi, &f.nameBi})
            if (!name->empty()) fonts.insert(*name);
    }
    return {fonts.begin(), fonts.end()};
}

constexpr char MemoryRanOut[] =
    "convert-docx: there is not enough memory to convert the document; nothing was written\n";

// Whether the failure being handled is memory that ran out (call only inside a catch block).
bool memoryRanOut() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return true;
    } catch (const kv::FailureError& e) {
        return e.failure().number == kv::failure_no::OutOfMemory;
    } catch (const std::exception&) {
        return false;
    }
}

// A step that fails for want of memory and is reported (a table not loaded, a pass stopped) ends
// the tool as memory that runs out elsewhere does: its one line, exit 1. Nothing is written before
// the document's save, which is no step that reports. Any other failure is reported as the program
// reports it.
class MemoryEndsTheRun : public kv::ProblemReporter {
  public:
    MemoryEndsTheRun() : program_(kv::setProblemReporter(this)) {}
    ~MemoryEndsTheRun() override { kv::setProblemReporter(program_); }
    MemoryEndsTheRun(const MemoryEndsTheRun&) = delete;
    MemoryEndsTheRun& operator=(const MemoryEndsTheRun&) = delete;

    void report(kv::TextView tag, const kv::Failure& failure) override {
        if (failure.number == kv::failure_no::OutOfMemory) end();
        if (program_) program_->report(tag, failure);
    }
    void reportCurrentFailure(kv::TextView tag) override {
        if (memoryRanOut()) end();
        if (program_) program_->reportCurrentFailure(tag);
    }

  private:
    [[noreturn]] static void end() {
        std::fputs(MemoryRanOut, stderr);
        std::_Exit(1);
    }
    kv::ProblemReporter* program_;
};

// The tool's Word stands in for the running one while it lives.
class RunningWord {
  public:
    explicit RunningWord(kv::word::HostedWord& word) { kv::word::setRunningWord(&word); }
    ~RunningWord() { kv::word::setRunningWord(nullptr); }
    RunningWord(const RunningWord&) = delete;
    RunningWord& operator=(const RunningWord&) = delete;
};

class QuietView : public wt::ConverterView {
  public:
    void setProgress(kv::TextView caption) override { last = kv::Text(caption); }
    void yield() override {}
    kv::Text last;
};

int convertDocx(int argc, char** argv) {
    kv::installProblemReporter();
    const MemoryEndsTheRun memoryEndsTheRun;
    std::optional<std::string> from, to, in, out, font;
    std::optional<std::pair<long, long>> selection;
    bool vowelSigns = false, decorativeQuotes = false;
    // An empty argument is a mistake (an unset variable, say), whatever it would stand for.
    for (int i = 1; i < argc; ++i)
        if (!*argv[i]) return usage("argument " + std::to_string(i) + " is empty");
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (a == "--from" || a == "--to" || a == "--font") {
            if (i + 1 >= argc) return usage("missing value after " + a);
            (a == "--from" ? from : a == "--to" ? to : font) = argv[++i];
        } else if (a == "--selection") {
            if (i + 2 >= argc) return usage("--selection takes START and END");
            const auto start = position(argv[i + 1]), end = position(argv[i + 2]);
            if (!start || !end) return usage("--selection takes START and END as whole numbers from 0");
            if (*start >= *end) return usage("--selection takes a START less than its END");
            selection = {*start, *end};
            i += 2;
        } else if (a == "--vowel-signs" || a == "--decorative-quotes") {
            (a == "--vowel-signs" ? vowelSigns : decorativeQuotes) = true;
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
    keepFreedMemory();
    kv::tools::askLargePagesForTheHeap();

    kv::tools::useProgramFolderOfTool();
    kv::registerPackedResources();
    wt::ConverterData data;
    try {
        data = wt::loadConverterData(wt::converterDataFolder());
    } catch (const wt::ConverterDataError& e) {
        std::fprintf(stderr, "convert-docx: %s\n", e.what());
        return 1;
    }
    const int fromIndex = wt::encodingIndexNamed(data, kv::fromUtf8(*from));
    const int toIndex = wt::encodingIndexNamed(data, kv::fromUtf8(*to));
    if (fromIndex < 0 || toIndex < 0)
        return usage("no encoding is named " + (fromIndex < 0 ? *from : *to) + ": the encodings are " +
                     kv::toUtf8(wt::encodingNames(data, 0)));
    if ((fromIndex == 0) == (toIndex == 0))
        return usage("one side must be Unicode and the other a legacy encoding");

    const kv::Text& prefixes = data.searchPatterns.at(std::size_t(fromIndex ? fromIndex : toIndex));
    if (font && wt::fontsOfEncoding({u"", kv::fromUtf8(*font)}, prefixes).empty())
        return usage("--font " + *font + " is no font of " + (fromIndex ? *from : *to) +
                     ": their names begin with " + kv::toUtf8(kv::replaceAll(prefixes, u", ", u" or ")));

    DefaultAnswers answers;
    try {
        kv::word::HostedWord word;
        const RunningWord running(word);
        word.open(*in);
        wt::ConverterChoices choices =
            wt::defaultFontChoices(data, fromIndex, toIndex, vowelSigns, fontsOfDocument(*word.document()),
                                   font ? kv::fromUtf8(*font) : kv::Text());
        choices.normalQuotes = !decorativeQuotes;
        const wt::ConvertPlan plan = wt::planConvert(choices);
        if (!plan.refusal.empty()) return usage(kv::toUtf8(plan.refusal));
        kv::Text table;
        if (!wt::LoadConversionTable(plan.tableId, wt::ConversionTableType, table)) return 1;
        if (selection) {
            const std::size_t length = word.document()->length();
            if (std::size_t(selection->second) > length) {
                return usage("--selection ends past the document's end: it has " + std::to_string(length) +
                             " characters");
            }
            // A letter cut in two would be converted as two halves that are no letters.
            const auto side = fromIndex == 0 ? wt::RuleSide::FromUnicode : wt::RuleSide::TowardUnicode;
            const kv::tools::Positions asked{std::size_t(selection->first), std::size_t(selection->second)};
            const kv::tools::Positions whole = kv::tools::wholeLetters(
                word.document()->text(), asked,
                wt::ParseRuleTable(table, side, wt::RuleMode::Plain, vowelSigns).Finds);
            if (whole != asked)
                std::fprintf(stderr,
                             "convert-docx: --selection %zu %zu would cut a letter in two: %zu %zu is "
                             "converted\n",
                             asked.start, asked.end, whole.start, whole.end);
            word.select(whole.start, whole.end);
        }
        QuietView view;
        answers.conversion = &view;
        choices.useFreshWord = wt::TestWordBinding();
        const wt::ConversionEnd ended = wt::convertWithTable(plan, table, choices, view);
        if (ended == wt::ConversionEnd::OutOfMemory) {
            std::fputs(MemoryRanOut, stderr);
            return 1;
        }
        if (ended == wt::ConversionEnd::NothingFound) {
            // Nothing to convert is a failure here: no output that looks like a converted document.
            std::fprintf(stderr, "convert-docx: %s\n", kv::toUtf8(view.last).c_str());
            return 1;
        }
        if (ended != wt::ConversionEnd::Completed) {
            // A conversion stopped by a failure (reported above) writes nothing.
            std::fprintf(stderr, "convert-docx: the conversion did not finish (%s); nothing was written\n",
                         kv::toUtf8(view.last).c_str());
            return 1;
        }
        // Made before the save: once the document is written nothing may fail for want of memory.
        const std::string completed = kv::toUtf8(view.last) + "\n";
        word.document()->saveAs(*out, true);
        std::fputs(completed.c_str(), stderr);
        // The document is saved and on disk: the process ends without taking apart the hundreds of
        // megabytes of a large one piece by piece.
        std::fflush(nullptr);
        std::_Exit(0);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "convert-docx: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Memory that runs out outside the conversion (reading the data, opening, saving) ends it as
    // memory that runs out inside it does: exit 1, nothing written.
    try {
        return convertDocx(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs(MemoryRanOut, stderr);
        return 1;
    }
}
