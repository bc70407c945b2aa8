// What a table run means: every line in file order, each a replace-all over the whole text. The
// fast runs (core/table_replacer.h) give exactly this.
#pragma once

#include "core/embedded_table.h"
#include "core/table_fix_ups.h"

#include <cstddef>
#include <vector>

namespace kv {

// The longest a table run may make a text of n characters: 256 times as long, and a megabyte more
// for short texts. A table whose lines grow again what earlier lines grew (a line that doubles
// what the line before it doubled) would otherwise grow a short text past what memory holds; such
// a runaway table ends the run in a failure instead.
constexpr std::size_t MostTableGrowth = 256;
constexpr std::size_t TableGrowthSlack = std::size_t{1} << 20;
inline std::size_t mostRunLength(std::size_t n) {
    return n * MostTableGrowth + TableGrowthSlack;
}

// The failure a runaway table ends in.
[[noreturn]] void throwRunawayTable();

// What a fast run throws where a piece of the text might grow past MostTableGrowth times its
// length: the plain run then takes the whole text and either converts it or ends in the failure.
struct TableRunOverrun {};

// A failing line is skipped; a line that makes the text longer than mostRunLength allows ends the
// run in throwRunawayTable's failure. With `atStart` false the text continues one converted before, and its
// first "c" is not at the start of the text.
void replaceLinesPlain(Text& text, const std::vector<TableLine>& lines, LineFixUps fixUps = LineFixUps::None,
                       bool atStart = true);

} // namespace kv
