// Tamil vowel signs written in two parts, composed into their one-character form first, so that
// canonically equivalent Tamil converts alike.
#pragma once

#include "base/text.h"

namespace kv {

// E + AA, EE + AA and E + AU length mark become O, OO and AU; the letter O + AU length mark becomes AU.
void composeTamilVowelSigns(Text& text);
Text composedTamil(TextView text);

} // namespace kv
