// The resolved formats of runs and the numbers of their properties, looked up by the run's XML
// node. Edits ask for them once for every character they replace, so it is one open-addressed
// table of (run, format number, properties number), 16 bytes a run, with each distinct format kept
// once: a document has hundreds of thousands of runs (a run a word, in some) and a handful of
// formats.
#pragma once

#include "word/docx/character_format.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kv::word {

class RunFormatCache {
  public:
    const CharacterFormat* find(const void* run) const;
    const CharacterFormat& add(const void* run, const CharacterFormat& format);
    // The run's properties number (a RunPropsTable's), or None when it was not kept.
    std::uint32_t propsOf(const void* run) const;
    void addProps(const void* run, std::uint32_t props);
    // Forgets the run's format and properties.
    void erase(const void* run);
    void clear();

    static constexpr std::uint32_t None = static_cast<std::uint32_t>(-1);

  private:
    struct Slot {
        const void* run = nullptr; // nullptr: free; Tombstone: erased
        std::uint32_t format = None;
        std::uint32_t props = None;
    };
    static_assert(sizeof(Slot) == 16);
    struct FormatHash {
        std::size_t operator()(const CharacterFormat& f) const;
    };
    std::size_t slotOf(const void* run) const;
    // The run's slot, taken for it if it had none (the table grown first where it must be).
    Slot& slotFor(const void* run);
    void rehash(std::size_t capacity);

    std::vector<Slot> slots_; // a power of two in size
    std::size_t live_ = 0, used_ = 0;
    std::vector<CharacterFormat> formats_;
    std::unordered_map<CharacterFormat, std::uint32_t, FormatHash> numbers_;
};

} // namespace kv::word
