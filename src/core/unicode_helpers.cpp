/*
 * Stateless conversions over UTF-16 units: the shortest erase-and-retype step between two texts,
 * surrogate pairs and code points, hexadecimal code texts, and Windows-1252 bytes 0x80 to 0x9F.
 * The Windows-1252 routines share Cp1252Table, which either lookup fills on first use.
 */
#include "core/unicode_helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

void DiffAfterCommonPrefix(TextView oldText, std::int16_t& eraseCount, Text& newText) {
    // The engine's texts are single words; longer texts are still diffed whole, with the count
    // limited to what fits.
    const std::size_t a = oldText.size();
    const std::size_t b = newText.size();
    const std::size_t n = std::min(a, b);
    std::size_t p = 0;
    // "abcd" against "abxy" stops at p = 2, so eraseCount is 2 and newText becomes "xy".
    while (p < n && oldText[p] == newText[p])
        ++p;
    eraseCount =
        static_cast<std::int16_t>(std::min<std::size_t>(a - p, std::numeric_limits<std::int16_t>::max()));
    newText.erase(0, p);
}

std::int32_t SurrogatesToCodePoint(std::int32_t high, std::int32_t low) {
    if (high < 0xD800 || high > 0xDBFF || low < 0xDC00 || low > 0xDFFF) return -1;
    // 0xD83D and 0xDE00 give 0x3D times 0x400, plus 0x200, plus 0x10000, which is 0x1F600.
    return (high - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000;
}

std::int32_t CodePointOfText(TextView text) {
    if (text.empty()) return 0;
    const std::int32_t u1 = text[0];
    if (text.size() == 1) return u1;
    const std::int32_t cp = SurrogatesToCodePoint(u1, text[1]);
    // A first unit that does not start a valid pair is returned alone.
    return cp < 0 ? u1 : cp;
}

Text CodePointToSurrogates(std::int32_t value) {
    if (value < 0x10000 || value > 0x10FFFF) return Text();
    const std::int32_t v = value - 0x10000;
    // The reverse of SurrogatesToCodePoint: 0x1F600 gives 0xD83D and 0xDE00.
    return Text{char16_t(0xD800 + v / 0x400), char16_t(0xDC00 + v % 0x400)};
}

Text CodePointToText(std::int32_t value) {
    // Gives only the two-unit form, so a value at or below U+FFFF gives empty text.
    return CodePointToSurrogates(value);
}

Text HexCode(std::int32_t value) {
    if (value < 0) return Text();
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    Text out;
    for (auto v = static_cast<std::uint32_t>(value); v != 0; v >>= 4)
        out.insert(out.begin(), digits[v & 0xF]);
    // 0x41 gives "0041"; 0 gives "0000", because the loop adds no digit.
    if (out.size() < 4) out.insert(0, 4 - out.size(), u'0');
    return out;
}

std::int32_t HexToLong(TextView text) {
    if (text.empty()) return -1;
    std::uint64_t v = 0;
    for (char16_t c : text) {
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else
            return -1;
        v = v * 16 + std::uint64_t(d);
        // Checked after each digit, so nine digits such as "100000000" return -1 before any
        // overflow.
        if (v > 0xFFFFFFFFull) return -1;
    }
    // Eight digits with the top bit set wrap as a signed 32-bit value would.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

std::array<std::int32_t, 54> Cp1252Table{};

void InitCp1252Table() {
    std::array<std::pair<std::int32_t, std::int32_t>, 32> pairs{};
    std::size_t n = 0;
    for (int b = 0x80; b <= 0x9F; ++b) {
        const char16_t c = cp1252ToUnicode(std::uint8_t(b));
        // Bytes that cp1252ToUnicode maps to themselves are left out; the rest are paired with
        // their code point.
        if (c != char16_t(b)) pairs[n++] = {std::int32_t(c), b};
    }
    // Sorting on the code point makes entries 0..26 ascend, with their bytes following in the same
    // order.
    std::sort(pairs.begin(), pairs.begin() + std::ptrdiff_t(n));
    for (std::size_t k = 0; k < n && k < 27; ++k) {
        Cp1252Table[k] = pairs[k].first;
        Cp1252Table[k + 27] = pairs[k].second;
    }
}

namespace {
void ensureCp1252Table() {
    // Filled on first use, when the first entry is still 0.
    if (Cp1252Table[0] == 0) InitCp1252Table();
}
} // namespace

std::int32_t Cp1252ByteToUnicode(std::int32_t byteValue) {
    ensureCp1252Table();
    for (std::size_t k = 0; k < 27; ++k)
        if (Cp1252Table[k + 27] == byteValue) return Cp1252Table[k];
    return 0;
}

std::int32_t UnicodeToCp1252Byte(std::int32_t codePoint) {
    ensureCp1252Table();
    for (std::size_t k = 0; k < 27; ++k)
        if (Cp1252Table[k] == codePoint) return Cp1252Table[k + 27];
    return 0;
}

std::int32_t RoundAwayFromZero(double value) {
    if (!std::isfinite(value)) return 0;
    // NaN and infinities give 0; a result outside 32 bits gives 0.
    const double r = value < 0 ? std::floor(value) : std::ceil(value);
    if (r > std::numeric_limits<std::int32_t>::max() || r < std::numeric_limits<std::int32_t>::min())
        return 0;
    return static_cast<std::int32_t>(r);
}

Text DropLastChar(TextView text) {
    return text.empty() ? Text() : Text(text.substr(0, text.size() - 1));
}

} // namespace kv
