#include "core/table_replacer.h"

#include "base/failure.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <unordered_map>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kv {

namespace {

// Pieces longer than this are converted without keeping their result: they rarely repeat.
constexpr std::size_t MemoPieceLimit = 64;
constexpr std::size_t MemoEntryLimit = 32768;
// Small enough to stay in the cache: a larger memo costs more in misses than its few extra hits save.
constexpr std::size_t MemoByteLimit = std::size_t{2} << 20; // pieces and their conversions
// Slots at most three quarters full, doubling from the first count.
constexpr std::size_t MemoFirstSlots = 4096, MemoMostSlots = 65536;
static_assert(MemoByteLimit < (std::size_t{1} << 22) && MemoPieceLimit < 256 && MemoPieceLimit * 8 < 65536 &&
                  MemoMostSlots * 3 >= MemoEntryLimit * 4,
              "a memo's entries and slots hold these");
constexpr std::size_t MemoWindow = 1024; // pieces over which the memo's hits are counted
constexpr std::uint32_t NoLine = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t StagedChunk = 16384; // characters a staged run takes at a time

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
// nothing cheap. The text is padded: eight characters (nine with `two`) can be read from any
// place up to `last`, whatever lies beyond it.
std::size_t nextCandidate(const char16_t* text, std::size_t i, std::size_t last, char16_t a, char16_t b,
                          bool two) {
#ifdef __SSE2__
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    for (; i <= last; i += 8) {
        __m128i eq = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), va);
        if (two)
            eq = _mm_and_si128(
                eq, _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 1)), vb));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(eq));
        if (last - i < 7) mask &= (1u << (2 * (last - i + 1))) - 1; // places past `last`
        if (mask) return i + static_cast<std::size_t>(std::countr_zero(mask)) / 2;
    }
    return NoPosition;
#else
    for (; i <= last; ++i)
        if (text[i] == a && (!two || text[i + 1] == b)) return i;
    return NoPosition;
#endif
}

// What the padding of a text for nextCandidate takes.
constexpr std::size_t Padding = 8;

// Copies n characters between padded texts, eight at a time: up to seven more are read after the
// source's n and written after the destination's, into the padding or what is written next.
void copyPadded(char16_t* to, const char16_t* from, std::size_t n) {
#ifdef __SSE2__
    for (std::size_t i = 0; i < n; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#else
    std::copy(from, from + n, to);
#endif
}

// Replace-all as replaceAllInPlace does it (left to right, no overlap), of text[0, n) into `out`,
// which has room for the longest result (roomFor). The result's length, or NoPosition when the find
// text does not occur; with `starts`, where each replacement begins in it. Raw buffers: a word's
// dozen replace-alls are too short to pay for a string's bookkeeping.
std::size_t replaceAllInto(const char16_t* text, std::size_t n, const Text& find, const Text& repl,
                           char16_t* out, std::vector<std::size_t>* starts = nullptr) {
    const std::size_t m = find.size();
    if (m > n || m == 0) return NoPosition;
    const char16_t* f = find.data();
    const bool two = m >= 2;
    const std::size_t last = n - m;
    std::size_t from = 0, w = 0;
    bool any = false;
    for (std::size_t i = 0;
         i <= last && (i = nextCandidate(text, i, last, f[0], two ? f[1] : 0, two)) != NoPosition;) {
        std::size_t k = two ? 2 : 1;
        while (k < m && text[i + k] == f[k])
            ++k;
        if (k == m) {
            any = true;
            copyPadded(out + w, text + from, i - from);
            w += i - from;
            if (starts) starts->push_back(w);
            for (char16_t c : repl)
                out[w++] = c;
            i += m;
            from = i;
        } else {
            ++i;
        }
    }
    if (!any) return NoPosition;
    copyPadded(out + w, text + from, n - from);
    return w + (n - from);
}

// Room enough for any replace-all of `line` over n characters.
std::size_t roomFor(const TableLine& line, std::size_t n) {
    const std::size_t m = line.find.size(), r = line.replacement.size();
    return r > m ? n * r : n; // n / m matches at most, each r - m longer
}

// leadingCToS over a raw text: " c", "'c", U+0022 "c" and a leading "c" (with `atStart`) take "s".
bool leadingCToS(char16_t* t, std::size_t n, bool atStart) {
    bool changed = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (t[i] != u'c') continue;
        if (i == 0 ? atStart : t[i - 1] == u' ' || t[i - 1] == u'\'' || t[i - 1] == u'"') {
            t[i] = u's';
            changed = true;
        }
    }
    return changed;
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

// An Aho-Corasick automaton over the code units of the find texts of some lines, with a
// dense move table over a small alphabet (the characters those find texts use; every other
// character is symbol 0). What matching reads is a row per state: a head that tells the find texts
// ending there, then the moves as offsets of rows. One load per character and no multiplying on
// the way. The columns are kept by blocks of 256 code
// units, one block for all the unused ones: a table is built at every start of a process, and
// filling 64 K entries would cost more than many texts take to convert.
struct TableReplacer::Automaton {
    // A row's head: the last of its lines plus one (0 if none), where its lines begin and end in
    // endsLines, and for a stage's run the longest find text and the first line that end there,
    // the length of that line's find text, and where its replacement is in `replacements`.
    static constexpr std::uint16_t Lines = 0, EndsFrom = 1, EndsTo = 2, Longest = 3, Lead = 4, LeadLength = 5,
                                   LeadReplacement = 6, LeadReplacementLength = 7;
    static constexpr std::uint16_t RowHead = 8;
    std::vector<std::uint32_t> rows;
    std::size_t width = 0;                   // of a row
    std::array<std::uint32_t, 256> blocks{}; // by high byte: where its columns begin in `columns`
    std::vector<std::uint16_t> columns;      // symbol + RowHead; block 0 is all RowHead
    std::vector<std::uint32_t> endsLines; // by state, ascending line numbers of the find texts ending there
    std::vector<std::vector<std::uint32_t>> ends; // the same, a list per state
    std::vector<std::uint32_t> depth;             // by state
    std::vector<char16_t> replacements;           // of the lines, one after another, and Slack more
    static constexpr std::size_t Slack = 8;
    char16_t firstLow = 0xFFFF, firstHigh = 0; // the range of the find texts' first characters
    std::size_t growth = 1;                    // no replacement is longer than this times its find text

    std::uint16_t column(char16_t c) const { return columns[blocks[c >> 8] + (c & 0xFF)]; }

    // Over the lines numbered in `members`, ascending.
    Automaton(const std::vector<TableLine>& lines, const std::vector<std::uint32_t>& members)
        : columns(256, RowHead) {
        std::uint16_t alphabet = 1;
        for (std::uint32_t n : members)
            for (char16_t c : lines[n].find) {
                if (blocks[c >> 8] == 0) {
                    blocks[c >> 8] = static_cast<std::uint32_t>(columns.size());
                    columns.resize(columns.size() + 256, RowHead);
                }
                std::uint16_t& col = columns[blocks[c >> 8] + (c & 0xFF)];
                if (col == RowHead) col = static_cast<std::uint16_t>(RowHead + alphabet++);
            }
        // The trie, its moves as state numbers for now.
        width = alphabet + RowHead;
        // Room for every state the find texts could make, so that the rows are never copied.
        std::size_t mostStates = 1;
        for (std::uint32_t n : members)
            mostStates += lines[n].find.size();
        rows.reserve(mostStates * width);
        rows.assign(width, 0);
        ends.resize(1);
        depth.assign(1, 0);
        std::uint32_t states = 1;
        for (std::uint32_t n : members) {
            if (lines[n].find.empty()) continue; // matches nothing
            std::uint32_t s = 0;
            for (char16_t c : lines[n].find) {
                const std::size_t at = s * width + column(c);
                if (rows[at] == 0) {
                    depth.push_back(depth[s] + 1);
                    rows[at] = states++;
                    rows.resize(std::size_t(states) * width, 0);
                    ends.emplace_back();
                }
                s = rows[at];
            }
            ends[s].push_back(n);
        }
        // Failure links, breadth first; moves that the trie lacks follow them. A state also ends
        // every find text that ends at its failure state.
        std::vector<std::uint32_t> fail(states, 0);
        std::deque<std::uint32_t> queue;
        for (std::size_t a = RowHead; a < width; ++a)
            if (std::uint32_t to = rows[a]) queue.push_back(to);
        while (!queue.empty()) {
            const std::uint32_t s = queue.front();
            queue.pop_front();
            auto& mine = ends[s];
            const auto& inherited = ends[fail[s]];
            std::vector<std::uint32_t> merged;
            std::merge(mine.begin(), mine.end(), inherited.begin(), inherited.end(),
                       std::back_inserter(merged));
            mine.swap(merged);
            for (std::size_t a = RowHead; a < width; ++a) {
                std::uint32_t& to = rows[s * width + a];
                const std::uint32_t viaFail = rows[fail[s] * width + a];
                if (to) {
                    fail[to] = viaFail;
                    queue.push_back(to);
                } else {
                    to = viaFail;
                }
            }
        }
        for (std::size_t st = 0; st < states; ++st) {
            std::uint32_t* row = rows.data() + st * width;
            row[Lines] = ends[st].empty() ? 0 : ends[st].back() + 1;
            row[EndsFrom] = static_cast<std::uint32_t>(endsLines.size());
            endsLines.insert(endsLines.end(), ends[st].begin(), ends[st].end());
            row[EndsTo] = static_cast<std::uint32_t>(endsLines.size());
            for (std::size_t a = RowHead; a < width; ++a)
                row[a] = static_cast<std::uint32_t>(row[a] * width);
        }
        for (std::size_t st = 0; st < states; ++st) {
            if (ends[st].empty()) continue;
            std::uint32_t* row = rows.data() + st * width;
            for (std::uint32_t n : ends[st])
                row[Longest] = std::max(row[Longest], static_cast<std::uint32_t>(lines[n].find.size()));
            row[Lead] = ends[st].front();
            const TableLine& lead = lines[row[Lead]];
            row[LeadLength] = static_cast<std::uint32_t>(lead.find.size());
            row[LeadReplacement] = static_cast<std::uint32_t>(replacements.size());
            row[LeadReplacementLength] = static_cast<std::uint32_t>(lead.replacement.size());
            replacements.insert(replacements.end(), lead.replacement.begin(), lead.replacement.end());
        }
        replacements.resize(replacements.size() + Slack);
        for (std::uint32_t n : members) {
            const TableLine& line = lines[n];
            if (line.find.empty()) continue;
            firstLow = std::min(firstLow, line.find[0]);
            firstHigh = std::max(firstHigh, line.find[0]);
            growth = std::max(growth, (line.replacement.size() + line.find.size() - 1) / line.find.size());
        }
    }
};

// Tables that run in more stages than this take the line-by-line run.
constexpr std::size_t MostStages = 4;

// Where the lines fall into few stages in which no line feeds a later one, an automaton per stage;
// otherwise the whole table as one automaton, for the line-by-line run.
struct TableReplacer::Matcher {
    std::vector<TableLine> lines;
    std::vector<bool> used;                // by code unit: occurs in some find text or replacement
    std::vector<std::uint32_t> findLength; // by line
    bool mayStage;
    std::vector<Automaton> stages; // none where `all` is made
    // The line-by-line run's.
    std::optional<Automaton> all;
    std::vector<std::uint32_t> reachAfter;   // line -> the longest find text of the lines after it, less one
    std::vector<std::uint32_t> sameFindNext; // line -> the next line with the same find text, or NoLine
    std::vector<bool> feedsLater;            // line -> some later find text may take part of its replacement

    // Without `mayStage` (the fix-ups act after every line) always for the line-by-line run.
    Matcher(const std::vector<TableLine>& table, bool mayStage_)
        : lines(table), used(0x10000, false), mayStage(mayStage_) {
        for (const auto& line : lines) {
            findLength.push_back(static_cast<std::uint32_t>(line.find.size()));
            for (char16_t c : line.find)
                used[c] = true;
            for (char16_t c : line.replacement)
                used[c] = true;
        }
        if (!mayStage || !buildStages()) buildLineByLine();
    }

    // Stages, each a set of lines of which no line feeds a later one. A line feeds another when
    // its replacement holds a character of the other's find text, or when it is empty and the
    // other's find text, two characters or more, may span where it was. Each line goes to the
    // first stage it can: after the stages of the earlier lines that feed it, and not before
    // those of the earlier lines it might disturb (a find text sharing a character with its own,
    // or one that it feeds). A line that runs ahead of earlier lines of later stages thus
    // neither reads, writes nor takes characters that they read: the two give the same text in
    // either order, and the stages in turn give the text of every line in table order.
    bool buildStages() {
        std::unordered_map<char16_t, int> finding, writing; // the last stage with a line that does
        int joining = -1, spanning = -1; // the last stages with an empty replacement, a long find text
        std::vector<int> stageOf(lines.size(), -1);
        int count = 0;
        for (std::uint32_t n = 0; n < lines.size(); ++n) {
            const TableLine& line = lines[n];
            if (line.find.empty()) continue; // never applies
            auto last = [](const std::unordered_map<char16_t, int>& m, char16_t c) {
                const auto it = m.find(c);
                return it == m.end() ? -1 : it->second;
            };
            int stage = 0;
            for (char16_t c : line.find)
                stage = std::max({stage, last(writing, c) + 1, last(finding, c)});
            if (line.find.size() >= 2) stage = std::max(stage, joining + 1);
            for (char16_t c : line.replacement)
                stage = std::max(stage, last(finding, c));
            if (line.replacement.empty()) stage = std::max(stage, spanning);
            if (stage >= static_cast<int>(MostStages)) return false;
            stageOf[n] = stage;
            count = std::max(count, stage + 1);
            for (char16_t c : line.find)
                finding[c] = std::max(last(finding, c), stage);
            for (char16_t c : line.replacement)
                writing[c] = std::max(last(writing, c), stage);
            if (line.replacement.empty()) joining = std::max(joining, stage);
            if (line.find.size() >= 2) spanning = std::max(spanning, stage);
        }
        std::vector<std::vector<std::uint32_t>> members(static_cast<std::size_t>(count));
        for (std::uint32_t n = 0; n < lines.size(); ++n)
            if (stageOf[n] >= 0) members[static_cast<std::size_t>(stageOf[n])].push_back(n);
        stages.reserve(members.size());
        for (const auto& m : members)
            stages.emplace_back(lines, m);
        return true;
    }

    void buildLineByLine() {
        std::vector<std::uint32_t> every(lines.size());
        for (std::uint32_t n = 0; n < lines.size(); ++n)
            every[n] = n;
        const Automaton& a = all.emplace(lines, every);
        // A find text that overlaps a replacement holds one of its characters (a character no find
        // text holds is symbol 0); one that spans an empty replacement is at least two characters long.
        std::vector<std::int64_t> lastWith(a.width, -1);
        std::int64_t lastLong = -1;
        for (std::uint32_t n = 0; n < lines.size(); ++n) {
            for (char16_t c : lines[n].find)
                lastWith[a.column(c)] = n;
            if (lines[n].find.size() >= 2) lastLong = n;
        }
        feedsLater.assign(lines.size(), false);
        for (std::uint32_t n = 0; n < lines.size(); ++n) {
            const Text& r = lines[n].replacement;
            feedsLater[n] = r.empty() ? lastLong > n : std::any_of(r.begin(), r.end(), [&](char16_t c) {
                return lastWith[a.column(c)] > n;
            });
        }
        reachAfter.assign(lines.size(), 0);
        std::size_t longestLater = 0;
        for (std::size_t n = lines.size(); n-- > 0;) {
            reachAfter[n] = static_cast<std::uint32_t>(longestLater > 0 ? longestLater - 1 : 0);
            longestLater = std::max(longestLater, lines[n].find.size());
        }
        sameFindNext.assign(lines.size(), NoLine);
        for (std::uint32_t s = 0; s < a.ends.size(); ++s) {
            // Lines ending at a state of their own length share the find text that ends there.
            std::uint32_t previous = NoLine;
            for (std::uint32_t n : a.ends[s]) {
                if (lines[n].find.size() != a.depth[s]) continue;
                if (previous != NoLine) sameFindNext[previous] = n;
                previous = n;
            }
        }
    }

    // Marks in `lines` every line, from line `from` on, whose find text occurs inside t[begin, end);
    // `hits` has room for end - begin states.
    void collect(const char16_t* text, std::size_t begin, std::size_t end, std::uint32_t from,
                 std::vector<std::uint64_t>& marks, std::uint32_t* hits) const {
        const Automaton& a = *all;
        const std::uint32_t* r = a.rows.data();
        const std::uint32_t* ends = a.endsLines.data();
        std::uint64_t* mark = marks.data();
        std::size_t k = 0;
        std::uint32_t s = 0;
        for (std::size_t i = begin; i < end; ++i) {
            s = r[s + a.column(text[i])];
            hits[k] = s;
            k += r[s] > from;
        }
        for (std::size_t h = 0; h < k; ++h) {
            const std::uint32_t st = hits[h];
            // The lines are ascending and usually few: walk down from the last.
            const std::uint32_t* b = ends + r[st + Automaton::EndsFrom];
            for (const std::uint32_t* it = ends + r[st + Automaton::EndsTo]; it != b && *--it >= from;)
                mark[*it >> 6] |= std::uint64_t{1} << (*it & 63);
        }
    }
};

namespace {

// The matchers of the last tables used: every click loads its table afresh, with the same lines.
std::shared_ptr<const TableReplacer::Matcher> matcherFor(const std::vector<TableLine>& lines, bool mayStage) {
    static std::mutex lock;
    static std::vector<std::shared_ptr<const TableReplacer::Matcher>> kept;
    auto same = [&](const TableReplacer::Matcher& m) {
        return (mayStage ? m.mayStage : m.all.has_value()) && m.lines.size() == lines.size() &&
               std::equal(lines.begin(), lines.end(), m.lines.begin(),
                          [](const TableLine& a, const TableLine& b) {
                              return a.find == b.find && a.replacement == b.replacement;
                          });
    };
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const auto& m : kept)
            if (same(*m)) return m;
    }
    auto made = std::make_shared<const TableReplacer::Matcher>(lines, mayStage);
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
        if (!matcher_) matcher_ = matcherFor(source_, fixUps_ == LineFixUps::None);
        applyFast(text, out, atStart);
    } catch (...) {
        // Out of memory on the way: the plain line-by-line run skips what fails, as always.
        out.resize(before);
        Text plain(text);
        replaceLinesPlain(plain, source_, fixUps_, atStart);
        out += plain;
    }
}

bool TableReplacer::cutsAfter(char16_t c) {
    if (source_.empty()) return true;
    if (!matcher_) matcher_ = matcherFor(source_, fixUps_ == LineFixUps::None);
    return separates(c);
}

// The fix-ups rewrite "c" into "s": neither may split pieces, or a piece border would move.
bool TableReplacer::separates(char16_t c) const {
    return !matcher_->used[c] && !(fixUps_ == LineFixUps::LeadingCToS && (c == u'c' || c == u's'));
}

void TableReplacer::applyFast(TextView text, Text& out, bool atStart) {
    const auto& used = matcher_->used;
    if (!matcher_->all) {
        // Chunks cut after a character that no line uses, so no find text spans two of them.
        for (std::size_t from = 0; from < text.size();) {
            std::size_t to = std::min(text.size(), from + StagedChunk);
            while (to < text.size() && used[text[to]])
                ++to;
            runStages(text.substr(from, to - from), out);
            from = to;
        }
        return;
    }
    const std::size_t n = text.size();
    const bool cToS = fixUps_ == LineFixUps::LeadingCToS;
    // separates(), kept in registers: this test runs on every character.
    auto inPiece = [&used, cToS](char16_t c) { return used[c] || (cToS && (c == u'c' || c == u's')); };
    std::size_t from = 0;
    bool leading = atStart;
    for (;;) {
        std::size_t to = from;
        while (to < n && inPiece(text[to]))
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

namespace {

// An entry: the piece's length, its form and its conversion's, each text's high byte, the
// conversion's length in two bytes, then the two texts.
constexpr std::size_t EntryHeader = 6;
constexpr unsigned char PieceWide = 1, ConvertedWide = 2;

bool narrowable(TextView text) {
    const char16_t high = text.empty() ? 0 : text[0] & 0xFF00;
    return std::all_of(text.begin(), text.end(), [high](char16_t c) { return (c & 0xFF00) == high; });
}

// Writes `text` at `to`, a byte a character unless `wide`; gives the bytes written.
std::size_t putText(TextView text, unsigned char* to, bool wide) {
    if (wide) {
        std::memcpy(to, text.data(), text.size() * sizeof(char16_t));
        return text.size() * sizeof(char16_t);
    }
    for (std::size_t i = 0; i < text.size(); ++i)
        to[i] = static_cast<unsigned char>(text[i]);
    return text.size();
}

// The number of leading characters of `text` equal to the bytes at `kept` under `high`, up to `n`.
std::size_t sameNarrow(const char16_t* text, const unsigned char* kept, std::size_t n, char16_t high) {
    std::size_t k = 0;
#ifdef __SSE2__
    const __m128i h = _mm_set1_epi16(static_cast<short>(high));
    for (; k + 8 <= n; k += 8) {
        const __m128i wide =
            _mm_or_si128(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kept + k)),
                                           _mm_setzero_si128()),
                         h);
        const __m128i eq = _mm_cmpeq_epi16(wide, _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + k)));
        if (_mm_movemask_epi8(eq) != 0xFFFF) return k;
    }
#endif
    while (k < n && text[k] == (high | kept[k]))
        ++k;
    return k;
}

void appendKept(Text& out, const unsigned char* from, std::size_t n, bool wide, char16_t high) {
    const std::size_t at = out.size();
    out.resize(at + n);
    char16_t* to = out.data() + at;
    if (wide) {
        std::memcpy(to, from, n * sizeof(char16_t));
        return;
    }
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i h = _mm_set1_epi16(static_cast<short>(high));
    for (; i + 8 <= n; i += 8)
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(to + i),
            _mm_or_si128(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + i)),
                                           _mm_setzero_si128()),
                         h));
#endif
    for (; i < n; ++i)
        to[i] = static_cast<char16_t>(high | from[i]);
}

} // namespace

bool TableReplacer::Memo::find(TextView piece, std::uint32_t hash, Text& out) const {
    if (slotCount_ == 0) return false;
    const std::size_t mask = slotCount_ - 1;
    const std::uint32_t tag = hash >> AtBits;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = slots_[i];
        if (slot == 0) return false;
        if (slot >> AtBits != tag) continue;
        const unsigned char* e = bytes_.get() + (slot & ((1u << AtBits) - 1)) - 1;
        if (e[0] != piece.size()) continue;
        const unsigned char* text = e + EntryHeader;
        const std::size_t n = piece.size();
        if (e[1] & PieceWide) {
            if (std::memcmp(text, piece.data(), n * sizeof(char16_t)) != 0) continue;
            text += n * sizeof(char16_t);
        } else {
            if (sameNarrow(piece.data(), text, n, static_cast<char16_t>(e[2] << 8)) < n) continue;
            text += n;
        }
        appendKept(out, text, e[4] | std::size_t{e[5]} << 8, e[1] & ConvertedWide,
                   static_cast<char16_t>(e[3] << 8));
        return true;
    }
}

void TableReplacer::Memo::insert(TextView piece, std::uint32_t hash, TextView converted) {
    const std::size_t most = EntryHeader + (piece.size() + converted.size()) * sizeof(char16_t);
    if (count_ >= MemoEntryLimit || used_ + most > MemoByteLimit) clear();
    // Room for the most, left unfilled: only what is written is touched.
    if (!bytes_) {
        bytes_.reset(new unsigned char[MemoByteLimit]);
        slots_.reset(new std::uint32_t[MemoMostSlots]);
    }
    if ((count_ + 1) * 4 > slotCount_ * 3) grow();
    unsigned char* e = bytes_.get() + used_;
    const bool pieceWide = !narrowable(piece), convertedWide = !narrowable(converted);
    e[0] = static_cast<unsigned char>(piece.size());
    e[1] = static_cast<unsigned char>((pieceWide ? PieceWide : 0) | (convertedWide ? ConvertedWide : 0));
    e[2] = static_cast<unsigned char>(piece[0] >> 8);
    e[3] = static_cast<unsigned char>(converted.empty() ? 0 : converted[0] >> 8);
    e[4] = static_cast<unsigned char>(converted.size() & 0xFF);
    e[5] = static_cast<unsigned char>(converted.size() >> 8);
    std::size_t at = EntryHeader;
    at += putText(piece, e + at, pieceWide);
    at += putText(converted, e + at, convertedWide);
    place(hash, used_);
    used_ += at;
    ++count_;
}

void TableReplacer::Memo::place(std::uint32_t hash, std::size_t at) {
    const std::size_t mask = slotCount_ - 1;
    std::size_t i = hash & mask;
    while (slots_[i] != 0)
        i = (i + 1) & mask;
    slots_[i] = static_cast<std::uint32_t>(at + 1) | (hash >> AtBits << AtBits);
}

// Twice the slots, in place: the entries are placed again from the bytes, where they lie in order.
void TableReplacer::Memo::grow() {
    slotCount_ = slotCount_ ? slotCount_ * 2 : MemoFirstSlots;
    std::fill(slots_.get(), slots_.get() + slotCount_, 0);
    char16_t piece[MemoPieceLimit];
    for (std::size_t at = 0; at < used_;) {
        const unsigned char* e = bytes_.get() + at;
        const std::size_t n = e[0], converted = e[4] | std::size_t{e[5]} << 8;
        const bool pieceWide = e[1] & PieceWide;
        const unsigned char* text = e + EntryHeader;
        if (pieceWide)
            std::memcpy(piece, text, n * sizeof(char16_t));
        else
            for (std::size_t k = 0; k < n; ++k)
                piece[k] = static_cast<char16_t>(e[2] << 8 | text[k]);
        place(pieceHash(TextView(piece, n)), at);
        at += EntryHeader + n * (pieceWide ? 2 : 1) + converted * (e[1] & ConvertedWide ? 2 : 1);
    }
}

void TableReplacer::Memo::clear() {
    std::fill(slots_.get(), slots_.get() + slotCount_, 0);
    used_ = 0;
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
    if (memo.find(piece, hash, out)) {
        ++memoHits_;
        countMemoLook();
        return;
    }
    const TextView converted = runLines(piece, leading);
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

void TableReplacer::runStages(TextView chunk, Text& out) {
    const auto& stages = matcher_->stages;
    TextView in = chunk;
    int holder = -1; // the buffer that holds `in`, -1 for the chunk itself
    for (const Automaton& stage : stages) {
        Scratch<char16_t>& into = stageText_[holder == 0 ? 1 : 0];
        const std::size_t length = runStage(stage, in, into);
        if (length == NoPosition) continue;
        in = TextView(into.room(0), length);
        holder = holder == 0 ? 1 : 0;
    }
    out += in;
}

namespace {

// The first place from `i` on whose character lies in [low, high]; `n` when there is none.
std::size_t nextInRange(const char16_t* text, std::size_t i, std::size_t n, char16_t low, char16_t high) {
#ifdef __SSE2__
    // Unsigned range test in signed compares: shifted by 0x8000.
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i lo = _mm_set1_epi16(static_cast<short>(low ^ 0x8000));
    const __m128i hi = _mm_set1_epi16(static_cast<short>(high ^ 0x8000));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), bias);
        const __m128i out = _mm_or_si128(_mm_cmplt_epi16(v, lo), _mm_cmpgt_epi16(v, hi));
        if (const int mask = ~_mm_movemask_epi8(out) & 0xFFFF)
            return i + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; i < n; ++i)
        if (text[i] >= low && text[i] <= high) return i;
    return n;
}

// Copies a few characters; most pieces between finds and most replacements are short.
inline char16_t* put(char16_t* to, const char16_t* from, std::size_t n) {
    if (n > 8) {
        std::memcpy(to, from, n * sizeof(char16_t));
        return to + n;
    }
    for (std::size_t i = 0; i < n; ++i)
        to[i] = from[i];
    return to + n;
}

} // namespace

// Within a stage no line can match what an earlier one wrote, so a line applies exactly where its
// find text occurs in the stage's input and no earlier line, nor an earlier place of its own,
// took a character of it. Places where find texts end are noted in one pass; those whose find
// texts overlap, directly or through others, form a cluster. In a cluster where the first line
// to apply covers all of it (a longest find text put first, as tables put them), that line alone
// applies; the others are settled line by line in table order.
std::size_t TableReplacer::runStage(const Automaton& a, TextView in, Scratch<char16_t>& out) {
    const std::size_t n = in.size();
    // Nothing before a character that begins no find text can be part of a find.
    const std::size_t from = nextInRange(in.data(), 0, n, a.firstLow, a.firstHigh);
    if (from == n) return NoPosition;
    const std::uint32_t* r = a.rows.data();
    Hit* hit = hits_.room(n - from);
    std::size_t k = 0;
    std::uint32_t s = 0;
    for (std::size_t i = from; i < n; ++i) {
        s = r[s + a.column(in[i])];
        hit[k] = {s, static_cast<std::uint32_t>(i + 1)};
        k += r[s] != 0;
    }
    if (k == 0) return NoPosition;
    // Clusters, as the hits come by their ends: a hit whose longest find text reaches back into
    // the last clusters joins them.
    clusters_.clear();
    for (std::size_t h = 0; h < k; ++h) {
        Cluster c{hit[h].end - r[hit[h].state + Automaton::Longest], hit[h].end,
                  static_cast<std::uint32_t>(h)};
        while (!clusters_.empty() && clusters_.back().last > c.first) {
            c.first = std::min(c.first, clusters_.back().first);
            c.hit = clusters_.back().hit;
            clusters_.pop_back();
        }
        clusters_.push_back(c);
    }
    const auto& lines = matcher_->lines;
    char16_t* const written = out.room(n * a.growth + Automaton::Slack);
    char16_t* w = written;
    const char16_t* text = in.data();
    std::size_t copied = 0;
    auto apply = [&](std::uint32_t line, std::size_t start, std::size_t end) {
        w = put(w, text + copied, start - copied);
        const Text& repl = lines[line].replacement;
        w = put(w, repl.data(), repl.size());
        copied = end;
    };
    for (std::size_t c = 0; c < clusters_.size(); ++c) {
        const Cluster& cl = clusters_[c];
        const std::size_t last = c + 1 < clusters_.size() ? clusters_[c + 1].hit : k;
        // The first line to apply: the least line, at its leftmost place.
        std::size_t best = cl.hit;
        for (std::size_t h = cl.hit + 1; h < last; ++h)
            if (r[hit[h].state + Automaton::Lead] < r[hit[best].state + Automaton::Lead]) best = h;
        const std::uint32_t* row = r + hit[best].state;
        if (hit[best].end == cl.last && hit[best].end - row[Automaton::LeadLength] == cl.first) {
            w = put(w, text + copied, cl.first - copied);
            // Short replacements go as one block: the replacements and the output have room after them.
            const char16_t* repl = a.replacements.data() + row[Automaton::LeadReplacement];
            const std::size_t length = row[Automaton::LeadReplacementLength];
            if (length <= Automaton::Slack)
                std::memcpy(w, repl, Automaton::Slack * sizeof(char16_t));
            else
                std::memcpy(w, repl, length * sizeof(char16_t));
            w += length;
            copied = cl.last;
            continue;
        }
        settled_.clear();
        for (std::size_t h = cl.hit; h < last; ++h) {
            const std::uint32_t* head = r + hit[h].state;
            for (std::uint32_t e = head[Automaton::EndsFrom]; e < head[Automaton::EndsTo]; ++e) {
                const std::uint32_t l = a.endsLines[e];
                settled_.push_back({hit[h].end - matcher_->findLength[l], hit[h].end, l});
            }
        }
        std::sort(settled_.begin(), settled_.end(), [](const Occurrence& x, const Occurrence& y) {
            return x.line < y.line || (x.line == y.line && x.start < y.start);
        });
        taken_.assign(cl.last - cl.first, 0);
        std::size_t kept = 0;
        for (const Occurrence& o : settled_) {
            char* t = taken_.data() + (o.start - cl.first);
            const std::size_t m = o.end - o.start;
            if (std::find(t, t + m, 1) != t + m) continue;
            std::fill(t, t + m, 1);
            settled_[kept++] = o;
        }
        settled_.resize(kept);
        std::sort(settled_.begin(), settled_.end(),
                  [](const Occurrence& x, const Occurrence& y) { return x.start < y.start; });
        for (const Occurrence& o : settled_)
            apply(o.line, o.start, o.end);
    }
    w = put(w, text + copied, n - copied);
    return static_cast<std::size_t>(w - written);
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
TextView TableReplacer::runLines(TextView piece, bool leading) {
    const Matcher& m = *matcher_;
    const bool fixUps = fixUps_ == LineFixUps::LeadingCToS;
    // The text is in one of two buffers; a line that replaces something writes it into the other.
    int in = 0;
    std::size_t n = piece.size();
    char16_t* t = work_[in].room(n + Padding);
    std::copy(piece.begin(), piece.end(), t);
    auto replace = [&](const TableLine& l, std::vector<std::size_t>* starts) {
        char16_t* into = work_[1 - in].room(roomFor(l, n) + Padding);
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
