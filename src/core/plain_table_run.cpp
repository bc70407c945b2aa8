#include "core/plain_table_run.h"

#include "base/failure.h"

namespace kv {

void replaceLinesPlain(Text& text, const std::vector<TableLine>& lines, LineFixUps fixUps, bool atStart) {
    for (const auto& line : lines) {
        skipOnFailure([&] {
            replaceAllInPlace(text, line.find, line.replacement);
            if (fixUps == LineFixUps::LeadingCToS) leadingCToS(text, atStart);
        });
    }
}

} // namespace kv
