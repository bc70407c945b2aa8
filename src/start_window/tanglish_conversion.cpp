#include "start_window/tanglish_conversion.h"

#include "base/failure.h"
#include "base/service_slot.h"
#include "base/text_file.h"
#include "core/app_paths.h"
#include "core/table_replacer.h"
#include "core/tamil_composition.h"
#include "core/unreadable_files.h"
#include "platform/cursor.h"

#include <algorithm>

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
    // One table for all passages: a word met in an earlier passage is converted already.
    PartwiseConversion(Conversion::ToTamil, lines, toggler).convert(input, out);
    return out;
}

Text reverseConvertToTanglish(TextView input, const std::vector<TableLine>& lines) {
    Text out;
    out.reserve(input.size() + input.size() / 4);
    TableReplacer(lines).apply(input, out);
    return out;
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

namespace {
// `continues`: the first segment goes on from a part converted before.
void appendSegments(const std::vector<Segment>& segments, TableReplacer& table, Text& out, bool continues) {
    for (const auto& seg : segments) {
        if (seg.english)
            out += seg.text;
        else
            table.apply(seg.text, out, !continues);
        continues = false;
    }
}
} // namespace

Text reverseConvertSegments(const std::vector<Segment>& segments, const std::vector<TableLine>& lines) {
    Text out;
    std::size_t size = 0;
    for (const auto& seg : segments)
        size += seg.text.size();
    out.reserve(size + size / 2); // Tanglish is longer than its Tamil; growing a long text costs copies
    // Every line runs over the segment, followed within its turn by the c-to-s fix-ups.
    TableReplacer table(lines, LineFixUps::LeadingCToS);
    appendSegments(segments, table, out, false);
    return out;
}

namespace {
bool holdsLineBreak(TextView t) {
    return t.find_first_of(u"\r\n") != TextView::npos;
}
} // namespace

PartwiseConversion::PartwiseConversion(Conversion kind, const std::vector<TableLine>& lines, TextView toggler)
    : kind_(kind), toggler_(kind == Conversion::ToTanglish ? TextView() : toggler),
      table_(lines, kind == Conversion::ToTanglishKeepEnglish ? LineFixUps::LeadingCToS : LineFixUps::None) {
    // A part ending in a line break then ends in a character that no line, fix-up, toggler or
    // English run takes in: the parts convert as the whole would.
    cutsAtLineBreaks_ =
        !holdsLineBreak(toggler_) && std::none_of(lines.begin(), lines.end(), [](const auto& l) {
            return holdsLineBreak(l.find) || holdsLineBreak(l.replacement);
        });
}

bool PartwiseConversion::cutsAfter(char16_t before, char16_t c) const {
    if (c == u'\r' || (c >= 0xD800 && c <= 0xDFFF) || toggler_.find(c) != Text::npos || !table_.cutsAfter(c))
        return false;
    switch (kind_) {
    case Conversion::ToTamil:
        return !(toggler_ == u"~" && isDigit(c)); // a "~" after a digit is no toggler
    case Conversion::ToTanglish:
        return true;
    case Conversion::ToTanglishKeepEnglish:
        // English runs go on through printable ASCII and the curly double quotes (read as U+0022).
        auto inRuns = [](char16_t x) { return (x >= 0x20 && x < 0x7F) || x == u'\u201C' || x == u'\u201D'; };
        return !inRuns(c) || (c == u' ' && before >= 0x80 && !inRuns(before));
    }
    return false;
}

void PartwiseConversion::convert(TextView part, Text& out) {
    // After a space or a quote, "c" starts a word for the fix-ups: a part that follows one
    // continues no word.
    const bool continues = started_ && last_ != u' ' && last_ != u'\'' && last_ != u'"';
    switch (kind_) {
    case Conversion::ToTamil:
        convertToTamil(part, out);
        break;
    case Conversion::ToTanglish:
        table_.apply(part, out, !continues);
        break;
    case Conversion::ToTanglishKeepEnglish:
        appendSegments(segmentEnglishRuns(part, toggler_), table_, out, continues);
        break;
    }
    started_ = true;
    if (!part.empty()) last_ = part.back();
}

// The text before the first toggler is Tamil; each toggler starts a passage whose kind depends only
// on the character after it.
void PartwiseConversion::convertToTamil(TextView input, Text& out) {
    if (toggler_.empty()) {
        table_.apply(input, out);
        return;
    }
    const TextView toggler = toggler_;
    const bool protectAfterDigit = toggler == u"~";
    std::size_t from = 0;
    // The toggler occurrences, left to right without overlap.
    for (std::size_t pos = input.find(toggler);; pos = input.find(toggler, pos)) {
        if (pos != TextView::npos && protectAfterDigit && pos > 0 && isDigit(input[pos - 1])) {
            pos += 1;
            continue;
        }
        const TextView passage = input.substr(from, (pos == TextView::npos ? input.size() : pos) - from);
        if (english_)
            out += passage;
        else
            table_.apply(passage, out);
        if (pos == TextView::npos) return;
        from = pos + toggler.size();
        english_ = from >= input.size() || input[from] != u' ';
        pos = from;
    }
}

namespace {
// Optional: without an override the toggler file is read.
ServiceSlot<const Text> g_togglerOverride{u"toggler override", SlotUse::Optional};
} // namespace

const Text* overrideToggler(const Text* toggler) {
    return g_togglerOverride.install(toggler);
}

Text togglerPath() {
    return rizuFolder() + u"inps/toggler.txt";
}

Text togglerOfFile(TextView path, Text& fault) {
    DataFileText read = readDataFileText(path);
    fault = std::move(read.fault);
    if (!fault.empty()) return Text(ShippedToggler);
    // One line holds the toggler, with spaces around it and empty lines around that line if need be.
    std::vector<Text> held;
    for (const Text& line : splitLines(read.text))
        if (Text trimmed = trimSpaces(line); !trimmed.empty()) held.push_back(std::move(trimmed));
    // Without a toggler every English passage would come out in Tamil letters; with two lines or a
    // blank inside, which of them was meant cannot be told, and a blank ends a passage of its own.
    if (held.empty())
        fault = read.text.empty() ? u"it is empty" : u"it holds no toggler";
    else if (held.size() > 1)
        fault = u"it holds " + numberText(long(held.size())) + u" lines, not one toggler";
    else if (held[0].find_first_of(u" \t\f") != Text::npos)
        fault = u"its toggler \"" + held[0] + u"\" holds a space or a tab";
    return fault.empty() ? held[0] : Text(ShippedToggler);
}

Text readToggler() {
    if (g_togglerOverride) return *g_togglerOverride.get();
    const Text path = togglerPath();
    Text fault;
    Text toggler = togglerOfFile(path, fault);
    if (!fault.empty()) noteUnreadableFile(path, fault);
    return toggler;
}

std::vector<TableLine> loadTanglishTable(long id) {
    Text table;
    if (!LoadResourceText(id, TanglishTableType, table)) return {};
    return parseTabTable(table);
}

ButtonTables loadButtonTables(Conversion kind) {
    ButtonTables t;
    switch (kind) {
    case Conversion::ToTamil:
        t.lines = loadTanglishTable(TanglishToUnicodeTableId);
        t.toggler = readToggler();
        break;
    case Conversion::ToTanglish:
        t.lines = loadTanglishTable(UnicodeToTanglishTableId);
        break;
    case Conversion::ToTanglishKeepEnglish:
        t.toggler = readToggler();
        t.lines = loadTanglishTable(UnicodeToTanglishTableId);
        break;
    }
    return t;
}

void prepareButtonInput(Conversion kind, Text& text) {
    if (kind != Conversion::ToTamil) composeTamilVowelSigns(text);
}

Text runConvertButton(TextView input) {
    platform::BusyCursor busy;
    const ButtonTables t = loadButtonTables(Conversion::ToTamil);
    return convertTanglishToUnicode(input, t.lines, t.toggler);
}

Text runReverseConvertButton(TextView input) {
    platform::BusyCursor busy;
    Text text(input);
    prepareButtonInput(Conversion::ToTanglish, text);
    return reverseConvertToTanglish(text, loadButtonTables(Conversion::ToTanglish).lines);
}

Text runReverseKeepEnglishButton(TextView input) {
    Text text(input);
    prepareButtonInput(Conversion::ToTanglishKeepEnglish, text);
    std::vector<Segment> segments = segmentEnglishRuns(text, readToggler());
    platform::BusyCursor busy;
    auto lines = loadTanglishTable(UnicodeToTanglishTableId);
    return reverseConvertSegments(segments, lines);
}

} // namespace kv
