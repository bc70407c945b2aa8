// Data files that are there but hold nothing their reader can use: empty, damaged, or no file one
// can read (a folder, a pipe, a device, a link that leads nowhere). The reader goes on with its
// defaults and notes the file here with what is wrong; the program's start says in one message
// which files these were and what was wrong with each, each file once a run.
#pragma once

#include "base/text.h"
#include "base/text_file.h"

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
// The text with each line that holds a character isTextContent refuses put out of use: a key line
// ("`````" and more) becomes the bare marker, which names no key but still counts as a key line
// for the readers by position, and any other line becomes empty. The good lines stay as they are.
Text withDamagedLinesEmptied(TextView text);

// A data file's text as every data file is read (settings, lists, tables): no more than
// DataFileSizeLimit of an ordinary file (readDataFileBytes); a byte-order mark decides the
// encoding, and a file without one is UTF-8, or Windows-1252 (the system's code page, in which it
// was hand-edited) where it is no valid UTF-8, but for UTF-8 that a cut ends in part of a
// character (which is cut short, as a two-byte encoding that ends in half a character is). Every
// line end (CR LF, LF alone or CR alone, as splitLines takes them) becomes CR LF, as in every
// other file the programs read.
struct DataFileText {
    Text text;
    Text fault;         // what is wrong with the file, empty when nothing (an empty file is no fault here)
    bool whole = false; // read to its end: what it holds may be written back in its place
};
DataFileText readDataFileText(TextView path);

} // namespace kv
