#include "word_tools/tamil_punctuation.h"

#include <optional>

namespace kv::wordtools {

namespace {

enum class WordKind { Marks, Other, Tamil };

bool isBlank(char16_t c) {
    return c <= 0x20 || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// A paragraph mark, or a cell's or a row's end.
bool endsParagraph(char16_t c) {
    return c == u'\r' || c == 0x0007;
}

bool isTamil(char16_t c) {
    return c >= 0x0B80 && c <= 0x0BFF;
}

// A letter or digit of a script other than Tamil; punctuation and symbols of every block are not.
bool isOtherLetter(char16_t c) {
    if (c < 0x80) return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    if (c < 0xC0 || c == 0xD7 || c == 0xF7 || isTamil(c)) return false;
    if (c >= 0x0226 && c <= 0x0253) return false; // the converter's placeholders stand for marks
    if (c >= 0x2000 && c <= 0x2BFF) return false; // punctuation, symbols, arrows
    if (c >= 0x3000 && c <= 0x303F) return false; // CJK punctuation
    if (c >= 0xD800 && c <= 0xDFFF) return false; // emoji and the other supplementary signs
    if (c >= 0xFE10 && c <= 0xFE6F) return false; // vertical, small and compatibility forms
    if (c >= 0xFF00 && c <= 0xFF65)               // fullwidth forms: their digits and letters only
        return (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
    return c < 0xFFF0;
}

// The marks to look for: a straight quote brings its curly forms.
Text withCurlyQuotes(TextView marks) {
    Text out(marks);
    if (marks.find(u'"') != TextView::npos) out += u"\u201C\u201D";
    if (marks.find(u'\'') != TextView::npos) out += u"\u2018\u2019";
    return out;
}

} // namespace

std::vector<TextStretch> tamilPunctuationStretches(TextView text, TextView givenMarks) {
    const Text marks = withCurlyQuotes(givenMarks);
    std::vector<TextStretch> out;
    std::optional<TextStretch> open;
    bool kept = false;
    auto take = [&](TextStretch word, bool converts) {
        if (converts) {
            if (!open) open = word;
            open->end = word.end;
            return;
        }
        kept = true;
        if (open) out.push_back(*open);
        open.reset();
    };
    // Words of marks alone after the last lettered word of the paragraph, waiting for the next.
    std::vector<TextStretch> waiting;
    std::optional<WordKind> before; // the last lettered word's kind in this paragraph
    auto settle = [&](std::optional<WordKind> after) {
        const bool converts = before == WordKind::Tamil || after == WordKind::Tamil;
        for (const TextStretch& w : waiting)
            take(w, converts);
        waiting.clear();
    };

    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (isBlank(text[i])) {
            if (endsParagraph(text[i])) {
                settle(std::nullopt);
                before.reset();
            }
            ++i;
            continue;
        }
        const std::size_t start = i;
        WordKind kind = WordKind::Marks;
        bool hasMark = false;
        for (; i < n && !isBlank(text[i]); ++i) {
            const char16_t c = text[i];
            if (isTamil(c))
                kind = WordKind::Tamil;
            else if (kind == WordKind::Marks && isOtherLetter(c))
                kind = WordKind::Other;
            else if (marks.find(c) != Text::npos)
                hasMark = true;
        }
        const TextStretch w{start, i};
        if (kind == WordKind::Marks) {
            if (hasMark) waiting.push_back(w);
            continue;
        }
        settle(kind);
        if (hasMark) take(w, kind == WordKind::Tamil);
        before = kind;
    }
    settle(std::nullopt);
    if (!kept) return {{0, n}};
    if (open) out.push_back(*open);
    return out;
}

} // namespace kv::wordtools
