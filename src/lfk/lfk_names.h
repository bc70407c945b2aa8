// How an LFK (language + font encoding + keyboard layout) is named: its key, the parts of the key,
// and the names of its map files in the map folder.
#pragma once

#include "base/text.h"

namespace kv::lfk {

// Parts of a key: the language before the first "-", the layout after the last, the font encoding
// in between (extra dashes stay in the font encoding).
Text lfkLanguagePart(TextView key);
Text lfkFontEncodingPart(TextView key);
Text lfkKeyboardLayoutPart(TextView key);

// Whether a file name is that of a map file the list takes: "KorvelPlus-" + key + ".xml" (a key
// map) or ".txt" (legacy-font Tamil data, language Tamil only). A failure inside the test reports
// "LFFNI-Order" and counts the name as valid unless a rule had already refused it.
bool IsValidLfkMapFileName(TextView name);

// Whether a key read from a list file may name a map file: no path separator, and the name of its
// ".xml" or ".txt" map file passes the name test.
bool isListableLfkKey(TextView key);

} // namespace kv::lfk
