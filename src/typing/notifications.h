// The typing application's notices (start-up, minimized to the tray, typing on, typing off): their
// texts and highlights, and the notifier sound chosen by general setting 16. The window that shows
// them is BelovedMirelSays (ui/notification_window.h).
#pragma once

#include "base/text.h"
#include "core/keyed_settings.h"

#include <array>
#include <optional>
#include <vector>

namespace kv::typing {

inline constexpr long NoticeStartUp = 1;
inline constexpr long NoticeMinimized = 2;
inline constexpr long NoticeTypingOff = 3;
inline constexpr long NoticeTypingOn = 4; // the typing-on notice (ShowTypingNotification 1)
// "Minimize to Tray" where no tray icon could be added: the window was minimized instead.
inline constexpr long NoticeMinimizedWithoutTray = 5;
// A select key another program holds (typingState().lfkNumbers.HeldElsewhereKey).
inline constexpr long NoticeSelectKeyHeld = 6;
// Typing switched off because the desktop refused the characters typed for the keys.
inline constexpr long NoticeOutputRefused = 7;
// The desktop has no key for every character of the LFK (a keyboard with too few free key codes).
inline constexpr long NoticeCharactersWithoutKey = 8;

struct NoticeColour {
    int red = 0, green = 0, blue = 0;
    bool operator==(const NoticeColour&) const = default;
};

// A span of the notice's text (positions count CR LF as two units) and its look.
struct NoticeHighlight {
    std::size_t start = 0;
    std::size_t length = 0;
    bool bold = false;
    std::optional<NoticeColour> text;
    std::optional<NoticeColour> background;
};

struct Notice {
    Text text;
    std::vector<NoticeHighlight> highlights;
};

// Lang is the LFK's part before its first "-"; the smiley ends the typing notices.
Notice buildNotice(long kind, TextView currentLfk, TextView hotkeyDigit, TextView smiley);

// The notice of a select key that another program holds: the key, and which of the select keys
// (slots 1 to 3, as general settings 10 to 12 set them) serve in its place.
Notice selectKeyHeldNotice(long heldKey, const std::array<long, 3>& selectKeys);

// The sound list in the "Notifier Sounds" folder and the sound file of each choice.
inline constexpr char16_t NotifierSoundsFolder[] = u"Notifier Sounds/";
inline constexpr char16_t NotifierSoundFile[] = u"! ! NotifierSound.wav";
inline constexpr char16_t NotifierSoundList[] = u"! ! NotifierSounds - FilePaths.txt";

// Whether a file begins as a WAV sound does.
bool isWaveFile(TextView path);

// The file to play for a choice of setting 16 (0 none, 1 the desktop's notify sound, 2 the data
// folder's sound, 3 the sound list's choice): a missing file, or a .wav file of choices 2 and 3 that
// is no WAV sound (noted as unreadable), falls back to the desktop's sound, and when that is missing too,
// silence (empty).
Text NotifierSoundPath(long choice, TextView typingDataFolder);

// The path the sound list chooses (a keyed settings file: its key "Use the file", the number on
// the value line and the entries from the third line after it), or the folder itself when it
// names none.
Text soundListChoice(const KeyedSettingsFile& list, TextView folder);

// Plays the sound of general setting 16 from TypingDataFolder; stops any sound playing.
void PlayNotifierSound();
void StopNotifierSound();

} // namespace kv::typing
