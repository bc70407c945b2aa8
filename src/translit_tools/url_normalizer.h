// The URL normalizer's logic: percent-encoded addresses decoded into readable text, the address an
// output opens, and the window's own settings file.
#pragma once

#include "base/text.h"

#include <optional>

namespace kv::translit {

enum class UrlDecodeEnd {
    Nothing, // the input is blank: the output keeps its text
    Emptied, // an escape's value is above 255: the output is emptied
    Decoded,
};

struct UrlDecodeResult {
    UrlDecodeEnd end = UrlDecodeEnd::Nothing;
    Text text;
};

// Each "%" and the run of digits and upper-case A to F after it become the byte of that value; the
// bytes are read as UTF-8, malformed sequences as U+FFFD. Characters above U+00FF outside the escapes
// go in as their own UTF-8, so they come out as they were.
UrlDecodeResult decodePercentUrl(TextView input);

// The address an output opens: from its first "http" up to a second one (or the end), carriage
// returns removed and spaces and line breaks trimmed, and only when that is a well-formed http or https
// address.
std::optional<Text> addressToOpen(TextView output);

// Whether the text is a whole http or https address: the scheme, "//", a host of letters, digits,
// dots and hyphens with an optional port, then a path, query or fragment without spaces, controls or
// the characters a URL never holds unescaped.
bool isWebAddress(TextView text);

// The settings file "URL Normalizer/Settings.txt" of the data folder.
Text urlNormalizerSettingsPath();
// The value line after the key's line (from the file's second line on), trimmed; empty when the key
// is missing. A key line that ends the file reports "UV - GsUv".
Text GetUrlNormalizerSetting(TextView key);
// Replaces the value line after the key's line and rewrites the file whole (UTF-16LE with a mark),
// also when the key is missing. A key line without a value line reports "UV - WsUv" and writes
// nothing; a file that cannot be read is not written.
void SetUrlNormalizerSetting(TextView key, TextView value);

} // namespace kv::translit
