#include "word/docx/held_replace_alls.h"

#include <algorithm>
#include <stdexcept>

namespace kv::word {

HeldReplaceAlls::HeldReplaceAlls(Text work, FormatChange criteria, FormatChange change)
    : work_(std::move(work)), criteria_(std::move(criteria)), change_(std::move(change)) {
    // A counting sort of the positions by their segment and unit: a literal's occurrences are
    // looked for only where its first unit stands, so hundreds of replace-alls do not each read
    // the whole text.
    units_.assign(0x10000, 0);
    for (char16_t c : work_)
        if (c != Taken && !units_[c]) units_[c] = static_cast<std::uint16_t>(++columns_);
    segments_ = (work_.size() + (std::size_t(1) << SegmentBits) - 1) >> SegmentBits;
    // Each segment's row of counts, each unit's in the place after its column's.
    firstOf_.assign(segments_ * columns_ + 1, 0);
    const auto segmentEnd = [&](std::size_t s) { return std::min(work_.size(), (s + 1) << SegmentBits); };
    for (std::size_t s = 0; s < segments_; ++s) {
        std::uint32_t* const row = firstOf_.data() + s * columns_;
        for (std::size_t p = s << SegmentBits, end = segmentEnd(s); p < end; ++p)
            if (work_[p] != Taken) ++row[units_[work_[p]]];
    }
    for (std::size_t k = 1; k < firstOf_.size(); ++k)
        firstOf_[k] += firstOf_[k - 1];
    // The largest first: it takes the room the part's bytes as read left (a smaller one put there
    // first would leave it too short, and the heap would grow by all of it).
    positions_.reset(new std::uint16_t[firstOf_.back()]);
    nextUnits_.reset(new std::uint8_t[firstOf_.back()]);
    takenAt_.assign(work_.size(), 0);
    endOf_.assign(firstOf_.begin(), firstOf_.end() - 1);
    for (std::size_t s = 0; s < segments_; ++s) {
        std::uint32_t* const row = endOf_.data() + s * columns_;
        for (std::size_t p = s << SegmentBits, end = segmentEnd(s); p < end; ++p)
            if (const char16_t c = work_[p]; c != Taken) {
                const std::uint32_t at = row[units_[c] - 1]++;
                positions_[at] = static_cast<std::uint16_t>(p);
                nextUnits_[at] = static_cast<std::uint8_t>(p + 1 < work_.size() ? work_[p + 1] : Taken);
            }
    }
}

std::pair<std::size_t, std::size_t> HeldReplaceAlls::takenStretch() const {
    std::size_t first = 0, last = takenAt_.size();
    while (first < takenAt_.size() && !takenAt_[first])
        ++first;
    if (first == takenAt_.size()) return {0, 0};
    while (!takenAt_[last - 1])
        --last;
    return {first, last - 1 + lengths_[takenAt_[last - 1] - 1]};
}

void HeldReplaceAlls::stopLooking() {
    Text().swap(work_);
    std::vector<std::uint16_t>().swap(units_);
    std::vector<std::uint32_t>().swap(firstOf_);
    std::vector<std::uint32_t>().swap(endOf_);
    positions_.reset();
    nextUnits_.reset();
}

bool HeldReplaceAlls::mayStand(std::size_t at, const Text& literal) const {
    return literal.size() < 2 || nextUnits_[at] == static_cast<std::uint8_t>(literal[1]);
}

std::optional<std::pair<std::size_t, std::size_t>>
HeldReplaceAlls::first(const Text& literal, std::size_t from, std::size_t to) const {
    if (!positions_) throw std::logic_error("Held replace-alls no longer look.");
    const std::size_t n = literal.size(), column = columnOf(literal[0]);
    if (!column) return std::nullopt;
    for (std::size_t s = from >> SegmentBits; s < segments_; ++s) {
        const std::size_t base = s << SegmentBits, row = s * columns_ + column - 1;
        const std::uint16_t* begin = positions_.get() + firstOf_[row];
        const std::uint16_t* end = positions_.get() + endOf_[row];
        // Only the first segment starts after its beginning.
        const std::uint16_t* it =
            std::lower_bound(begin, end, static_cast<std::uint16_t>(from > base ? from - base : 0));
        for (; it != end; ++it) {
            const std::size_t p = base + *it;
            if (p + n > to) return std::nullopt;
            if (mayStand(std::size_t(it - positions_.get()), literal) && work_.compare(p, n, literal) == 0)
                return std::pair{p, p + n};
        }
    }
    return std::nullopt;
}

std::size_t HeldReplaceAlls::take(const Text& literal, Text text, std::size_t from, std::size_t to) {
    if (!positions_) throw std::logic_error("Held replace-alls no longer look.");
    const std::size_t n = literal.size(), column = columnOf(literal[0]);
    const auto number = static_cast<std::uint16_t>(texts_.size() + 1);
    std::size_t count = 0;
    std::size_t pos = from;
    std::uint8_t* const next = nextUnits_.get();
    bool pastTo = false;
    for (std::size_t s = from >> SegmentBits; column && s < segments_ && !pastTo; ++s) {
        const std::size_t base = s << SegmentBits, row = s * columns_ + column - 1;
        std::uint16_t* const begin = positions_.get() + firstOf_[row];
        std::uint16_t* const end = positions_.get() + endOf_[row];
        // The positions read are kept only while their unit is not taken: later searches for the
        // same first unit read fewer. A position where the literal cannot stand is kept unread; one
        // found taken is dropped.
        std::uint16_t* it =
            std::lower_bound(begin, end, static_cast<std::uint16_t>(from > base ? from - base : 0));
        std::uint16_t* kept = it;
        const auto keep = [&](const std::uint16_t* at) {
            if (kept != at) { // moved down only once one before it was dropped
                next[kept - positions_.get()] = next[at - positions_.get()];
                *kept = *at;
            }
            ++kept;
        };
        for (; it != end; ++it) {
            const std::size_t p = base + *it;
            if (p + n > to) {
                pastTo = true;
                break;
            }
            if (!mayStand(std::size_t(it - positions_.get()), literal)) {
                keep(it);
                continue;
            }
            if (work_[p] == Taken) continue;
            if (p >= pos && work_.compare(p, n, literal) == 0) {
                takenAt_[p] = number;
                std::fill_n(work_.begin() + long(p), n, Taken);
                pos = p + n;
                ++count;
                continue;
            }
            keep(it);
        }
        if (kept == it)
            kept = end; // nothing dropped: the rest stands where it is
        else
            for (; it != end; ++it)
                keep(it);
        endOf_[row] = static_cast<std::uint32_t>(kept - positions_.get());
    }
    if (count) {
        texts_.push_back(std::move(text));
        lengths_.push_back(static_cast<std::uint32_t>(n));
        takings_ += count;
    }
    return count;
}

} // namespace kv::word
