/*
 * Cuts the Tanglish text to DualScreenLimit units and builds the Tamil pane's text with the full
 * length appended.
 */
#include "translit_tools/dual_screen.h"

namespace kv::translit {

TextView dualScreenInput(TextView tanglish) {
    return tanglish.substr(0, DualScreenLimit);
}

Text dualScreenOutput(TextView tamil, std::size_t tanglishLength) {
    return Text(tamil) + u" " + numberText(long(tanglishLength));
}

} // namespace kv::translit
