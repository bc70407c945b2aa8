#include "settings/general_settings.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "base/whole_number.h"
#include "core/app_info.h"
#include "core/app_paths.h"
#include "core/keyed_settings.h"
#include "core/unreadable_files.h"
#include "platform/message_box.h"

#include <filesystem>

namespace kv {

namespace {

ServiceSlot<GeneralSettingsAccess> g_access{u"general settings access"};
// Optional: the user's autostart folder serves when no other is installed.
ServiceSlot<StartupFolderSource> g_startupFolderSource{u"startup folder source", SlotUse::Optional};

[[noreturn]] void fail(long number, TextView description) {
    throw FailureError(number, Text(description));
}

Text keyLineOf(TextView header) {
    return Text(KeyMarker) + Text(header);
}

std::filesystem::path fsPath(TextView path) {
    return std::filesystem::path(toUtf8(path));
}

// A start-up entry as the data files are read (an ordinary file, a megabyte at most); empty when
// it cannot be read.
std::string readQuietly(TextView path) {
    std::string bytes;
    readDataFileBytes(path, DataFileSizeLimit, bytes);
    return bytes;
}

// A file read by line number (line n is setting n) that names fewer settings than there are was
// cut short at a line break: the settings it lacks keep their defaults, and it is noted so.
void noteIfCutShort(TextView path, const std::vector<Text>& lines, std::size_t count, TextView things) {
    std::size_t held = lines.empty() ? 0 : lines.size() - 1; // line 0 is the title
    if (held > 0 && lines.back().empty()) --held;            // a line break at the end
    if (held < count) noteUnreadableFile(path, cutShortFault(held, count, things));
}

Text programFilePath() {
    return programFolder() + u"/Korvel++";
}

} // namespace

long settingValueOfChoiceText(TextView choice) {
    long n = 0;
    return wholeNumberOf(trimSpaces(choice.substr(0, 2)), n) ? n : 0;
}

long FindSettingHeaderRow(TextView key, const std::vector<Text>& headers) {
    const Text lowerKey = toLowerAscii(key);
    for (std::size_t n = 1; n < headers.size(); ++n)
        if (contains(lowerKey, toLowerAscii(headers[n]))) return long(n);
    return 0;
}

long lfkSelectKeyOfChoice(long row, TextView choice) {
    // Row 12's choices "1" to "8": Left Ctrl, Left Alt, Left Shift, Left Windows, Right Ctrl,
    // Right Alt, Right Shift, Right Windows.
    constexpr long ModifierSelectKeys[8] = {162, 164, 160, 91, 163, 165, 161, 92};
    const char16_t first = choice.empty() ? u'\0' : choice[0];
    if (row == 10 && first == u'1') return 44;
    if (row == 11 && first == u'1') return 20;
    if (row == 12 && first >= u'1' && first <= u'8') return ModifierSelectKeys[first - u'1'];
    return -1000;
}

long GetSettingValueAt(const GeneralSettingsCells& cells, long n) {
    try {
        if (n < 1 || n >= cells.rowCount()) return 0;
        return settingValueOfChoiceText(cells.choiceText(n));
    } catch (...) {
        return 0;
    }
}

std::vector<Text> GeneralSettingsStore::headerLines() const {
    const Text path = pathOf(SettingsHeadersFileName);
    const Text content = readSettingsDataText(path);
    // Empty or damaged (whatever header lines it may still show): no setting is found, so every
    // one reads as its default.
    if (content.find_first_not_of(u"\r\n\t ") == Text::npos) {
        noteUnreadableFile(path, u"it holds no headers");
        return {};
    }
    std::vector<Text> lines = splitLines(content);
    noteIfCutShort(path, lines, settingCount, u"headers");
    return lines;
}

Text GeneralSettingsStore::LoadSettingChoices(TextView header) const {
    Text choices;
    std::size_t line = 0;
    reportOnFailure(u"GENLC - LdS", [&] {
        const Text path = pathOf(SettingsChoicesFileName);
        const std::vector<Text> lines = splitLines(readSettingsDataText(path));
        const Text wanted = keyLineOf(header);
        std::size_t j = 1;
        while (j < lines.size() && trimSpaces(lines[j]) != wanted)
            ++j;
        // Cut short at a line break, before this setting's choices or inside them (a block ends in
        // an empty line): the file is named (an empty or unreadable one has been noted by its
        // reader), and the setting keeps the choices read.
        // (An empty header, the end of a headers file cut short, is that file's fault.)
        const auto note = [&](const Text& fault) {
            if (lines.size() > 1 && !trimSpaces(header).empty()) noteUnreadableFile(path, fault);
        };
        if (j >= lines.size()) return note(u"it lacks the choices of \"" + Text(header) + u"\"");
        for (line = j + 1; line < lines.size() && !trimSpaces(lines[line]).empty(); ++line) {
            // The next line decides the separator; a block that runs to the file's end has none.
            if (line + 1 >= lines.size())
                return note(u"it is cut short: the choices of \"" + Text(header) + u"\" run to its end");
            choices += lines[line];
            if (!trimSpaces(lines[line + 1]).empty()) choices += u"|";
        }
    });
    return choices;
}

long GeneralSettingsStore::LoadSettingsPrompts(std::vector<Text>& prompts) const {
    const Text path = pathOf(SettingsPromptsFileName);
    const Text content = readSettingsDataText(path);
    prompts = splitLines(content);
    if (!content.empty()) noteIfCutShort(path, prompts, settingCount, u"prompts");
    long longest = 0;
    for (std::size_t n = 1; n < prompts.size(); ++n)
        if (longest == 0 || prompts[n].size() > prompts[std::size_t(longest)].size()) longest = long(n);
    return longest;
}

bool GeneralSettingsStore::toolLine(long t, Text& line) const {
    const Text path = pathOf(ToolsFileName);
    const Text content = readSettingsDataText(path);
    const std::vector<Text> lines = splitLines(content);
    if (!content.empty()) noteIfCutShort(path, lines, ToolsFileToolCount, u"tools");
    if (t < 0 || std::size_t(t) + 1 >= lines.size()) return false;
    line = lines[std::size_t(t) + 1];
    return true;
}

void GeneralSettingsStore::LoadSettingsGeneral(GeneralSettingsCells& cells) {
    const Text path = pathOf(TypingSettingsFileName);
    const KeyedSettingsFile file = KeyedSettingsFile::read(path, MissingFile::Noted);
    const std::vector<Text>& lines = file.lines();
    if (lines.empty()) return; // could not be read: noted by the reader, every setting reads 0
    if (TopToolFixedLine < 1) {
        // Remembered only once found, so a file that could not be read now is searched again later.
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (startsWith(lines[i], u"`") && contains(lines[i], TopToolFixedKey)) {
                TopToolFixedLine = long(i);
                break;
            }
    }
    if (TopToolFixedLine < 1) {
        noteUnreadableFile(path, u"it holds none of the general settings");
        return; // every setting reads 0
    }
    const std::vector<Text> headers = headerLines();
    // What is wrong with the file's values, said once for the file rather than a box per value.
    std::vector<Text> faults;
    for (std::size_t i = std::size_t(TopToolFixedLine); i < lines.size(); ++i) {
        if (!startsWith(lines[i], u"`")) continue;
        const Text key = lines[i].size() > 5 ? lines[i].substr(5) : Text();
        // A file cut short ends in a key line, or in part of one.
        if (file.endsBeforeValueOf(i)) {
            faults.push_back(noValueFault(key, i));
            continue;
        }
        const long row = FindSettingHeaderRow(key, headers);
        if (row == 0) continue; // a key that no header names belongs to no row
        const std::vector<Text> choices = split(LoadSettingChoices(headers[std::size_t(row)]), u"|");
        // No choices to give it: the choices file is damaged, and noted by its reader.
        if (choices[0].empty()) continue;
        const Text& text = lines[i + 1];
        long value = 0;
        if (!wholeNumberOf(text, value)) {
            faults.push_back(valueIsNoNumberFault(key, i, text));
            continue;
        }
        if (value < 0 || std::size_t(value) >= choices.size()) {
            faults.push_back(valueOutOfRangeFault(key, i, text));
            continue;
        }
        // No row to show it in: the prompts file that makes the rows is damaged, and noted.
        if (row >= cells.rowCount()) continue;
        reportOnFailure(u"GENL - LdS " + numberText(long(i)), [&] {
            cells.setChoiceText(row, choices[std::size_t(value)]);
            if (key == StartWithWindowsKey) {
                const long v = GetSettingValueAt(cells, row);
                if (v == 1 || v == 2)
                    EnsureStartupLink();
                else
                    DeleteStartupLink();
            }
        });
    }
    noteUnreadableFile(path, faults);
}

void GeneralSettingsStore::WriteSettingsGeneral(TextView header, const GeneralSettingsCells& cells) {
    reportOnFailure(u"GENL - WrS", [&] {
        const Text path = pathOf(TypingSettingsFileName);
        KeyedSettingsFile file = KeyedSettingsFile::readToRewrite(path, MissingFile::Noted);
        if (!file.rewritable()) return; // an unreadable file is never rewritten
        const long row = FindSettingHeaderRow(keyLineOf(header), headerLines());
        if (!file.find(header) || row < 1 || row >= cells.rowCount())
            fail(failure_no::SubscriptOutOfRange, u"Subscript out of range");
        file.put(header, trimSpaces(cells.choiceText(row).substr(0, 2)));
        file.write(path);
    });
}

void GeneralSettingsStore::WriteSettingsGeneralDirect(TextView header, TextView value) {
    reportOnFailure(u"GENLD - WrS", [&] {
        const Text path = pathOf(TypingSettingsFileName);
        KeyedSettingsFile file = KeyedSettingsFile::readToRewrite(path, MissingFile::Noted);
        if (file.put(header, value)) file.write(path); // no such key: nothing is written
    });
}

GeneralSettingsAccess* setGeneralSettingsAccess(GeneralSettingsAccess* access) {
    return g_access.install(access);
}

long GetGeneralSetting(long n) {
    try {
        GeneralSettingsAccess* access = g_access.getOrReport();
        return access ? access->value(n) : 0;
    } catch (...) {
        return 0;
    }
}

Text generalSettingChoiceText(long n) {
    try {
        GeneralSettingsAccess* access = g_access.getOrReport();
        return access ? access->choiceText(n) : Text();
    } catch (...) {
        return Text();
    }
}

StartupFolderSource* setStartupFolderSource(StartupFolderSource* source) {
    return g_startupFolderSource.install(source);
}

Text startupFolder() {
    try {
        return g_startupFolderSource ? g_startupFolderSource->folder()
                                     : GetSpecialFolderPath(SpecialFolder::Startup);
    } catch (...) {
        return Text();
    }
}

Text desktopExecQuoted(TextView programPath) {
    // Inside quotes ", `, $ and \ take a backslash; then the string rule doubles every backslash;
    // a percent sign is doubled as the field-code rule asks.
    Text quoted = u"\"";
    for (char16_t c : programPath) {
        if (c == u'"' || c == u'`' || c == u'$') quoted += u"\\\\";
        if (c == u'\\') quoted += u"\\\\\\";
        if (c == u'%') quoted += u"%";
        quoted.push_back(c);
    }
    return quoted + u"\"";
}

Text startupLinkContent(TextView existing, TextView programPath) {
    const std::vector<std::pair<Text, Text>> keys = {
        {u"Type", u"Application"}, {u"Name", u"Korvel++"}, {u"Exec", desktopExecQuoted(programPath)}};
    std::vector<Text> lines =
        existing.empty() ? std::vector<Text>() : split(replaceAll(existing, u"\r\n", u"\n"), u"\n");
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::size_t group = 0;
    while (group < lines.size() && trimWhite(lines[group]) != u"[Desktop Entry]")
        ++group;
    if (group == lines.size()) {
        lines.insert(lines.begin(), u"[Desktop Entry]");
        group = 0;
    }
    std::size_t end = group + 1;
    while (end < lines.size() && !startsWith(trimWhite(lines[end]), u"["))
        ++end;
    for (const auto& [key, value] : keys) {
        bool replaced = false;
        for (std::size_t i = group + 1; i < end; ++i) {
            const Text line = trimWhite(lines[i]);
            const std::size_t eq = line.find(u'=');
            if (eq != Text::npos && trimWhite(line.substr(0, eq)) == key) {
                lines[i] = key + u"=" + value;
                replaced = true;
            }
        }
        if (!replaced) lines.insert(lines.begin() + std::ptrdiff_t(end++), key + u"=" + value);
    }
    return join(lines, u"\n") + u"\n";
}

bool startupLinkExists() {
    const Text folder = startupFolder();
    return !folder.empty() && fileExists(folder + Text(StartupLinkName));
}

void CreateStartupLink() {
    const Text folder = startupFolder();
    if (folder.empty()) {
        platform::showMessageBox(StartupLinkMessage, AppTitle, platform::MsgButtons::Ok);
        return;
    }
    skipOnFailure([&] {
        std::error_code ec;
        std::filesystem::create_directories(fsPath(folder), ec);
        const Text path = folder + Text(StartupLinkName);
        const Text existing = fromUtf8(readQuietly(path));
        writeTextFile(path, startupLinkContent(existing, programFilePath()), EncodingUtf8);
    });
}

void DeleteStartupLink() {
    skipOnFailure([] {
        if (!startupLinkExists()) return;
        std::error_code ec;
        std::filesystem::remove(fsPath(startupFolder() + Text(StartupLinkName)), ec);
    });
}

void EnsureStartupLink() {
    if (!startupLinkExists()) CreateStartupLink();
}

} // namespace kv
