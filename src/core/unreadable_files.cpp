#include "core/unreadable_files.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "platform/message_box.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

Text readDataFileBytes(TextView path, std::uintmax_t sizeLimit, std::string& bytes) {
    bytes.clear();
    const std::string name = toUtf8(path);
    const auto systemSaid = [](int error) {
        switch (error) {
        case ENOENT:
            return Text(MissingFileFault);
        case ELOOP:
            return Text(u"it is a symbolic link that leads round in a circle");
        case EACCES:
        case EPERM:
            return Text(u"it may not be read (permission denied)");
        default:
            return u"the system could not read it (" + fromUtf8(std::strerror(error)) + u")";
        }
    };
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(name.c_str(), &link) == 0)
            return u"it is a symbolic link to a file that is not there";
        return systemSaid(error);
    }
    // Only an ordinary file is opened: opening a pipe could wait for a writer, and a device may
    // never end or do something on being opened.
    const auto notAFile = [](mode_t mode) -> Text {
        if (S_ISREG(mode)) return Text();
        if (S_ISDIR(mode)) return u"it is a folder, not a file";
        if (S_ISFIFO(mode)) return u"it is a named pipe, not a file";
        if (S_ISCHR(mode) || S_ISBLK(mode)) return u"it is a device, not a file";
        return u"it is no ordinary file";
    };
    if (Text fault = notAFile(st.st_mode); !fault.empty()) return fault;
    const auto tooLarge = [&](std::uintmax_t size) {
        return u"it is far larger than such a file can be (" + numberText(static_cast<long long>(size)) +
               u" bytes)";
    };
    if (std::uintmax_t(st.st_size) > sizeLimit) return tooLarge(std::uintmax_t(st.st_size));
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return systemSaid(errno);
    Text fault;
    // Replaced meanwhile by something else: what is open now is what counts.
    if (::fstat(fd, &st) != 0)
        fault = systemSaid(errno);
    else
        fault = notAFile(st.st_mode);
    char buffer[16384];
    while (fault.empty()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fault = systemSaid(errno);
        if (n <= 0) break;
        if (bytes.size() + std::size_t(n) > sizeLimit) fault = tooLarge(bytes.size() + std::size_t(n));
        bytes.append(buffer, std::size_t(n));
    }
    ::close(fd);
    if (!fault.empty()) bytes.clear();
    return fault;
}

} // namespace kv
