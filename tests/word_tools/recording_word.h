// A Word automation model that does nothing but write down the calls made on it, one line each
// ("Find.MatchWildcards=1", "Find.Execute Replace=2 'a' -> 'x'"), in order, into one record that
// every object made from it shares. It answers the few reads the conversions rely on from the
// record: the document's and the selection's text, and whether a search finds something.
#pragma once

#include "base/text.h"
#include "word/word_automation.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kv::word::test {

struct WordRecord {
    std::vector<std::string> calls;
    Text documentText = u"abc";
    Text selectionText; // empty: a caret
    bool searchFinds = true;

    void add(std::string call) { calls.push_back(std::move(call)); }
    // The calls that begin with one of the prefixes, in order.
    std::vector<std::string> only(std::initializer_list<std::string_view> prefixes) const;
};

// Text as a call line shows it: ASCII as it is, anything else as <U+XXXX>.
std::string callText(TextView text);

std::shared_ptr<WordApplication> makeRecordingWord(std::shared_ptr<WordRecord> record);

// Passes when `expected` occurs in `calls` in this order (other calls may come between); the
// failure shows the whole record.
::testing::AssertionResult callsInOrder(const std::vector<std::string>& calls,
                                        const std::vector<std::string>& expected);

} // namespace kv::word::test
