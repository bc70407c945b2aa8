/*
 * Keeps a piece's characters either in place in raw_ (up to six) or in a heap buffer whose address
 * and capacity raw_ holds, the top bit of size_ telling which. rebuild is the only path that makes
 * a buffer. It writes the new characters into new storage before release() frees the old, so a
 * failed allocation leaves the text unchanged. assign, insert and shrinkToFit fall back to it when
 * the current room does not suit; erase and truncate only move characters and lower the size.
 */
#include "word/docx/piece_text.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

namespace kv::word {

namespace {

// The characters a buffer for at least n of them holds: the C library hands out blocks of 16
// bytes less its own 8, so the room up to the block's end costs nothing.
std::size_t roomFor(std::size_t n) {
    // For n = 7: 14 + 8 + 15 = 37, rounded down to 32, less 8 leaves 24 bytes, so 12 characters.
    const std::size_t bytes = ((n * sizeof(char16_t) + 8 + 15) & ~std::size_t(15)) - 8;
    return bytes / sizeof(char16_t);
}

} // namespace

void PieceText::release() noexcept {
    if (onHeap()) ::operator delete(heapData());
    size_ = 0;
}

void PieceText::rebuild(std::size_t room, TextView before, TextView middle, TextView after) {
    const std::size_t n = before.size() + middle.size() + after.size();
    if (n > SizeMask) throw std::length_error("a piece's text is too long");
    if (n <= LocalChars && room <= LocalChars) {
        // Built in a temporary first, because the views may point into raw_ or into the heap
        // buffer that release() frees.
        char16_t local[LocalChars];
        std::copy(before.begin(), before.end(), local);
        std::copy(middle.begin(), middle.end(), local + before.size());
        std::copy(after.begin(), after.end(), local + before.size() + middle.size());
        release();
        std::memcpy(raw_, local, sizeof local);
        size_ = static_cast<std::uint32_t>(n);
        return;
    }
    const std::size_t capacity = std::min<std::size_t>(roomFor(std::max(room, n)), SizeMask);
    auto* buffer = static_cast<char16_t*>(::operator new(capacity * sizeof(char16_t)));
    std::copy(before.begin(), before.end(), buffer);
    std::copy(middle.begin(), middle.end(), buffer + before.size());
    std::copy(after.begin(), after.end(), buffer + before.size() + middle.size());
    release();
    const auto c = static_cast<std::uint32_t>(capacity);
    std::memcpy(raw_, &buffer, sizeof buffer);
    std::memcpy(raw_ + sizeof buffer, &c, sizeof c);
    size_ = static_cast<std::uint32_t>(n) | OnHeap;
}

void PieceText::assign(TextView text) {
    // The buffer is kept only if the text fits and the room is at most twice the text (or the
    // local six); capacity 40 for 10 characters is rebuilt to size.
    if (text.size() <= capacity() && capacity() <= std::max(LocalChars, 2 * text.size())) {
        std::char_traits<char16_t>::move(mutableData(), text.data(), text.size());
        setSize(text.size());
        return;
    }
    rebuild(text.size(), text, {}, {});
}

void PieceText::insert(std::size_t pos, TextView text) {
    const std::size_t n = size();
    if (pos > n) throw std::out_of_range("PieceText::insert");
    if (text.empty()) return;
    const TextView old = view();
    // Text taken from this one's own characters is copied first.
    if (text.data() >= old.data() && text.data() < old.data() + capacity()) {
        const Text copy(text);
        insert(pos, copy);
        return;
    }
    if (n + text.size() <= capacity()) {
        char16_t* d = mutableData();
        std::copy_backward(d + pos, d + n, d + n + text.size());
        std::copy(text.begin(), text.end(), d + pos);
        setSize(n + text.size());
        return;
    }
    // Grows by at least half: 20 characters plus 2 asks for 30, then rounded up by roomFor.
    rebuild(std::max(n + text.size(), n + n / 2), old.substr(0, pos), text, old.substr(pos));
}

void PieceText::erase(std::size_t pos, std::size_t count) {
    const std::size_t n = size();
    if (pos > n) throw std::out_of_range("PieceText::erase");
    count = std::min(count, n - pos);
    char16_t* d = mutableData();
    std::char_traits<char16_t>::move(d + pos, d + pos + count, n - pos - count);
    setSize(n - count);
}

void PieceText::truncate(std::size_t n) {
    if (n < size()) setSize(n);
}

void PieceText::shrinkToFit() {
    // With a size of six or less, rebuild moves the text back into raw_.
    if (!onHeap() || roomFor(size()) >= heapCapacity()) return;
    rebuild(size(), view(), {}, {});
}

} // namespace kv::word
