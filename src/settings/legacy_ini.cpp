/*
 * Reads and rewrites the two legacy key-value files as vectors of lines. A rewrite takes three
 * steps: readLegacyLines loads the file, a replace function edits one existing line in place, and
 * writeLegacyLines saves the lines. Lookups and replacements stop at the first line whose name
 * matches. The two formats find a line's name differently: the ini form takes all text before "=",
 * while the preference form also drops the one character just before "=".
 */
#include "settings/legacy_ini.h"

#include "base/text_file.h"
#include "core/keyed_settings.h"

namespace kv {

namespace {
// The name keeps surrounding spaces, and "a=b=c" gives "a". A line without "=" (such as a section
// line) has no name, so lookups and replacements pass over it.
std::optional<Text> iniNameOf(TextView line) {
    const auto eq = line.find(u'=');
    if (eq == TextView::npos) return std::nullopt;
    return Text(line.substr(0, eq));
}
} // namespace

Text iniValueOf(const std::vector<Text>& lines, TextView key, TextView defaultValue) {
    for (const Text& line : lines) {
        const auto name = iniNameOf(line);
        // The value is everything after "name=". For example, "Classic=1" looked up with key
        // "Classic" gives "1".
        if (name && *name == key) return line.substr(name->size() + 1);
    }
    return Text(defaultValue);
}

bool replaceIniLine(std::vector<Text>& lines, TextView key, TextView value) {
    const Text newLine = Text(key) + u"=" + Text(value);
    for (Text& line : lines) {
        const auto name = iniNameOf(line);
        if (!name) continue;
        // This check runs before the name test. A line identical to the new one means the file
        // already holds it, so nothing is rewritten.
        if (line == newLine) return false;
        if (*name == key) {
            // A value made only of spaces leaves the line as it is and reports false, so the
            // caller writes nothing.
            if (trimSpaces(value).empty()) return false;
            line = newLine;
            return true;
        }
    }
    return false;
}

std::optional<Text> preferenceNameOf(TextView line, bool& malformed) {
    malformed = false;
    const auto eq = line.find(u'=');
    if (eq == TextView::npos) return std::nullopt;
    if (eq == 0) {
        malformed = true;
        return std::nullopt;
    }
    // Dropping eq - 1 removes the one space expected before "=". For example, "Beep = 1" (eq = 5)
    // gives "Beep". The eq == 0 branch above keeps eq - 1 from wrapping around.
    return Text(line.substr(0, eq - 1));
}

std::optional<int> preferenceValueOf(TextView line) {
    const auto eq = line.find(u'=');
    if (eq == TextView::npos) return std::nullopt;
    // The value starts two characters after "=", skipping "= ". For "Beep = 1", eq = 5, so the
    // number is read from index 7 and gives "1". A line too short for that passes an empty view,
    // which gives no number.
    return parseWholeNumber(eq + 2 <= line.size() ? line.substr(eq + 2) : TextView());
}

std::optional<int> parseWholeNumber(TextView text) {
    const Text rest = trimSpaces(text);
    if (rest.empty()) return std::nullopt;
    // A leading sign is skipped only for the digit check. A lone "-" or "+" is rejected on the
    // next line.
    std::size_t i = (rest[0] == u'-' || rest[0] == u'+') ? 1 : 0;
    if (i == rest.size()) return std::nullopt;
    for (std::size_t j = i; j < rest.size(); ++j)
        if (rest[j] < u'0' || rest[j] > u'9') return std::nullopt;
    long long v = 0;
    // Only the 16-bit signed range is accepted. For example, "40000" or "-40000" gives no number.
    if (!parseInt(rest, v) || v < -32768 || v > 32767) return std::nullopt;
    return int(v);
}

bool replacePreferenceLine(std::vector<Text>& lines, TextView newLine) {
    bool malformed = false;
    const auto newName = preferenceNameOf(newLine, malformed);
    if (!newName) return false;
    for (Text& line : lines) {
        // A line whose "=" is its first character gets no name, so it never matches. Its malformed
        // flag is not used here.
        if (line.find(u'=') == Text::npos) continue;
        if (line == newLine) return false;
        bool bad = false;
        const auto name = preferenceNameOf(line, bad);
        if (name && *name == *newName) {
            line = Text(newLine);
            return true;
        }
    }
    return false;
}

bool readLegacyLines(TextView path, std::vector<Text>& lines) {
    Text content;
    // On a failed read, `lines` is left untouched and false is returned.
    if (!readForRewrite(path, content)) return false;
    lines = splitLines(content);
    return true;
}

bool writeLegacyLines(TextView path, const std::vector<Text>& lines) {
    // A file saved with a byte-order mark (U+FEFF at the head of its first line) keeps it.
    std::string head;
    // The mark is kept only when the head read returns empty and the bytes begin with the UTF-8
    // byte-order mark.
    const bool marked =
        readDataFileBytes(path, DataFileSizeLimit, head).empty() && head.starts_with("\xEF\xBB\xBF");
    // No line break is added after the last line.
    return writeTextFile(path, join(lines, u"\r\n"), marked ? EncodingUtf8Bom : EncodingUtf8);
}

} // namespace kv
