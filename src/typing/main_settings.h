// The typing main window's own keys in the typing settings file "Settings.txt" (the keys before
// "TopTool Fixed"; the general settings that follow belong to the settings window). Both owners
// read the file fresh and rewrite it whole, so either can write in turn.
#pragma once

#include "base/text.h"

#include <optional>
#include <utility>
#include <vector>

namespace kv::typing {

// The main window's ten keys.
const std::vector<Text>& mainSettingKeys();

// "Settings.txt" in the typing data folder.
Text typingSettingsPath();

// (key, value) for every line from the second on that equals the key marker + one of `keys`, in
// file order (a key standing twice comes twice); the value is the next line without surrounding
// blanks.
std::vector<std::pair<Text, Text>> mainSettingsIn(const std::vector<Text>& lines,
                                                  const std::vector<Text>& keys);
// The same, where a key line on the file's last line has no value.
struct MainSettingLine {
    Text key;
    std::optional<Text> value;
};
std::vector<MainSettingLine> mainSettingLines(const std::vector<Text>& lines, const std::vector<Text>& keys);
// Replaces the line after the first key line (from the second line on) of `key`; false when the
// key is not in the file.
bool putMainSetting(std::vector<Text>& lines, TextView key, TextView value);
// Reads the file fresh, puts the value and rewrites the whole file as UTF-16LE with a mark (also
// when the key is missing: nothing is added). A file that cannot be read is left as it is.
void writeMainSettingFile(TextView path, TextView key, TextView value);

} // namespace kv::typing
