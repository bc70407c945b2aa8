// Searching the story: matches never run across an object, and with font criteria every
// character of a match must carry them.
#pragma once

#include "word/docx/find_pattern.h"
#include "word/docx/settled_document.h"

#include <vector>

namespace kv::word {

// Matches in [from, to), left to right and without overlap, at most maxCount of them. An empty
// pattern finds each longest stretch of characters that meet the criteria (which must be given).
// With lastOnly the criteria bind only a match's last character.
std::vector<Match> findMatches(const SettledDocument& doc, const FindPattern& pattern,
                               const FormatChange* criteria, std::size_t from, std::size_t to,
                               std::size_t maxCount, bool lastOnly = false);

} // namespace kv::word
