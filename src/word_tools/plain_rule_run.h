// A parsed rule table run on a string: rules 0 to LastRule in order, each replacing every
// occurrence of its find text left to right, without overlap and without searching again what
// it put in (the plain-text conversions).
#pragma once

#include "core/embedded_table.h"
#include "core/table_replacer.h"
#include "word_tools/rule_table.h"

#include <vector>

namespace kv::wordtools {

class PlainRuleRun {
  public:
    explicit PlainRuleRun(const ParsedRuleTable& table);
    void apply(Text& text) { replacer_.apply(text); }
    // Appends the result for `text` to `out`.
    void apply(TextView text, Text& out) { replacer_.apply(text, out); }
    // True when no rule uses `c`: a text cut after it converts in parts as it converts whole.
    bool cutsAfter(char16_t c) { return replacer_.cutsAfter(c); }

  private:
    TableReplacer replacer_;
};

// The table text with the two rules that turn straight quotes into their placeholders put in
// front, as the plain Unicode-to-NonUnicode conversion does for every encoding but the five whose
// names it lists.
Text withPlainQuoteRules(TextView tableText, TextView toEncodingName);

} // namespace kv::wordtools
