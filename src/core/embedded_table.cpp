#include "core/embedded_table.h"

#include "base/failure.h"
#include "core/table_shift.h"

namespace kv {

namespace {
std::uint16_t shiftFor(std::size_t n, std::size_t i) {
    return std::uint16_t((table_shift::Offset + n % table_shift::ModulusN + i % table_shift::ModulusI) &
                         0xFFFF);
}
} // namespace

platform::Bytes packTableText(TextView text) {
    platform::Bytes out;
    out.reserve(2 + text.size() * 2);
    out.push_back(0xFF);
    out.push_back(0xFE);
    const std::size_t n = text.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::uint16_t v = std::uint16_t(text[k] + shiftFor(n, k + 1));
        out.push_back(std::uint8_t(v & 0xFF));
        out.push_back(std::uint8_t(v >> 8));
    }
    return out;
}

Text unpackTableBytes(const platform::Bytes& bytes) {
    const std::size_t units = bytes.size() / 2;
    if (units <= 1) return {};
    const std::size_t n = units - 1;
    Text out(n, u'\0');
    for (std::size_t k = 0; k < n; ++k) {
        std::uint16_t v = std::uint16_t(bytes[2 * (k + 1)] | (bytes[2 * (k + 1) + 1] << 8));
        out[k] = char16_t(std::uint16_t(v - shiftFor(n, k + 1)));
    }
    return out;
}

bool LoadResourceText(long id, TextView type, Text& text) {
    return reportOnFailure(u"GI1", [&] {
        auto bytes = platform::loadResource(type, id);
        if (!bytes)
            throw FailureError(failure_no::ResourceNotFound, u"Resource with the identifier '" +
                                                                 numberText(id) + u"' of type '" +
                                                                 Text(type) + u"' not found");
        text = unpackTableBytes(*bytes);
    });
}

long AscWUnsigned(TextView text) {
    return reportOnFailure(u"b-Aw", 0L, [&] { return text.empty() ? 0L : long(text[0]); });
}

namespace {

// `lineNumber` (from 1, counting every line of the source) names the line in a refusal.
Text unescape(TextView s, std::size_t lineNumber) {
    Text out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            if (s[i + 1] == u'\\') {
                out.push_back(u'\\');
                ++i;
                continue;
            }
            if (s[i + 1] == u'u' && i + 2 < s.size() && s[i + 2] == u'{') {
                std::size_t j = i + 3;
                char32_t cp = 0;
                bool tooLarge = false;
                while (j < s.size() && hexDigitValue(s[j]) >= 0) {
                    cp = cp * 16 + char32_t(hexDigitValue(s[j++]));
                    // Stops the value from wrapping round into a valid one.
                    if (cp > 0x10FFFF) {
                        tooLarge = true;
                        cp = 0x110000;
                    }
                }
                if (j < s.size() && s[j] == u'}' && j > i + 3) {
                    if (tooLarge || (cp >= 0xD800 && cp <= 0xDFFF))
                        throw FailureError(failure_no::InvalidCall, u"Line " + numberText(long(lineNumber)) +
                                                                        u": " + Text(s.substr(i, j + 1 - i)) +
                                                                        u" is no character");
                    out += fromCodePoints({cp});
                    i = j;
                    continue;
                }
            }
        }
        out.push_back(s[i]);
    }
    return out;
}
} // namespace

Text readableTableSource(std::string_view utf8) {
    Text src = fromUtf8(utf8);
    if (startsWith(src, u"\uFEFF")) src.erase(0, 1);
    src = replaceAll(src, u"\r\n", u"\n");
    std::vector<Text> kept;
    const std::vector<Text> lines = split(src, u"\n");
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].empty() || lines[n][0] == u'#') continue;
        kept.push_back(unescape(lines[n], n + 1));
    }
    return join(kept, u"\r\n");
}

std::vector<TableLine> parseTabTable(TextView tableText) {
    // Read in place and counted first: a table is read at every start, and copies of its lines
    // in growing vectors would touch several times the memory that the lines take.
    std::size_t count = 0;
    for (std::size_t at = tableText.find(u'\t'); at != TextView::npos; at = tableText.find(u'\t', at + 1))
        ++count;
    std::vector<TableLine> lines;
    lines.reserve(count);
    for (std::size_t from = 0; from <= tableText.size();) {
        std::size_t end = tableText.find(u"\r\n", from);
        if (end == TextView::npos) end = tableText.size();
        const TextView line = tableText.substr(from, end - from);
        from = end + 2;
        const std::size_t tab = line.find(u'\t');
        if (tab == TextView::npos) continue;
        const std::size_t next = line.find(u'\t', tab + 1);
        lines.push_back(
            {Text(line.substr(0, tab)),
             Text(line.substr(tab + 1, next == TextView::npos ? TextView::npos : next - tab - 1))});
    }
    return lines;
}

} // namespace kv
