#include "core/tanglish_conversion.h"

#include "base/failure.h"
#include "base/service_slot.h"
#include "base/text_file.h"
#include "core/app_paths.h"
#include "core/table_replacer.h"
#include "core/tamil_composition.h"
#include "platform/cursor.h"

namespace kv {

void applyTableLines(Text& text, const std::vector<TableLine>& lines) {
    TableReplacer(lines).apply(text);
}

namespace {
bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

Text convertTanglishToUnicode(TextView input, const std::vector<TableLine>& lines, TextView toggler) {
    Text out;
    out.reserve(input.size() * 2);
    TableReplacer table(lines); // one for all parts: a word met in an earlier part is converted already
    auto emitTamil = [&](TextView part) {
        Text t(part);
        table.apply(t);
        out += t;
    };
    if (toggler.empty()) {
        emitTamil(input);
        return out;
    }
    const bool protectAfterDigit = toggler == u"~";
    // Find the toggler occurrences, left to right without overlap.
    std::vector<std::size_t> marks;
    for (std::size_t pos = input.find(toggler); pos != TextView::npos; pos = input.find(toggler, pos)) {
        if (protectAfterDigit && pos > 0 && isDigit(input[pos - 1])) {
            pos += 1;
            continue;
        }
        marks.push_back(pos);
        pos += toggler.size();
    }
    std::size_t from = 0;
    bool english = false;
    for (std::size_t k = 0; k <= marks.size(); ++k) {
        std::size_t end = k < marks.size() ? marks[k] : input.size();
        TextView part = input.substr(from, end - from);
        if (english)
            out += part;
        else
            emitTamil(part);
        if (k < marks.size()) {
            from = marks[k] + toggler.size();
            // The kind of a passage depends only on the character after its own toggler.
            english = from >= input.size() || input[from] != u' ';
        }
    }
    return out;
}

Text reverseConvertToTanglish(TextView input, const std::vector<TableLine>& lines) {
    Text t(input);
    applyTableLines(t, lines);
    return t;
}

namespace {
bool isAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool isRunPunct(char16_t c) {
    return (c >= 33 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}
bool isPrintableAscii(char16_t c) {
    return c >= 32 && c <= 126;
}
} // namespace

std::vector<Segment> segmentEnglishRuns(TextView input, TextView toggler) {
    Text text(input);
    replaceAllInPlace(text, u"\u201C", u"\"");
    replaceAllInPlace(text, u"\u201D", u"\"");
    std::vector<Segment> segs;
    // Stores the run from s to e as an English segment and returns where the text after it starts.
    // With the toggler "~", a "~" right after a digit reads back as no toggler, so a run must not
    // end in digits: they stay outside it, in the text that follows (tables leave digits alone).
    auto englishSegment = [&](std::size_t s, std::size_t e) -> std::size_t {
        std::size_t end = e;
        while (end > s && text[end - 1] == u' ')
            --end;
        std::size_t next = e;
        if (toggler == u"~") {
            std::size_t digits = end;
            while (digits > s && text[digits - 1] >= u'0' && text[digits - 1] <= u'9')
                --digits;
            std::size_t keep = digits;
            while (keep > s && text[keep - 1] == u' ')
                --keep;
            if (digits < end && keep > s) {
                end = keep;
                next = digits;
            }
        }
        segs.push_back({true, Text(toggler) + text.substr(s, end - s) + Text(toggler) + u" "});
        return next;
    };
    const std::size_t n = text.size();
    std::size_t s = 0, p = 0;
    while (p < n) {
        char16_t c = text[p];
        bool starts = isAsciiLetter(c) || (isRunPunct(c) && p + 1 < n && isAsciiLetter(text[p + 1]));
        if (!starts) {
            ++p;
            continue;
        }
        segs.push_back({false, text.substr(s, p - s)});
        s = p;
        std::size_t q = p + 1;
        while (q < n && isPrintableAscii(text[q]))
            ++q;
        // At the end of the text the run lasts to the end.
        s = englishSegment(s, q);
        p = q + 1; // the character at q ends the run and starts none
    }
    if (segs.empty() || !segs.back().english || s < n) segs.push_back({false, text.substr(s)});
    return segs;
}

Text reverseConvertSegments(const std::vector<Segment>& segments, const std::vector<TableLine>& lines) {
    Text out;
    std::size_t size = 0;
    for (const auto& seg : segments)
        size += seg.text.size();
    out.reserve(size + size / 2); // Tanglish is longer than its Tamil; growing a long text costs copies
    // Every line runs over the segment, followed within its turn by the c-to-s fix-ups.
    TableReplacer table(lines, LineFixUps::LeadingCToS);
    for (const auto& seg : segments) {
        if (seg.english) {
            out += seg.text;
            continue;
        }
        Text t = seg.text;
        table.apply(t);
        out += t;
    }
    return out;
}

namespace {
ServiceSlot<const Text> g_togglerOverride;
}

const Text* overrideToggler(const Text* toggler) {
    return g_togglerOverride.install(toggler);
}

Text readToggler() {
    if (g_togglerOverride) return *g_togglerOverride.get();
    Text content = readTextFile(rizuFolder() + u"inps/toggler.txt");
    return replaceAll(trimSpaces(content), u"\r\n", u"");
}

std::vector<TableLine> loadTanglishTable(long id) {
    Text table;
    if (!LoadResourceText(id, TanglishTableType, table)) return {};
    return parseTabTable(table);
}

Text runConvertButton(TextView input) {
    platform::BusyCursor busy;
    auto lines = loadTanglishTable(TanglishToUnicodeTableId);
    Text toggler = readToggler();
    return convertTanglishToUnicode(input, lines, toggler);
}

Text runReverseConvertButton(TextView input) {
    platform::BusyCursor busy;
    return reverseConvertToTanglish(composedTamil(input), loadTanglishTable(UnicodeToTanglishTableId));
}

Text runReverseKeepEnglishButton(TextView input) {
    std::vector<Segment> segments = segmentEnglishRuns(composedTamil(input), readToggler());
    platform::BusyCursor busy;
    auto lines = loadTanglishTable(UnicodeToTanglishTableId);
    (void)readToggler(); // read again, as the conversion step does (a missing file is reported twice)
    return reverseConvertSegments(segments, lines);
}

} // namespace kv
