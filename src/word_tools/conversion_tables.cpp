#include "word_tools/conversion_tables.h"

#include "base/failure.h"
#include "core/table_shift.h"

#include <algorithm>
#include <bit>
#include <deque>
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

// A line of the table, or one made for it: its find text and the rest (the replacement and
// anything after it), in the table's text or in text that stays where it is.
struct TableLine {
    TextView find, rest;
};

// The find texts met so far: open addressing over views of them, twice the room of those held.
class FindSet {
  public:
    explicit FindSet(std::size_t expected) : slots_(std::bit_ceil(expected * 2 + 2)) {}

    // True where `find` was not held yet; it is held then.
    bool insert(TextView find) {
        if (2 * (held_ + 1) > slots_.size()) grow();
        TextView& slot = slotOf(find);
        if (slot.data() != nullptr) return false;
        slot = find;
        ++held_;
        return true;
    }

  private:
    TextView& slotOf(TextView find) {
        std::size_t h = 14695981039346656037u;
        for (char16_t c : find)
            h = (h ^ c) * 1099511628211u;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = (h ^ (h >> 32)) & mask;; i = (i + 1) & mask)
            if (slots_[i].data() == nullptr || slots_[i] == find) return slots_[i];
    }
    void grow() {
        std::vector<TextView> old(slots_.size() * 2);
        old.swap(slots_);
        for (TextView v : old)
            if (v.data() != nullptr) slotOf(v) = v;
    }

    std::vector<TextView> slots_; // an empty one has no data; a find text held always has some
    std::size_t held_ = 0;
};

// The code point U+0080 to U+009F of the byte whose Windows-1252 character is `c`, or 0.
char16_t controlFormOf(char16_t c) {
    const std::uint8_t b = c > 0xFF ? unicodeToCp1252(c) : 0;
    return b >= 0x80 && b <= 0x9F ? char16_t(b) : 0;
}

// The find text with every character of a byte from 0x80 to 0x9F in its control form; empty when
// it holds none.
Text controlFormFind(TextView find) {
    std::size_t k = 0;
    while (k < find.size() && controlFormOf(find[k]) == 0)
        ++k;
    if (k == find.size()) return Text();
    Text twin(find);
    for (; k < twin.size(); ++k)
        if (const char16_t control = controlFormOf(twin[k])) twin[k] = control;
    return twin;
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
    lines.reserve(table.size() / 8);
    // Lines end in CR LF; a line's find text ends at its first space.
    const std::size_t size = table.size();
    for (std::size_t from = 0; from <= size;) {
        std::size_t end = from;
        while (end < size && !(table[end] == u'\r' && end + 1 < size && table[end + 1] == u'\n'))
            ++end;
        std::size_t space = from;
        while (space < end && table[space] != u' ')
            ++space;
        if (space == end) return Text(table); // no rule table: the parse will say so
        lines.push_back({table.substr(from, space - from), table.substr(space, end - space)});
        from = end + 2;
    }
    // The lines made here keep their texts in `made`, where they stay as more are made.
    std::deque<Text> made;
    const auto make = [&](Text find, Text rest) {
        const Text& f = made.emplace_back(std::move(find));
        const Text& r = made.emplace_back(std::move(rest));
        return TableLine{f, r};
    };
    // The replacement of a line, without what follows a second space.
    const auto unicode = [](const TableLine& l) { return l.rest.substr(1, l.rest.find(u' ', 1) - 1); };
    std::size_t tail = lines.size();
    for (std::size_t i = 0; i < lines.size() && tail == lines.size(); ++i)
        if (const TextView u = unicode(lines[i]); !u.empty() && isVowelSign(u[0])) tail = i;
    Text prefixSigns, grantha, prefixSignLetters;
    std::vector<TextView> granthaLetters;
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
            granthaLetters.push_back(u);
        }
        if (i >= tail && (u == u"\u0BC1" || u == u"\u0BC2")) uSigns.push_back(&lines[i]);
        if (i >= tail && u.size() == 1 && u[0] >= 0x0BBF && u[0] <= 0x0BC2) afterSigns.push_back(&lines[i]);
    }
    FindSet finds(lines.size() + granthaLetters.size() * prefixSignLetters.size() * afterSigns.size());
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
            const TableLine withSign = make(Text(lines[i].find) + Text(sign->find),
                                            u" " + Text(u.substr(0, u.size() - 1)) + Text(unicode(*sign)));
            if (finds.insert(withSign.find)) before[i].push_back(withSign);
        }
    }
    // A grantha letter read with a prefix sign and a lone ி, ீ, ு or ூ glyph after it: the fonts'
    // order cannot give a letter two signs, so the prefix sign glyph stood after the letter before,
    // as the C library writes it (ராஜேஷும் as 83 A7 84 A4), and is that letter's. Read so first in the
    // tail, which finds the letter in the font it was given and the glyph in the legacy font.
    if (tail < lines.size())
        for (const TextView letter : granthaLetters)
            for (char16_t sign : prefixSignLetters)
                for (const TableLine* after : afterSigns) {
                    const TableLine read = make(Text(letter) + sign + Text(after->find),
                                                u" " + Text(1, sign) + Text(letter) + Text(unicode(*after)));
                    if (finds.insert(read.find)) before[tail].push_back(read);
                }
    const auto isPrefixSign = [&](char16_t c) { return prefixSigns.find(c) != Text::npos; };

    // The swapped lines: those with more after the pair follow their line; pairs alone wait for the
    // last line that finds a prefix sign before a letter.
    std::vector<std::vector<TableLine>> after(lines.size());
    std::vector<TableLine> pairs;
    std::size_t lastPrefixed = tail;
    for (std::size_t i = 0; i < tail; ++i) {
        const TextView f = lines[i].find;
        if (f.size() < 2 || !isPrefixSign(f[0])) continue;
        lastPrefixed = i;
        if (grantha.find(f[1]) == Text::npos) continue;
        const TableLine swapped = make(Text(1, f[1]) + f[0] + Text(f.substr(2)), Text());
        if (!finds.insert(swapped.find)) continue;
        (f.size() > 2 ? after[i] : pairs).push_back({swapped.find, lines[i].rest});
    }
    if (lastPrefixed < tail)
        after[lastPrefixed].insert(after[lastPrefixed].end(), pairs.begin(), pairs.end());

    // The lines in their order, then written out in one piece.
    std::vector<TableLine> order;
    order.reserve(lines.size() * 2);
    std::size_t length = 0;
    const auto put = [&](const TableLine& l) {
        order.push_back(l);
        length += l.find.size() + l.rest.size() + 2;
        if (Text twin = controlFormFind(l.find); !twin.empty()) {
            const TableLine control = make(std::move(twin), Text());
            if (finds.insert(control.find)) {
                order.push_back({control.find, l.rest});
                length += control.find.size() + l.rest.size() + 2;
            }
        }
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const TableLine& l : before[i])
            put(l);
        put(lines[i]);
        for (const TableLine& l : after[i])
            put(l);
    }
    Text out(length - 2, u'\0'); // CR LF between the lines
    char16_t* w = out.data();
    for (const TableLine& l : order) {
        if (w != out.data()) {
            *w++ = u'\r';
            *w++ = u'\n';
        }
        w = std::copy(l.find.begin(), l.find.end(), w);
        w = std::copy(l.rest.begin(), l.rest.end(), w);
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
