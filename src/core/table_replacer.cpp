#include "core/table_replacer.h"

#include "base/failure.h"
#include "core/line_run.h"
#include "core/staged_run.h"
#include "core/table_matcher.h"
#include "core/table_run_fault.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <new>
#include <unordered_map>
#include <unordered_set>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kv {

namespace {
std::exception_ptr fastRunFault;

constexpr std::uint8_t Follows = 1, Ends = 2, SeldomUse = 4;

// The texts that may stand in a text right before a character that no earlier line writes, where
// the earlier lines put a given text right before it. Such a character comes untouched from the
// text; where no earlier line writes an empty replacement, what stands right before it after a
// line is, read back from it, characters the line left as they were and replacements it wrote
// whole, the first maybe the end of one: before the line, the same with the find text in place of
// each replacement. Taken for every earlier line in any order and as often as it goes, that holds
// every way the lines in their order can have made it. Texts that would grow long or many give the
// guard up.
struct SeldomGuard {
    const std::vector<TableLine>& lines;
    std::size_t first; // the earlier lines are those before it
    std::vector<Text> before;
    std::unordered_set<Text> seen;
    bool kept = true;

    static constexpr std::size_t MostLength = 16, MostTexts = 4096;

    void add(Text w) {
        if (w.size() > MostLength || before.size() >= MostTexts) {
            kept = false;
            return;
        }
        if (seen.insert(w).second) before.push_back(std::move(w));
    }

    // Every text before `line` that it makes `w` of, with at least one of its replacements.
    void earlier(const Text& w, const TableLine& line, std::size_t end, const Text& after, bool wrote) {
        if (!kept) return;
        if (end == 0) {
            if (wrote) add(after);
            return;
        }
        const Text& r = line.replacement;
        earlier(w, line, end - 1, w[end - 1] + after, wrote);
        if (r.size() <= end) {
            if (TextView(w).substr(end - r.size(), r.size()) == r)
                earlier(w, line, end - r.size(), line.find + after, true);
        } else if (TextView(r).substr(r.size() - end) == TextView(w).substr(0, end)) {
            add(line.find + after);
        }
    }

    void close() {
        // A replacement takes part in a text where its last character is in it.
        std::unordered_map<char16_t, std::vector<std::size_t>> byLast;
        for (std::size_t k = 0; k < first; ++k)
            if (!lines[k].find.empty()) byLast[lines[k].replacement.back()].push_back(k);
        for (std::size_t i = 0; kept && i < before.size(); ++i) {
            const Text w = before[i];
            for (std::size_t c = 0; c < w.size(); ++c) {
                if (w.find(w[c]) < c) continue;
                const auto at = byLast.find(w[c]);
                if (at == byLast.end()) continue;
                for (std::size_t k : at->second) {
                    const Text& r = lines[k].replacement;
                    // Whole in it, or its end at its start.
                    bool takes = w.find(r) != Text::npos;
                    for (std::size_t n = 1; !takes && n < r.size() && n <= w.size(); ++n)
                        takes = TextView(r).substr(r.size() - n) == TextView(w).substr(0, n);
                    if (takes) earlier(w, lines[k], w.size(), Text(), false);
                }
            }
        }
    }
};
} // namespace

void setFastTableRunFault(std::exception_ptr fault) {
    fastRunFault = std::move(fault);
}

TableReplacer::TableReplacer(const std::vector<TableLine>& lines, LineFixUps fixUps) : fixUps_(fixUps) {
    build(lines);
}

// A seldom line finds some character that no earlier line writes right after another: where no
// text that may put that other before it (SeldomGuard) stands before such a character, none of
// the seldom lines finds anything in what the earlier lines make of the text (the first to find
// something would find it there), and the table without them gives the same result.
TableReplacer::TableReplacer(const std::vector<TableLine>& lines, std::size_t seldomFirst,
                             std::size_t seldomLast)
    : fixUps_(LineFixUps::None) {
    if (seldomFirst > seldomLast || seldomLast >= lines.size()) {
        build(lines);
        return;
    }
    std::vector<bool> written(0x10000, false);
    for (std::size_t k = 0; k < seldomFirst; ++k) {
        if (lines[k].find.empty()) continue;
        if (lines[k].replacement.empty()) {
            build(lines);
            return;
        }
        for (char16_t c : lines[k].replacement)
            written[c] = true;
    }
    SeldomGuard guard{lines, seldomFirst};
    Text follows;
    for (std::size_t k = seldomFirst; k <= seldomLast; ++k) {
        const Text& find = lines[k].find;
        if (find.empty()) continue; // never applies
        std::size_t j = 1;
        while (j < find.size() && written[find[j]])
            ++j;
        if (j >= find.size()) {
            build(lines);
            return;
        }
        follows += find[j];
        guard.add(find.substr(0, j));
        for (const Text* t : {&find, &lines[k].replacement})
            for (char16_t c : *t)
                if (seldomUses_.find(c) == Text::npos) seldomUses_ += c;
    }
    guard.close();
    if (!guard.kept) {
        seldomUses_.clear();
        build(lines);
        return;
    }
    guard_.assign(0x10000, 0);
    for (char16_t c : follows)
        guard_[c] |= Follows;
    followsLow_ = *std::min_element(follows.begin(), follows.end());
    followsHigh_ = *std::max_element(follows.begin(), follows.end());
    for (const Text& b : guard.before)
        guard_[b.back()] |= Ends;
    for (char16_t c : seldomUses_)
        guard_[c] |= SeldomUse;
    before_ = std::move(guard.before);
    for (std::size_t k = 0; k < before_.size(); ++k)
        endingIn_.emplace(before_[k].back(), k);
    std::vector<TableLine> rest(lines.begin(), lines.begin() + std::ptrdiff_t(seldomFirst));
    rest.insert(rest.end(), lines.begin() + std::ptrdiff_t(seldomLast) + 1, lines.end());
    without_ = std::make_unique<TableReplacer>(rest);
    lines_ = lines;
}

void TableReplacer::build(const std::vector<TableLine>& lines) {
    if (lines.empty()) return;
    auto matcher = matcherFor(lines, fixUps_ == LineFixUps::None);
    if (matcher->all)
        lineRun_ = std::make_unique<LineRun>(fixUps_);
    else
        staged_ = std::make_unique<StagedRun>();
    matcher_ = std::move(matcher);
}

std::size_t TableReplacer::textBefore(TextView text, std::size_t i) const {
    for (auto [b, e] = endingIn_.equal_range(text[i - 1]); b != e; ++b) {
        const Text& before = before_[b->second];
        if (before.size() <= i && text.substr(i - before.size(), before.size()) == before)
            return i - before.size();
    }
    return NoPosition;
}

// Where a character found after the texts stands right after a character one of them ends in, the
// texts are compared; such characters are looked for sixteen (or eight) at a time.
std::size_t TableReplacer::seldomMayFind(TextView text, std::size_t from) const {
    const std::uint8_t* guard = guard_.data();
    const char16_t* t = text.data();
    const std::size_t n = text.size();
    const auto startAt = [&](std::size_t i) __attribute__((always_inline)) {
        return (guard[t[i]] & Follows) && (guard[t[i - 1]] & Ends) ? textBefore(text, i) : NoPosition;
    };
    std::size_t i = std::max<std::size_t>(from, 1);
#ifdef __SSE2__
    // The places whose characters are in the range of those found after the texts, as a mask: in
    // it where, taken from its low end, they are no more than its span.
    if (followsHigh_ < 0xFF) {
        // Packed to bytes with unsigned saturation, a character from 0x100 to 0x7FFF is 0xFF and one
        // past it 0: outside a range below 0xFF, or else only looked at more closely.
        const __m128i low = _mm_set1_epi8(static_cast<char>(followsLow_));
        const __m128i span = _mm_set1_epi8(static_cast<char>(followsHigh_ - followsLow_));
        for (; i + 16 <= n; i += 16) {
            const __m128i bytes =
                _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + 8)));
            const __m128i v = _mm_sub_epi8(bytes, low);
            for (auto in =
                     unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(v, span), _mm_setzero_si128())));
                 in != 0; in &= in - 1)
                if (const std::size_t at = startAt(i + std::size_t(std::countr_zero(in))); at != NoPosition)
                    return at;
        }
    } else {
        const __m128i low = _mm_set1_epi16(static_cast<short>(followsLow_));
        const __m128i span = _mm_set1_epi16(static_cast<short>(followsHigh_ - followsLow_));
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i)), low);
            // Two bits a place.
            for (auto in = unsigned(
                     _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, span), _mm_setzero_si128())));
                 in != 0;) {
                const int bit = std::countr_zero(in);
                in &= ~(3u << bit);
                if (const std::size_t at = startAt(i + std::size_t(bit) / 2); at != NoPosition) return at;
            }
        }
    }
#endif
    for (; i < n; ++i)
        if (const std::size_t at = startAt(i); at != NoPosition) return at;
    return NoPosition;
}

// The plain run of the whole table on a short piece. A line whose find text begins with a
// character that is not in the piece, nor in what an earlier line wrote, finds nothing and is
// passed by; the others run as replaceLinesPlain runs them.
void TableReplacer::applyPlainLines(TextView text, Text& out) {
    if (held_.empty()) held_.assign(0x10000 / 64, 0);
    for (char16_t c : heldList_)
        held_[c >> 6] = 0;
    heldList_.clear();
    const auto hold = [&](TextView chars) {
        for (char16_t c : chars) {
            std::uint64_t& word = held_[c >> 6];
            const std::uint64_t bit = std::uint64_t{1} << (c & 63);
            if (!(word & bit)) heldList_.push_back(c);
            word |= bit;
        }
    };
    const auto holds = [&](char16_t c) { return (held_[c >> 6] >> (c & 63) & 1) != 0; };
    Text plain(text);
    hold(plain);
    const std::size_t most = mostRunLength(plain.size());
    for (const TableLine& line : lines_) {
        if (line.find.empty() || !holds(line.find[0])) continue;
        const std::size_t m = line.find.size(), r = line.replacement.size();
        if (r > m && plain.size() + plain.size() / m * (r - m) > most) {
            std::size_t count = 0;
            for (std::size_t at = plain.find(line.find); at != Text::npos; at = plain.find(line.find, at + m))
                ++count;
            if (plain.size() + count * (r - m) > most) throwRunawayTable();
        }
        bool wrote = true;
        skipOnFailure([&] { wrote = replaceAllInPlace(plain, line.find, line.replacement); });
        if (plain.size() > most) throwRunawayTable();
        if (wrote) hold(line.replacement);
    }
    out += plain;
}

bool TableReplacer::cutsWholeAfter(char16_t c) const {
    return !(guard_[c] & SeldomUse) && without_->cutsAfter(c);
}

// The table without its seldom lines, but for the pieces between characters no line uses around
// each place where one of them may find something: the whole table runs on those.
void TableReplacer::applySeldom(TextView text, Text& out, bool atStart) {
    std::size_t done = 0;
    for (std::size_t at = seldomMayFind(text, 0); at != NoPosition; at = seldomMayFind(text, done)) {
        std::size_t start = at, end = at + 1;
        while (start > done && !cutsWholeAfter(text[start - 1]))
            --start;
        while (end < text.size() && !cutsWholeAfter(text[end - 1]))
            ++end;
        if (start > done) without_->apply(text.substr(done, start - done), out, atStart && done == 0);
        // A few short pieces take the plain run; past that, the whole table's matcher is built.
        if (!matcher_ && plainBudget_ >= end - start) {
            plainBudget_ -= end - start;
            applyPlainLines(text.substr(start, end - start), out);
            done = end;
            continue;
        }
        if (!matcher_) try {
                build(lines_);
            } catch (const std::bad_alloc&) {
                applyPlainLines(text.substr(start, end - start), out);
                done = end;
                continue;
            }
        applyWhole(text.substr(start, end - start), out, atStart && start == 0);
        done = end;
    }
    if (done < text.size()) without_->apply(text.substr(done), out, atStart && done == 0);
}

TableReplacer::~TableReplacer() = default;

void TableReplacer::apply(Text& text) {
    if (!matcher_ && !without_) return;
    Text out;
    out.reserve(text.size() + text.size() / 4);
    apply(text, out);
    text.swap(out);
}

void TableReplacer::apply(TextView text, Text& out, bool atStart) {
    if (without_)
        applySeldom(text, out, atStart);
    else
        applyWhole(text, out, atStart);
}

void TableReplacer::applyWhole(TextView text, Text& out, bool atStart) {
    if (!matcher_) {
        out += text;
        return;
    }
    const std::size_t before = out.size();
    try {
        applyFast(text, out, atStart);
    } catch (const std::bad_alloc&) {
        // Out of memory on the way: the plain line-by-line run skips what fails, as always.
        applyPlain(text, out, atStart, before);
    } catch (const TableRunOverrun&) {
        // A text that grows that much is rare, or the table is a runaway: the plain run tells.
        applyPlain(text, out, atStart, before);
    }
}

void TableReplacer::applyPlain(TextView text, Text& out, bool atStart, std::size_t before) {
    out.resize(before);
    Text plain(text);
    replaceLinesPlain(plain, matcher_->lines, fixUps_, atStart);
    out += plain;
}

bool TableReplacer::cutsAfter(char16_t c) const {
    if (without_) return cutsWholeAfter(c);
    return !matcher_ || (!matcher_->used[c] && !fixUpsTouch(fixUps_, c));
}

void TableReplacer::applyFast(TextView text, Text& out, bool atStart) {
    if (fastRunFault) std::rethrow_exception(fastRunFault);
    if (staged_)
        staged_->run(*matcher_, text, out);
    else
        lineRun_->run(*matcher_, text, out, atStart);
}

} // namespace kv
