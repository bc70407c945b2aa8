#include "core/line_run.h"

#include "core/plain_table_run.h"

#include <algorithm>
#include <bit>

namespace kv {

namespace {
constexpr std::size_t MemoWindow = 1024; // pieces over which the memo's hits are counted
} // namespace

void LineRun::run(const TableMatcher& matcher, TextView text, Text& out, bool atStart) {
    const auto& used = matcher.used;
    const std::size_t n = text.size();
    const bool cToS = fixUps_ == LineFixUps::LeadingCToS;
    // fixUpsTouch() and the table's characters, kept in registers: this test runs on every character.
    auto inPiece = [&used, cToS](char16_t c) { return used[c] || (cToS && (c == u'c' || c == u's')); };
    std::size_t from = 0;
    bool leading = atStart;
    for (;;) {
        std::size_t to = from;
        while (to < n && inPiece(text[to]))
            ++to;
        appendPiece(matcher, out, text.substr(from, to - from), leading);
        if (to == n) break;
        const char16_t sep = text[to];
        out += sep;
        // " c", "'c" and a quote before "c" span a separator and the piece after it.
        leading = sep == u' ' || sep == u'\'' || sep == u'"';
        from = to + 1;
    }
}

void LineRun::appendPiece(const TableMatcher& matcher, Text& out, TextView piece, bool leading) {
    if (piece.empty()) return; // no find text is empty, and the fix-ups leave an empty text empty
    if (piece.size() > MemoPieceLimit || memoRest_ > 0) {
        if (memoRest_ > 0) --memoRest_;
        out += runLines(matcher, piece, leading);
        return;
    }
    PieceMemo& memo = memo_[fixUps_ == LineFixUps::LeadingCToS && leading ? 1 : 0];
    const std::uint32_t hash = pieceHash(piece);
    if (memo.find(piece, hash, out)) {
        ++memoHits_;
        countMemoLook();
        return;
    }
    const TextView converted = runLines(matcher, piece, leading);
    if (converted.size() <= MemoPieceLimit * 8) memo.insert(piece, hash, converted);
    out += converted;
    countMemoLook();
}

// Where almost every piece is new (compounds, names, a word list), keeping them costs more than it
// saves: the memo rests for a while, then looks again.
void LineRun::countMemoLook() {
    if (++memoLooks_ == MemoWindow) {
        if (memoHits_ * 64 < memoLooks_) memoRest_ = MemoWindow * 16;
        memoLooks_ = memoHits_ = 0;
    }
}

namespace {

std::uint32_t nextMarked(const std::vector<std::uint64_t>& marks, std::uint32_t from) {
    std::size_t word = from >> 6;
    if (word >= marks.size()) return NoLine;
    std::uint64_t bits = marks[word] & (~std::uint64_t{0} << (from & 63));
    while (bits == 0) {
        if (++word == marks.size()) return NoLine;
        bits = marks[word];
    }
    return static_cast<std::uint32_t>(word * 64 + std::countr_zero(bits));
}

} // namespace

// Every line that occurs in the piece is known from one pass of the matcher; after a line has
// replaced something, only the stretches around its replacements can hold new occurrences, so only
// they are matched again. A line marked that no longer occurs just finds nothing.
TextView LineRun::runLines(const TableMatcher& m, TextView piece, bool leading) {
    const bool fixUps = fixUps_ == LineFixUps::LeadingCToS;
    // The text is in one of two buffers; a line that replaces something writes it into the other.
    int in = 0;
    std::size_t n = piece.size();
    char16_t* t = work_[in].room(n + Padding);
    std::copy(piece.begin(), piece.end(), t);
    // A piece that might grow past this goes to the plain run, which tells a runaway table.
    const std::size_t most = piece.size() * MostTableGrowth;
    auto replace = [&](const TableLine& l, std::vector<std::size_t>* starts) {
        std::size_t room = roomFor(l, n);
        if (room > most && (room = replacedLength(t, n, l.find, l.replacement)) > most)
            throw TableRunOverrun{};
        char16_t* into = work_[1 - in].room(room + Padding);
        const std::size_t length = replaceAllInto(t, n, l.find, l.replacement, into, starts);
        if (length == NoPosition) return false;
        in = 1 - in;
        t = into;
        n = length;
        return true;
    };
    // The fix-ups after the first line act on the text as it came; after that they change
    // something only when a line has just changed the text, as a line that finds nothing does not.
    std::uint32_t line = 0;
    if (fixUps) {
        replace(m.lines[0], nullptr);
        leadingCToS(t, n, leading);
        line = 1;
    }
    marks_.assign((m.lines.size() + 63) / 64, 0);
    m.collect(t, 0, n, line, marks_, hitStates_.room(n));
    while ((line = nextMarked(marks_, line)) != NoLine) {
        const TableLine& l = m.lines[line];
        starts_.clear();
        ++line;
        if (!replace(l, &starts_)) continue;
        // What is left of this find text now touches a replacement: the stretches below find it.
        for (std::uint32_t k = m.sameFindNext[line - 1]; k != NoLine; k = m.sameFindNext[k])
            marks_[k >> 6] &= ~(std::uint64_t{1} << (k & 63));
        if (fixUps && leadingCToS(t, n, leading)) {
            m.collect(t, 0, n, line, marks_, hitStates_.room(n));
            continue;
        }
        if (!m.feedsLater[line - 1]) continue;
        // Match again around each replacement, joining stretches that touch. Only the lines after
        // this one are looked for, so only their find texts say how far around.
        const std::size_t reach = m.reachAfter[line - 1];
        std::size_t begin = 0, end = 0;
        for (std::size_t s : starts_) {
            const std::size_t b = s > reach ? s - reach : 0;
            const std::size_t e = std::min(n, s + l.replacement.size() + reach);
            if (b > end) {
                if (end > begin) m.collect(t, begin, end, line, marks_, hitStates_.room(end - begin));
                begin = b;
            }
            end = e;
        }
        if (end > begin) m.collect(t, begin, end, line, marks_, hitStates_.room(end - begin));
    }
    return TextView(t, n);
}

} // namespace kv
