// A piece's characters. A converted document holds millions of pieces, most of them a space or a
// mark: the text takes 16 bytes in the piece (a standard string takes 32), holds up to six
// characters in place, and keeps longer ones in a buffer of its own that is cut to size when the
// text is set and grows by half when it is added to.
#pragma once

#include "base/text.h"

#include <cstdint>
#include <cstring>

namespace kv::word {

class PieceText {
  public:
    PieceText() = default;
    PieceText(TextView text) { assign(text); } // NOLINT(google-explicit-constructor): a text, as a string is
    PieceText(const PieceText& other) { assign(other.view()); }
    PieceText(PieceText&& other) noexcept { take(other); }
    PieceText& operator=(const PieceText& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    PieceText& operator=(PieceText&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    PieceText& operator=(TextView text) {
        assign(text);
        return *this;
    }
    ~PieceText() { release(); }

    std::size_t size() const { return size_ & SizeMask; }
    bool empty() const { return size() == 0; }
    std::size_t capacity() const { return onHeap() ? heapCapacity() : LocalChars; }
    const char16_t* data() const { return onHeap() ? heapData() : localData(); }
    const char16_t* begin() const { return data(); }
    const char16_t* end() const { return data() + size(); }
    char16_t operator[](std::size_t i) const { return data()[i]; }
    TextView view() const { return {data(), size()}; }
    operator TextView() const { return view(); } // NOLINT(google-explicit-constructor)
    Text substr(std::size_t pos, std::size_t count = TextView::npos) const {
        return Text(view().substr(pos, count));
    }

    // Each either changes the text whole or, failing for memory, leaves it as it was.
    void assign(TextView text);
    void insert(std::size_t pos, TextView text);
    void append(TextView text) { insert(size(), text); }
    PieceText& operator+=(TextView text) {
        append(text);
        return *this;
    }
    void erase(std::size_t pos, std::size_t count);
    // Cuts the text to its first n characters (n at most its size).
    void truncate(std::size_t n);
    // Gives back the room beyond the characters, where that is worth a new buffer.
    void shrinkToFit();

  private:
    static constexpr std::size_t LocalChars = 6;
    static constexpr std::uint32_t OnHeap = 0x80000000u, SizeMask = 0x7fffffffu;

    bool onHeap() const { return (size_ & OnHeap) != 0; }
    char16_t* heapData() const {
        char16_t* p;
        std::memcpy(&p, raw_, sizeof p);
        return p;
    }
    std::size_t heapCapacity() const {
        std::uint32_t c;
        std::memcpy(&c, raw_ + sizeof(char16_t*), sizeof c);
        return c;
    }
    const char16_t* localData() const { return reinterpret_cast<const char16_t*>(raw_); }
    char16_t* mutableData() { return onHeap() ? heapData() : reinterpret_cast<char16_t*>(raw_); }
    void setSize(std::size_t n) { size_ = static_cast<std::uint32_t>(n) | (size_ & OnHeap); }
    // Replaces the storage by a buffer of at least `room` characters holding text (the old buffer
    // goes only once the new one is made).
    void rebuild(std::size_t room, TextView before, TextView middle, TextView after);
    void release() noexcept;
    void take(PieceText& other) noexcept {
        std::memcpy(raw_, other.raw_, sizeof raw_);
        size_ = other.size_;
        other.size_ = 0;
    }

    // On the heap: the buffer's address, then its capacity; else the characters themselves.
    alignas(char16_t*) unsigned char raw_[LocalChars * sizeof(char16_t)] = {};
    std::uint32_t size_ = 0; // the length, its top bit set when the characters are on the heap
};

static_assert(sizeof(PieceText) == 16);

inline bool operator==(const PieceText& a, TextView b) {
    return a.view() == b;
}

} // namespace kv::word
