// Data files that are there but hold nothing their reader can use: empty, or bytes that are not in
// the file's form. The reader goes on with its defaults and notes the file here; the program's
// start says in one message which files these were, each once a run.
#pragma once

#include "base/text.h"

#include <vector>

namespace kv {

void noteUnreadableFile(TextView path);
// The files noted and not yet said, in the order noted; from now on they count as said.
std::vector<Text> takeUnreadableFiles();
// The message that names them.
Text unreadableFilesMessage(const std::vector<Text>& paths);
// One message naming the files noted and not yet said; nothing when there are none.
void sayUnreadableFiles();

// Whether a file is there and holds no byte.
bool isEmptyFile(TextView path);

// Whether every character is one a text file holds: no control character but TAB, LF, FF and CR,
// no half of a surrogate pair alone, no U+FFFE, U+FFFF or U+FFFD (what a decoder puts for bytes it
// could not read). Random bytes, read in any encoding, hold such characters.
bool isTextContent(TextView text);

} // namespace kv
