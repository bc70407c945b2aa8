#include "translit_tools/dual_letter_search.h"

#include <algorithm>

namespace kv::translit {

namespace {

struct DualPair {
    TextView letters;
    TextView alternate;
    bool matchCase; // in the forward search; the backward search always keeps the case
};

// In search order: on a tie the earlier row wins.
constexpr DualPair DualSoundingPairs[] = {
    {u"k", u"g", false},   {u"g", u"k", false},   {u"ch", u"s", false}, {u"s", u"ch", true},
    {u"th", u"dh", false}, {u"dh", u"th", false}, {u"t", u"d", false},  {u"d", u"t", false},
    {u"p", u"b", false},   {u"b", u"p", false},   {u"f", u"ph", false},
};

char16_t foldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// The first occurrence at or after `from`, or npos.
std::size_t findFrom(TextView text, TextView what, std::size_t from, bool matchCase) {
    if (matchCase) return text.find(what, from);
    for (std::size_t i = from; i + what.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < what.size() && foldAscii(text[i + k]) == foldAscii(what[k]))
            ++k;
        if (k == what.size()) return i;
    }
    return TextView::npos;
}

} // namespace

// The earliest dual-sounding letters at or after `from` (an earlier row winning a tie), or none.
DualLetterSearch::Found DualLetterSearch::firstFrom(TextView text, std::size_t from) {
    Found found{text.size(), 1, {}};
    for (const DualPair& row : DualSoundingPairs) {
        const std::size_t at = findFrom(text, row.letters, from, row.matchCase);
        if (at != TextView::npos && at < found.at) found = Found{at, row.letters.size(), Text(row.alternate)};
    }
    return found;
}

void DualLetterSearch::forward(SearchPane& pane) {
    forwardFrom(pane, true);
}

void DualLetterSearch::forwardFrom(SearchPane& pane, bool wrap) {
    if (pane.selectionLength() == 0)
        SearchPosition = pane.selectionStart();
    else if (*SearchDirection == u"b")
        SearchPosition += 1;
    const Text text = pane.text();
    const std::size_t from = std::size_t(std::clamp<long>(SearchPosition, 0, long(text.size())));
    Found found = firstFrom(text, from);
    // Past the last ones the search goes on from the top: a click always shows letters the text has.
    if (found.at == text.size() && wrap && from > 0) found = firstFrom(text, 0);
    AlternateSpelling = found.alternate;
    if (found.at == text.size()) {
        SearchPosition = 0;
        pane.select(0, 0);
        pane.focus();
    } else {
        pane.select(long(found.at), long(found.length));
        SearchPosition = long(found.at + found.length);
    }
    *SearchDirection = u"a";
}

void DualLetterSearch::backward(SearchPane& pane) {
    if (pane.selectionLength() == 0)
        SearchPosition = pane.selectionStart();
    else if (*SearchDirection == u"a")
        SearchPosition -= 1;
    const Text text = pane.text();
    if (SearchPosition <= 0) {
        SearchPosition = long(text.size());
        pane.select(SearchPosition, 0);
    } else {
        AlternateSpelling.clear();
        const std::size_t end = std::size_t(std::min<long>(SearchPosition, long(text.size())));
        std::size_t best = TextView::npos;
        std::size_t length = 1;
        for (const DualPair& row : DualSoundingPairs) {
            if (row.letters.size() > end) continue;
            const std::size_t at = TextView(text).rfind(row.letters, end - row.letters.size());
            if (at != TextView::npos && (best == TextView::npos || at > best)) {
                best = at;
                length = row.letters.size();
                AlternateSpelling = Text(row.alternate);
            }
        }
        if (best != TextView::npos) {
            pane.select(long(best), long(length));
            SearchPosition = long(best);
        } else {
            SearchPosition = long(text.size());
            pane.select(SearchPosition, 0);
        }
    }
    pane.focus();
    *SearchDirection = u"b";
}

void DualLetterSearch::replace(SearchPane& pane) {
    const long remembered = pane.selectionStart();
    pane.select(remembered, 0);
    forwardFrom(pane, false);
    if (pane.selectionLength() == 0) {
        // Nothing found from there on: the search went back to the start.
        pane.select(remembered, 0);
        return;
    }
    pane.replaceSelection(AlternateSpelling);
}

} // namespace kv::translit
