// convert-text MODE [FILE] [--toggler TEXT] [--table-dir DIR] [--[no-]numerals] [--[no-]signs]
//              [--[no-]backquotes]
// convert-text to-legacy|from-legacy ENCODING [FILE] [--decorative-quotes] [--old-ir-form]
// Runs the start window's conversions, or the reverse transliteration window's, on UTF-8 text from
// FILE or standard input and writes UTF-8.
// MODE: to-tamil (Convert), to-tanglish (Reverse Convert), to-tanglish-keep-english (with English intact),
// reverse-transliterate (Reverse Transliterate; the three boxes as the window has them at first:
// Numerals and the backquotes ticked, Signs clear).
// to-legacy and from-legacy run the Tamil fonts converter's plain-text table run of ENCODING (its
// vowel-sign tail included) from UTF-8 Unicode text to the legacy font's bytes, or back; a legacy
// byte is the Windows-1252 character a document stores for it. An encoding's name matches in either
// case.
//
// The input is UTF-8, or UTF-16 that begins with its byte-order mark (read whole and turned into
// UTF-8 first); one without a mark is refused. A UTF-8 byte-order mark is no text: no output begins
// with one (a legacy input's first bytes are the font's own). It is read whole (its line breaks
// decide those of the output). An input kept in memory (one that is no regular file, or UTF-16) is
// refused, exit status 1, once it passes a gigabyte, or a quarter of the memory left to the process
// where that is less (inputBudget). The start window's conversions and the legacy runs go in parts
// of whole lines, each decoded, converted and written before the next: no whole-text copy in
// UTF-16. The start window's conversions cut a line too long to hold whole where the conversion
// allows (a space, mostly), the legacy runs after any character no rule of the table uses. Bytes
// that are no valid UTF-8 are read as U+FFFD and counted on the standard error. Reverse
// transliteration takes the text in one piece, as the window does: its dictionary words and
// backquoted parts may cross any line. An output that cannot be written is said on the standard
// error, and the exit status is 1.
#include "base/text.h"
#include "core/embedded_table.h"
#include "core/packed_resources.h"
#include "core/report_problem.h"
#include "start_window/tanglish_conversion.h"
#include "tool_support/tool_support.h"
#include "translit_tools/reverse_engine.h"
#include "translit_tools/reverse_transliteration.h"
#include "word_tools/conversion_tables.h"
#include "word_tools/converter_data.h"
#include "word_tools/encoding_names.h"
#include "word_tools/legacy_bytes.h"
#include "word_tools/opening_quotes.h"
#include "word_tools/plain_rule_run.h"
#include "word_tools/rule_table.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Small parts: every buffer a part passes through (its bytes, UTF-16, converted, written) is
// touched fresh once, and a fresh page costs more than the few more system calls.
constexpr std::size_t WriteBytes = 16 * 1024;

constexpr char Usage[] =
    "usage: convert-text to-tamil|to-tanglish|to-tanglish-keep-english [FILE] "
    "[--toggler TEXT] [--table-dir DIR]\n"
    "       convert-text reverse-transliterate [FILE] [--table-dir DIR] [--[no-]numerals] "
    "[--[no-]signs] [--[no-]backquotes]\n"
    "       convert-text to-legacy|from-legacy ENCODING [FILE] [--decorative-quotes] "
    "[--old-ir-form]\n"
    "FILE is UTF-8, or UTF-16 with its byte-order mark.\n";

constexpr std::array<std::string_view, 6> Modes = {
    "to-tamil",  "to-tanglish", "to-tanglish-keep-english", "reverse-transliterate",
    "to-legacy", "from-legacy"};

std::string modeNames() {
    std::string names;
    for (const std::string_view m : Modes)
        (names += names.empty() ? "" : ", ") += m;
    return names;
}

int usage(const char* why) {
    std::fprintf(stderr, "convert-text: %s\n%s", why, Usage);
    return 2;
}

// The most of the input kept in memory: a gigabyte, or a quarter of what the process may still
// take (the memory the system has available or the address space its limit leaves, whichever is
// less) where that is less. An input that never ends (a pipe, /dev/zero) is refused at that size,
// long before the machine runs short.
std::size_t inputBudget() {
    std::size_t left = std::numeric_limits<std::size_t>::max();
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        std::size_t pages = 0; // the first figure of statm: the pages mapped now
        std::ifstream("/proc/self/statm") >> pages;
        const std::size_t mapped = pages * std::size_t(::sysconf(_SC_PAGESIZE));
        left = limit.rlim_cur > mapped ? std::size_t(limit.rlim_cur) - mapped : 0;
    }
    std::ifstream meminfo("/proc/meminfo");
    for (std::string key; meminfo >> key;) {
        std::size_t kb = 0;
        meminfo >> kb;
        if (key == "MemAvailable:") {
            left = std::min(left, kb << 10);
            break;
        }
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return std::min(left / 4, std::size_t{1} << 30);
}

// The input, handed out in blocks once per pass. A regular file is read again for each pass;
// anything else (a pipe) is kept whole from the first pass on.
class Input {
  public:
    explicit Input(int fd) : fd_(fd) {
        struct stat st;
        offset_ = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::lseek(fd, 0, SEEK_CUR) : -1;
    }
    ~Input() {
        if (kept_) ::munmap(kept_, capacity_);
        if (mapped_) ::munmap(mapped_, mappedSize_);
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Calls `take` with each block in order while it returns true; false on a read failure.
    template <class Take> bool pass(Take take) {
        if (offset_ < 0) {
            if (!kept_ && !keepAll()) return false;
            for (std::size_t at = 0; at < size_; at += BlockBytes)
                if (!take(std::string_view(kept_ + at, std::min(BlockBytes, size_ - at)))) break;
            return true;
        }
        if (!block_) block_.reset(new char[BlockBytes]); // not filled: only what is read is touched
        for (off_t at = offset_;;) {
            const ssize_t n = ::pread(fd_, block_.get(), BlockBytes, at);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0 || !take(std::string_view(block_.get(), std::size_t(n)))) return true;
            at += n;
        }
    }

    // The whole input at once, without a copy of a regular file: it is mapped, its pages filled in
    // one go. False on a read failure.
    bool whole(std::string_view& all) {
        if (offset_ < 0) {
            if (!kept_ && !keepAll()) return false;
            all = std::string_view(kept_, size_);
            return true;
        }
        struct stat st;
        if (fstat(fd_, &st) != 0) return false;
        const auto size = static_cast<std::size_t>(st.st_size), from = static_cast<std::size_t>(offset_);
        if (size <= from) {
            all = {};
            return true;
        }
        void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, 0);
        if (p == MAP_FAILED) return false;
        mapped_ = static_cast<char*>(p);
        mappedSize_ = size;
        all = std::string_view(mapped_ + from, size - from);
        return true;
    }

    // A UTF-8 byte-order mark says how the input is written and is no text: it is passed over, so
    // no output begins with one (legacy bytes have no place for it either). False on a read failure.
    bool skipUtf8Mark() {
        constexpr std::string_view Mark = "\xEF\xBB\xBF";
        if (offset_ < 0) {
            if (std::string_view(kept_, size_).starts_with(Mark)) {
                std::memmove(kept_, kept_ + Mark.size(), size_ - Mark.size());
                size_ -= Mark.size();
            }
            return true;
        }
        char head[3];
        ssize_t n;
        while ((n = ::pread(fd_, head, sizeof head, offset_)) < 0 && errno == EINTR) {
        }
        if (n < 0) return false;
        if (std::string_view(head, std::size_t(n)) == Mark) offset_ += off_t(Mark.size());
        return true;
    }

    // Why the input was not read to its end though it could be: it is larger than the budget.
    const std::string& tooLarge() const { return tooLarge_; }

    // Settles how the input is read, before the first pass: UTF-16 with a byte-order mark is turned
    // into UTF-8 and read as that from then on; NUL bytes at the start (UTF-16 without a mark holds
    // one in every ASCII character, UTF-8 text none) are refused. Empty when the input can be read,
    // else why not; `read` false on a read failure.
    std::string settleEncoding(bool& read) {
        read = true;
        std::string_view head;
        char first[BlockBytes];
        if (offset_ < 0) {
            read = kept_ || keepAll();
            if (!read) return "";
            head = std::string_view(kept_, std::min(size_, BlockBytes));
        } else {
            ssize_t n;
            while ((n = ::pread(fd_, first, BlockBytes, offset_)) < 0 && errno == EINTR) {
            }
            if (n < 0) {
                read = false;
                return "";
            }
            head = std::string_view(first, std::size_t(n));
        }
        const bool little = head.starts_with("\xFF\xFE"), big = head.starts_with("\xFE\xFF");
        if (little || big)
            read = keepAsUtf8(big);
        else if (head.find('\0') != std::string_view::npos)
            return "the input holds NUL bytes, as UTF-16 text without a byte-order mark does: convert-text "
                   "reads UTF-8, or UTF-16 that begins with its byte-order mark";
        return "";
    }

  private:
    static constexpr std::size_t BlockBytes = 16 * 1024; // see WriteBytes

    // The whole UTF-16 input (after its mark, big- or little-endian) kept as UTF-8; an odd last
    // byte is read as U+FFFD, as an unpaired surrogate is, and said.
    bool keepAsUtf8(bool bigEndian) {
        std::string bytes;
        if (offset_ < 0) {
            bytes.assign(kept_, size_);
        } else {
            char block[BlockBytes];
            for (off_t at = offset_;;) {
                const ssize_t n = ::pread(fd_, block, BlockBytes, at);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) return false;
                if (n == 0) break;
                bytes.append(block, std::size_t(n));
                if (beyondBudget(bytes.size())) return false;
                at += n;
            }
        }
        kv::Text text;
        text.reserve(bytes.size() / 2);
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto hi = static_cast<unsigned char>(bytes[i + (bigEndian ? 0 : 1)]);
            const auto lo = static_cast<unsigned char>(bytes[i + (bigEndian ? 1 : 0)]);
            text += char16_t(hi << 8 | lo);
        }
        if (bytes.size() > 2 && bytes.size() % 2) {
            text += u'\uFFFD';
            std::fprintf(stderr, "convert-text: the UTF-16 input ends in a lone byte, which was read as "
                                 "U+FFFD\n");
        }
        const std::string utf8 = kv::toUtf8(text);
        offset_ = -1;
        size_ = 0;
        while (capacity_ < utf8.size())
            if (!grow()) return false;
        std::copy(utf8.begin(), utf8.end(), kept_);
        size_ = utf8.size();
        return true;
    }

    // The kept bytes grow by remapping, never by copying, and ask for huge pages: where the kernel
    // gives them, filling 10 MB costs a few page faults instead of thousands.
    bool grow() {
        const std::size_t capacity = capacity_ ? capacity_ * 2 : 4 * BlockBytes;
        void* p = kept_
                      ? ::mremap(kept_, capacity_, capacity, MREMAP_MAYMOVE)
                      : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return false;
        kept_ = static_cast<char*>(p);
        capacity_ = capacity;
        ::madvise(kept_, capacity_, MADV_HUGEPAGE);
        return true;
    }

    bool keepAll() {
        for (;;) {
            if (size_ == capacity_ && !grow()) return false;
            const ssize_t n = ::read(fd_, kept_ + size_, capacity_ - size_);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return true;
            size_ += std::size_t(n);
            if (beyondBudget(size_)) return false;
        }
    }

    bool beyondBudget(std::size_t kept) {
        if (kept <= budget_) return false;
        tooLarge_ = "the input is larger than " + std::to_string(budget_ >> 20) +
                    " MB, the most convert-text keeps in memory (a gigabyte, or a quarter of the memory "
                    "left to it where that is less); nothing was converted";
        return true;
    }

    int fd_;
    off_t offset_; // where a regular file's text starts; -1 for input read once
    std::unique_ptr<char[]> block_;
    char* kept_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
    char* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
    std::size_t budget_ = inputBudget();
    std::string tooLarge_;
};

bool readFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Why the output could not be written (the failed write's error), 0 while it could.
int writeError = 0;

bool writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            writeError = n < 0 ? errno : EIO;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// Where the converted part of `text` may end: after its last line break, but not after a CR
// that may be the first half of a CR LF. 0 when there is no such place from `from` on (the bytes
// before it were searched before).
std::size_t partEnd(std::string_view text, std::size_t from) {
    const std::string_view fresh = text.substr(from);
    std::size_t at = fresh.find_last_of("\r\n");
    if (at != std::string_view::npos && at + 1 == fresh.size() && fresh[at] == '\r')
        at = at == 0 ? std::string_view::npos : fresh.find_last_of("\r\n", at - 1);
    return at == std::string_view::npos ? 0 : from + at + 1;
}

// Bytes of the input that were no valid UTF-8 are read as U+FFFD, and counted here.
void reportInvalidBytes(std::size_t invalid) {
    if (invalid)
        std::fprintf(stderr, "convert-text: %zu %s no valid UTF-8 and %s read as U+FFFD\n", invalid,
                     invalid == 1 ? "byte was" : "bytes were", invalid == 1 ? "was" : "were");
}

// A line longer than this is converted in parts cut where the conversion allows.
constexpr std::size_t LongLine = 64 * 1024;

// The character of the Basic Multilingual Plane whose valid UTF-8 starts at `p`, and its length
// in bytes; 0 bytes where the sequence is not whole before `end`, and a character of 0xFFFF where
// it is invalid or outside the plane (no place to cut after).
std::pair<char16_t, std::size_t> utf8At(const unsigned char* p, const unsigned char* end) {
    const unsigned b = p[0];
    if (b < 0x80) return {char16_t(b), 1};
    const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (std::size_t(end - p) < n) return {0, 0};
    if (n == 2 && b >= 0xC2 && (p[1] & 0xC0) == 0x80) return {char16_t((b & 0x1F) << 6 | (p[1] & 0x3F)), 2};
    if (n == 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
        const unsigned cp = (b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) return {char16_t(cp), 3};
    }
    return {0xFFFF, 1};
}

// The start window's conversion of `mode`, whole lines at a time.
bool convertByButton(Input& input, const std::string& mode, const kv::Text& toggler, bool& read) {
    const kv::Conversion kind = mode == "to-tamil"      ? kv::Conversion::ToTamil
                                : mode == "to-tanglish" ? kv::Conversion::ToTanglish
                                                        : kv::Conversion::ToTanglishKeepEnglish;
    kv::overrideToggler(&toggler);
    const kv::ButtonTables tables = kv::loadButtonTables(kind);
    kv::PartwiseConversion conversion(kind, tables.lines, tables.toggler);

    // The output keeps CR LF only when the input has one.
    bool crlf = false;
    char last = 0;
    read = input.pass([&](std::string_view block) {
        crlf = (last == '\r' && block.front() == '\n') || block.find("\r\n") != std::string_view::npos;
        last = block.back();
        return !crlf;
    });

    // The input box gives every line break back as CR LF: the conversion sees the text the window
    // would. Whole lines at a time, as they come.
    const auto outBreaks = crlf ? kv::LineBreaks::Keep : kv::LineBreaks::CrLfToLf;
    std::string pending, bytes;
    kv::Text part, converted;
    bool written = true;
    std::size_t invalid = 0;
    // pending[0, searched) holds no line break to cut after; pending[0, cutSearched) no other
    // place, with `before` the character before cutSearched.
    std::size_t searched = 0, cutSearched = 0;
    char16_t before = 0;
    auto convertLines = [&](std::size_t end) {
        part.clear();
        kv::appendFromUtf8(part, std::string_view(pending).substr(0, end), kv::LineBreaks::ToCrLf, &invalid);
        kv::prepareButtonInput(kind, part);
        pending.erase(0, end);
        searched = cutSearched = 0;
        before = 0;
        converted.clear();
        conversion.convert(part, converted);
        kv::appendUtf8(bytes, converted, outBreaks);
        if (bytes.size() >= WriteBytes) {
            written = writeAll(bytes);
            bytes.clear();
        }
    };
    // The last place in a long line after which a part may end, 0 if none; each byte is looked at
    // once, however long the line.
    auto lastCut = [&] {
        const auto* const start = reinterpret_cast<const unsigned char*>(pending.data());
        const auto* const end = start + pending.size();
        std::size_t cut = 0;
        for (const unsigned char* p = start + cutSearched; p < end;) {
            const auto [c, n] = utf8At(p, end);
            if (n == 0) break;
            p += n;
            if (c != 0xFFFF && conversion.cutsAfter(before, c)) cut = std::size_t(p - start);
            before = c;
            cutSearched = std::size_t(p - start);
        }
        return cut;
    };
    read = read && input.pass([&](std::string_view block) {
        pending += block;
        if (!conversion.cutsAtLineBreaks()) return written;
        if (const std::size_t end = partEnd(pending, searched)) {
            convertLines(end);
        } else if (pending.size() >= LongLine) {
            if (const std::size_t cut = lastCut()) {
                // What lies past the cut was searched already.
                const std::size_t scanned = cutSearched - cut;
                const char16_t scannedLast = before;
                convertLines(cut);
                cutSearched = scanned;
                before = scannedLast;
            }
        }
        // A CR at the end may yet be the first half of a CR LF: it is searched again.
        searched = pending.size() - (!pending.empty() && pending.back() == '\r');
        return written;
    });
    if (read && written && !pending.empty()) convertLines(pending.size());
    reportInvalidBytes(invalid);
    return read && written && writeAll(bytes);
}

// Puts the tables of the mode, read from their readable sources in `dir`, in place of the packed ones.
bool useTablesFrom(const fs::path& dir, bool reverse, kv::platform::MemoryResources& fromDir) {
    struct Table {
        const char16_t* type;
        long id;
    };
    const std::vector<Table> tables =
        reverse ? std::vector<Table>{{kv::translit::ReverseTableType, kv::translit::SyllableContextsId},
                                     {kv::translit::ReverseTableType, kv::translit::WordDictionaryId}}
                : std::vector<Table>{{kv::TanglishTableType, kv::TanglishToUnicodeTableId},
                                     {kv::TanglishTableType, kv::UnicodeToTanglishTableId}};
    for (const Table& t : tables) {
        const fs::path p = dir / (kv::toUtf8(t.type) + "-" + std::to_string(t.id) + ".txt");
        std::string src;
        if (!readFile(p, src)) {
            std::fprintf(stderr, "convert-text: cannot read table %s\n", p.c_str());
            return false;
        }
        fromDir.put(t.type, t.id, kv::packTableText(kv::readableTableSource(src)));
    }
    kv::platform::setResourceSource(&fromDir);
    return true;
}

// The reverse transliteration window's run on the whole text, with the line breaks its input pane
// gives (CR LF), written back with the input's own. False when the run failed (the report is on the
// standard error) or the output could not be written.
bool reverseTransliterate(Input& input, const kv::translit::ReverseOptions& options, bool& read) {
    std::string_view bytes;
    read = input.whole(bytes);
    if (!read) return false;
    const bool crlf = bytes.find("\r\n") != std::string_view::npos;
    kv::Text text;
    text.reserve(bytes.size());
    std::size_t invalid = 0;
    kv::appendFromUtf8(text, bytes, kv::LineBreaks::ToCrLf, &invalid);
    reportInvalidBytes(invalid);
    // Written in parts as the run makes them. A part ends between two tokens, and a CR LF or a
    // surrogate pair is never cut by one: both characters are in one run of non-Tamil characters.
    const kv::LineBreaks breaks = crlf ? kv::LineBreaks::Keep : kv::LineBreaks::CrLfToLf;
    bool written = true;
    std::string part;
    auto write = [&](kv::TextView made) {
        part.clear();
        kv::appendUtf8(part, made, breaks);
        return written = writeAll(part);
    };
    switch (kv::translit::reverseTransliterateInParts(std::move(text), options, write)) {
    case kv::translit::ReverseRunEnd::Converted:
    case kv::translit::ReverseRunEnd::NothingToDo:
        break;
    case kv::translit::ReverseRunEnd::BackquotesFailed:
        std::fprintf(stderr, "convert-text: the backquoted text could not be cut into tokens\n");
        return false;
    default:
        return false;
    }
    return written;
}

struct LegacyOptions {
    std::string encoding;
    bool decorativeQuotes = false;
    bool oldIrForm = false;
};

// The converter's plain-text run of the encoding's table on the whole text. Unicode characters that
// the table leaves without a byte (letters the encoding cannot write) are written as they are, in
// UTF-8, and counted on the standard error, the first few named.
bool convertLegacy(Input& input, bool toLegacy, const LegacyOptions& options, bool& read) {
    namespace wt = kv::wordtools;
    // The converter's data, found and read as the converter window and convert-docx read them.
    wt::ConverterData data;
    try {
        data = wt::loadConverterData(wt::converterDataFolder());
    } catch (const wt::ConverterDataError& e) {
        std::fprintf(stderr, "convert-text: %s\n", e.what());
        return false;
    }
    const int index = wt::encodingIndexNamed(data, kv::fromUtf8(options.encoding));
    if (index < 1) {
        std::fprintf(stderr, "convert-text: no legacy encoding is named %s: the legacy encodings are %s\n",
                     options.encoding.c_str(), kv::toUtf8(wt::encodingNames(data, 1)).c_str());
        return false;
    }
    // Named as the converter names it from here on (the quote rules go by the exact name).
    const std::string encoding = kv::toUtf8(data.encodings[std::size_t(index)]);
    const long id = toLegacy ? wt::fromUnicodeTableId(index, !options.oldIrForm)
                             : wt::towardUnicodeTableId(index, options.decorativeQuotes);
    kv::Text table;
    if (!wt::LoadConversionTable(id, wt::ConversionTableType, table)) return false;
    if (toLegacy) table = wt::withPlainQuoteRules(table, data.encodings[std::size_t(index)]);

    std::optional<wt::PlainRuleRun> run;
    try {
        const auto side = toLegacy ? wt::RuleSide::FromUnicode : wt::RuleSide::TowardUnicode;
        run.emplace(wt::ParseRuleTable(table, side, wt::RuleMode::Plain, true));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "convert-text: table %ld: %s\n", id, e.what());
        return false;
    }
    // A part may end after a byte whose character no rule uses: no rule's match crosses it, so the
    // parts convert as the whole text would. (A UTF-8 sequence never holds an ASCII byte.) The
    // parts end after such a byte as late in each block as there is one: a long line is not held
    // whole.
    std::array<bool, 256> cutsAfter{};
    for (unsigned b = 0; b < 256; ++b)
        cutsAfter[b] = toLegacy ? b < 0x80 && run->cutsAfter(char16_t(b))
                                : run->cutsAfter(wt::legacyBytesToText(std::string(1, char(b)))[0]);
    wt::Unwritten unwritable;
    std::size_t invalid = 0;
    std::string pending, bytes;
    kv::Text text, converted;
    bool written = true;
    // Decorative quotes open where a quote opens, also at the start of a part: the character
    // before it is the last one of the part before (0: the start of the text).
    const bool decorativeToward = !toLegacy && options.decorativeQuotes;
    char16_t before = 0;
    auto convertPart = [&](std::string_view part) {
        text.clear();
        toLegacy ? kv::appendFromUtf8(text, part, kv::LineBreaks::Keep, &invalid)
                 : wt::appendLegacyBytesAsText(text, part);
        converted.clear();
        run->apply(text, converted);
        if (decorativeToward) {
            wt::openQuotesWhereTheyOpen(converted, 0, before);
            if (!converted.empty()) before = converted.back();
        }
        toLegacy ? wt::appendTextAsLegacyBytes(bytes, converted, unwritable)
                 : kv::appendUtf8(bytes, converted);
        if (bytes.size() >= WriteBytes) {
            written = writeAll(bytes);
            bytes.clear();
        }
    };
    read = input.pass([&](std::string_view block) {
        std::size_t end = block.size();
        while (end > 0 && !cutsAfter[static_cast<unsigned char>(block[end - 1])])
            --end;
        if (end == 0) {
            pending += block;
            return true;
        }
        if (pending.empty()) {
            convertPart(block.substr(0, end));
        } else {
            pending += block.substr(0, end);
            convertPart(pending);
        }
        pending.assign(block.substr(end));
        return written;
    });
    if (!read) return false;
    if (written && !pending.empty()) convertPart(pending);
    reportInvalidBytes(invalid);
    if (const std::size_t n = unwritable.count)
        std::fprintf(stderr, "convert-text: %zu %s cannot be written in %s and %s (UTF-8): %s\n", n,
                     n == 1 ? "character" : "characters", encoding.c_str(),
                     n == 1 ? "was left as it is" : "were left as they are",
                     kv::toUtf8(unwritable.names()).c_str());
    return written && writeAll(bytes);
}

int run(int argc, char** argv) {
    std::string mode;
    std::optional<std::string> file, toggler, tableDir;
    kv::translit::ReverseOptions boxes;
    bool boxGiven = false;
    LegacyOptions legacy;
    bool legacyGiven = false;
    // An empty argument is a mistake (an unset variable, say), whatever it would stand for.
    for (int i = 1; i < argc; ++i)
        if (!*argv[i]) return usage(("argument " + std::to_string(i) + " is empty").c_str());
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const bool clear = a.rfind("--no-", 0) == 0;
        const std::string box = clear ? "--" + a.substr(5) : a;
        if (a == "--help" || a == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (a == "--toggler" || a == "--table-dir") {
            if (i + 1 >= argc) return usage(("missing value after " + a).c_str());
            (a == "--toggler" ? toggler : tableDir) = argv[++i];
        } else if (box == "--numerals" || box == "--signs" || box == "--backquotes") {
            (box == "--numerals" ? boxes.numerals
             : box == "--signs"  ? boxes.signs
                                 : boxes.backquotes) = !clear;
            boxGiven = true;
        } else if (a == "--decorative-quotes" || a == "--old-ir-form") {
            (a == "--decorative-quotes" ? legacy.decorativeQuotes : legacy.oldIrForm) = true;
            legacyGiven = true;
        } else if (a.rfind("--", 0) == 0) {
            return usage(("unknown option " + a).c_str());
        } else if (mode.empty()) {
            // Named at once: a misspelt mode would otherwise take the arguments after it for others.
            if (std::find(Modes.begin(), Modes.end(), a) == Modes.end())
                return usage(("unknown mode " + a + ": the modes are " + modeNames()).c_str());
            mode = a;
        } else if ((mode == "to-legacy" || mode == "from-legacy") && legacy.encoding.empty()) {
            legacy.encoding = a;
        } else if (!file) {
            file = a;
        } else {
            return usage("too many arguments");
        }
    }
    const bool reverse = mode == "reverse-transliterate";
    const bool toLegacy = mode == "to-legacy", isLegacy = toLegacy || mode == "from-legacy";
    if (mode.empty()) return usage(("no mode given: the modes are " + modeNames()).c_str());
    if (isLegacy && legacy.encoding.empty()) return usage("no encoding given");
    if (isLegacy && (toggler || tableDir || boxGiven))
        return usage("to-legacy and from-legacy take only --decorative-quotes and --old-ir-form");
    if (!isLegacy && legacyGiven)
        return usage("--decorative-quotes and --old-ir-form are options of the legacy modes");
    if (reverse && toggler) return usage("--toggler is not an option of reverse-transliterate");
    if (!reverse && boxGiven)
        return usage("--numerals, --signs and --backquotes are options of reverse-transliterate");

    kv::tools::useProgramFolderOfTool();
    // The toggler file is read before the input: without it the output would be wrong, not short.
    kv::Text togglerText;
    if (toggler) {
        togglerText = kv::fromUtf8(*toggler);
    } else if (mode == "to-tamil" || mode == "to-tanglish-keep-english") {
        kv::Text fault;
        togglerText = kv::togglerOfFile(kv::togglerPath(), fault);
        if (!fault.empty()) return kv::tools::cannotReadData("convert-text", kv::togglerPath(), fault);
    }

    kv::platform::MemoryResources fromDir;
    if (tableDir) {
        if (!useTablesFrom(*tableDir, reverse, fromDir)) return 1;
    } else {
        kv::registerPackedResources();
    }

    int fd = STDIN_FILENO;
    if (file && (fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC)) < 0) {
        std::fprintf(stderr, "convert-text: cannot read %s: %s\n", file->c_str(), std::strerror(errno));
        return 1;
    }
    errno = 0;
    Input input(fd);
    bool read = true, written = true;
    std::string refused = input.settleEncoding(read);
    // Legacy bytes are the font's own: EF BB BF there are three glyphs.
    if (read && refused.empty() && mode != "from-legacy") read = input.skipUtf8Mark();
    if (refused.empty()) refused = input.tooLarge();
    if (!refused.empty()) {
        std::fprintf(stderr, "convert-text: %s\n", refused.c_str());
        if (file) ::close(fd);
        return 1;
    }
    if (read) {
        if (isLegacy) {
            written = convertLegacy(input, toLegacy, legacy, read);
        } else if (reverse) {
            written = reverseTransliterate(input, boxes, read);
        } else {
            written = convertByButton(input, mode, togglerText, read);
        }
    }
    // The failed read's error, where one set it (a folder given as the file: "Is a directory").
    const int readError = read ? 0 : errno;
    if (file) ::close(fd);
    if (!read) {
        std::fprintf(stderr, "convert-text: cannot read %s%s%s\n", file ? file->c_str() : "standard input",
                     readError ? ": " : "", readError ? std::strerror(readError) : "");
        return 1;
    }
    if (writeError) {
        std::fprintf(stderr, "convert-text: cannot write the output: %s\n", std::strerror(writeError));
        return 1;
    }
    return written ? 0 : 1;
}

// Memory that runs out, from the first object the program makes on, ends the run (the conversion
// does nothing without the memory it asks for). Made before the program's own static objects.
__attribute__((constructor(101))) void endWhenMemoryRunsOut() {
    kv::tools::endWhenMemoryRunsOut("convert-text: there is not enough memory to convert the text\n");
}

} // namespace

int main(int argc, char** argv) {
    // A failure is reported as the program reports it (on standard error, with no window system).
    kv::installProblemReporter();
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        // A table that cannot be read (a bad escape in a --table-dir file, say) ends the run with
        // its reason rather than an abort.
        std::fprintf(stderr, "convert-text: %s\n", e.what());
        return 1;
    }
}
