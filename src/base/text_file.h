// Whole-file text reading with encoding detection, and whole-file writing in a chosen encoding.
#pragma once

#include "base/text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// How a text file is stored.
enum TextEncodingCode : long {
    EncodingEightBit = 1, // one byte per character, byte b is U+00bb
    EncodingUtf8Bom = 2,
    EncodingUtf16LeBom = 3,
    EncodingUtf8 = 4, // no mark
    EncodingUtf16BeBom = 5,
};

// The most of a data file that is read: settings, lists and tables hold a few kilobytes, and
// anything far beyond is no such file (a reader must never go on endlessly, nor fill the memory).
inline constexpr std::uintmax_t DataFileSizeLimit = std::uintmax_t{1} << 20;

// What a missing file is said to be.
inline constexpr TextView MissingFileFault = u"it is missing";
// Reads a whole data file into `bytes`; gives what kept it from being read, in the user's words
// ("it is a folder, not a file"), empty when nothing did. Only an ordinary file is opened, so a
// named pipe never blocks and a device is never read; one larger than sizeLimit is refused
// before a byte of it is read.
Text readDataFileBytes(TextView path, std::uintmax_t sizeLimit, std::string& bytes);

// Reads the whole file. When `text` is empty on entry the content goes into `text` and the result is
// empty; otherwise the content is returned and `text` is untouched. `encoding` receives the code found
// (untouched for an empty file or on failure). A failure reports "RFF" CR LF "(" path ")"; a file
// larger than sizeLimit is one.
Text ReadTextFileAnyEncoding(TextView path, Text& text, long& encoding, bool detectUtf8, bool fixNewlines,
                             std::uintmax_t sizeLimit = DataFileSizeLimit);
// Convenience: the content as the result (the common " " call).
Text readTextFile(TextView path, bool detectUtf8 = false, bool fixNewlines = false, long* encoding = nullptr);

// Writes the whole file atomically: a temporary file beside it, flushed to disk, then renamed over
// it. A symbolic link is written through to the file it names. A file that a direct write could
// not change (read-only, or no regular file) is refused. Every failure, an unknown code included,
// reports "WT-File" and leaves the old file as it was and no temporary file behind. A file that
// already holds the same bytes is not written at all.
void WriteTextFileInEncoding(TextView path, TextView text, long encoding);
// Same, returning false on failure (already reported).
bool writeTextFile(TextView path, TextView text, long encoding);

// Creates the file empty, or empties it. Reports "b-Cf".
void TruncateFile(TextView path);

bool IsValidUtf8(const std::vector<std::uint8_t>& bytes, long n);
Text EightBitBytesToString(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> StringToEightBitBytes(TextView text);

// Linux has no short names: the path itself when it exists, else empty (reports "b-Pn" on failure).
Text GetShortPath(TextView path);
// The path rebuilt with each component's name as stored on disk (a missing component becomes empty).
Text GetTrueLongPath(TextView path);
// Text after the last "/" (the whole text when none) and up to and including it (empty when none).
Text FileNameOfPath(TextView path);
Text FolderOfPath(TextView path);

bool fileExists(TextView path);

} // namespace kv
