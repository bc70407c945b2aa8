// The font viewer's text work: turning the character text from one layout into another, the
// information about the character at the caret, the font-size steps and the explanatory text.
#pragma once

#include "base/text.h"

#include <functional>

namespace kv::viewers {

enum class LayoutConverter {
    AddValuesVertical,  // Lines -> Lines with values
    DropValuesVertical, // Lines with values -> Lines
    MakeVertical,       // a Row layout -> the Lines layout the values tick asks for
    MakeHorizontal,     // any layout -> the Row layout the values tick asks for
};

// Above this many pieces a conversion shows its progress box.
inline constexpr std::size_t ConversionProgressThreshold = 5001;
inline constexpr char16_t ConversionProgressText[] = u" Processing your request..... PLEASE WAIT.....";

struct ConversionSteps {
    // Runs once, before the pieces, when there are more than ConversionProgressThreshold of them.
    std::function<void()> showProgress;
    // Runs after each piece.
    std::function<void()> yield;
};

// The text in the new layout. `showValues` is the values tick; `eightBit` makes values bytes. A
// piece whose value cannot be taken (an empty one) is passed over.
Text convertLayout(LayoutConverter converter, TextView text, bool showValues, bool eightBit,
                   const ConversionSteps& steps = {});

// The information box's text for the caret at `caret` (characters before it), with the span of the
// character between its first "(" and first ")". False when there is no character to show (8-bit
// mode with an empty text).
struct CharacterInfo {
    Text text;
    std::size_t nameStart = 0;
    std::size_t nameLength = 0;
};
bool characterInfo(TextView text, std::size_t caret, bool eightBit, CharacterInfo& info);

// The font sizes of the size buttons, and the size one step up (direction 1) or down (any other)
// from `size`; `size` itself at either end or when it is not one of them.
long NextFontSize(long size, int direction);

// The explanatory text under the characters, naming the map folder.
Text fontViewerExplanation(TextView lfkMapFolder);

} // namespace kv::viewers
