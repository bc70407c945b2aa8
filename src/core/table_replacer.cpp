#include "core/table_replacer.h"

#include "base/failure.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kv {

namespace {

// Pieces longer than this are converted without keeping their result: they rarely repeat.
constexpr std::size_t MemoPieceLimit = 64;
constexpr std::size_t MemoEntryLimit = 32768;
// Small enough to stay in the cache: a larger memo costs more in misses than its few extra hits save.
constexpr std::size_t MemoCharacterLimit = std::size_t{1} << 20; // 2 MB of pieces and their conversions
constexpr std::size_t MemoWindow = 1024; // pieces over which the memo's hits are counted
constexpr std::uint32_t NoLine = std::numeric_limits<std::uint32_t>::max();

bool leadingCToS(Text& t, bool atStart) {
    bool changed = replaceAllInPlace(t, u" c", u" s");
    changed |= replaceAllInPlace(t, u"'c", u"'s");
    changed |= replaceAllInPlace(t, u"\"c", u"\"s");
    if (atStart && !t.empty() && t[0] == u'c') {
        t[0] = u's';
        changed = true;
    }
    return changed;
}

constexpr std::size_t NoPosition = std::numeric_limits<std::size_t>::max();

// The first start in [i, last] where the text has `a` (followed by `b` when `two`). Most find texts
// miss most places of a word: testing eight places at a time is what makes a line that finds
// nothing cheap.
std::size_t nextCandidate(const char16_t* text, std::size_t i, std::size_t last, char16_t a, char16_t b,
                          bool two) {
#ifdef __SSE2__
    // With `two`, last + 1 < the text's size, so text[i + 8] can be read while i + 7 <= last.
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    for (; i + 7 <= last; i += 8) {
        __m128i eq = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), va);
        if (two)
            eq = _mm_and_si128(
                eq, _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 1)), vb));
        if (const int mask = _mm_movemask_epi8(eq)) return i + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; i <= last; ++i)
        if (text[i] == a && (!two || text[i + 1] == b)) return i;
    return NoPosition;
}

// Replace-all as replaceAllInPlace does it (left to right, no overlap), built into `scratch` and
// swapped in, so that converting many short pieces allocates almost nothing.
bool replaceAllShort(Text& t, const Text& find, const Text& repl, Text& scratch,
                     std::vector<std::size_t>* starts = nullptr) {
    const std::size_t n = t.size(), m = find.size();
    if (m > n || m == 0) return false;
    const char16_t* text = t.data();
    const char16_t* f = find.data();
    const bool two = m >= 2;
    const std::size_t last = n - m;
    std::size_t from = 0;
    bool any = false;
    for (std::size_t i = 0;
         i <= last && (i = nextCandidate(text, i, last, f[0], two ? f[1] : 0, two)) != NoPosition;) {
        std::size_t k = two ? 2 : 1;
        while (k < m && text[i + k] == f[k])
            ++k;
        if (k == m) {
            if (!any) {
                scratch.clear();
                any = true;
            }
            scratch.append(text + from, i - from);
            if (starts) starts->push_back(scratch.size());
            scratch += repl;
            i += m;
            from = i;
        } else {
            ++i;
        }
    }
    if (!any) return false;
    scratch.append(text + from, n - from);
    t.swap(scratch);
    return true;
}

} // namespace

void replaceLinesPlain(Text& text, const std::vector<TableLine>& lines, LineFixUps fixUps, bool atStart) {
    for (const auto& line : lines) {
        skipOnFailure([&] {
            replaceAllInPlace(text, line.find, line.replacement);
            if (fixUps == LineFixUps::LeadingCToS) leadingCToS(text, atStart);
        });
    }
}

// An Aho-Corasick automaton over the code units of the find texts, with a dense move table over
// a small alphabet (the characters the find texts use; every other character is symbol 0).
struct TableReplacer::Matcher {
    std::vector<TableLine> lines;
    std::vector<bool> used;            // by code unit: occurs in some find text or replacement
    std::vector<std::uint16_t> symbol; // by code unit
    std::size_t alphabet = 1;
    std::vector<std::uint32_t> next;      // state * alphabet + symbol -> state
    std::vector<std::uint32_t> endsFrom;  // state -> first index into endsLines
    std::vector<std::uint32_t> endsLines; // ascending line numbers of the find texts ending there
    std::vector<std::int64_t> lastEnd;    // state -> the last of its lines, -1 if none
    std::size_t longestFind = 0;
    std::vector<std::uint32_t> reachAfter;   // line -> the longest find text of the lines after it, less one
    std::vector<std::uint32_t> sameFindNext; // line -> the next line with the same find text, or NoLine
    std::vector<bool> feedsLater;            // line -> some later find text may take part of its replacement
    // What matching reads, a row per state: the last of its lines plus one (0 if none), where its
    // lines begin and end in endsLines, then the moves as offsets of rows. One load per character
    // and no multiplying on the way.
    static constexpr std::size_t RowHead = 3;
    std::size_t rowWidth = 0;
    std::vector<std::uint32_t> rows;
    std::vector<std::uint16_t> column; // by code unit: symbol + RowHead

    explicit Matcher(const std::vector<TableLine>& table)
        : lines(table), used(0x10000, false), symbol(0x10000, 0) {
        for (const auto& line : lines) {
            longestFind = std::max(longestFind, line.find.size());
            for (char16_t c : line.find) {
                used[c] = true;
                if (symbol[c] == 0) symbol[c] = static_cast<std::uint16_t>(alphabet++);
            }
            for (char16_t c : line.replacement)
                used[c] = true;
        }
        // The trie.
        std::vector<std::vector<std::uint32_t>> ends(1);
        std::vector<std::uint32_t> depth(1, 0);
        next.assign(alphabet, 0);
        std::uint32_t states = 1;
        for (std::uint32_t n = 0; n < lines.size(); ++n) {
            if (lines[n].find.empty()) continue; // matches nothing
            std::uint32_t s = 0;
            for (char16_t c : lines[n].find) {
                std::uint32_t& to = next[s * alphabet + symbol[c]];
                if (to == 0) {
                    depth.push_back(depth[s] + 1);
                    to = states++;
                    next.resize(std::size_t(states) * alphabet, 0);
                    ends.emplace_back();
                }
                s = next[s * alphabet + symbol[c]];
            }
            ends[s].push_back(n);
        }
        // Failure links, breadth first; moves that the trie lacks follow them. A state also ends
        // every find text that ends at its failure state.
        std::vector<std::uint32_t> fail(states, 0);
        std::deque<std::uint32_t> queue;
        for (std::size_t a = 0; a < alphabet; ++a)
            if (std::uint32_t to = next[a]) queue.push_back(to);
        while (!queue.empty()) {
            const std::uint32_t s = queue.front();
            queue.pop_front();
            auto& mine = ends[s];
            const auto& inherited = ends[fail[s]];
            std::vector<std::uint32_t> merged;
            std::merge(mine.begin(), mine.end(), inherited.begin(), inherited.end(),
                       std::back_inserter(merged));
            mine.swap(merged);
            for (std::size_t a = 0; a < alphabet; ++a) {
                std::uint32_t& to = next[s * alphabet + a];
                const std::uint32_t viaFail = next[fail[s] * alphabet + a];
                if (to) {
                    fail[to] = viaFail;
                    queue.push_back(to);
                } else {
                    to = viaFail;
                }
            }
        }
        // A find text that overlaps a replacement holds one of its characters; one that spans an
        // empty replacement is at least two characters long.
        std::vector<std::int64_t> lastWith(0x10000, -1);
        std::int64_t lastLong = -1;
        for (std::uint32_t n = 0; n < lines.size(); ++n) {
            for (char16_t c : lines[n].find)
                lastWith[c] = n;
            if (lines[n].find.size() >= 2) lastLong = n;
        }
        feedsLater.assign(lines.size(), false);
        for (std::uint32_t n = 0; n < lines.size(); ++n) {
            const Text& r = lines[n].replacement;
            feedsLater[n] =
                r.empty() ? lastLong > n
                          : std::any_of(r.begin(), r.end(), [&](char16_t c) { return lastWith[c] > n; });
        }
        reachAfter.assign(lines.size(), 0);
        std::size_t longestLater = 0;
        for (std::size_t n = lines.size(); n-- > 0;) {
            reachAfter[n] = static_cast<std::uint32_t>(longestLater > 0 ? longestLater - 1 : 0);
            longestLater = std::max(longestLater, lines[n].find.size());
        }
        sameFindNext.assign(lines.size(), NoLine);
        for (std::uint32_t s = 0; s < states; ++s) {
            // Lines ending at a state of their own length share the find text that ends there.
            std::uint32_t previous = NoLine;
            for (std::uint32_t n : ends[s]) {
                if (lines[n].find.size() != depth[s]) continue;
                if (previous != NoLine) sameFindNext[previous] = n;
                previous = n;
            }
        }
        endsFrom.reserve(states + 1);
        for (const auto& e : ends) {
            lastEnd.push_back(e.empty() ? -1 : std::int64_t{e.back()});
            endsFrom.push_back(static_cast<std::uint32_t>(endsLines.size()));
            endsLines.insert(endsLines.end(), e.begin(), e.end());
        }
        endsFrom.push_back(static_cast<std::uint32_t>(endsLines.size()));
        rowWidth = alphabet + RowHead;
        rows.assign(std::size_t(states) * rowWidth, 0);
        for (std::size_t st = 0; st < states; ++st) {
            std::uint32_t* row = rows.data() + st * rowWidth;
            row[0] = static_cast<std::uint32_t>(lastEnd[st] + 1);
            row[1] = endsFrom[st];
            row[2] = endsFrom[st + 1];
            for (std::size_t a = 0; a < alphabet; ++a)
                row[RowHead + a] = static_cast<std::uint32_t>(next[st * alphabet + a] * rowWidth);
        }
        column.resize(0x10000);
        for (std::size_t c = 0; c < 0x10000; ++c)
            column[c] = static_cast<std::uint16_t>(symbol[c] + RowHead);
    }

    // Marks in `lines` every line, from line `from` on, whose find text occurs inside t[begin, end).
    void collect(const Text& t, std::size_t begin, std::size_t end, std::uint32_t from,
                 std::vector<std::uint64_t>& marks, std::vector<std::uint32_t>& hits) const {
        const std::uint32_t* r = rows.data();
        const std::uint16_t* col = column.data();
        const std::uint32_t* ends = endsLines.data();
        std::uint64_t* mark = marks.data();
        const char16_t* text = t.data();
        hits.resize(end - begin);
        std::size_t k = 0;
        std::uint32_t s = 0;
        for (std::size_t i = begin; i < end; ++i) {
            s = r[s + col[text[i]]];
            hits[k] = s;
            k += r[s] > from;
        }
        for (std::size_t h = 0; h < k; ++h) {
            const std::uint32_t st = hits[h];
            // The lines are ascending and usually few: walk down from the last.
            const std::uint32_t* b = ends + r[st + 1];
            for (const std::uint32_t* it = ends + r[st + 2]; it != b && *--it >= from;)
                mark[*it >> 6] |= std::uint64_t{1} << (*it & 63);
        }
    }
};

namespace {

// The matchers of the last tables used: every click loads its table afresh, with the same lines.
std::shared_ptr<const TableReplacer::Matcher> matcherFor(const std::vector<TableLine>& lines) {
    static std::mutex lock;
    static std::vector<std::shared_ptr<const TableReplacer::Matcher>> kept;
    auto same = [&](const TableReplacer::Matcher& m) {
        return m.lines.size() == lines.size() && std::equal(lines.begin(), lines.end(), m.lines.begin(),
                                                            [](const TableLine& a, const TableLine& b) {
                                                                return a.find == b.find &&
                                                                       a.replacement == b.replacement;
                                                            });
    };
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const auto& m : kept)
            if (same(*m)) return m;
    }
    auto made = std::make_shared<const TableReplacer::Matcher>(lines);
    std::lock_guard<std::mutex> guard(lock);
    if (kept.size() >= 4) kept.erase(kept.begin());
    kept.push_back(made);
    return made;
}

} // namespace

TableReplacer::TableReplacer(const std::vector<TableLine>& lines, LineFixUps fixUps)
    : source_(lines), fixUps_(fixUps) {}

TableReplacer::~TableReplacer() = default;

void TableReplacer::apply(Text& text) {
    if (source_.empty()) return;
    Text out;
    out.reserve(text.size() + text.size() / 4);
    apply(text, out);
    text.swap(out);
}

void TableReplacer::apply(TextView text, Text& out, bool atStart) {
    if (source_.empty()) {
        out += text;
        return;
    }
    const std::size_t before = out.size();
    try {
        if (!matcher_) matcher_ = matcherFor(source_);
        applyFast(text, out, atStart);
    } catch (...) {
        // Out of memory on the way: the plain line-by-line run skips what fails, as always.
        out.resize(before);
        Text plain(text);
        replaceLinesPlain(plain, source_, fixUps_, atStart);
        out += plain;
    }
}

void TableReplacer::applyFast(TextView text, Text& out, bool atStart) {
    const auto& used = matcher_->used;
    // The fix-ups rewrite "c" into "s": neither may split pieces, or a piece border would move.
    auto splits = [&](char16_t c) {
        return !used[c] && !(fixUps_ == LineFixUps::LeadingCToS && (c == u'c' || c == u's'));
    };
    const std::size_t n = text.size();
    std::size_t from = 0;
    bool leading = atStart;
    for (;;) {
        std::size_t to = from;
        while (to < n && !splits(text[to]))
            ++to;
        appendPiece(out, text.substr(from, to - from), leading);
        if (to == n) break;
        const char16_t sep = text[to];
        out += sep;
        // " c", "'c" and a quote before "c" span a separator and the piece after it.
        leading = sep == u' ' || sep == u'\'' || sep == u'"';
        from = to + 1;
    }
}

namespace {

// Pieces are short: a multiply-and-rotate over four code units at a time spreads them well enough.
std::uint32_t pieceHash(TextView piece) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ piece.size();
    std::size_t i = 0;
    for (; i + 4 <= piece.size(); i += 4) {
        std::uint64_t w;
        std::memcpy(&w, piece.data() + i, sizeof w);
        h = std::rotl((h ^ w) * 0xBF58476D1CE4E5B9ull, 29);
    }
    for (; i < piece.size(); ++i)
        h = std::rotl((h ^ piece[i]) * 0x94D049BB133111EBull, 23);
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h * 0x9E3779B97F4A7C15ull >> 32);
}

} // namespace

const char16_t* TableReplacer::Memo::find(TextView piece, std::uint32_t hash, std::size_t& length) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.pieceLength == 0) return nullptr;
        if (slot.hash == hash && slot.pieceLength == piece.size() &&
            std::equal(piece.begin(), piece.end(), chars_.data() + slot.at)) {
            length = slot.convertedLength;
            return chars_.data() + slot.at + slot.pieceLength;
        }
    }
}

TextView TableReplacer::Memo::insert(TextView piece, std::uint32_t hash, TextView converted) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::size_t at = chars_.size();
    chars_.insert(chars_.end(), piece.begin(), piece.end());
    chars_.insert(chars_.end(), converted.begin(), converted.end());
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].pieceLength != 0)
        i = (i + 1) & mask;
    slots_[i] = Slot{hash, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(piece.size()),
                     static_cast<std::uint32_t>(converted.size())};
    ++count_;
    return TextView(chars_.data() + at + piece.size(), converted.size());
}

void TableReplacer::Memo::grow() {
    std::vector<Slot> old(std::max<std::size_t>(4096, slots_.size() * 2));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.pieceLength == 0) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].pieceLength != 0)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void TableReplacer::Memo::clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    chars_.clear();
    count_ = 0;
}

void TableReplacer::appendPiece(Text& out, TextView piece, bool leading) {
    if (piece.empty()) return; // no find text is empty, and the fix-ups leave an empty text empty
    if (piece.size() > MemoPieceLimit || memoRest_ > 0) {
        if (memoRest_ > 0) --memoRest_;
        out += runLines(piece, leading);
        return;
    }
    Memo& memo = memo_[fixUps_ == LineFixUps::LeadingCToS && leading ? 1 : 0];
    const std::uint32_t hash = pieceHash(piece);
    std::size_t length = 0;
    if (const char16_t* kept = memo.find(piece, hash, length)) {
        out.append(kept, length);
        ++memoHits_;
        countMemoLook();
        return;
    }
    const Text& converted = runLines(piece, leading);
    if (memo.size() >= MemoEntryLimit ||
        memo.characters() + piece.size() + converted.size() > MemoCharacterLimit)
        memo.clear();
    if (converted.size() <= MemoPieceLimit * 8) memo.insert(piece, hash, converted);
    out += converted;
    countMemoLook();
}

// Where almost every piece is new (compounds, names, a word list), keeping them costs more than it
// saves: the memo rests for a while, then looks again.
void TableReplacer::countMemoLook() {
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
const Text& TableReplacer::runLines(TextView piece, bool leading) {
    const Matcher& m = *matcher_;
    const bool fixUps = fixUps_ == LineFixUps::LeadingCToS;
    Text& t = work_;
    t.assign(piece);
    // The fix-ups after the first line act on the text as it came; after that they change
    // something only when a line has just changed the text, as a line that finds nothing does not.
    std::uint32_t line = 0;
    if (fixUps) {
        const auto& first = m.lines[0];
        if (!first.find.empty()) replaceAllShort(t, first.find, first.replacement, scratch_);
        leadingCToS(t, leading);
        line = 1;
    }
    marks_.assign((m.lines.size() + 63) / 64, 0);
    m.collect(t, 0, t.size(), line, marks_, hitStates_);
    while ((line = nextMarked(marks_, line)) != NoLine) {
        const TableLine& l = m.lines[line];
        starts_.clear();
        ++line;
        if (!replaceAllShort(t, l.find, l.replacement, scratch_, &starts_)) continue;
        // What is left of this find text now touches a replacement: the stretches below find it.
        for (std::uint32_t k = m.sameFindNext[line - 1]; k != NoLine; k = m.sameFindNext[k])
            marks_[k >> 6] &= ~(std::uint64_t{1} << (k & 63));
        if (fixUps && leadingCToS(t, leading)) {
            m.collect(t, 0, t.size(), line, marks_, hitStates_);
            continue;
        }
        if (!m.feedsLater[line - 1]) continue;
        // Match again around each replacement, joining stretches that touch. Only the lines after
        // this one are looked for, so only their find texts say how far around.
        const std::size_t reach = m.reachAfter[line - 1];
        std::size_t begin = 0, end = 0;
        for (std::size_t s : starts_) {
            const std::size_t b = s > reach ? s - reach : 0;
            const std::size_t e = std::min(t.size(), s + l.replacement.size() + reach);
            if (b > end) {
                if (end > begin) m.collect(t, begin, end, line, marks_, hitStates_);
                begin = b;
            }
            end = e;
        }
        if (end > begin) m.collect(t, begin, end, line, marks_, hitStates_);
    }
    return t;
}

} // namespace kv
