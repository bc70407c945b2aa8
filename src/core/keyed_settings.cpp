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

Text readSettingsText(TextView path, long& encoding) {
    Text content;
    ReadTextFileAnyEncoding(path, content, encoding, true, false);
    // Hand-edited in the system's code page: its bytes are its characters there, not Latin-1.
    if (encoding == EncodingEightBit)
        for (char16_t& c : content)
            c = cp1252ToUnicode(std::uint8_t(c));
    return content;
}

namespace {

// A file to look values up in. One that is there but holds not a single key line (empty, or not a
// settings file at all), or characters no text holds (damaged, whatever key lines it may still
// show), gives every key its default, and is noted as unreadable.
Text readToLookUp(TextView path) {
    long encoding = 0;
    Text content = readSettingsText(path, encoding);
    if (encoding == 0 && !isEmptyFile(path)) return content;
    if (!isTextContent(content)) {
        noteUnreadableFile(path);
        return Text();
    }
    if (content.find(KeyMarker) == Text::npos) noteUnreadableFile(path);
    return content;
}

} // namespace

void ReadMarkedValues(TextView path, Text& out, bool keysToo) {
    out.clear();
    skipOnFailure([&] { out = markedValuesOf(readToLookUp(path), keysToo); });
}

bool hasValueLine(const std::vector<Text>& lines, std::size_t keyLine) {
    return keyLine + 1 < lines.size() && !startsWith(lines[keyLine + 1], KeyMarker);
}

bool fitsValueLine(TextView value) {
    return value.find(u"\r\n") == TextView::npos && !startsWith(value, KeyMarker);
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

bool readForRewrite(TextView path, Text& content) {
    content.clear();
    long encoding = 0;
    // Read as every reader reads it, so a rewrite keeps the characters a reader saw.
    content = readSettingsText(path, encoding);
    // An empty file reads without an encoding; anything else without one could not be read.
    std::error_code ec;
    return encoding != 0 || std::filesystem::file_size(std::filesystem::path(toUtf8(path)), ec) == 0;
}

void WriteMarkedValues(TextView path, const std::vector<Text>& values) {
    skipOnFailure([&] {
        Text content;
        // Rewriting an unreadable file from nothing would empty it.
        if (!readForRewrite(path, content)) return;
        writeTextFile(path, withMarkedValues(content, values), EncodingUtf16LeBom);
    });
}

KeyedSettingsFile KeyedSettingsFile::read(TextView path) {
    return KeyedSettingsFile(splitLines(readToLookUp(path)), false);
}

KeyedSettingsFile KeyedSettingsFile::readToRewrite(TextView path) {
    Text content;
    if (!readForRewrite(path, content)) return KeyedSettingsFile({}, false);
    return KeyedSettingsFile(splitLines(content), true);
}

std::optional<TextView> KeyedSettingsFile::keyAt(std::size_t i) const {
    if (i == 0 || i >= lines_.size() || !startsWith(lines_[i], KeyMarker)) return std::nullopt;
    return TextView(lines_[i]).substr(KeyMarker.size());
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
