#include "typing/main_settings.h"

#include "base/text_file.h"
#include "core/data_folders.h"
#include "core/keyed_settings.h"

namespace kv::typing {

const std::vector<Text>& mainSettingKeys() {
    static const std::vector<Text> keys = {u"Fast Editing",       u"Present Hotkey", u"Include Hotkeys",
                                           u"Global Typing",      u"Instant Typing", u"Extended Mappings",
                                           u"Alternate Mappings", u"Smart Editing",  u"CopyPaste Editing",
                                           u"TopTool Selected"};
    return keys;
}

Text typingSettingsPath() {
    return TypingDataFolder + u"Settings.txt";
}

std::vector<MainSettingLine> mainSettingLines(const std::vector<Text>& lines, const std::vector<Text>& keys) {
    std::vector<MainSettingLine> found;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!startsWith(lines[i], KeyMarker)) continue;
        const TextView name = TextView(lines[i]).substr(KeyMarker.size());
        for (const Text& key : keys) {
            if (name != key) continue;
            found.push_back(
                {key, i + 1 < lines.size() ? std::optional<Text>(trimWhite(lines[i + 1])) : std::nullopt});
            break;
        }
    }
    return found;
}

std::vector<std::pair<Text, Text>> mainSettingsIn(const std::vector<Text>& lines,
                                                  const std::vector<Text>& keys) {
    std::vector<std::pair<Text, Text>> found;
    for (const MainSettingLine& s : mainSettingLines(lines, keys))
        found.emplace_back(s.key, s.value.value_or(Text()));
    return found;
}

bool putMainSetting(std::vector<Text>& lines, TextView key, TextView value) {
    const Text keyLine = Text(KeyMarker) + Text(key);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i] != keyLine) continue;
        // A key line right after it, or a value that would add a line, is never overwritten.
        if (!hasValueLine(lines, i) || !fitsValueLine(value)) return false;
        lines[i + 1] = Text(value);
        return true;
    }
    return false;
}

void writeMainSettingFile(TextView path, TextView key, TextView value) {
    Text content;
    // Never rewrite a file that could not be read: it would lose every other key.
    if (!readForRewrite(path, content)) return;
    std::vector<Text> lines = splitLines(content);
    putMainSetting(lines, key, value);
    writeTextFile(path, join(lines, u"\r\n"), EncodingUtf16LeBom);
}

} // namespace kv::typing
