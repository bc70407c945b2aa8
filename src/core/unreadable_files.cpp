#include "core/unreadable_files.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "platform/message_box.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

namespace kv {

namespace {

struct Noted {
    std::vector<Text> waiting;
    std::set<Text> seen;
    std::map<Text, Text> faults;
};

Noted& noted() {
    static Noted n;
    return n;
}

} // namespace

void noteUnreadableFile(TextView path, TextView fault) {
    Noted& n = noted();
    if (!n.seen.insert(Text(path)).second) return;
    n.waiting.emplace_back(path);
    n.faults.emplace(Text(path), fault.empty() ? Text(u"it is empty or damaged") : Text(fault));
}

void noteUnreadableFile(TextView path, const std::vector<Text>& faults) {
    if (faults.empty()) return;
    Text fault = faults.front();
    if (faults.size() > 1) fault += u"; and " + numberText(long(faults.size() - 1)) + u" more faults";
    noteUnreadableFile(path, fault);
}

void forgetUnreadableFiles() {
    noted() = Noted();
}

std::vector<Text> takeUnreadableFiles() {
    Noted& n = noted();
    return std::exchange(n.waiting, {});
}

Text unreadableFilesMessage(const std::vector<Text>& paths) {
    const Text crlf = u"\r\n";
    const bool one = paths.size() == 1;
    Text t =
        one ? u"Korvel++ could not read this file:" + crlf : u"Korvel++ could not read these files:" + crlf;
    const std::map<Text, Text>& faults = noted().faults;
    for (const Text& p : paths) {
        const auto fault = faults.find(p);
        t += crlf + p + crlf + u"(" +
             (fault == faults.end() ? Text(u"it is empty or damaged") : fault->second) + u")" + crlf;
    }
    t += crlf;
    t += one ? u"Its defaults are used instead." : u"Their defaults are used instead.";
    return t;
}

void sayUnreadableFiles() {
    const std::vector<Text> paths = takeUnreadableFiles();
    if (paths.empty()) return;
    skipOnFailure([&] {
        platform::showMessageBox(unreadableFilesMessage(paths), AppTitle, platform::MsgButtons::Ok,
                                 platform::MsgIcon::Exclamation);
    });
}

bool isEmptyFile(TextView path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(std::filesystem::path(toUtf8(path)), ec);
    return !ec && size == 0;
}

namespace {

Text codePointText(char16_t c) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "U+%04X", unsigned(c));
    return fromUtf8(hex);
}

// Where isTextContent stops, and what it found there; text.size() when nothing.
std::size_t firstNonTextCharacter(TextView text, Text* what) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r') continue;
        if (c == 0) {
            if (what) *what = u"a NUL character";
            return i;
        }
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            if (what) *what = u"the control character " + codePointText(c);
            return i;
        }
        if (c == 0xFFFD || c == 0xFFFE || c == 0xFFFF) {
            if (what)
                *what =
                    c == 0xFFFD ? Text(u"bytes that are no text") : u"the non-character " + codePointText(c);
            return i;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (what) *what = u"half of a character pair";
            return i;
        }
    }
    return text.size();
}

} // namespace

bool isTextContent(TextView text) {
    return firstNonTextCharacter(text, nullptr) == text.size();
}

Text textContentFault(TextView text) {
    Text what;
    const std::size_t at = firstNonTextCharacter(text, &what);
    if (at == text.size()) return Text();
    const auto line = std::count(text.begin(), text.begin() + std::ptrdiff_t(at), u'\n') + 1;
    return u"it holds " + what + u" on line " + numberText(line);
}

Text withoutNonTextCharacters(TextView text) {
    Text kept;
    kept.reserve(text.size());
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t bad = from + firstNonTextCharacter(text.substr(from), nullptr);
        kept.append(text.substr(from, bad - from));
        from = bad + 1;
    }
    return kept;
}

Text withDamagedLinesEmptied(TextView text) {
    if (isTextContent(text)) return Text(text);
    std::vector<Text> lines = splitLines(text);
    for (Text& line : lines)
        if (!isTextContent(line)) line = startsWith(line, u"`````") ? Text(u"`````") : Text();
    return join(lines, u"\r\n");
}

namespace {

// The length of the UTF-8 sequence that a byte begins (1 for ASCII); 0 for a byte that begins none.
std::size_t utf8SequenceLength(std::uint8_t lead) {
    return lead < 0x80                    ? 1
           : lead >= 0xC2 && lead <= 0xDF ? 2
           : lead >= 0xE0 && lead <= 0xEF ? 3
           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                          : 0;
}

// Whether the bytes are UTF-8 but for a character cut off at their end: every sequence before it
// whole and well formed, and the last one would be with the bytes it lacks.
bool isUtf8CutInACharacter(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return std::uint8_t(bytes[i]); };
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8SequenceLength(at(i));
        if (length == 0) return false;
        // The second byte's range depends on the first (no overlong forms, surrogates or code
        // points past U+10FFFF); every other one is a continuation byte.
        const std::uint8_t low = at(i) == 0xE0 ? 0xA0 : at(i) == 0xF0 ? 0x90 : 0x80;
        const std::uint8_t high = at(i) == 0xED ? 0x9F : at(i) == 0xF4 ? 0x8F : 0xBF;
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k == bytes.size()) return true;
            const std::uint8_t b = at(i + k);
            if (k == 1 ? b < low || b > high : (b & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return false;
}

// The text of bytes as readDataFileText describes it; `cut` when a two-byte encoding ends in half
// a character, or UTF-8 in part of one.
Text dataTextOf(std::string_view bytes, bool& cut) {
    const auto byte = [&](std::size_t i) { return std::uint8_t(bytes[i]); };
    cut = false;
    if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        const bool bigEndian = byte(0) == 0xFE;
        cut = bytes.size() % 2 != 0;
        Text t;
        t.reserve(bytes.size() / 2);
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            t.push_back(bigEndian ? char16_t((byte(i) << 8) | byte(i + 1))
                                  : char16_t(byte(i) | (byte(i + 1) << 8)));
        return t;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        cut = isUtf8CutInACharacter(bytes.substr(3));
        return fromUtf8(bytes.substr(3));
    }
    const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    if (isUtf8CutInACharacter(bytes)) {
        cut = true;
        return fromUtf8(bytes);
    }
    if (IsValidUtf8(raw, long(raw.size()))) return fromUtf8(bytes);
    // Hand-edited in the system's code page: its bytes are its characters there, not Latin-1.
    Text t;
    t.reserve(raw.size());
    for (std::uint8_t b : raw)
        t.push_back(cp1252ToUnicode(b));
    return t;
}

} // namespace

DataFileText readDataFileText(TextView path) {
    DataFileText r;
    std::string bytes;
    r.fault = readDataFileBytes(path, DataFileSizeLimit, bytes);
    if (!r.fault.empty()) return r;
    bool cut = false;
    r.text = withCrLfLineEnds(dataTextOf(bytes, cut));
    // Half a character at the end: what else was lost cannot be told, so it is never written over.
    r.whole = !cut;
    if (cut)
        r.fault = u"it is cut short: it ends in half a character";
    else
        r.fault = textContentFault(r.text);
    return r;
}

} // namespace kv
