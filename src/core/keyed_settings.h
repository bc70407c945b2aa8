// Keyed settings files and the data folders.
//
// A keyed settings file is CR LF separated text: a header line, then key lines (five backquotes
// followed by the key's name), each followed by its value line. Other lines (comments, empty
// lines) are kept as they are by every writer. The program writes these files as UTF-16LE with a
// byte-order mark; a file without a mark is read as UTF-8. Writers replace existing value lines
// and never add, remove, duplicate or reorder key lines.
#pragma once

#include "base/text.h"

#include <vector>

namespace kv {

inline constexpr TextView KeyMarker = u"`````";

// The folder names under the data folder, spelled as shipped.
inline constexpr TextView TypingDataFolderName = u"Dored Edivuv Edori";
inline constexpr TextView DodirerFolderName = u"dodirer";

// With keysToo off, `out` gets every key's value in file order, each followed by CR LF; with
// keysToo on, every key line itself. The search starts at the first key marker anywhere in the
// file. An unreadable file (reported by the file reader) gives an empty `out`.
void ReadMarkedValues(TextView path, Text& out, bool keysToo);
// The value line after the k-th key line (counted as the reader counts them) becomes values[k].
// Surplus keys keep their values, surplus values are not used. A key without a value line (on the
// last line, or followed by another key line) gets none, and a value that would make a line of its
// own or a key line is not written. The file is rewritten whole as UTF-16LE with a mark; a file
// that cannot be read is left as it is.
void WriteMarkedValues(TextView path, const std::vector<Text>& values);

// Reads a file that is about to be rewritten whole; false when it could not be read (reported by
// the reader), so the caller leaves it as it is. An empty file reads as empty content; a file
// without a mark that is no UTF-8 is read one byte per character, so the rewrite keeps its text.
bool readForRewrite(TextView path, Text& content);

// Whether the key line at `keyLine` has a value line a writer may replace: a next line that is
// no key line.
bool hasValueLine(const std::vector<Text>& lines, std::size_t keyLine);
// Whether a value can stand on a value line without adding a line or a key line.
bool fitsValueLine(TextView value);

// Pure forms of the two, over a file's content.
Text markedValuesOf(TextView content, bool keysToo);
// The content with the values put in as WriteMarkedValues puts them.
Text withMarkedValues(TextView content, const std::vector<Text>& values);

// programFolder() + "/Rizu/" + name + "/". Reports "bas-allg-GBF" and gives empty on failure.
Text GetBaseFolder(TextView name);
// The folder above a path that ends in "/", ending in "/"; empty when the path has fewer than two
// "/". Reports "GBFG" on failure.
Text GetParentFolder(TextView path);

enum class SpecialFolder { Startup };
// The special folder followed by "/", or empty when it cannot be given. The Startup folder is the
// user's XDG autostart folder.
Text GetSpecialFolderPath(SpecialFolder folder);

} // namespace kv
