#include "translit_tools/url_normalizer.h"

#include "base/failure.h"
#include "core/keyed_settings.h"

#include <string>

namespace kv::translit {

namespace {

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1; // lower case ends a run
}

// A plain character as bytes: one byte up to U+00FF, its UTF-8 above (a surrogate pair whole).
void appendPlain(std::string& bytes, TextView piece) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] <= 0xFF) {
            bytes.push_back(char(piece[i]));
            continue;
        }
        std::size_t n = 1;
        if (piece[i] >= 0xD800 && piece[i] <= 0xDBFF && i + 1 < piece.size() && piece[i + 1] >= 0xDC00 &&
            piece[i + 1] <= 0xDFFF)
            n = 2;
        bytes += toUtf8(piece.substr(i, n));
        i += n - 1;
    }
}

bool isHostChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
           c == u'-';
}

} // namespace

UrlDecodeResult decodePercentUrl(TextView input) {
    UrlDecodeResult result;
    if (trimSpaces(input).empty()) return result;
    const std::vector<Text> pieces = split(input, u"%");
    std::string bytes;
    appendPlain(bytes, pieces[0]);
    for (std::size_t p = 1; p < pieces.size(); ++p) {
        const Text& piece = pieces[p];
        std::size_t run = 0;
        unsigned long value = 0;
        for (; run < piece.size() && hexDigit(piece[run]) >= 0; ++run)
            if (value <= 255) value = value * 16 + unsigned(hexDigit(piece[run]));
        if (run > 0) {
            if (value > 255) {
                result.end = UrlDecodeEnd::Emptied;
                return result;
            }
            bytes.push_back(char(value));
        }
        appendPlain(bytes, TextView(piece).substr(run));
    }
    result.end = UrlDecodeEnd::Decoded;
    result.text = fromUtf8(bytes);
    return result;
}

bool isWebAddress(TextView text) {
    std::size_t at;
    if (text.starts_with(u"http://"))
        at = 7;
    else if (text.starts_with(u"https://"))
        at = 8;
    else
        return false;
    const std::size_t hostStart = at;
    while (at < text.size() && isHostChar(text[at]))
        ++at;
    const TextView host = text.substr(hostStart, at - hostStart);
    if (host.empty() || host.front() == u'.' || host.front() == u'-' || host.find(u"..") != TextView::npos)
        return false;
    if (at < text.size() && text[at] == u':') {
        const std::size_t portStart = ++at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
            ++at;
        if (at == portStart || at - portStart > 5) return false;
    }
    if (at < text.size() && text[at] != u'/' && text[at] != u'?' && text[at] != u'#') return false;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at];
        if (c <= 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == u'"' || c == u'<' || c == u'>' ||
            c == u'\\' || c == u'^' || c == u'`' || c == u'{' || c == u'|' || c == u'}' || c == 0xFFFD)
            return false;
    }
    return true;
}

std::optional<Text> addressToOpen(TextView output) {
    const std::size_t first = output.find(u"http");
    if (first == TextView::npos) return std::nullopt;
    const std::size_t second = output.find(u"http", first + 1);
    const TextView span = output.substr(first, second == TextView::npos ? TextView::npos : second - first);
    // The line break after an address is no part of it either.
    Text address = trimWhite(replaceAll(span, u"\r", u""));
    if (!isWebAddress(address)) return std::nullopt;
    return address;
}

Text urlNormalizerSettingsPath() {
    return GetBaseFolder(u"URL Normalizer") + u"Settings.txt";
}

Text GetUrlNormalizerSetting(TextView key) {
    return reportOnFailure(u"UV - GsUv", Text(), [&] {
        return trimSpaces(KeyedSettingsFile::read(urlNormalizerSettingsPath()).value(key).value_or(Text()));
    });
}

void SetUrlNormalizerSetting(TextView key, TextView value) {
    reportOnFailure(u"UV - WsUv", [&] {
        const Text path = urlNormalizerSettingsPath();
        KeyedSettingsFile file = KeyedSettingsFile::readToRewrite(path);
        file.put(key, value); // a missing key: the file is written back as it was read
        file.write(path);
    });
}

} // namespace kv::translit
