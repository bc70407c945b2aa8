#include "typing/main_settings.h"

#include "core/data_folders.h"
#include "core/keyed_settings.h"

namespace kv::typing {

Text typingSettingsPath() {
    return TypingDataFolder + u"Settings.txt";
}

void writeMainSettingFile(TextView path, TextView key, TextView value) {
    KeyedSettingsFile file = KeyedSettingsFile::readToRewrite(path, MissingFile::Noted);
    file.put(key, value); // a missing key: the file is written back as it was read
    file.write(path);
}

} // namespace kv::typing
