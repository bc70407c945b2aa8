// Data files that are there but hold nothing their reader can use: empty, damaged, or no file one
// can read (a folder, a pipe, a device, a link that leads nowhere). The reader goes on with its
// defaults and notes the file here with what is wrong; the program's start says in one message
// which files these were and what was wrong with each, each file once a run.
#pragma once

#include "base/text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// `fault` says what is wrong in the user's words ("it is a folder, not a file"); a file noted
// without one is said to be empty or damaged. A file noted twice keeps its first fault.
void noteUnreadableFile(TextView path, TextView fault = {});
// Notes a file with the first of the faults its reader found in it and how many more there were;
// nothing when there are none.
void noteUnreadableFile(TextView path, const std::vector<Text>& faults);
// The files noted and not yet said, in the order noted; from now on they count as said.
std::vector<Text> takeUnreadableFiles();
// The message that names them, each with the fault it was noted with.
Text unreadableFilesMessage(const std::vector<Text>& paths);
// One message naming the files noted and not yet said; nothing when there are none.
void sayUnreadableFiles();
// As a new run starts: nothing noted, nothing said.
void forgetUnreadableFiles();

// Whether a file is there and holds no byte.
bool isEmptyFile(TextView path);

// Whether every character is one a text file holds: no control character but TAB, LF, FF and CR,
// no half of a surrogate pair alone, no U+FFFE, U+FFFF or U+FFFD (what a decoder puts for bytes it
// could not read). Random bytes, read in any encoding, hold such characters.
bool isTextContent(TextView text);
// The first character isTextContent refuses, said with its line ("it holds a NUL character on
// line 3"); empty when there is none.
Text textContentFault(TextView text);
// The text without the characters isTextContent refuses.
Text withoutNonTextCharacters(TextView text);

// What a missing file is said to be.
inline constexpr TextView MissingFileFault = u"it is missing";
// Reads a whole data file into `bytes`; gives what kept it from being read, empty when nothing did.
// Only an ordinary file is opened, so a named pipe never blocks and a device is never read; no
// more than sizeLimit bytes are read.
Text readDataFileBytes(TextView path, std::uintmax_t sizeLimit, std::string& bytes);

} // namespace kv
