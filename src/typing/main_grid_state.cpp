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
        for (std::size_t i = 1; i < file.lines().size() && k < std::size(members); ++i) {
            const std::optional<TextView> key = file.keyAt(i);
            if (!key) continue;
            const Member& m = members[k++];
            if (file.endsBeforeValueOf(i)) {
                faults.push_back(noValueFault(*key, i));
                continue;
            }
            const Text& text = file.valueAfter(i);
            long n = 0;
            if (!wholeNumberOf(text, n))
                faults.push_back(valueIsNoNumberFault(*key, i, text));
            else if (n < 0 || n >= m.limit)
                faults.push_back(valueOutOfRangeFault(*key, i, text));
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
        WriteMarkedValues(path, {numberText(state.lastLfkRow), numberText(state.tab), numberText(state.theme),
                                 numberText(state.rowHeight)});
    });
}

} // namespace kv::typing
