#include "typing/main_grid_state.h"

#include "base/failure.h"
#include "base/whole_number.h"
#include "core/data_folders.h"
#include "core/keyed_settings.h"

#include <iterator>

namespace kv::typing {

Text mainGridStatePath() {
    return TypingDataFolder + Text(MainGridStateFileName);
}

void ReadMainGridState(TextView path, MainGridState& state) {
    skipOnFailure([&] {
        long* const members[4] = {&state.lastLfkRow, &state.tab, &state.theme, &state.rowHeight};
        const std::vector<Text> lines = readValuesByPosition(path, std::size(members));
        for (std::size_t i = 0; i < std::size(members) && i < lines.size(); ++i)
            if (long n = 0; wholeNumberOf(lines[i], n)) *members[i] = n;
    });
}

void WriteMainGridState(TextView path, const MainGridState& state) {
    skipOnFailure([&] {
        WriteMarkedValues(path, {numberText(state.lastLfkRow), numberText(state.tab), numberText(state.theme),
                                 numberText(state.rowHeight)});
    });
}

} // namespace kv::typing
