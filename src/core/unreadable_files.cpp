#include "core/unreadable_files.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "platform/message_box.h"

#include <filesystem>
#include <set>
#include <utility>

namespace kv {

namespace {

struct Noted {
    std::vector<Text> waiting;
    std::set<Text> seen;
};

Noted& noted() {
    static Noted n;
    return n;
}

} // namespace

void noteUnreadableFile(TextView path) {
    Noted& n = noted();
    if (n.seen.insert(Text(path)).second) n.waiting.emplace_back(path);
}

std::vector<Text> takeUnreadableFiles() {
    Noted& n = noted();
    return std::exchange(n.waiting, {});
}

Text unreadableFilesMessage(const std::vector<Text>& paths) {
    const Text crlf = u"\r\n";
    Text t = paths.size() == 1
                 ? u"Korvel++ could not read this file: it is empty or damaged." + crlf + crlf
                 : u"Korvel++ could not read these files: they are empty or damaged." + crlf + crlf;
    for (const Text& p : paths)
        t += p + crlf;
    t += crlf;
    t += paths.size() == 1 ? u"Its defaults are used instead." : u"Their defaults are used instead.";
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

bool isTextContent(TextView text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r') continue;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFD || c == 0xFFFE || c == 0xFFFF) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

} // namespace kv
