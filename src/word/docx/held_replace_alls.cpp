#include "word/docx/held_replace_alls.h"

#include <algorithm>
#include <stdexcept>

namespace kv::word {

HeldReplaceAlls::HeldReplaceAlls(Text work, FormatChange criteria, FormatChange change)
    : work_(std::move(work)), criteria_(std::move(criteria)), change_(std::move(change)), firstOf_(0x10001) {
    // A counting sort of the positions by their unit: a literal's occurrences are looked for only
    // where its first unit stands, so hundreds of replace-alls do not each read the whole text.
    for (char16_t c : work_)
        if (c != Taken) ++firstOf_[c + 1u];
    for (std::size_t u = 1; u < firstOf_.size(); ++u)
        firstOf_[u] += firstOf_[u - 1];
    // The largest first: it takes the room the part's bytes as read left (a smaller one put there
    // first would leave it too short, and the heap would grow by all of it).
    positions_.reset(new std::uint32_t[firstOf_.back()]);
    nextUnits_.reset(new std::uint8_t[firstOf_.back()]);
    takenAt_.assign(work_.size(), 0);
    endOf_.assign(firstOf_.begin(), firstOf_.end() - 1);
    for (std::size_t p = 0; p < work_.size(); ++p)
        if (work_[p] != Taken) {
            const std::uint32_t at = endOf_[work_[p]]++;
            positions_[at] = static_cast<std::uint32_t>(p);
            nextUnits_[at] = static_cast<std::uint8_t>(p + 1 < work_.size() ? work_[p + 1] : Taken);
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
    const std::size_t n = literal.size();
    const std::uint32_t* begin = positions_.get() + firstOf_[literal[0]];
    const std::uint32_t* end = positions_.get() + endOf_[literal[0]];
    for (auto it = std::lower_bound(begin, end, from); it != end && *it + n <= to; ++it)
        if (mayStand(std::size_t(it - positions_.get()), literal) && work_.compare(*it, n, literal) == 0)
            return std::pair{std::size_t(*it), *it + n};
    return std::nullopt;
}

std::size_t HeldReplaceAlls::take(const Text& literal, Text text, std::size_t from, std::size_t to) {
    if (!positions_) throw std::logic_error("Held replace-alls no longer look.");
    const std::size_t n = literal.size();
    std::uint32_t* const begin = positions_.get() + firstOf_[literal[0]];
    std::uint32_t* const end = positions_.get() + endOf_[literal[0]];
    const auto number = static_cast<std::uint16_t>(texts_.size() + 1);
    std::size_t count = 0;
    std::size_t pos = from;
    // The positions read are kept only while their unit is not taken: later searches for the same
    // first unit read fewer.
    // A position where the literal cannot stand is kept unread; one found taken is dropped.
    std::uint32_t* it = std::lower_bound(begin, end, from);
    std::uint32_t* kept = it;
    std::uint8_t* const next = nextUnits_.get();
    const auto keep = [&](const std::uint32_t* at) {
        if (kept != at) { // moved down only once one before it was dropped
            next[kept - positions_.get()] = next[at - positions_.get()];
            *kept = *at;
        }
        ++kept;
    };
    for (; it != end && *it + n <= to; ++it) {
        const std::size_t p = *it;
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
    endOf_[literal[0]] = static_cast<std::uint32_t>(kept - positions_.get());
    if (count) {
        texts_.push_back(std::move(text));
        lengths_.push_back(static_cast<std::uint32_t>(n));
        takings_ += count;
    }
    return count;
}

} // namespace kv::word
