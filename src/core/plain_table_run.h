// What a table run means: every line in file order, each a replace-all over the whole text. The
// fast runs (core/table_replacer.h) give exactly this.
#pragma once

#include "core/embedded_table.h"
#include "core/table_fix_ups.h"

#include <vector>

namespace kv {

// A failing line is skipped. With `atStart` false the text continues one converted before, and its
// first "c" is not at the start of the text.
void replaceLinesPlain(Text& text, const std::vector<TableLine>& lines, LineFixUps fixUps = LineFixUps::None,
                       bool atStart = true);

} // namespace kv
