#include "typing/notifications.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "base/whole_number.h"
#include "core/data_folders.h"
#include "platform/sound.h"
#include "settings/general_settings.h"

namespace kv::typing {

namespace {

constexpr NoticeColour LfkBackground{255, 255, 205};

Text joinLines(std::initializer_list<Text> lines) {
    return join(std::vector<Text>(lines), u"\r\n");
}

void highlight(Notice& n, TextView part, std::size_t from, NoticeHighlight look) {
    auto at = n.text.find(part, from);
    if (at == Text::npos || part.empty()) return;
    look.start = at;
    look.length = part.size();
    n.highlights.push_back(look);
}

} // namespace

Notice buildNotice(long kind, TextView currentLfk, TextView hotkeyDigit, TextView smiley) {
    const Text lfk(currentLfk);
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
        highlight(n, u"OFF", lang.size(),
                  {.text = NoticeColour{255, 0, 0}, .background = NoticeColour{255, 239, 239}});
        break;
    case NoticeTypingOn:
        n.text = joinLines({lang + u" Typing ON ", u"(Hotkey Number: " + Text(hotkeyDigit) + u")", u"",
                            u" " + lfk + u" ", u"", u"Mouse over the language icon for more info.", u"",
                            u"Happy language computing with Korvel++. " + Text(smiley)});
        highlight(n, u" " + lfk + u" ", 0, {.bold = true, .background = LfkBackground});
        highlight(n, u"ON", lang.size(),
                  {.text = NoticeColour{0, 192, 0}, .background = NoticeColour{239, 255, 239}});
        break;
    default:
        break;
    }
    return n;
}

Text soundListChoice(TextView listText, TextView folder) {
    const std::vector<Text> lines = splitLines(listText);
    std::size_t key = 1;
    while (key < lines.size() && trimSpaces(lines[key]) != u"`````Use the file")
        ++key;
    if (key >= lines.size()) return Text(folder);
    long chosen = 0;
    if (key + 1 >= lines.size() || !wholeNumberOf(lines[key + 1], chosen)) chosen = 0;
    for (std::size_t i = key + 4; i < lines.size(); ++i) {
        const auto dot = lines[i].find(u'.');
        long k = 0;
        if (dot == Text::npos || !wholeNumberOf(TextView(lines[i]).substr(0, dot), k) || k != chosen)
            continue;
        Text path = trimSpaces(TextView(lines[i]).substr(dot + 1));
        return path.find(u'/') == Text::npos ? Text(folder) + path : path;
    }
    return Text(folder);
}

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
        path = soundListChoice(readTextFile(folder + NotifierSoundList), folder);
        break;
    default:
        return {};
    }
    if (!path.empty() && fileExists(path)) return path;
    return platform::desktopNotifySoundPath();
}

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
