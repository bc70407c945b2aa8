#include "core/plain_table_run.h"

#include "base/failure.h"

#include <string>

namespace kv {

void throwRunawayTable() {
    throw FailureError(failure_no::Overflow,
                       u"The table makes the text more than " + fromUtf8(std::to_string(MostTableGrowth)) +
                           u" times as long as it was: its lines grow again what earlier lines grew.");
}

void replaceLinesPlain(Text& text, const std::vector<TableLine>& lines, LineFixUps fixUps, bool atStart) {
    const std::size_t most = mostRunLength(text.size());
    for (const auto& line : lines) {
        // A line that could grow the text past the most is counted first, so that it never does.
        const std::size_t m = line.find.size(), r = line.replacement.size();
        if (m > 0 && r > m && text.size() + text.size() / m * (r - m) > most) {
            std::size_t count = 0;
            for (std::size_t at = text.find(line.find); at != Text::npos; at = text.find(line.find, at + m))
                ++count;
            if (text.size() + count * (r - m) > most) throwRunawayTable();
        }
        skipOnFailure([&] {
            replaceAllInPlace(text, line.find, line.replacement);
            if (fixUps == LineFixUps::LeadingCToS) leadingCToS(text, atStart);
        });
        if (text.size() > most) throwRunawayTable();
    }
}

} // namespace kv
