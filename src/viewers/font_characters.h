// Finding the characters of a font for the font viewer: every covered character from U+0021 up, as
// entries of the character text in one of four layouts, and the 8-bit view of a legacy font, which
// shows the bytes 33 to 255 with the Windows-1252 characters at their bytes.
#pragma once

#include "base/text.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kv::viewers {

// The value a layout shows for a character: its UTF-16 unit, or in 8-bit mode its byte in the
// system's code page (Windows-1252), 63 for a character without one.
long characterValue(char16_t c, bool eightBit);

// The line end of the Lines layouts, taken from the text shown now: CR when it holds two CRs within
// its first 99 characters, else a space.
Text linesLineEnd(TextView shownText);

// One entry: Row "c ", Row with values "c value TAB TAB", Lines "c" + line end, Lines with values
// "c TAB value" + line end.
Text layoutEntry(char16_t c, long value, bool showValues, bool eachOnItsLine, TextView lineEnd);

// What the detection asks of the window while it runs.
class DetectionView {
  public:
    virtual ~DetectionView() = default;
    // The layout the check boxes show at this moment, and whether values are bytes.
    virtual bool showValues() = 0;
    virtual bool eachOnItsLine() = 0;
    virtual bool eightBit() = 0;
    // The progress box: shown with a text, or given a new text.
    virtual void showProgress(TextView text) = 0;
    virtual void setProgressText(TextView text) = 0;
    virtual void setCount(TextView text) = 0;
    // Lets other events run.
    virtual void yield() = 0;
};

// Above this many supported code points the detection shows its progress box.
inline constexpr std::uint32_t ProgressThreshold = 5001;
// Above this many entries a load is large.
inline constexpr std::size_t LargeLoadThreshold = 10001;

// The text " n Characters" shows without the leading space: n followed by " Characters".
Text characterCountText(long count);

// Detects the characters of the face into `entries` (ascending, only isShownFontCharacter, trailing
// U+FFF9 to U+FFFF dropped but counted; a leading TAB before a first entry that holds two TABs).
// Returns the count, 0 when nothing was detected (`entries` is then empty).
long detectFontCharacters(TextView faceName, TextView shownText, DetectionView& view,
                          std::vector<Text>& entries);

// The 8-bit view. byteTable[b] is 0 (nothing at byte b), 1 (the font covers the code point b) or b
// itself (the font covers the character Windows-1252 puts at b).
using ByteTable = std::array<long, 256>;
// Fills the table for the face and returns the count: every covered code point from 33 to 255 and
// from 301 to 8999. `yield` runs after each range.
long fillByteTable(TextView faceName, ByteTable& table, const std::function<void()>& yield = {});
// The Row text of the bytes 33 to 255 that the table shows.
Text byteTableRowText(const ByteTable& table);

} // namespace kv::viewers
