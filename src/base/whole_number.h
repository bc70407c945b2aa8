// Numbers read from settings and command texts as the old conversions read them.
#pragma once

#include "base/text.h"

namespace kv {

// A whole number: spaces around, an optional sign, decimals rounded half to even ("7." is 7,
// "2.5" is 2). False for anything else (letters, an empty text, beyond 32 bits).
bool wholeNumberOf(TextView text, long& out);

// The number at the start of a text after spaces ("11.5pt" is 11.5); 0 when there is none.
double leadingNumberOf(TextView text);

} // namespace kv
