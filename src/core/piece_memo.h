// Converted pieces by their text, for the line-by-line run: open addressing over one block of
// bytes, so that a look-up costs a probe and a compare, and forgetting everything costs nothing. A
// run over a short text spends more on the fresh pages it touches than on the look-ups, so what is
// kept is small: four bytes a slot, grown in place, and a text whose characters share their high
// byte (a Tamil word, its Latin letters) kept a byte a character.
#pragma once

#include "base/text.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kv {

// Pieces longer than this are converted without keeping their result: they rarely repeat.
constexpr std::size_t MemoPieceLimit = 64;

std::uint32_t pieceHash(TextView piece);

class PieceMemo {
  public:
    // Appends the kept conversion of `piece` to `out`; false if there is none.
    bool find(TextView piece, std::uint32_t hash, Text& out) const;
    // Keeps `converted` for `piece` (at most MemoPieceLimit characters, its conversion at most
    // eight times that), forgetting everything first when the memo is full.
    void insert(TextView piece, std::uint32_t hash, TextView converted);

  private:
    // A slot: where an entry is in bytes_, plus one (0: an empty slot), and the hash's top bits.
    static constexpr unsigned AtBits = 22;
    void clear();
    void grow();
    void place(std::uint32_t hash, std::size_t at);

    std::unique_ptr<std::uint32_t[]> slots_; // room for the first count of slots, then for the most
    std::size_t slotCount_ = 0, slotRoom_ = 0;
    // The entries one after another: a small block, then room for the most.
    std::unique_ptr<unsigned char[]> bytes_;
    std::size_t bytesRoom_ = 0;
    std::size_t used_ = 0;
    std::size_t count_ = 0;
};

} // namespace kv
