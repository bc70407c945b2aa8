/*
 * Implements the UTF-16 text helpers: search and replace, splitting, line ends, trimming, ASCII
 * case folding, number text, and conversion to and from UTF-8 and Windows-1252. Both UTF-8
 * conversions fill a fixed stack block and append it to the target whenever it nears full. They
 * take long runs of three-byte characters (and, with SSE2, eight ASCII units) in one go, and can
 * rewrite line breaks in the same pass through convertLineBreak. splitLines and withCrLfLineEnds
 * share nextLineEnd, so they agree that CR LF, LF and CR each end a line.
 */
#include "base/text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kv {

Text replaceAll(TextView text, TextView find, TextView repl) {
    Text out(text);
    replaceAllInPlace(out, find, repl);
    return out;
}

bool replaceAllInPlace(Text& text, TextView find, TextView repl) {
    // Returns false without touching the text when find is empty, longer than the text or absent.
    if (find.empty() || text.size() < find.size()) return false;
    std::size_t pos = text.find(find);
    if (pos == Text::npos) return false;
    if (find.size() == repl.size()) {
        // Same length: overwrite in place, no reallocation.
        while (pos != Text::npos) {
            // The search resumes after the inserted text, so a repl that contains find is not
            // replaced again and the loop ends.
            text.replace(pos, find.size(), repl);
            pos = text.find(find, pos + repl.size());
        }
        return true;
    }
    // Other lengths copy the gaps and replacements into a new string and swap it in: with find "X"
    // and repl "YY", "aXbX" becomes "aYYbYY".
    Text out;
    out.reserve(repl.size() > find.size() ? text.size() + text.size() / 8 : text.size());
    std::size_t from = 0;
    while (pos != Text::npos) {
        out.append(text, from, pos - from);
        out.append(repl);
        from = pos + find.size();
        pos = text.find(find, from);
    }
    out.append(text, from, Text::npos);
    text.swap(out);
    return true;
}

std::vector<Text> split(TextView text, TextView sep) {
    std::vector<Text> parts;
    if (sep.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    // Adjacent separators give empty parts: "a,,b" split at "," is "a", "", "b"; an empty text is
    // one empty part.
    std::size_t from = 0;
    for (;;) {
        std::size_t pos = text.find(sep, from);
        if (pos == TextView::npos) {
            parts.emplace_back(text.substr(from));
            return parts;
        }
        parts.emplace_back(text.substr(from, pos - from));
        from = pos + sep.size();
    }
}

namespace {

// Where the next line end at or after `from` begins (text.size() when none), and its length.
std::size_t nextLineEnd(TextView text, std::size_t from, std::size_t& length) {
    const std::size_t at = text.find_first_of(u"\r\n", from);
    if (at == TextView::npos) {
        length = 0;
        return text.size();
    }
    // A CR is a two-unit end only when an LF follows it: "a\r\nb" gives end 1 and length 2, "a\rb"
    // gives length 1.
    length = text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
    return at;
}

} // namespace

std::vector<Text> splitLines(TextView text) {
    std::vector<Text> lines;
    for (std::size_t from = 0;;) {
        std::size_t length = 0;
        const std::size_t end = nextLineEnd(text, from, length);
        lines.emplace_back(text.substr(from, end - from));
        // Every line end opens a new line, so "a\nb\n" gives "a", "b", "", and an empty text gives
        // one empty line.
        if (length == 0) return lines;
        from = end + length;
    }
}

Text withCrLfLineEnds(TextView text) {
    Text out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t from = 0;;) {
        std::size_t length = 0;
        const std::size_t end = nextLineEnd(text, from, length);
        out.append(text.substr(from, end - from));
        // Text after the last line end is copied without adding one; each CR, LF or CR LF becomes
        // exactly one CR LF.
        if (length == 0) return out;
        out.append(u"\r\n");
        from = end + length;
    }
}

Text join(const std::vector<Text>& parts, TextView sep) {
    Text out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(sep);
        out.append(parts[i]);
    }
    return out;
}

Text trimSpaces(TextView text) {
    // Only U+0020 is removed; a text of nothing but spaces gives an empty text.
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return Text(text.substr(b, e - b));
}

Text trimRightSpaces(TextView text) {
    std::size_t e = text.size();
    while (e > 0 && text[e - 1] == u' ')
        --e;
    return Text(text.substr(0, e));
}

static bool isWhite(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

Text trimWhite(TextView text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isWhite(text[b]))
        ++b;
    while (e > b && isWhite(text[e - 1]))
        --e;
    return Text(text.substr(b, e - b));
}

bool startsWith(TextView text, TextView prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
bool endsWith(TextView text, TextView suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
bool contains(TextView text, TextView part) {
    return text.find(part) != TextView::npos;
}

// Only A to Z fold, so other letters compare exactly in equalsIgnoreCase and stay as they are in
// toLowerAscii.
static char16_t lowerAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

bool equalsIgnoreCase(TextView a, TextView b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

Text toLowerAscii(TextView text) {
    Text out(text);
    for (auto& c : out)
        c = lowerAscii(c);
    return out;
}

static void appendCodePoint(Text& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(char16_t(cp));
    } else {
        // U+1F600 less 0x10000 is 0xF600, whose top ten bits 0x3D give D83D and low ten bits 0x200
        // give DE00.
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    }
}

namespace {

// Units are converted into a small buffer and appended from there: no per-unit bookkeeping in the
// target string, and nothing reserved beyond what the text needs.
constexpr std::size_t BulkBlock = 4096;

// A line break at p (p < end) as `breaks` asks: writes its units at w and returns how many units
// of the input it spans, or 0 when p is no line break the conversion changes.
template <class In, class Out>
std::size_t convertLineBreak(const In* p, const In* end, LineBreaks breaks, Out*& w) {
    // The pair check needs p + 1 < end, so a CR that ends the input is handled as a lone CR.
    const bool pair = p[0] == In('\r') && p + 1 < end && p[1] == In('\n');
    if (breaks == LineBreaks::ToCrLf && (p[0] == In('\r') || p[0] == In('\n'))) {
        *w++ = Out('\r');
        *w++ = Out('\n');
        return pair ? 2 : 1;
    }
    if (breaks == LineBreaks::CrLfToLf && pair) {
        *w++ = Out('\n');
        return 2;
    }
    // Returning 0 makes the caller copy the unit unchanged, as with a lone CR or LF under
    // CrLfToLf.
    return 0;
}

} // namespace

Text fromUtf8(std::string_view s) {
    Text out;
    // UTF-16 never needs more units than UTF-8 has bytes (four bytes give at most two units), so
    // this reserve is enough.
    out.reserve(s.size());
    appendFromUtf8(out, s);
    return out;
}

void appendFromUtf8(Text& out, std::string_view s, LineBreaks breaks, std::size_t* invalidBytes) {
    // Two spare units: the top check leaves room, and one step writes at most two units (a
    // surrogate pair or CR LF).
    char16_t buf[BulkBlock + 2];
    char16_t* w = buf;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* const end = p + s.size();
    while (p < end) {
        if (w >= buf + BulkBlock) {
            out.append(buf, w);
            w = buf;
        }
        const unsigned b = *p;
        if (b < 0x80) {
            if ((b == '\r' || b == '\n') && breaks != LineBreaks::Keep)
                if (const std::size_t n = convertLineBreak(p, end, breaks, w)) {
                    p += n;
                    continue;
                }
            *w++ = char16_t(b);
            ++p;
            continue;
        }
        // Most text beyond ASCII is in three bytes (every Indian script): a stretch of them is
        // decoded at once, as far as the block has room.
        if (b >= 0xE0 && b <= 0xEF) {
            const auto* q = p;
            // The run is bounded by the whole three-byte groups left in the input and by the
            // block's room, so q[0..2] stay in range and each unit fits.
            for (std::size_t most = std::min(std::size_t(end - p) / 3, std::size_t(buf + BulkBlock - w));
                 most > 0; --most, q += 3) {
                const unsigned lead = q[0], mid = q[1], last = q[2];
                if ((lead & 0xF0) != 0xE0 || (mid & 0xC0) != 0x80 || (last & 0xC0) != 0x80) break;
                const unsigned cp = ((lead & 0x0F) << 12) | ((mid & 0x3F) << 6) | (last & 0x3F);
                // An overlong form or a surrogate ends the run; that sequence is taken again
                // below, where it becomes U+FFFD.
                if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) break;
                *w++ = char16_t(cp);
            }
            if (q != p) {
                p = q;
                continue;
            }
        }
        int k;
        char32_t cp, min;
        if (b >= 0xC2 && b <= 0xDF) {
            k = 1;
            cp = b & 0x1F;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            k = 2;
            cp = b & 0x0F;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            k = 3;
            cp = b & 0x07;
            min = 0x10000;
        } else {
            *w++ = 0xFFFD;
            // Any other byte (C0, C1, F5 and above, or a stray continuation byte) stands alone:
            // one U+FFFD and one invalid byte each.
            ++p;
            if (invalidBytes) ++*invalidBytes;
            continue;
        }
        std::ptrdiff_t j = 1;
        bool ok = true;
        for (; j <= k; ++j) {
            if (j >= end - p || (p[j] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (p[j] & 0x3F);
        }
        // E2 82 41 stops at the 41 with j = 2, so one U+FFFD covers two bytes and the 41 decodes
        // next as "A"; a complete but overlong E0 80 80 skips all three.
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            *w++ = 0xFFFD;
            p += ok ? k + 1 : j; // skip the lead and the continuation bytes seen
            if (invalidBytes) *invalidBytes += std::size_t(ok ? k + 1 : j);
            continue;
        }
        if (cp < 0x10000) {
            *w++ = char16_t(cp);
        } else {
            cp -= 0x10000;
            *w++ = char16_t(0xD800 + (cp >> 10));
            *w++ = char16_t(0xDC00 + (cp & 0x3FF));
        }
        p += k + 1;
    }
    out.append(buf, w);
}

std::string toUtf8(TextView t) {
    std::string out;
    // Each unit gives at most three bytes (a pair gives four for two units), so three per unit is
    // enough.
    out.reserve(t.size() * 3);
    appendUtf8(out, t);
    return out;
}

void appendUtf8(std::string& out, TextView t, LineBreaks breaks) {
    // Eight spare bytes: the SSE2 path stores eight at once, and the three-byte run writes four
    // bytes per character.
    char buf[BulkBlock + 8];
    char* w = buf;
    const char16_t* p = t.data();
    const char16_t* const end = p + t.size();
    while (p < end) {
        if (w >= buf + BulkBlock) {
            out.append(buf, w);
            w = buf;
        }
        char32_t cp = *p;
#ifdef __SSE2__
        // Eight ASCII characters at a time (the Latin of converted text), line breaks aside.
        if (cp < 0x80 && end - p >= 8 && p[1] < 0x80) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // odd marks each lane with a bit at 0x80 or above and, when breaks are converted, each
            // CR and LF; only a group with no marked lane is packed to bytes.
            __m128i odd = _mm_andnot_si128(
                _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(-0x80)), _mm_setzero_si128()),
                _mm_set1_epi16(-1));
            if (breaks != LineBreaks::Keep)
                odd = _mm_or_si128(odd, _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'\r')),
                                                     _mm_cmpeq_epi16(v, _mm_set1_epi16(u'\n'))));
            if (_mm_movemask_epi8(odd) == 0) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(w), _mm_packus_epi16(v, v));
                w += 8;
                p += 8;
                continue;
            }
        }
#endif
        if (cp < 0x80) {
            if ((cp == u'\r' || cp == u'\n') && breaks != LineBreaks::Keep)
                if (const std::size_t n = convertLineBreak(p, end, breaks, w)) {
                    p += n;
                    continue;
                }
            *w++ = char(cp);
            ++p;
            continue;
        }
        // Most text beyond ASCII is in three bytes (every Indian script): a stretch of them is
        // written at once, as far as the block has room.
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
            // Each as one four-byte store (the fourth written over by the next), in the block's room.
            const char16_t* const stop =
                p + std::min(std::size_t(end - p), std::size_t(buf + BulkBlock + 7 - w) / 3);
            // stop keeps the last four-byte store inside the buffer: at w = buf + 4095 the room is
            // 8, so two characters fit, writing up to byte 4101 of 4104.
            do {
                if constexpr (std::endian::native == std::endian::little) {
                    // The low three bytes are the lead and two continuation bytes, and the top
                    // byte is zero: U+0B95 gives E0 AE 95.
                    const std::uint32_t bytes =
                        0x8080E0u | (cp >> 12) | ((cp << 2) & 0x3F00u) | ((cp & 0x3Fu) << 16);
                    std::memcpy(w, &bytes, 4);
                } else {
                    w[0] = char(0xE0 | (cp >> 12));
                    w[1] = char(0x80 | ((cp >> 6) & 0x3F));
                    w[2] = char(0x80 | (cp & 0x3F));
                }
                w += 3;
            } while (++p < stop && (cp = *p) >= 0x800 && (cp < 0xD800 || cp > 0xDFFF));
            continue;
        }
        // D83D DE00 joins into U+1F600, written as F0 9F 98 80.
        if (cp >= 0xD800 && cp <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        ++p;
        if (cp < 0x800) {
            *w++ = char(0xC0 | (cp >> 6));
            *w++ = char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *w++ = char(0xE0 | (cp >> 12));
            *w++ = char(0x80 | ((cp >> 6) & 0x3F));
            *w++ = char(0x80 | (cp & 0x3F));
        } else {
            *w++ = char(0xF0 | (cp >> 18));
            *w++ = char(0x80 | ((cp >> 12) & 0x3F));
            *w++ = char(0x80 | ((cp >> 6) & 0x3F));
            *w++ = char(0x80 | (cp & 0x3F));
        }
    }
    out.append(buf, w);
}

Text numberText(long long n) {
    // Thirty-two chars hold any long long, whose longest text, with its sign, is twenty.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    return Text(buf, r.ptr);
}

bool parseInt(TextView text, long long& out) {
    // Parsing stops at the first non-digit, so "12abc" reads 12, while "+" or "abc" gives false.
    Text t = trimWhite(text);
    if (t.empty()) return false;
    std::size_t i = 0;
    bool neg = false;
    if (t[0] == u'-' || t[0] == u'+') {
        neg = t[0] == u'-';
        ++i;
    }
    if (i >= t.size() || t[i] < u'0' || t[i] > u'9') return false;
    long long v = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
        // Refuses once one more digit could take v past the largest long long, returning false
        // with out unchanged.
        if (v > (0x7fffffffffffffffLL - 9) / 10) return false;
        v = v * 10 + (t[i] - u'0');
    }
    out = neg ? -v : v;
    return true;
}

Text fromCodePoints(std::initializer_list<char32_t> cps) {
    Text out;
    for (char32_t cp : cps)
        appendCodePoint(out, cp);
    return out;
}

// The published Windows-1252 assignments for 0x80..0x9F; 0 marks the five unassigned bytes.
static constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                             0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t cp1252ToUnicode(std::uint8_t b) {
    // Only 0x80..0x9F use the table; every other byte is the same code point.
    if (b >= 0x80 && b <= 0x9F) {
        char16_t c = kCp1252High[b - 0x80];
        return c ? c : char16_t(b); // unassigned bytes map through, as the system's converter does
    }
    return b;
}

std::uint8_t unicodeToCp1252(char16_t c) {
    // Other characters are searched in the table. A C1 control whose byte is unassigned maps back
    // to that byte, so the round trip holds; anything else gives 0.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return std::uint8_t(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return std::uint8_t(0x80 + i);
    if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80] == 0) return std::uint8_t(c);
    return 0;
}

} // namespace kv
