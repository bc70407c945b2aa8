// Shared helpers of the table tests: the fixtures in data/ and the two embedded tables.
#pragma once

#include "base/text.h"
#include "core/embedded_table.h"
#include "start_window/tanglish_conversion.h"
#include "support/build_paths.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kv::test {

inline std::string readFixture(const std::string& name) {
    std::ifstream in(sourceDir() / "tests/support/tables" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The non-empty lines of a fixture that do not start with "#".
inline std::vector<Text> fixtureLines(const std::string& name) {
    std::vector<Text> out;
    for (Text& line : split(fromUtf8(readFixture(name)), u"\n")) {
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        if (!line.empty() && line[0] != u'#') out.push_back(line);
    }
    return out;
}

struct TanglishTables {
    std::vector<TableLine> forward; // "GGG" 100
    std::vector<TableLine> reverse; // "GGG" 1000
};

// Read once; the test main has registered the embedded tables.
inline const TanglishTables& embeddedTables() {
    static const TanglishTables tables{loadTanglishTable(TanglishToUnicodeTableId),
                                       loadTanglishTable(UnicodeToTanglishTableId)};
    return tables;
}

} // namespace kv::test
