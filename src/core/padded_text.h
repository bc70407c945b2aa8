// Raw texts with room after their end, so that the line-by-line run can read and copy eight
// characters at a time without testing for the end: a word's dozen replace-alls are too short to
// pay for a string's bookkeeping.
#pragma once

#include "core/embedded_table.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

namespace kv {

constexpr std::size_t NoPosition = std::numeric_limits<std::size_t>::max();

// What the padding of a text takes.
constexpr std::size_t Padding = 8;

// The first start in [i, last] where the text has `a` (followed by `b` when `two`), or NoPosition.
// The text is padded: eight characters (nine with `two`) can be read from any place up to `last`.
std::size_t nextCandidate(const char16_t* text, std::size_t i, std::size_t last, char16_t a, char16_t b,
                          bool two);

// Replace-all as replaceAllInPlace does it (left to right, no overlap), of the padded text[0, n)
// into `out`, which has room for the longest result (roomFor) and its padding. The result's length,
// or NoPosition when the find text does not occur; with `starts`, where each replacement begins in it.
std::size_t replaceAllInto(const char16_t* text, std::size_t n, const Text& find, const Text& repl,
                           char16_t* out, std::vector<std::size_t>* starts = nullptr);

// The length of that result (n when the find text does not occur), for a line whose roomFor is
// too much to take on trust.
std::size_t replacedLength(const char16_t* text, std::size_t n, const Text& find, const Text& repl);

// Room enough for any replace-all of `line` over n characters.
inline std::size_t roomFor(const TableLine& line, std::size_t n) {
    const std::size_t m = line.find.size(), r = line.replacement.size();
    return r > m ? n * r : n; // n / m matches at most, each r - m longer
}

// Room that grows without being filled: what is kept in it lasts only until the next use.
template <class T> class Scratch {
  public:
    T* room(std::size_t n) {
        if (n > size_) {
            data_.reset(new T[n]);
            size_ = n;
        }
        return data_.get();
    }

  private:
    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0;
};

} // namespace kv
