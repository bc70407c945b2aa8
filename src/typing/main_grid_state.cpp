#include "typing/main_grid_state.h"

#include "base/failure.h"
#include "base/whole_number.h"
#include "core/data_folders.h"
#include "core/keyed_settings.h"
#include "core/unreadable_files.h"

#include <iterator>

namespace kv::typing {

Text mainGridStatePath() {
    return TypingDataFolder + Text(MainGridStateFileName);
}

void ReadMainGridState(TextView path, MainGridState& state, const MainGridLimits& limits) {
    skipOnFailure([&] {
        struct Member {
            long* value;
            long limit; // the value must be below it
        };
        const Member members[4] = {{&state.lastLfkRow, LONG_MAX},
                                   {&state.tab, limits.tabs},
                                   {&state.theme, limits.themes},
                                   {&state.rowHeight, LONG_MAX}};
        // By position, as the writer puts them back: the k-th key line holds member k.
        const KeyedSettingsFile file = KeyedSettingsFile::read(path);
        std::vector<Text> faults;
        std::size_t k = 0;
        for (const std::size_t i : file.keyLines()) {
            if (k == std::size(members)) break;
            const TextView key = *file.keyAt(i);
            const Member& m = members[k++];
            if (file.endsBeforeValueOf(i)) {
                faults.push_back(noValueFault(key, i));
                continue;
            }
            const Text& text = file.valueAfter(i);
            long n = 0;
            if (!wholeNumberOf(text, n))
                faults.push_back(valueIsNoNumberFault(key, i, text));
            else if (n < 0 || n >= m.limit)
                faults.push_back(valueOutOfRangeFault(key, i, text));
            else
                *m.value = n;
        }
        // A file that could not be read at all has been reported or noted by its reader.
        if (!file.lines().empty() && k < std::size(members) && faults.empty())
            faults.push_back(cutShortFault(k, std::size(members)));
        if (!file.lines().empty()) noteUnreadableFile(path, faults);
    });
}

void WriteMainGridState(TextView path, const MainGridState& state) {
    skipOnFailure([&] {
        // The key lines the reader takes, in the same order (line 0, the header, is none even when
        // it holds backquotes).
        KeyedSettingsFile file = KeyedSettingsFile::readToRewrite(path);
        const std::vector<std::size_t> keys = file.keyLines();
        const long values[] = {state.lastLfkRow, state.tab, state.theme, state.rowHeight};
        for (std::size_t k = 0; k < keys.size() && k < std::size(values); ++k)
            file.putAfter(keys[k], numberText(values[k]));
        file.write(path);
    });
}

} // namespace kv::typing
