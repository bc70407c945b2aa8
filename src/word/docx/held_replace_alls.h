// Replace-alls held back, so that a run of them is made as one batch of edits. Each looks for a
// literal text with font criteria and gives its new text (never empty) a font those criteria never
// find: so no new text is found by a later one and no two stretches of old text come to stand side
// by side. Each one's matches are then its leftmost non-overlapping ones in the old text that meets
// the criteria and that no earlier one took, which this class finds in the old text alone.
#pragma once

#include "base/text.h"
#include "word/docx/character_format.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kv::word {

class HeldReplaceAlls {
  public:
    // Stands in the working text for every character no held replace-all may find: one the criteria
    // do not find, a mark, or one already taken. No literal holds it (it is not storable).
    static constexpr char16_t Taken = 0xFFFF;

    // work: the story's text with Taken wherever the criteria do not find the character.
    HeldReplaceAlls(Text work, FormatChange criteria, FormatChange change);

    const FormatChange& criteria() const { return criteria_; }
    const FormatChange& change() const { return change_; }

    // The first occurrence of literal (not empty) that starts at or after from and ends by to.
    std::optional<std::pair<std::size_t, std::size_t>> first(const Text& literal, std::size_t from,
                                                             std::size_t to) const;
    // Whether another replace-all can be held (the ones held are numbered in 16 bits).
    bool full() const { return texts_.size() >= 0xFFFF; }
    // Takes the leftmost non-overlapping occurrences of literal in [from, to), each to become text;
    // returns how many. Not when full().
    std::size_t take(const Text& literal, Text text, std::size_t from, std::size_t to);

    // Calls f(start, end, newText) for every taking, in the order of the text.
    template <class F> void forEachTaking(F f) const {
        for (std::size_t p = 0; p < takenAt_.size(); ++p)
            if (const std::uint32_t number = takenAt_[p]) {
                f(p, p + lengths_[number - 1], texts_[number - 1]);
                p += lengths_[number - 1] - 1;
            }
    }
    // The same, from the last taking to the first, letting go of the takings met as it goes (its
    // list of them halves as it is read): the held replace-alls are then spent.
    template <class F> void spendTakingsFromTheEnd(F f) {
        // Only a taking's first position is marked: the others hold 0.
        for (std::size_t p = takenAt_.size(); p-- > 0;) {
            if (const std::uint32_t number = takenAt_[p]) f(p, p + lengths_[number - 1], texts_[number - 1]);
            if (p > 4096 && 2 * p < takenAt_.capacity()) {
                takenAt_.resize(p);
                takenAt_.shrink_to_fit();
            }
        }
        std::vector<std::uint16_t>().swap(takenAt_);
    }
    std::size_t takingCount() const { return takings_; }
    // The start of the first taking and the end of the last (none: 0 and 0).
    std::pair<std::size_t, std::size_t> takenStretch() const;
    // Lets go of what finding and taking need (about four bytes a character), keeping the takings:
    // when they are about to be made, nothing more is looked for (first() and take() then throw).
    void stopLooking();

  private:
    // Whether literal may stand at the position numbered at in positions_.
    bool mayStand(std::size_t at, const Text& literal) const;
    // The column of unit u in the segments' rows (0: the text as first found has none).
    std::size_t columnOf(char16_t u) const { return units_.empty() ? 0 : units_[u]; }

    // The text is indexed in segments of 65,536 positions, each position in 16 bits (its offset
    // in its segment): two bytes a character where a position of 32 bits took four.
    static constexpr unsigned SegmentBits = 16;

    Text work_;
    FormatChange criteria_, change_;
    // Each unit the text holds numbered from 1, in a column of its own (units_[u]; 0: none).
    std::vector<std::uint16_t> units_;
    std::size_t columns_ = 0, segments_ = 0;
    // The positions of each code unit in each segment of the text as first found, in order: unit
    // u's in segment s are at positions_[firstOf_[s * columns_ + units_[u] - 1]] up to the next
    // one's first (endOf_ once some were dropped), each its offset in the segment.
    std::vector<std::uint32_t> firstOf_;
    std::unique_ptr<std::uint16_t[]> positions_; // each written once: not cleared first
    // Beside each position, the low byte of the unit after it as first found (of Taken at the
    // end): a literal whose second unit's low byte differs cannot stand there, whatever was taken
    // since (a taken unit is Taken, which no literal holds), and the text itself is read only where
    // it may. A byte, not the unit: a script's letters differ in it, and the index is a fifth
    // smaller.
    std::unique_ptr<std::uint8_t[]> nextUnits_;
    // Where each unit's positions in each segment end, once those found taken are dropped (up to
    // the next one's first).
    std::vector<std::uint32_t> endOf_;
    // At the start of each taking, the number of its replace-all's new text and length plus one.
    std::vector<std::uint16_t> takenAt_;
    std::vector<std::uint32_t> lengths_;
    std::vector<Text> texts_;
    std::size_t takings_ = 0;
};

} // namespace kv::word
