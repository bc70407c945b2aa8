#include "word_tools/conversion_tables.h"

#include "base/failure.h"
#include "core/table_shift.h"

#include <unordered_set>
#include <vector>

namespace kv::wordtools {

namespace {

using namespace table_shift;

unsigned shiftFor(std::size_t n, std::size_t i) {
    return Offset + n % ModulusN + i % ModulusI;
}

// n and the position of the k-th unit after the mark (k from 0), as each loader counts them.
std::size_t countedLength(std::size_t unitsAfterMark, MarkCounting c) {
    return c == MarkCounting::Counted ? unitsAfterMark + 1 : unitsAfterMark;
}
std::size_t position(std::size_t k, MarkCounting c) {
    return c == MarkCounting::Counted ? k + 2 : k + 1;
}

FailureError unitFailure(std::size_t k, const char16_t* what) {
    return FailureError(failure_no::Overflow, Text(what) + u" at unit " + numberText(long(k + 1)));
}

} // namespace

bool isConverterResource(TextView type, long id, MarkCounting& counting) {
    if (type == ConversionTableType) {
        counting = MarkCounting::Counted;
        return true;
    }
    if (type == QuoteGlyphsType && id == QuoteGlyphsId) {
        counting = MarkCounting::NotCounted;
        return true;
    }
    return false;
}

platform::Bytes packConverterText(TextView text, MarkCounting counting) {
    platform::Bytes out;
    out.reserve(2 + text.size() * 2);
    out.push_back(0xFF);
    out.push_back(0xFE);
    const std::size_t n = countedLength(text.size(), counting);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const unsigned u = text[k];
        unsigned c = (u + shiftFor(n, position(k, counting))) & 0xFFFF;
        if (c > ConverterThreshold) {
            // Only the threshold branch can give this unit back.
            c = unsigned(int(u) - ConverterAddend);
            if (c <= ConverterThreshold || c > 0xFFFF) throw unitFailure(k, u"No stored form");
        }
        out.push_back(std::uint8_t(c & 0xFF));
        out.push_back(std::uint8_t(c >> 8));
    }
    return out;
}

Text unpackConverterBytes(const platform::Bytes& bytes, MarkCounting counting) {
    const std::size_t units = bytes.size() / 2;
    if (units <= 1) return {};
    const std::size_t afterMark = units - 1;
    const std::size_t n = countedLength(afterMark, counting);
    Text out(afterMark, u'\0');
    for (std::size_t k = 0; k < afterMark; ++k) {
        const long c = long(bytes[2 * (k + 1)] | (bytes[2 * (k + 1) + 1] << 8));
        long v =
            c > long(ConverterThreshold) ? c + ConverterAddend : c - long(shiftFor(n, position(k, counting)));
        if (v < 0) v += 65536;
        if (v > 0xFFFF) throw unitFailure(k, u"Overflow");
        out[k] = char16_t(v);
    }
    return out;
}

namespace {

struct TableLine {
    Text find, rest; // rest: the replacement and anything after it
};

// The code point U+0080 to U+009F of the byte whose Windows-1252 character is `c`, or 0.
char16_t controlFormOf(char16_t c) {
    const std::uint8_t b = c > 0xFF ? unicodeToCp1252(c) : 0;
    return b >= 0x80 && b <= 0x9F ? char16_t(b) : 0;
}

// The line with every character of a byte from 0x80 to 0x9F in its control form; empty when it
// holds none.
Text controlFormFind(TextView find) {
    Text twin(find);
    bool any = false;
    for (char16_t& c : twin)
        if (const char16_t control = controlFormOf(c)) {
            c = control;
            any = true;
        }
    return any ? twin : Text();
}

bool isVowelSign(char16_t c) {
    return c >= 0x0BBE && c <= 0x0BCD;
}

bool isGranthaLetter(TextView unicode) {
    return unicode == u"ஜ" || unicode == u"ஷ" || unicode == u"ஸ" || unicode == u"ஹ" || unicode == u"க்ஷ";
}

} // namespace

Text withReadingForms(TextView table) {
    std::vector<TableLine> lines;
    for (std::size_t from = 0; from <= table.size();) {
        std::size_t end = table.find(u"\r\n", from);
        if (end == TextView::npos) end = table.size();
        const TextView line = table.substr(from, end - from);
        const std::size_t space = line.find(u' ');
        if (space == TextView::npos) return Text(table); // no rule table: the parse will say so
        lines.push_back({Text(line.substr(0, space)), Text(line.substr(space))});
        from = end + 2;
    }
    // The replacement of a line, without what follows a second space.
    const auto unicode = [](const TableLine& l) {
        return TextView(l.rest).substr(1, l.rest.find(u' ', 1) - 1);
    };
    std::size_t tail = lines.size();
    for (std::size_t i = 0; i < lines.size() && tail == lines.size(); ++i)
        if (const TextView u = unicode(lines[i]); !u.empty() && isVowelSign(u[0])) tail = i;
    Text prefixSigns, grantha, prefixSignLetters;
    std::vector<Text> granthaLetters;
    std::vector<const TableLine*> uSigns, afterSigns;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find.size() != 1) continue;
        const TextView u = unicode(lines[i]);
        if (i >= tail && (u == u"\u0BC6" || u == u"\u0BC7" || u == u"\u0BC8")) {
            prefixSigns += lines[i].find;
            prefixSignLetters += u;
        }
        if (i < tail && isGranthaLetter(u)) {
            grantha += lines[i].find;
            granthaLetters.emplace_back(u);
        }
        if (i >= tail && (u == u"\u0BC1" || u == u"\u0BC2")) uSigns.push_back(&lines[i]);
        if (i >= tail && u.size() == 1 && u[0] >= 0x0BBF && u[0] <= 0x0BC2) afterSigns.push_back(&lines[i]);
    }
    std::unordered_set<Text> finds(lines.size() * 2);
    for (const TableLine& l : lines)
        finds.insert(l.find);
    // The lines that stand before a line: a grantha letter with the pulli and a u sign after it.
    std::vector<std::vector<TableLine>> before(lines.size());
    for (std::size_t i = 0; i < tail; ++i) {
        const TextView u = unicode(lines[i]);
        if (lines[i].find.size() != 1 || u.empty() || u.back() != 0x0BCD ||
            !isGranthaLetter(u.substr(0, u.size() - 1)))
            continue;
        for (const TableLine* sign : uSigns) {
            TableLine withSign{lines[i].find + sign->find,
                               u" " + Text(u.substr(0, u.size() - 1)) + Text(unicode(*sign))};
            if (finds.insert(withSign.find).second) before[i].push_back(std::move(withSign));
        }
    }
    // A grantha letter read with a prefix sign and a lone ி, ீ, ு or ூ glyph after it: the fonts'
    // order cannot give a letter two signs, so the prefix sign glyph stood after the letter before,
    // as the C library writes it (ராஜேஷும் as 83 A7 84 A4), and is that letter's. Read so first in the
    // tail, which finds the letter in the font it was given and the glyph in the legacy font.
    if (tail < lines.size())
        for (const Text& letter : granthaLetters)
            for (char16_t sign : prefixSignLetters)
                for (const TableLine* after : afterSigns) {
                    TableLine read{letter + sign + after->find,
                                   u" " + Text(1, sign) + letter + Text(unicode(*after))};
                    if (finds.insert(read.find).second) before[tail].push_back(std::move(read));
                }
    const auto isPrefixSign = [&](char16_t c) { return prefixSigns.find(c) != Text::npos; };

    // The swapped lines: those with more after the pair follow their line; pairs alone wait for the
    // last line that finds a prefix sign before a letter.
    std::vector<std::vector<TableLine>> after(lines.size());
    std::vector<TableLine> pairs;
    std::size_t lastPrefixed = tail;
    for (std::size_t i = 0; i < tail; ++i) {
        const Text& f = lines[i].find;
        if (f.size() < 2 || !isPrefixSign(f[0])) continue;
        lastPrefixed = i;
        if (grantha.find(f[1]) == Text::npos) continue;
        TableLine swapped{Text(1, f[1]) + f[0] + f.substr(2), lines[i].rest};
        if (!finds.insert(swapped.find).second) continue;
        (f.size() > 2 ? after[i] : pairs).push_back(std::move(swapped));
    }
    if (lastPrefixed < tail)
        after[lastPrefixed].insert(after[lastPrefixed].end(), pairs.begin(), pairs.end());

    Text out;
    out.reserve(table.size() * 2);
    const auto put = [&](const TableLine& l) {
        if (!out.empty()) out += u"\r\n";
        out.append(l.find).append(l.rest);
        if (Text twin = controlFormFind(l.find); !twin.empty() && finds.insert(twin).second)
            out.append(u"\r\n").append(twin).append(l.rest);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const TableLine& l : before[i])
            put(l);
        put(lines[i]);
        for (const TableLine& l : after[i])
            put(l);
    }
    return out;
}

namespace {
bool loadInto(long id, TextView type, Text& text, const char16_t* tag, MarkCounting counting) {
    return reportOnFailure(tag, [&] {
        auto bytes = platform::loadResource(type, id);
        if (!bytes)
            throw FailureError(failure_no::ResourceNotFound, u"Resource with the identifier '" +
                                                                 numberText(id) + u"' of type '" +
                                                                 Text(type) + u"' not found");
        text = unpackConverterBytes(*bytes, counting);
    });
}
} // namespace

bool LoadConversionTable(long id, TextView type, Text& text) {
    if (!loadInto(id, type, text, u"GBTA1", MarkCounting::Counted)) return false;
    if (type == ConversionTableType && (id == towardUnicodeTableId(TsciiEncodingIndex, false) ||
                                        id == towardUnicodeTableId(TsciiEncodingIndex, true)))
        text = withReadingForms(text);
    return true;
}

bool LoadQuoteGlyphs(long id, TextView type, Text& text) {
    return loadInto(id, type, text, u"GIQ", MarkCounting::NotCounted);
}

} // namespace kv::wordtools
