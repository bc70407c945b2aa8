#include "word/docx/document_search.h"

#include <algorithm>

namespace kv::word {

namespace {

bool meetsCriteria(const SettledDocument& doc, const FormatChange& criteria, std::size_t start,
                   std::size_t end) {
    const auto& story = doc.story();
    const auto& pieces = story.pieces();
    for (std::size_t i = story.pieceIndexAt(start); i < pieces.size() && story.startOf(i) < end; ++i) {
        if (pieces[i]->structural()) continue;
        const std::size_t at = story.startOf(i);
        const std::size_t from = start > at ? start - at : 0;
        const std::size_t to = std::min(end - at, pieces[i]->text.size());
        if (!story.formatMatches(i, criteria, from, to)) return false;
    }
    return true;
}

void formatStretches(const SettledDocument& doc, const FormatChange& criteria, std::size_t from,
                     std::size_t to, std::size_t maxCount, std::vector<Match>& out) {
    const auto& story = doc.story();
    const auto& pieces = story.pieces();
    Match current;
    bool open = false;
    for (std::size_t i = story.pieceIndexAt(from); i < pieces.size() && story.startOf(i) < to; ++i) {
        const Piece& p = *pieces[i];
        const std::size_t start = story.startOf(i);
        // A piece's characters may differ by script (Tamil takes the complex-script font).
        std::size_t k = from > start ? from - start : 0;
        do {
            bool fits = false;
            const std::size_t until = p.structural() || p.text.empty()
                                          ? p.text.size()
                                          : story.formatAlikeUntil(i, criteria, k, fits);
            if (fits && !open) current = Match{start + k, 0, {}}, open = true;
            if (fits) current.end = std::min(start + until, to);
            if (!fits && open) {
                out.push_back(current);
                open = false;
                if (out.size() >= maxCount) return;
            }
            k = until;
        } while (k < p.text.size() && start + k < to);
    }
    if (open) out.push_back(current);
}

} // namespace

std::vector<Match> findMatches(const SettledDocument& doc, const FindPattern& pattern,
                               const FormatChange* criteria, std::size_t from, std::size_t to,
                               std::size_t maxCount, bool lastOnly) {
    std::vector<Match> out;
    to = std::min(to, doc.length());
    if (from >= to || maxCount == 0) return out;
    if (pattern.empty()) {
        if (criteria) formatStretches(doc, *criteria, from, to, maxCount, out);
        return out;
    }
    // Objects split the scope into segments and no match holds one. The rest of the scope is searched
    // at once, and only a match that holds an object is looked for again in its segment alone, so
    // that a search costs one look a match whatever the number of objects (fields, drawings).
    // (A match never starts in a segment before the one the whole search finds it in: the pattern
    // tells the end of a segment from the object mark after it no more than a letter from another
    // that is not one of a word.)
    const auto& story = doc.story();
    const auto& pieces = story.pieces();
    const Text& text = doc.text();
    auto objectIn = [&](std::size_t at, std::size_t end) {
        if (!story.objectCount()) return end;
        for (at = text.find(ObjectMark, at); at < end; at = text.find(ObjectMark, at + 1))
            if (pieces[story.pieceIndexAt(at)]->kind == PieceKind::Object) return at;
        return end;
    };
    std::size_t pos = from;
    Match m;
    while (out.size() < maxCount && pos < to && pattern.find(text, pos, to, m)) {
        const std::size_t object = objectIn(m.start, m.end);
        if (object < m.end && !pattern.find(text, m.start, object, m)) {
            pos = object + 1;
            continue;
        }
        const std::size_t checkedFrom =
            !lastOnly
                ? m.start
                : m.end - (m.end - m.start >= 2 && text[m.end - 1] >= 0xDC00 && text[m.end - 1] <= 0xDFFF
                               ? 2
                               : 1);
        if (criteria && !meetsCriteria(doc, *criteria, checkedFrom, m.end)) {
            pos = m.start + 1;
            continue;
        }
        pos = m.end;
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace kv::word
