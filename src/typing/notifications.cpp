/*
 * Builds the texts and highlights of the typing notices, and chooses and plays the notifier sound.
 * buildNotice and selectKeyHeldNotice join their lines with CR LF and mark spans through
 * highlight, which marks the first place of a part at or after a given position. NotifierSoundPath
 * picks a file by the setting's choice. For choice 3 it reads the sound list through
 * soundListChoice, and it runs the data folder's .wav files through isWaveFile before returning
 * them. PlayNotifierSound hands the resulting path to the desktop's sound player when there is one
 * and the path is not empty.
 */
#include "typing/notifications.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "base/whole_number.h"
#include "core/data_folders.h"
#include "core/keyed_settings.h"
#include "core/unreadable_files.h"
#include "platform/key_names.h"
#include "platform/sound.h"
#include "settings/general_settings.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace kv::typing {

namespace {

namespace vk = platform::vk;

// A pale yellow behind the LFK's name in the typing-on, typing-off and characters-without-key
// notices.
constexpr NoticeColour LfkBackground{255, 255, 205};

// CR LF between lines, so highlight positions count each line break as two units.
Text joinLines(std::initializer_list<Text> lines) {
    return join(std::vector<Text>(lines), u"\r\n");
}

// Only the first match at or after from is marked, and an absent or empty part adds no highlight.
// The look passed in brings the colours and boldness, and this sets only its span.
void highlight(Notice& n, TextView part, std::size_t from, NoticeHighlight look) {
    auto at = n.text.find(part, from);
    if (at == Text::npos || part.empty()) return;
    look.start = at;
    look.length = part.size();
    n.highlights.push_back(look);
}

// Names of the keys usable as select keys; any other key shows as "key" and its number.
Text selectKeyName(long key) {
    switch (key) {
    case vk::PrintScreen:
        return u"Print Screen";
    case vk::CapsLock:
        return u"Caps Lock";
    case vk::LeftShift:
        return u"Left Shift";
    case vk::RightShift:
        return u"Right Shift";
    case vk::LeftControl:
        return u"Left Ctrl";
    case vk::RightControl:
        return u"Right Ctrl";
    case vk::LeftAlt:
        return u"Left Alt";
    case vk::RightAlt:
        return u"Right Alt";
    case vk::LeftWin:
        return u"Left Windows";
    case vk::RightWin:
        return u"Right Windows";
    default:
        return u"key " + numberText(key);
    }
}

} // namespace

// Slots that are zero or negative, and the held key itself, are left out of the others. For
// example, held Caps Lock with slots {Caps Lock, Left Alt, 0} gives "Left Alt serves in its
// place", and with no other slot set the notice asks for another key instead.
Notice selectKeyHeldNotice(long heldKey, const std::array<long, 3>& selectKeys) {
    const Text held = selectKeyName(heldKey);
    std::vector<Text> others;
    for (long key : selectKeys)
        if (key > 0 && key != heldKey) others.push_back(selectKeyName(key));
    // The verb agrees with the count: one other key "serves", two "serve" and are joined with
    // "and".
    const Text serving = others.empty()
                             ? Text(u"Set another LFK-select key in the Settings, rows 10 to 12.")
                             : join(others, u" and ") + (others.size() == 1 ? u" serves" : u" serve") +
                                   u" in its place (Settings, rows 10 to 12).";
    Notice n;
    n.text = joinLines({held + u" is held by another program", u"",
                        held + u" and a number still choose an LFK, but that program gets the key too.", u"",
                        serving});
    // Marks the first place of the key's name, which is the start of the first line, in bold dark
    // red.
    highlight(n, held, 0, {.bold = true, .text = NoticeColour{192, 0, 0}});
    return n;
}

// Kinds other than the ones handled here return an empty notice with no highlights.
Notice buildNotice(long kind, TextView currentLfk, TextView hotkeyDigit, TextView smiley) {
    const Text lfk(currentLfk);
    // The part before the first "-". With no "-", find gives npos and substr keeps the whole LFK
    // name.
    const Text lang = lfk.substr(0, lfk.find(u'-'));
    Notice n;
    switch (kind) {
    case NoticeStartUp:
        n.text = joinLines({u"KorvelPlusPlus - Tamil/Indic/World languages typing - focalized in a single "
                            u"application even",
                            u"", u"It is God's own app. Easy, fast, nifty, innovative.",
                            u"Power-packed with rich tools and features", u"(incl. 'unique' ones).", u"",
                            u" 100% free with 100% free support "});
        highlight(n, u" 100% free with 100% free support ", 0, {.background = NoticeColour{255, 255, 255}});
        break;
    case NoticeMinimized:
        n.text =
            joinLines({u"Korvel++ is minimized to tray and running in the background", u"",
                       u"You can view its starting screen again, any time, by just clicking it's tray icon",
                       u"", u"Have a Divineful Day!"});
        break;
    case NoticeMinimizedWithoutTray:
        n.text = joinLines({u"Korvel++ is minimized and running in the background", u"",
                            u"This desktop has no tray for its icon: you can view its starting screen again, "
                            u"any time, from the desktop's list of windows",
                            u"", u"Have a Divineful Day!"});
        break;
    case NoticeTypingOff:
        n.text = joinLines(
            {lang + u" Typing OFF", u"", u"You were typing in the LFK:", lfk, u"",
             u"Sure you will have your next session of '" + lang +
                 u"' computing soon! Happy language computing with Korvel, your friend, Since 2000! " +
                 Text(smiley)});
        highlight(n, lfk, 0, {.bold = true, .background = LfkBackground});
        // The search starts after the language name, so an "OFF" inside the name is not the one
        // marked.
        highlight(n, u"OFF", lang.size(),
                  {.text = NoticeColour{255, 0, 0}, .background = NoticeColour{255, 239, 239}});
        break;
    case NoticeTypingOn:
        n.text = joinLines({lang + u" Typing ON ", u"(Hotkey Number: " + Text(hotkeyDigit) + u")", u"",
                            u" " + lfk + u" ", u"", u"Mouse over the language icon for more info.", u"",
                            u"Happy language computing with Korvel++. " + Text(smiley)});
        // The spaces around the LFK's name match the padded line, so the highlight covers the
        // padding too.
        highlight(n, u" " + lfk + u" ", 0, {.bold = true, .background = LfkBackground});
        highlight(n, u"ON", lang.size(),
                  {.text = NoticeColour{0, 192, 0}, .background = NoticeColour{239, 255, 239}});
        break;
    case NoticeOutputRefused:
        n.text = joinLines({u"Global Typing OFF", u"",
                            u"The desktop did not take the characters typed for your keys: it has no free "
                            u"key code for them.",
                            u"", u"Your keys now reach the applications unchanged."});
        highlight(n, u"OFF", 0, {.text = NoticeColour{255, 0, 0}, .background = NoticeColour{255, 239, 239}});
        break;
    case NoticeCharactersWithoutKey:
        n.text = joinLines({u"Not every character of " + lfk + u" has a key code", u"",
                            u"This keyboard has too few free key codes for all the characters of the LFK. "
                            u"Those without one get a key code only as they are typed, and an application "
                            u"slow to read the changed keyboard map may show another character for them.",
                            u"", u"Retype a character that comes out wrong."});
        highlight(n, lfk, 0, {.bold = true, .background = LfkBackground});
        break;
    default:
        break;
    }
    return n;
}

// Returns the folder with no file name when the key is missing or no entry matches. A missing or
// unreadable number on the value line counts as choice 0.
Text soundListChoice(const KeyedSettingsFile& list, TextView folder) {
    const std::vector<Text>& lines = list.lines();
    const auto key = list.find(u"Use the file");
    if (!key) return Text(folder);
    long chosen = 0;
    if (*key + 1 >= lines.size() || !wholeNumberOf(lines[*key + 1], chosen)) chosen = 0;
    // Entries start three lines after the value line and read "number. path". Relative paths are
    // those with no "/", and they get the folder in front. For example, choice 2 and the line "2.
    // chime.wav" give the folder plus "chime.wav".
    for (std::size_t i = *key + 4; i < lines.size(); ++i) {
        const auto dot = lines[i].find(u'.');
        long k = 0;
        if (dot == Text::npos || !wholeNumberOf(TextView(lines[i]).substr(0, dot), k) || k != chosen)
            continue;
        Text path = trimSpaces(TextView(lines[i]).substr(dot + 1));
        return path.find(u'/') == Text::npos ? Text(folder) + path : path;
    }
    return Text(folder);
}

// A file that cannot be opened reads as empty and fails the size check.
bool isWaveFile(TextView path) {
    std::ifstream in(std::filesystem::path(toUtf8(path)), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads an unsigned little-endian number of size bytes starting at offset at.
    const auto number = [&](std::size_t at, int size) {
        std::uint32_t n = 0;
        for (int i = size - 1; i >= 0; --i)
            n = (n << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
        return n;
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    // The chunks as the header counts them, each whole within the file (one cut short is damage):
    // a format a player can take, then sound data.
    const std::size_t end = std::min<std::size_t>(bytes.size(), std::size_t(number(4, 4)) + 8);
    bool format = false;
    for (std::size_t at = 12; at + 8 <= end;) {
        const std::size_t size = number(at + 4, 4);
        // Every chunk must fit before end. That also keeps the fmt reads at offsets 10 to 23
        // inside the bytes, since the size check below requires at least 16.
        if (size > end - at - 8) return false;
        const std::string_view id(bytes.data() + at, 4);
        if (id == "fmt ") {
            if (size < 16) return false;
            const std::uint32_t channels = number(at + 10, 2), rate = number(at + 12, 4),
                                bits = number(at + 22, 2);
            // The accepted ranges: 1 to 8 channels, 1000 to 384000 samples a second, 8 to 64 bits.
            format =
                channels >= 1 && channels <= 8 && rate >= 1000 && rate <= 384000 && bits >= 8 && bits <= 64;
            if (!format) return false;
        } else if (id == "data") {
            // The first data chunk decides. It counts only after an accepted fmt chunk and when it
            // holds at least one byte.
            return format && size > 0;
        }
        // Chunks of odd size are followed by one pad byte. For example, a 16-byte fmt chunk at
        // offset 12 puts the next chunk at 12 + 8 + 16 = 36.
        at += 8 + size + (size & 1);
    }
    return false;
}

// Choice 0 and any unknown choice give an empty path, meaning silence.
Text NotifierSoundPath(long choice, TextView typingDataFolder) {
    const Text folder = Text(typingDataFolder) + NotifierSoundsFolder;
    Text path;
    switch (choice) {
    case 1:
        path = platform::desktopNotifySoundPath();
        break;
    case 2:
        path = folder + NotifierSoundFile;
        break;
    case 3:
        // The list's entries are resolved against the Notifier Sounds folder.
        path = soundListChoice(KeyedSettingsFile::read(folder + NotifierSoundList), folder);
        break;
    default:
        return {};
    }
    if (!path.empty() && fileExists(path)) {
        // The desktop's own sound is not ours to judge; a .wav file of ours that is no sound is
        // passed over as a missing one is.
        if (choice == 1 || !endsWith(toLowerAscii(path), u".wav") || isWaveFile(path)) return path;
        noteUnreadableFile(path);
    }
    // A missing file or a rejected .wav falls back to the desktop's notify sound, with no check
    // here that it exists.
    return platform::desktopNotifySoundPath();
}

// Any failure while finding the path leaves the path empty, and then nothing is played.
void PlayNotifierSound() {
    Text path;
    skipOnFailure(
        [&] { path = NotifierSoundPath(GetGeneralSetting(GeneralSetting::NoticeSound), TypingDataFolder); });
    if (auto* player = platform::soundPlayer(); player && !path.empty()) player->play(path);
}

void StopNotifierSound() {
    if (auto* player = platform::soundPlayer()) player->stop();
}

} // namespace kv::typing
