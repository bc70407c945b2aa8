// The resolved formats of runs, looked up by the run's XML node. Edits ask for it once for every
// character they replace, so it is an open-addressed table of (run, format number) with each
// distinct format kept once: a document has hundreds of thousands of runs and a handful of formats.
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
    void erase(const void* run);
    void clear();

  private:
    struct Slot {
        const void* run = nullptr; // nullptr: free; Tombstone: erased
        std::uint32_t format = 0;
    };
    struct FormatHash {
        std::size_t operator()(const CharacterFormat& f) const;
    };
    std::size_t slotOf(const void* run) const;
    void rehash(std::size_t capacity);

    std::vector<Slot> slots_; // a power of two in size
    std::size_t live_ = 0, used_ = 0;
    std::vector<CharacterFormat> formats_;
    std::unordered_map<CharacterFormat, std::uint32_t, FormatHash> numbers_;
};

} // namespace kv::word
