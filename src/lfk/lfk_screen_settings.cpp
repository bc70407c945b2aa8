#include "lfk/lfk_screen_settings.h"

#include "base/failure.h"
#include "base/twips.h"
#include "base/whole_number.h"
#include "core/data_folders.h"
#include "core/keyed_settings.h"
#include "core/unreadable_files.h"

#include <algorithm>
#include <vector>

namespace kv::lfk {

Text lfkScreenFilePath() {
    return TypingDataFolder + u"inps/Settings-Lfks-Screen.txt";
}

void LoadSettingsLfks(LfkScreenSettings& settings) {
    skipOnFailure([&] {
        const Text path = lfkScreenFilePath();
        const KeyedSettingsFile file = KeyedSettingsFile::read(path);
        std::vector<Text> faults;
        for (std::size_t i = 1; i < file.lines().size(); ++i)
            for (const LfkScreenKey& k : LfkScreenKeys) {
                if (file.keyAt(i) != k.key) continue;
                if (file.endsBeforeValueOf(i)) {
                    faults.push_back(noValueFault(k.key, i));
                    continue;
                }
                long value = 0;
                if (wholeNumberOf(file.valueAfter(i), value))
                    settings.*k.field = value;
                else
                    faults.push_back(valueIsNoNumberFault(k.key, i, file.valueAfter(i)));
            }
        // A file that could not be read at all has been reported or noted by its reader.
        if (!file.lines().empty()) noteUnreadableFile(path, faults);
    });
}

void WriteSettingsLfksScreen(const LfkScreenSettings& settings, TextView key, bool maximizedNow) {
    try {
        const Text path = lfkScreenFilePath();
        KeyedSettingsFile file = KeyedSettingsFile::readToRewrite(path);
        for (const LfkScreenKey& k : LfkScreenKeys) {
            if (k.key != key) continue;
            // The state stored is the window's at closing, not the one it opened with.
            const bool state = k.field == &LfkScreenSettings::maximizedState;
            file.put(key, state ? (maximizedNow ? u"1" : u"0") : numberText(settings.*k.field));
        }
        file.write(path);
    } catch (...) {
        ReportProblem(u"WS-Lfks");
    }
}

PixelSize finalizerOpeningSize(const LfkScreenSettings& settings, int twipsPerPixelX, int twipsPerPixelY) {
    if (twipsPerPixelX == 0 || twipsPerPixelY == 0)
        throw FailureError(failure_no::DivisionByZero, u"Division by zero");
    const auto pixels = [](long twipsValue, int factor) {
        return static_cast<int>(roundHalfEven(static_cast<double>(twipsValue) / factor));
    };
    return {std::max(pixels(settings.lastScreenWidth, twipsPerPixelX), FinalizerMinWidthPx),
            std::max(pixels(settings.lastScreenHeight, twipsPerPixelY), FinalizerMinHeightPx)};
}

} // namespace kv::lfk
