#include "word/docx/run_format_cache.h"

#include "base/undo_on_unwind.h"

#include <algorithm>
#include <functional>

namespace kv::word {

namespace {

const void* const Tombstone = &Tombstone;

std::size_t hashRun(const void* run) {
    // Nodes lie a few dozen bytes apart: the multiplication spreads the low bits over the table.
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(run) >> 3) * 0x9E3779B97F4A7C15ull >>
                                    20);
}

} // namespace

std::size_t RunFormatCache::FormatHash::operator()(const CharacterFormat& f) const {
    const std::hash<Text> h;
    return h(f.name) ^ (h(f.nameBi) << 1) ^ (h(f.language) << 2) ^ (h(f.nameHAnsi) << 3) ^
           std::hash<long>()(f.color) ^ (std::size_t(f.bold) << 7) ^ (std::size_t(f.boldBi) << 8) ^
           (std::size_t(f.italic) << 9) ^ (std::size_t(f.italicBi) << 10) ^
           (std::size_t(f.complexScript) << 11) ^ (std::size_t(f.hintCs) << 12);
}

// The slot holding run, or the free slot where the search for it ends.
std::size_t RunFormatCache::slotOf(const void* run) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashRun(run) & mask;; i = (i + 1) & mask)
        if (slots_[i].run == run || !slots_[i].run) return i;
}

const CharacterFormat* RunFormatCache::find(const void* run) const {
    if (slots_.empty()) return nullptr;
    const Slot& s = slots_[slotOf(run)];
    return s.run && s.format != None ? &formats_[s.format] : nullptr;
}

std::uint32_t RunFormatCache::propsOf(const void* run) const {
    if (slots_.empty()) return None;
    const Slot& s = slots_[slotOf(run)];
    return s.run ? s.props : None;
}

RunFormatCache::Slot& RunFormatCache::slotFor(const void* run) {
    // Grown at three quarters full, to twice the live slots: between a third and three quarters
    // full, where a lookup takes a probe or two.
    if ((used_ + 1) * 4 > slots_.size() * 3) rehash(std::max<std::size_t>(1024, (live_ + 1) * 2));
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hashRun(run) & mask, reuse = slots_.size();
    for (; slots_[i].run && slots_[i].run != run; i = (i + 1) & mask)
        if (slots_[i].run == Tombstone && reuse == slots_.size()) reuse = i;
    if (!slots_[i].run) {
        if (reuse != slots_.size())
            i = reuse;
        else
            ++used_;
        ++live_;
        slots_[i] = Slot{run};
    }
    return slots_[i];
}

const CharacterFormat& RunFormatCache::add(const void* run, const CharacterFormat& format) {
    // The format is kept before its number is: a failure between the two leaves no number of a
    // format that is not there.
    auto it = numbers_.find(format);
    if (it == numbers_.end()) {
        formats_.push_back(format);
        const UndoOnUnwind keepFormatsNumbered([&] { formats_.pop_back(); });
        it = numbers_.emplace(format, static_cast<std::uint32_t>(formats_.size() - 1)).first;
    }
    // A failure to grow the table leaves the format numbered and the run without one.
    slotFor(run).format = it->second;
    return formats_[it->second];
}

void RunFormatCache::addProps(const void* run, std::uint32_t props) {
    slotFor(run).props = props;
}

void RunFormatCache::erase(const void* run) {
    if (slots_.empty()) return;
    Slot& s = slots_[slotOf(run)];
    if (!s.run) return;
    s = Slot{Tombstone};
    --live_;
}

void RunFormatCache::clear() {
    slots_.clear();
    live_ = used_ = 0;
    formats_.clear();
    numbers_.clear();
}

void RunFormatCache::rehash(std::size_t capacity) {
    std::size_t size = 1;
    while (size < capacity)
        size *= 2;
    std::vector<Slot> fresh(size); // made before the old slots go
    const std::size_t mask = size - 1;
    for (const Slot& s : slots_) {
        if (!s.run || s.run == Tombstone) continue;
        std::size_t i = hashRun(s.run) & mask;
        while (fresh[i].run)
            i = (i + 1) & mask;
        fresh[i] = s;
    }
    slots_.swap(fresh);
    used_ = live_;
}

} // namespace kv::word
