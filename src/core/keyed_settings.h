// Keyed settings files and the data folders.
//
// A keyed settings file is CR LF separated text: a header line, then key lines (five backquotes
// followed by the key's name), each followed by its value line. Other lines (comments, empty
// lines) are kept as they are by every writer. The program writes these files as UTF-16LE with a
// byte-order mark; a file without a mark is read as UTF-8, or as Windows-1252 when it is no valid
// UTF-8 (readSettingsText). Writers replace existing value lines
// and never add, remove, duplicate or reorder key lines.
#pragma once

#include "base/text.h"

#include <optional>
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
// The values of a file whose readers take them by position (the k-th value is setting k), as
// ReadMarkedValues reads them. One that holds fewer than `count` (cut short at a line break) is
// noted so: what it lacks keeps its default.
std::vector<Text> readValuesByPosition(TextView path, std::size_t count);
// What is said of a value that is no number, its key on line `keyLine` (from 0), on the value's
// own line: `the value of "Key" on line 9 is no number: on` (lines counted from 1); an empty value
// is said to be empty, and digits beyond a whole number's range out of range.
Text valueIsNoNumberFault(TextView key, std::size_t keyLine, TextView value);
// What is said of a number its setting cannot take: `the value of "Key" on line 9 is out of range: 7`.
Text valueOutOfRangeFault(TextView key, std::size_t keyLine, TextView value);
// What is said of a file that ends before the value of the key on line `keyLine` (from 0):
// `it is cut short: "Key" on line 8 has no value`.
Text noValueFault(TextView key, std::size_t keyLine);
// What is said of a file cut short at a line break: "it is cut short: it holds 3 of its 4 settings".
Text cutShortFault(std::size_t held, std::size_t count, TextView things = u"settings");
// The value line after the k-th key line (counted as the reader counts them) becomes values[k].
// Surplus keys keep their values, surplus values are not used. A key without a value line (on the
// last line, or followed by another key line) gets none, and a value that does not fit a value
// line (fitsValueLine) is not written. The file is rewritten whole as UTF-16LE with a mark; a file
// that cannot be read is left as it is.
void WriteMarkedValues(TextView path, const std::vector<Text>& values);

// How every settings file is read, to look values up and to rewrite it: a byte-order mark decides
// the encoding; a file without one is UTF-8, and one that is no valid UTF-8 (hand-edited in the
// system's code page) is read one byte per character as Windows-1252. Only an ordinary file is
// read, and no more than a megabyte of it: a pipe, a device or a folder in its place is no file
// to read. A missing file is reported "RFF", or noted as the damaged ones are where its readers
// ask for that (MissingFile::Noted).
//
// To look values up, a file that cannot be read or is damaged (empty, no key line, characters no
// text holds, cut short) gives every key its default and is noted with what is wrong
// (core/unreadable_files.h).
enum class MissingFile { Reported, Noted };
//
// Reads a file that is about to be rewritten whole; false when there is no file to read or it is
// cut short in a character, so the caller leaves it as it is. A content holding characters no text
// holds reads without them, so the rewrite puts a clean file in its place. An empty file reads as
// empty content.
bool readForRewrite(TextView path, Text& content, MissingFile missing = MissingFile::Reported);

// A data file the settings are read with (their headers, choices, prompts), read as a settings
// file is: one that is missing, cannot be read, is empty or damaged gives empty and is noted with
// what is wrong.
Text readSettingsDataText(TextView path);

// Whether the key line at `keyLine` has a value line a writer may replace: a next line that is
// no key line.
bool hasValueLine(const std::vector<Text>& lines, std::size_t keyLine);
// Whether a value can stand on a value line without adding a line (no LF, alone or in CR LF) or a
// key line, and holds only characters a text file holds (as its reader reads it: isTextContent).
bool fitsValueLine(TextView value);

// A keyed settings file for owners that ask for keys by name: read once, looked up, changed and
// written back whole. Every key is found from line 1 on (line 0 is the header), by its key line's
// whole text. Each owner declares its keys once, as rows naming the key and what it sets.
enum class KeyCase { Exact, IgnoreAscii };
class KeyedSettingsFile {
  public:
    KeyedSettingsFile() = default;
    explicit KeyedSettingsFile(std::vector<Text> lines, bool rewritable = true)
        : lines_(std::move(lines)), rewritable_(rewritable) {}
    // To look values up: a file that cannot be read (reported by the file reader) has no keys.
    static KeyedSettingsFile read(TextView path, MissingFile missing = MissingFile::Reported);
    // To change and write back, read as readForRewrite reads; a file that cannot be read (reported
    // by the reader) has no keys and is never written.
    static KeyedSettingsFile readToRewrite(TextView path, MissingFile missing = MissingFile::Reported);

    const std::vector<Text>& lines() const { return lines_; }
    bool rewritable() const { return rewritable_; }

    // The key named on line i, when it is a key line; line 0 never is.
    std::optional<TextView> keyAt(std::size_t i) const;
    // The key lines in file order (keyAt's): the k-th holds setting k for an owner that reads and
    // writes its values by position.
    std::vector<std::size_t> keyLines() const;
    // The first key line of `key`; none when the key is missing.
    std::optional<std::size_t> find(TextView key, KeyCase match = KeyCase::Exact) const;
    // The line after key line i, as it stands (an empty line is an empty value). A key line that ends
    // the file has no value: fails "Subscript out of range".
    const Text& valueAfter(std::size_t keyLine) const;
    // Whether the file ends before key line i's value: the key line is its last line, or only an
    // empty line follows it (cut at the line break after it).
    bool endsBeforeValueOf(std::size_t keyLine) const;
    // The value of the first key line of `key`; none when the key is missing.
    std::optional<Text> value(TextView key, KeyCase match = KeyCase::Exact) const;

    // Puts `value` on the value line of the first key line of `key`; false when the key is missing.
    // A key line without a value line (at the end, or followed by a key line) fails "Subscript out of
    // range" and a value that cannot stand on a value line "Invalid procedure call or argument";
    // either leaves the lines as they are.
    bool put(TextView key, TextView value);
    // Puts `value` on key line i's value line, as WriteMarkedValues puts a value: false, changing
    // nothing, when the key line has no value line or the value cannot stand on one.
    bool putAfter(std::size_t keyLine, TextView value);
    // Rewrites the file whole as UTF-16LE with a mark, in one step; false, writing nothing, when the
    // file was not read to be rewritten or could not be read (a failed write is reported).
    bool write(TextView path) const;

  private:
    std::vector<Text> lines_;
    bool rewritable_ = false;
};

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
