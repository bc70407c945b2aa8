#include "viewers/font_characters.h"

#include "core/unicode_helpers.h"
#include "viewers/uni_fonts.h"

namespace kv::viewers {

long characterValue(char16_t c, bool eightBit) {
    if (!eightBit) return long(c);
    const std::uint8_t b = unicodeToCp1252(c);
    return b == 0 ? 63 : long(b);
}

Text linesLineEnd(TextView shownText) {
    const std::size_t first = shownText.find(u'\r');
    if (first == TextView::npos || first >= 99) return u" ";
    const std::size_t second = shownText.find(u'\r', first + 1);
    return second != TextView::npos && second < 99 ? Text(u"\r") : Text(u" ");
}

Text layoutEntry(char16_t c, long value, bool showValues, bool eachOnItsLine, TextView lineEnd) {
    Text entry(1, c);
    if (eachOnItsLine) {
        if (showValues) entry += u"\t" + numberText(value);
        entry += lineEnd;
    } else {
        entry += u" ";
        if (showValues) entry += numberText(value) + u"\t\t";
    }
    return entry;
}

Text characterCountText(long count) {
    return numberText(count) + u" Characters";
}

long detectFontCharacters(TextView faceName, TextView shownText, DetectionView& view,
                          std::vector<Text>& entries) {
    entries.clear();
    const Text lineEnd = linesLineEnd(shownText);
    std::uint32_t supported = 0;
    const std::vector<platform::CodeRange> ranges = faceUnicodeRanges(faceName, &supported);
    if (!ranges.empty()) {
        entries.reserve(supported);
        if (supported > ProgressThreshold) view.showProgress(u" Detection of characters started....");
        for (const platform::CodeRange& r : ranges) {
            // A check box changed during a yield changes the layout of the entries after it.
            const bool values = view.showValues();
            const bool lines = view.eachOnItsLine();
            const bool eightBit = view.eightBit();
            const std::uint32_t last = std::uint32_t(r.first) + r.count;
            for (std::uint32_t cp = r.first; cp < last; ++cp) {
                if (!isShownFontCharacter(cp)) continue;
                const auto c = char16_t(cp);
                entries.push_back(layoutEntry(c, characterValue(c, eightBit), values, lines, lineEnd));
            }
            view.yield();
        }
    }
    const auto count = long(entries.size());
    view.setCount(characterCountText(count));
    view.setProgressText(u" Detection of characters completed. Total no. of characters detected = " +
                         numberText(count) + u". Formulating the characters now...");
    view.yield();
    if (count == 0) return 0;
    while (entries.size() > 1 && entries.back()[0] >= 0xFFF9)
        entries.pop_back();
    if (contains(entries.front(), u"\t\t")) entries.front().insert(0, u"\t");
    view.setProgressText(u" All characters (" + numberText(count) +
                         u") formulated. Loading the characters now........ PLEASE WAIT....................");
    view.yield();
    return count;
}

long fillByteTable(TextView faceName, ByteTable& table, const std::function<void()>& yield) {
    long count = 0;
    for (const platform::CodeRange& r : faceUnicodeRanges(faceName)) {
        const std::uint32_t last = std::uint32_t(r.first) + r.count;
        for (std::uint32_t cp = r.first; cp < last; ++cp) {
            if (cp >= 33 && cp <= 255) {
                table[cp] = 1;
                ++count;
            } else if (cp >= 301 && cp <= 8999) {
                // Ranges ascend, so a byte whose Windows-1252 character is covered ends with that.
                const std::int32_t b = UnicodeToCp1252Byte(std::int32_t(cp));
                table[std::size_t(b)] = b;
                ++count;
            }
        }
        if (yield) yield();
    }
    return count;
}

Text byteTableRowText(const ByteTable& table) {
    Text text;
    for (std::size_t b = 33; b <= 255; ++b) {
        if (table[b] == 0) continue;
        text += table[b] == 1 ? char16_t(b) : char16_t(Cp1252ByteToUnicode(std::int32_t(b)));
        text += u' ';
    }
    return text;
}

} // namespace kv::viewers
