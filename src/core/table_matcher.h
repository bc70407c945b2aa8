// The compiled form of a table: automatons that name every line whose find text occurs in a text in
// one pass, built once for a table and kept for the next run with the same lines.
#pragma once

#include "core/embedded_table.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace kv {

constexpr std::uint32_t NoLine = std::numeric_limits<std::uint32_t>::max();

// Makes a vector's new elements without a value: a vector of numbers each written before it is read
// is not filled first.
template <class T> struct UnfilledAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UnfilledAllocator<U>; };
    UnfilledAllocator() = default;
    template <class U> UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// An Aho-Corasick automaton over the code units of the find texts of some lines, with a
// dense move table over a small alphabet (the characters those find texts use; every other
// character is symbol 0). What matching reads is a row per state: a head that tells the find texts
// ending there, then the moves as offsets of rows. One load per character and no multiplying on
// the way. The columns are kept by blocks of 256 code units, one block for all the unused ones: a
// table is built at every start of a process, and filling 64 K entries would cost more than many
// texts take to convert.
struct TableAutomaton {
    // A row's head: the last of its lines plus one (0 if none), where its lines begin and end in
    // endsLines, and for a stage's run the longest find text and the first line that end there,
    // the length of that line's find text, and where its replacement is in `replacements`.
    static constexpr std::uint16_t Lines = 0, EndsFrom = 1, EndsTo = 2, Longest = 3, Lead = 4, LeadLength = 5,
                                   LeadReplacement = 6, LeadReplacementLength = 7;
    static constexpr std::uint16_t RowHead = 8;
    std::vector<std::uint32_t, UnfilledAllocator<std::uint32_t>> rows; // every one written when made
    std::size_t width = 0;                                             // of a row
    std::array<std::uint32_t, 256> blocks{}; // by high byte: where its columns begin in `columns`
    std::vector<std::uint16_t> columns;      // symbol + RowHead; block 0 is all RowHead
    std::vector<std::uint32_t> endsLines; // by state, ascending line numbers of the find texts ending there
    std::vector<std::vector<std::uint32_t>> ends; // the same, a list per state
    std::vector<std::uint32_t> depth;             // by state
    std::vector<char16_t> replacements;           // of the lines, one after another, and Slack more
    static constexpr std::size_t Slack = 8;
    char16_t firstLow = 0xFFFF, firstHigh = 0; // the range of the find texts' first characters
    char16_t lastLow = 0xFFFF, lastHigh = 0;   // and of their last characters
    std::size_t longest = 0;                   // find text
    std::size_t growth = 1;                    // no replacement is longer than this times its find text

    std::uint16_t column(char16_t c) const { return columns[blocks[c >> 8] + (c & 0xFF)]; }

    // Over the lines numbered in `members`, ascending.
    TableAutomaton(const std::vector<TableLine>& lines, const std::vector<std::uint32_t>& members);
};

// Tables that run in more stages than this take the line-by-line run.
constexpr std::size_t MostStages = 4;

// Where the lines fall into few stages in which no line feeds a later one, an automaton per stage;
// otherwise the whole table as one automaton, for the line-by-line run.
struct TableMatcher {
    std::vector<TableLine> lines;
    std::vector<bool> used;                // by code unit: occurs in some find text or replacement
    std::vector<std::uint32_t> findLength; // by line
    bool mayStage;
    std::vector<TableAutomaton> stages; // none where `all` is made
    // The line-by-line run's.
    std::optional<TableAutomaton> all;
    std::vector<std::uint32_t> reachAfter;   // line -> the longest find text of the lines after it, less one
    std::vector<std::uint32_t> sameFindNext; // line -> the next line with the same find text, or NoLine
    std::vector<bool> feedsLater;            // line -> some later find text may take part of its replacement

    // Without `mayStage` (the fix-ups act after every line) always for the line-by-line run.
    TableMatcher(const std::vector<TableLine>& table, bool mayStage);

    // Marks in `marks` every line, from line `from` on, whose find text occurs inside t[begin, end);
    // `hits` has room for end - begin states.
    void collect(const char16_t* text, std::size_t begin, std::size_t end, std::uint32_t from,
                 std::vector<std::uint64_t>& marks, std::uint32_t* hits) const {
        const TableAutomaton& a = *all;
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
            const std::uint32_t* b = ends + r[st + TableAutomaton::EndsFrom];
            for (const std::uint32_t* it = ends + r[st + TableAutomaton::EndsTo]; it != b && *--it >= from;)
                mark[*it >> 6] |= std::uint64_t{1} << (*it & 63);
        }
    }

  private:
    bool buildStages();
    void buildLineByLine();
};

// The matcher of `lines`, kept from an earlier run with the same lines where there was one: every
// click loads its table afresh, with the same lines.
std::shared_ptr<const TableMatcher> matcherFor(const std::vector<TableLine>& lines, bool mayStage);

} // namespace kv
