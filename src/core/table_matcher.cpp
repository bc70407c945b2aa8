#include "core/table_matcher.h"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace kv {

TableAutomaton::TableAutomaton(const std::vector<TableLine>& lines, const std::vector<std::uint32_t>& members)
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
    width = alphabet + RowHead;
    // The trie, each state with its first child, its next sibling and the column it is entered by
    // (the root's children also by column): a row is made only once its moves are known.
    std::size_t mostStates = 1;
    for (std::uint32_t n : members)
        mostStates += lines[n].find.size();
    std::vector<std::uint32_t> firstChild(1, 0), nextSibling(1, 0), rootChild(width, 0);
    std::vector<std::uint16_t> enteredBy(1, 0);
    firstChild.reserve(mostStates);
    nextSibling.reserve(mostStates);
    enteredBy.reserve(mostStates);
    depth.reserve(mostStates);
    ends.reserve(mostStates);
    ends.resize(1);
    depth.assign(1, 0);
    std::uint32_t states = 1;
    for (std::uint32_t n : members) {
        if (lines[n].find.empty()) continue; // matches nothing
        std::uint32_t s = 0;
        for (char16_t c : lines[n].find) {
            const std::uint16_t col = column(c);
            std::uint32_t t = s == 0 ? rootChild[col] : firstChild[s];
            if (s != 0)
                while (t != 0 && enteredBy[t] != col)
                    t = nextSibling[t];
            if (t == 0) {
                t = states++;
                depth.push_back(depth[s] + 1);
                ends.emplace_back();
                firstChild.push_back(0);
                nextSibling.push_back(firstChild[s]);
                enteredBy.push_back(col);
                firstChild[s] = t;
                if (s == 0) rootChild[col] = t;
            }
            s = t;
        }
        ends[s].push_back(n);
    }
    // The rows, breadth first, their moves as offsets of rows: a state moves as its failure state
    // does (whose row is made, being nearer the root) but on its own children. A state also ends
    // every find text that ends at its failure state.
    // A row's head is filled below; its moves are the root's, or copied from its failure state's.
    rows.resize(std::size_t(states) * width);
    std::fill(rows.begin(), rows.begin() + std::ptrdiff_t(width), 0);
    for (std::size_t st = 1; st < states; ++st)
        std::fill_n(rows.begin() + std::ptrdiff_t(st * width), RowHead, 0);
    std::vector<std::uint32_t> fail(states, 0), order;
    order.reserve(states);
    for (std::uint32_t t = firstChild[0]; t != 0; t = nextSibling[t]) {
        rows[enteredBy[t]] = t * std::uint32_t(width);
        order.push_back(t);
    }
    for (std::size_t next = 0; next < order.size(); ++next) {
        const std::uint32_t s = order[next];
        auto& mine = ends[s];
        const auto& inherited = ends[fail[s]];
        if (!inherited.empty()) {
            std::vector<std::uint32_t> merged;
            merged.reserve(mine.size() + inherited.size());
            std::merge(mine.begin(), mine.end(), inherited.begin(), inherited.end(),
                       std::back_inserter(merged));
            mine.swap(merged);
        }
        std::uint32_t* row = rows.data() + std::size_t(s) * width;
        const std::uint32_t* viaFail = rows.data() + std::size_t(fail[s]) * width;
        std::copy(viaFail + RowHead, viaFail + width, row + RowHead);
        for (std::uint32_t t = firstChild[s]; t != 0; t = nextSibling[t]) {
            fail[t] = viaFail[enteredBy[t]] / std::uint32_t(width);
            row[enteredBy[t]] = t * std::uint32_t(width);
            order.push_back(t);
        }
    }
    for (std::size_t st = 0; st < states; ++st) {
        std::uint32_t* row = rows.data() + st * width;
        row[Lines] = ends[st].empty() ? 0 : ends[st].back() + 1;
        row[EndsFrom] = static_cast<std::uint32_t>(endsLines.size());
        endsLines.insert(endsLines.end(), ends[st].begin(), ends[st].end());
        row[EndsTo] = static_cast<std::uint32_t>(endsLines.size());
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
        lastLow = std::min(lastLow, line.find.back());
        lastHigh = std::max(lastHigh, line.find.back());
        longest = std::max(longest, line.find.size());
        growth = std::max(growth, (line.replacement.size() + line.find.size() - 1) / line.find.size());
    }
}

TableMatcher::TableMatcher(const std::vector<TableLine>& table, bool mayStage_)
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
namespace {
// By character, the last stage of a line that finds it (or writes it), -1 for none: kept by blocks
// of 256 characters, a block made when one of its characters is first given a stage, and block 0
// for all the others.
class LastStages {
  public:
    int operator[](char16_t c) const { return stages_[blocks_[c >> 8] + (c & 0xFF)]; }
    void raise(char16_t c, int stage) {
        std::uint32_t& block = blocks_[c >> 8];
        if (block == 0) {
            block = static_cast<std::uint32_t>(stages_.size());
            stages_.resize(stages_.size() + 256, -1);
        }
        std::int8_t& last = stages_[block + (c & 0xFF)];
        last = std::max(last, static_cast<std::int8_t>(stage));
    }

  private:
    std::array<std::uint32_t, 256> blocks_{};
    std::vector<std::int8_t> stages_ = std::vector<std::int8_t>(256, -1);
};
static_assert(MostStages <= 127, "a stage is kept in a byte");
} // namespace

bool TableMatcher::buildStages() {
    LastStages finding, writing;     // the last stage with a line that does
    int joining = -1, spanning = -1; // the last stages with an empty replacement, a long find text
    std::vector<int> stageOf(lines.size(), -1);
    int count = 0;
    for (std::uint32_t n = 0; n < lines.size(); ++n) {
        const TableLine& line = lines[n];
        if (line.find.empty()) continue; // never applies
        int stage = 0;
        for (char16_t c : line.find)
            stage = std::max({stage, writing[c] + 1, finding[c]});
        if (line.find.size() >= 2) stage = std::max(stage, joining + 1);
        for (char16_t c : line.replacement)
            stage = std::max(stage, finding[c]);
        if (line.replacement.empty()) stage = std::max(stage, spanning);
        if (stage >= static_cast<int>(MostStages)) return false;
        stageOf[n] = stage;
        count = std::max(count, stage + 1);
        for (char16_t c : line.find)
            finding.raise(c, stage);
        for (char16_t c : line.replacement)
            writing.raise(c, stage);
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

void TableMatcher::buildLineByLine() {
    std::vector<std::uint32_t> every(lines.size());
    for (std::uint32_t n = 0; n < lines.size(); ++n)
        every[n] = n;
    const TableAutomaton& a = all.emplace(lines, every);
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

std::shared_ptr<const TableMatcher> matcherFor(const std::vector<TableLine>& lines, bool mayStage) {
    static std::mutex lock;
    static std::vector<std::shared_ptr<const TableMatcher>> kept;
    auto same = [&](const TableMatcher& m) {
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
    auto made = std::make_shared<const TableMatcher>(lines, mayStage);
    std::lock_guard<std::mutex> guard(lock);
    if (kept.size() >= 4) kept.erase(kept.begin());
    kept.push_back(made);
    return made;
}

} // namespace kv
