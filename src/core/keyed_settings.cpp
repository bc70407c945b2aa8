#include "core/keyed_settings.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/app_paths.h"
#include "core/string_concat.h"
#include "core/unreadable_files.h"

#include <cstdlib>
#include <filesystem>

namespace kv {

Text markedValuesOf(TextView content, bool keysToo) {
    const auto first = content.find(KeyMarker);
    if (first == TextView::npos) return Text();
    const std::vector<Text> lines = splitLines(content.substr(first));
    StringConcat out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!startsWith(lines[i], KeyMarker)) continue;
        if (keysToo) {
            out.Add(lines[i]);
            out.Add(u"\r\n");
        } else if (i + 1 < lines.size()) {
            out.Add(lines[i + 1]);
            out.Add(u"\r\n");
        }
    }
    return out.GetStr();
}

namespace {

// A settings file as read, and what is wrong with it.
struct SettingsFileRead {
    Text content;
    Text fault;               // empty when nothing is wrong
    bool contentRead = false; // the file itself was read: its content may be rewritten
};

// `keyed`: a keyed settings file, which holds key lines; a missing one is reported unless its
// readers note it.
SettingsFileRead readSettingsFile(TextView path, bool keyed = true,
                                  MissingFile missing = MissingFile::Reported) {
    SettingsFileRead r;
    DataFileText read = readDataFileText(path);
    r.fault = std::move(read.fault);
    if (r.fault == MissingFileFault && keyed && missing == MissingFile::Reported) {
        // Reported by the file reader, as every missing data file is.
        Text unused;
        long encoding = 0;
        ReadTextFileAnyEncoding(path, unused, encoding, true, false);
        r.fault.clear();
        return r;
    }
    r.content = std::move(read.text);
    r.contentRead = read.whole;
    if (!r.fault.empty()) return r;
    if (r.content.empty())
        r.fault = u"it is empty";
    else if (keyed && r.content.find(KeyMarker) == Text::npos)
        r.fault = u"it holds none of its settings";
    return r;
}

// A file to look values up in. One that cannot be read gives every key its default; one whose
// lines are damaged here and there gives those lines' keys theirs and keeps the good lines (the
// user's other settings are not lost for a damaged line). Either is noted with what is wrong.
Text readToLookUp(TextView path, MissingFile missing = MissingFile::Reported) {
    SettingsFileRead r = readSettingsFile(path, true, missing);
    if (r.fault.empty()) return std::move(r.content);
    noteUnreadableFile(path, r.fault);
    if (r.contentRead && !isTextContent(r.content)) {
        Text kept = withDamagedLinesEmptied(r.content);
        if (kept.find(KeyMarker) != Text::npos) return kept;
    }
    return Text();
}

} // namespace

Text readSettingsDataText(TextView path) {
    SettingsFileRead r = readSettingsFile(path, false);
    if (r.fault.empty()) return std::move(r.content);
    noteUnreadableFile(path, r.fault);
    return Text();
}

void ReadMarkedValues(TextView path, Text& out, bool keysToo) {
    out.clear();
    skipOnFailure([&] { out = markedValuesOf(readToLookUp(path), keysToo); });
}

namespace {

Text valueFault(TextView key, std::size_t keyLine, TextView what) {
    return u"the value of \"" + Text(key) + u"\" on line " + numberText(long(keyLine) + 2) + u" " +
           Text(what);
}

} // namespace

Text valueIsNoNumberFault(TextView key, std::size_t keyLine, TextView value) {
    const Text digits = trimSpaces(value);
    if (digits.empty()) return valueFault(key, keyLine, u"is empty");
    const TextView magnitude = TextView(digits).substr(digits[0] == u'-' || digits[0] == u'+' ? 1 : 0);
    if (!magnitude.empty() && magnitude.find_first_not_of(u"0123456789") == TextView::npos)
        return valueOutOfRangeFault(key, keyLine, value);
    return valueFault(key, keyLine, u"is no number: " + Text(value));
}

Text valueOutOfRangeFault(TextView key, std::size_t keyLine, TextView value) {
    return valueFault(key, keyLine, u"is out of range: " + Text(value));
}

Text noValueFault(TextView key, std::size_t keyLine) {
    return u"it is cut short: \"" + Text(key) + u"\" on line " + numberText(long(keyLine) + 1) +
           u" has no value";
}

Text cutShortFault(std::size_t held, std::size_t count, TextView things) {
    return u"it is cut short: it holds " + numberText(long(held)) + u" of its " + numberText(long(count)) +
           u" " + Text(things);
}

std::vector<Text> readValuesByPosition(TextView path, std::size_t count) {
    Text content;
    ReadMarkedValues(path, content, false);
    // Each value ends in CR LF; an empty content was noted by the reader.
    std::vector<Text> values = content.empty() ? std::vector<Text>{} : split(content, u"\r\n");
    if (!values.empty()) values.pop_back();
    if (!content.empty() && values.size() < count)
        noteUnreadableFile(path, cutShortFault(values.size(), count));
    return values;
}

bool hasValueLine(const std::vector<Text>& lines, std::size_t keyLine) {
    return keyLine + 1 < lines.size() && !startsWith(lines[keyLine + 1], KeyMarker);
}

bool fitsValueLine(TextView value) {
    // An LF or a CR alone ends a line as CR LF does (splitLines), and a character no text holds
    // would make the reader refuse the file the program wrote.
    return value.find_first_of(u"\r\n") == TextView::npos && !startsWith(value, KeyMarker) &&
           isTextContent(value);
}

Text withMarkedValues(TextView content, const std::vector<Text>& values) {
    const auto first = content.find(KeyMarker);
    if (first == TextView::npos) return Text(content);
    std::vector<Text> lines = splitLines(content);
    // The same key lines the reader sees, so the k-th value goes back where it was read from: the
    // line holding the first marker (even after other text), then every line that begins with one.
    std::size_t i = splitLines(content.substr(0, first)).size() - 1;
    for (std::size_t k = 0; i < lines.size() && k < values.size(); ++i) {
        if (k > 0 && !startsWith(lines[i], KeyMarker)) continue;
        if (hasValueLine(lines, i) && fitsValueLine(values[k])) lines[i + 1] = values[k];
        ++k;
    }
    return join(lines, u"\r\n");
}

bool readForRewrite(TextView path, Text& content, MissingFile missing) {
    SettingsFileRead r = readSettingsFile(path, true, missing);
    if (r.fault == MissingFileFault) noteUnreadableFile(path, r.fault);
    if (!r.contentRead) return false;
    // A damaged content is rewritten without what no text holds, so the damage goes with the next
    // save instead of being written back at every one.
    content = withoutNonTextCharacters(r.content);
    return true;
}

void WriteMarkedValues(TextView path, const std::vector<Text>& values) {
    skipOnFailure([&] {
        Text content;
        // Rewriting an unreadable file from nothing would empty it.
        if (!readForRewrite(path, content)) return;
        writeTextFile(path, withMarkedValues(content, values), EncodingUtf16LeBom);
    });
}

KeyedSettingsFile KeyedSettingsFile::read(TextView path, MissingFile missing) {
    return KeyedSettingsFile(splitLines(readToLookUp(path, missing)), false);
}

KeyedSettingsFile KeyedSettingsFile::readToRewrite(TextView path, MissingFile missing) {
    Text content;
    if (!readForRewrite(path, content, missing)) return KeyedSettingsFile({}, false);
    return KeyedSettingsFile(splitLines(content), true);
}

std::optional<TextView> KeyedSettingsFile::keyAt(std::size_t i) const {
    if (i == 0 || i >= lines_.size() || !startsWith(lines_[i], KeyMarker)) return std::nullopt;
    return TextView(lines_[i]).substr(KeyMarker.size());
}

std::vector<std::size_t> KeyedSettingsFile::keyLines() const {
    std::vector<std::size_t> keys;
    for (std::size_t i = 1; i < lines_.size(); ++i)
        if (keyAt(i)) keys.push_back(i);
    return keys;
}

std::optional<std::size_t> KeyedSettingsFile::find(TextView key, KeyCase match) const {
    const Text keyLine = Text(KeyMarker) + Text(key);
    const Text wanted = match == KeyCase::Exact ? keyLine : toLowerAscii(keyLine);
    for (std::size_t i = 1; i < lines_.size(); ++i)
        if ((match == KeyCase::Exact ? lines_[i] : toLowerAscii(lines_[i])) == wanted) return i;
    return std::nullopt;
}

const Text& KeyedSettingsFile::valueAfter(std::size_t keyLine) const {
    if (keyLine + 1 >= lines_.size())
        throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range");
    return lines_[keyLine + 1];
}

bool KeyedSettingsFile::endsBeforeValueOf(std::size_t keyLine) const {
    return keyLine + 1 >= lines_.size() || (keyLine + 2 == lines_.size() && lines_.back().empty());
}

std::optional<Text> KeyedSettingsFile::value(TextView key, KeyCase match) const {
    const auto line = find(key, match);
    if (!line) return std::nullopt;
    return valueAfter(*line);
}

bool KeyedSettingsFile::put(TextView key, TextView value) {
    const auto line = find(key);
    if (!line) return false;
    if (!hasValueLine(lines_, *line))
        throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range");
    if (!fitsValueLine(value))
        throw FailureError(failure_no::InvalidCall, u"Invalid procedure call or argument");
    lines_[*line + 1] = Text(value);
    return true;
}

bool KeyedSettingsFile::putAfter(std::size_t keyLine, TextView value) {
    if (!keyAt(keyLine) || !hasValueLine(lines_, keyLine) || !fitsValueLine(value)) return false;
    lines_[keyLine + 1] = Text(value);
    return true;
}

bool KeyedSettingsFile::write(TextView path) const {
    // Rewriting a file that could not be read would lose every other key.
    if (!rewritable_) return false;
    return writeTextFile(path, join(lines_, u"\r\n"), EncodingUtf16LeBom);
}

Text GetBaseFolder(TextView name) {
    return reportOnFailure(u"bas-allg-GBF", Text(), [&] { return rizuFolder() + Text(name) + u"/"; });
}

Text GetParentFolder(TextView path) {
    return reportOnFailure(u"GBFG", Text(), [&]() -> Text {
        const auto last = path.rfind(u'/');
        if (last == TextView::npos || last == 0) return Text();
        const auto second = path.rfind(u'/', last - 1);
        if (second == TextView::npos) return Text();
        return Text(path.substr(0, second + 1));
    });
}

Text GetSpecialFolderPath(SpecialFolder folder) {
    Text result;
    skipOnFailure([&] {
        if (folder != SpecialFolder::Startup) return;
        Text config;
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        if (xdg && *xdg && xdg[0] == '/')
            config = fromUtf8(xdg);
        else if (const char* home = std::getenv("HOME"); home && *home)
            config = fromUtf8(home) + u"/.config";
        if (config.empty()) return;
        while (config.size() > 1 && config.back() == u'/')
            config.pop_back();
        result = config + u"/autostart/";
    });
    return result;
}

} // namespace kv
