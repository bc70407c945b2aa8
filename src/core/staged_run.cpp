#include "core/staged_run.h"

#include "core/plain_table_run.h"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kv {

namespace {
constexpr std::size_t StagedChunk = 16384; // characters a staged run takes at a time
} // namespace

void StagedRun::run(const TableMatcher& matcher, TextView text, Text& out) {
    const auto& used = matcher.used;
    // Chunks cut after a character that no line uses, so no find text spans two of them.
    for (std::size_t from = 0; from < text.size();) {
        std::size_t to = std::min(text.size(), from + StagedChunk);
        while (to < text.size() && used[text[to]])
            ++to;
        runStages(matcher, text.substr(from, to - from), out);
        from = to;
    }
}

void StagedRun::runStages(const TableMatcher& matcher, TextView chunk, Text& out) {
    const auto& stages = matcher.stages;
    TextView in = chunk;
    int holder = -1; // the buffer that holds `in`, -1 for the chunk itself
    for (const TableAutomaton& stage : stages) {
        // A chunk that might grow past this goes to the plain run, which tells a runaway table.
        if (in.size() * stage.growth > chunk.size() * MostTableGrowth) throw TableRunOverrun{};
        // A stage whose replacements are no longer than their find texts writes over what it reads.
        const bool inPlace = holder >= 0 && stage.growth == 1;
        const int next = inPlace ? holder : holder == 0 ? 1 : 0;
        const std::size_t length = runStage(matcher, stage, in, stageText_[next], inPlace);
        if (length == NoPosition) continue;
        in = TextView(stageText_[next].room(0), length);
        holder = next;
    }
    out += in;
}

namespace {

// The first place from `i` on whose character lies in [low, high]; `n` when there is none. Inlined:
// a stage run only around its last characters calls it at each of them.
[[gnu::always_inline]] inline std::size_t nextInRange(const char16_t* text, std::size_t i, std::size_t n,
                                                      char16_t low, char16_t high) {
    if (low > high) return n;
#ifdef __SSE2__
    // A character lies in the range where, less `low` (wrapping), it is at most the range's width:
    // where that less the width (saturating) is zero.
    const __m128i lo = _mm_set1_epi16(static_cast<short>(low));
    const __m128i width = _mm_set1_epi16(static_cast<short>(high - low));
    const __m128i zero = _mm_setzero_si128();
    const auto inside = [&](std::size_t at) {
        const __m128i v = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at)), lo);
        return _mm_cmpeq_epi16(_mm_subs_epu16(v, width), zero);
    };
    // Sixteen at a time, the two halves' marks packed to a byte each.
    for (; i + 16 <= n; i += 16)
        if (const int mask = _mm_movemask_epi8(_mm_packs_epi16(inside(i), inside(i + 8))))
            return i + std::size_t(std::countr_zero(unsigned(mask)));
    for (; i + 8 <= n; i += 8)
        if (const int mask = _mm_movemask_epi8(inside(i)))
            return i + std::size_t(std::countr_zero(unsigned(mask))) / 2;
#endif
    for (; i < n; ++i)
        if (text[i] >= low && text[i] <= high) return i;
    return n;
}

// Copies a few characters; most pieces between finds and most replacements are short. In place,
// `to` is never after `from`, and the same where nothing was made shorter yet.
template <bool InPlace> inline char16_t* put(char16_t* to, const char16_t* from, std::size_t n) {
    if (InPlace && to == from) return to + n;
    if (n > 8) {
        if (InPlace)
            std::memmove(to, from, n * sizeof(char16_t));
        else
            std::memcpy(to, from, n * sizeof(char16_t));
        return to + n;
    }
    for (std::size_t i = 0; i < n; ++i)
        to[i] = from[i];
    return to + n;
}

} // namespace

std::size_t StagedRun::runStage(const TableMatcher& matcher, const TableAutomaton& a, TextView in,
                                Scratch<char16_t>& out, bool inPlace) {
    const std::size_t n = in.size();
    const std::uint32_t* r = a.rows.data();
    StageHit* const hit = hits_.room(n);
    std::size_t k = 0;
    std::uint32_t s = 0;
    if (a.lastHigh - a.lastLow < a.firstHigh - a.firstLow || a.longest == 1) {
        // Every find text ends in a character of the range of last characters, here the narrower
        // (or every find text is one character, such as the placeholders a stage turns back, few
        // and far apart): the automaton runs only on the reach of the find texts before each one
        // (where they stand close together, on to the end).
        const std::size_t reach = a.longest - 1;
        std::size_t i = 0, joined = 0;
        for (std::size_t p = nextInRange(in.data(), 0, n, a.lastLow, a.lastHigh); p < n;
             p = nextInRange(in.data(), p + 1, n, a.lastLow, a.lastHigh)) {
            if (p > i + reach) {
                s = 0;
                i = p - reach;
                joined = 0;
            } else if (++joined == 64) {
                p = n - 1;
            }
            for (; i <= p; ++i) {
                s = r[s + a.column(in[i])];
                hit[k] = {s, static_cast<std::uint32_t>(i + 1)};
                k += r[s] != 0;
            }
        }
    } else {
        // Nothing before a character that begins no find text can be part of a find.
        for (std::size_t i = nextInRange(in.data(), 0, n, a.firstLow, a.firstHigh); i < n; ++i) {
            s = r[s + a.column(in[i])];
            hit[k] = {s, static_cast<std::uint32_t>(i + 1)};
            k += r[s] != 0;
        }
    }
    if (k == 0) return NoPosition;
    if (inPlace) return write<true>(matcher, a, in, k, const_cast<char16_t*>(in.data()));
    return write<false>(matcher, a, in, k, out.room(n * a.growth + TableAutomaton::Slack));
}

// In a cluster where the first line to apply covers all of it (a longest find text put first, as
// tables put them), that line alone applies; the others are settled in table order.
template <bool InPlace>
std::size_t StagedRun::write(const TableMatcher& matcher, const TableAutomaton& a, TextView in, std::size_t k,
                             char16_t* const written) {
    const std::size_t n = in.size();
    const std::uint32_t* r = a.rows.data();
    const StageHit* const hit = hits_.room(0);
    Cluster* const clusters = clusters_.room(k + 1);
    const std::size_t count = gatherClusters(a, hit, k, clusters);
    clusters[count].hit = static_cast<std::uint32_t>(k); // where the last one's hits end
    const auto& lines = matcher.lines;
    char16_t* w = written;
    const char16_t* text = in.data();
    std::size_t copied = 0;
    auto apply = [&](std::uint32_t line, std::size_t start, std::size_t end) {
        w = put<InPlace>(w, text + copied, start - copied);
        const Text& repl = lines[line].replacement;
        w = put<false>(w, repl.data(), repl.size());
        copied = end;
    };
    for (std::size_t c = 0; c < count; ++c) {
        const Cluster cl = clusters[c];
        const std::size_t last = clusters[c + 1].hit;
        // The first line to apply: the least line, at its leftmost place. A cluster of one hit
        // spans the longest find text ending there, which its first line covers where it is one.
        const std::uint32_t* row = r + hit[cl.hit].state;
        bool whole = row[TableAutomaton::LeadLength] == row[TableAutomaton::Longest];
        if (last > cl.hit + 1) {
            std::size_t best = cl.hit;
            std::uint32_t lead = row[TableAutomaton::Lead];
            for (std::size_t h = cl.hit + 1; h < last; ++h)
                if (const std::uint32_t l = r[hit[h].state + TableAutomaton::Lead]; l < lead) {
                    best = h;
                    lead = l;
                }
            row = r + hit[best].state;
            whole = hit[best].end == cl.last && hit[best].end - row[TableAutomaton::LeadLength] == cl.first;
        }
        if (whole) {
            // A short piece before it goes as one block where the text goes on that far.
            if (!InPlace && cl.first - copied <= TableAutomaton::Slack &&
                n - copied >= TableAutomaton::Slack) {
                std::memcpy(w, text + copied, TableAutomaton::Slack * sizeof(char16_t));
                w += cl.first - copied;
            } else {
                w = put<InPlace>(w, text + copied, cl.first - copied);
            }
            const char16_t* repl = a.replacements.data() + row[TableAutomaton::LeadReplacement];
            const std::size_t length = row[TableAutomaton::LeadReplacementLength];
            // Short replacements go as one block: the replacements and the output have room after
            // them (in place, the text after them is still to be read).
            if (length <= TableAutomaton::Slack && !InPlace)
                std::memcpy(w, repl, TableAutomaton::Slack * sizeof(char16_t));
            else
                put<false>(w, repl, length);
            w += length;
            copied = cl.last;
            continue;
        }
        settled_.clear();
        for (std::size_t h = cl.hit; h < last; ++h) {
            const std::uint32_t* head = r + hit[h].state;
            for (std::uint32_t e = head[TableAutomaton::EndsFrom]; e < head[TableAutomaton::EndsTo]; ++e) {
                const std::uint32_t l = a.endsLines[e];
                settled_.push_back({hit[h].end - matcher.findLength[l], hit[h].end, l});
            }
        }
        settleCluster(settled_, cl, taken_);
        for (const Occurrence& o : settled_)
            apply(o.line, o.start, o.end);
    }
    w = put<InPlace>(w, text + copied, n - copied);
    return static_cast<std::size_t>(w - written);
}

} // namespace kv
