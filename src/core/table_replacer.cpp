#include "core/table_replacer.h"

#include "core/failure.h"

namespace kv {

namespace {

// Pieces longer than this are converted without keeping their result: they rarely repeat.
constexpr std::size_t MemoPieceLimit = 64;
constexpr std::size_t MemoEntryLimit = 200000;

void leadingCToS(Text& t, bool atStart) {
    replaceAllInPlace(t, u" c", u" s");
    replaceAllInPlace(t, u"'c", u"'s");
    replaceAllInPlace(t, u"\"c", u"\"s");
    if (atStart && !t.empty() && t[0] == u'c') t[0] = u's';
}

} // namespace

void replaceLinesPlain(Text& text, const std::vector<TableLine>& lines, LineFixUps fixUps) {
    for (const auto& line : lines) {
        skipOnFailure([&] {
            replaceAllInPlace(text, line.find, line.replacement);
            if (fixUps == LineFixUps::LeadingCToS) leadingCToS(text, true);
        });
    }
}

TableReplacer::TableReplacer(const std::vector<TableLine>& lines, LineFixUps fixUps)
    : source_(lines), fixUps_(fixUps), used_(0x10000, false), seen_(0x10000, 0) {
    lines_.reserve(lines.size());
    for (const auto& line : lines) {
        lines_.push_back({line.find, line.replacement});
        for (char16_t c : line.find)
            used_[c] = true;
        for (char16_t c : line.replacement)
            used_[c] = true;
    }
    if (fixUps_ == LineFixUps::LeadingCToS) {
        // The fix-ups rewrite "c" into "s": neither may split pieces, or a piece border would move.
        used_[u'c'] = true;
        used_[u's'] = true;
    }
}

void TableReplacer::apply(Text& text) {
    if (lines_.empty()) return;
    try {
        applyFast(text);
    } catch (...) {
        // Out of memory on the way: the plain line-by-line run skips what fails, as always.
        replaceLinesPlain(text, source_, fixUps_);
    }
}

void TableReplacer::applyFast(Text& text) {
    Text out;
    out.reserve(text.size() + text.size() / 4);
    const std::size_t n = text.size();
    std::size_t from = 0;
    bool leading = true; // the start of the text
    for (;;) {
        std::size_t to = from;
        while (to < n && used_[text[to]])
            ++to;
        appendPiece(out, TextView(text).substr(from, to - from), leading);
        if (to == n) break;
        const char16_t sep = text[to];
        out += sep;
        // " c", "'c" and a quote before "c" span a separator and the piece after it.
        leading = sep == u' ' || sep == u'\'' || sep == u'"';
        from = to + 1;
    }
    text.swap(out);
}

void TableReplacer::appendPiece(Text& out, TextView piece, bool leading) {
    if (piece.empty()) return; // no find text is empty, and the fix-ups leave an empty text empty
    if (piece.size() > MemoPieceLimit) {
        out += runLines(piece, leading);
        return;
    }
    Memo& memo = memo_[fixUps_ == LineFixUps::LeadingCToS && leading ? 1 : 0];
    auto it = memo.find(piece);
    if (it == memo.end()) {
        if (memo.size() >= MemoEntryLimit) memo.clear();
        it = memo.emplace(Text(piece), runLines(piece, leading)).first;
    }
    out += it->second;
}

void TableReplacer::fixUp(Text& t, bool leading) const {
    // Without a "c" ever in the piece the fix-ups have nothing to do.
    if (fixUps_ == LineFixUps::LeadingCToS && seen_[u'c'] == run_) leadingCToS(t, leading);
}

Text TableReplacer::runLines(TextView piece, bool leading) {
    if (++run_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        run_ = 1;
    }
    Text t(piece);
    auto mark = [&](TextView s) {
        for (char16_t c : s)
            seen_[c] = run_;
    };
    mark(t);
    if (fixUps_ == LineFixUps::LeadingCToS) seen_[u's'] = run_; // the fix-ups write "s"
    // The fix-ups after the first line act on the text as it came; after that they change
    // something only when a line has just changed the text.
    bool first = true;
    for (const auto& line : lines_) {
        const bool mayMatch =
            !line.find.empty() && seen_[line.find[0]] == run_ && t.size() >= line.find.size();
        bool changed = false;
        if (mayMatch) changed = replaceAllInPlace(t, line.find, line.replacement);
        if (changed) mark(line.replacement);
        if (changed || first) fixUp(t, leading);
        first = false;
    }
    return t;
}

} // namespace kv
