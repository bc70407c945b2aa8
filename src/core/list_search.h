// Finding items of a list or combo box by text, ignoring case, and the program-wide font list's
// entries.
#pragma once

#include "base/text.h"

#include <vector>

namespace kv {

// Simple case folding for comparisons: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic
// capitals to their small letters.
char16_t foldCase(char16_t c);
bool equalsFolded(TextView a, TextView b);
bool startsWithFolded(TextView text, TextView prefix);

// Index of the first item that begins with / equals `text`, ignoring case; -1 when none.
int findItemPrefix(const std::vector<Text>& items, TextView text);
int findItemExact(const std::vector<Text>& items, TextView text);

// The installed families as the font list holds them: enumeration order, no vertical ("@")
// names, no name twice ignoring case.
std::vector<Text> fontListEntries(const std::vector<Text>& families);

} // namespace kv
