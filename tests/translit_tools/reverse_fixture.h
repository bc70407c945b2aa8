// Shared set-up of the reverse transliteration tests: the shipped tables, or fixture tables in a
// memory resource source, and the message boxes scripted.
#pragma once

#include "base/service_slot.h"
#include "core/embedded_table.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "start_window/tanglish_conversion.h"
#include "support/reported_tags.h"
#include "translit_tools/reverse_engine.h"
#include "translit_tools/reverse_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace kv::test {

// The embedded tables the reverse transliteration reads, as the test main registered them.
inline platform::MemoryResources shippedReverseTables() {
    platform::MemoryResources r;
    auto copy = [&](TextView type, long id) {
        if (auto bytes = platform::loadResource(type, id)) r.put(type, id, *bytes);
    };
    copy(translit::ReverseTableType, translit::SyllableContextsId);
    copy(translit::ReverseTableType, translit::WordDictionaryId);
    // The start window's tables as well, for its reverse conversions.
    copy(TanglishTableType, TanglishToUnicodeTableId);
    copy(TanglishTableType, UnicodeToTanglishTableId);
    return r;
}

// The shipped tables in a memory source that a test may change.
class ReverseFixture : public ::testing::Test {
  protected:
    void putShippedTable(long id) {
        resources.put(translit::ReverseTableType, id,
                      shipped.load(translit::ReverseTableType, id).value_or(platform::Bytes{}));
    }
    void putTable(long id, TextView text) {
        resources.put(translit::ReverseTableType, id, packTableText(text));
    }
    // A context table whose letters are the table spellings (k, c, t, d, p) for every syllable key.
    void putTableSpellingContexts() {
        const translit::ReverseTables t = translit::loadReverseTables();
        Text lines;
        const Text value = Text(13, u'k') + Text(13, u'c') + Text(13, u't') + Text(13, u'd') + Text(13, u'p');
        for (const auto& [key, letters] : t.SyllableContexts)
            lines += (lines.empty() ? u"" : u"\r\n") + key + u" " + value;
        putTable(translit::SyllableContextsId, lines);
    }

    std::vector<Text> tags() const { return reportedTags(boxes); }

    const platform::MemoryResources shipped = shippedReverseTables();
    platform::MemoryResources resources = shipped;
    ScopedService<const platform::ResourceSource> useResources{platform::setResourceSource, &resources};
    platform::ScriptedMessageBoxes boxes;
};

} // namespace kv::test
