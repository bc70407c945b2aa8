#include "core/piece_memo.h"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kv {

namespace {

constexpr std::size_t MemoEntryLimit = 32768;
// Small enough to stay in the cache: a larger memo costs more in misses than its few extra hits save.
constexpr std::size_t MemoByteLimit = std::size_t{2} << 20; // pieces and their conversions
// Slots at most three quarters full, doubling from the first count.
constexpr std::size_t MemoFirstSlots = 4096, MemoMostSlots = 65536;
// The room a memo takes first: most runs (a word, a line) keep less than this, and a large block
// costs more to get and give back than its untouched pages suggest (a sanitizer maps and marks each
// one). A memo that outgrows it takes the room for the most at once.
constexpr std::size_t MemoFirstBytes = std::size_t{64} << 10;
static_assert(MemoByteLimit < (std::size_t{1} << 22) && MemoPieceLimit < 256 && MemoPieceLimit * 8 < 65536 &&
                  MemoMostSlots * 3 >= MemoEntryLimit * 4,
              "a memo's entries and slots hold these");

} // namespace

// Pieces are short: a multiply-and-rotate over four code units at a time spreads them well enough.
std::uint32_t pieceHash(TextView piece) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ piece.size();
    std::size_t i = 0;
    for (; i + 4 <= piece.size(); i += 4) {
        std::uint64_t w;
        std::memcpy(&w, piece.data() + i, sizeof w);
        h = std::rotl((h ^ w) * 0xBF58476D1CE4E5B9ull, 29);
    }
    for (; i < piece.size(); ++i)
        h = std::rotl((h ^ piece[i]) * 0x94D049BB133111EBull, 23);
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h * 0x9E3779B97F4A7C15ull >> 32);
}

namespace {

// An entry: the piece's length, its form and its conversion's, each text's high byte, the
// conversion's length in two bytes, then the two texts.
constexpr std::size_t EntryHeader = 6;
constexpr unsigned char PieceWide = 1, ConvertedWide = 2;

bool narrowable(TextView text) {
    const char16_t high = text.empty() ? 0 : text[0] & 0xFF00;
    return std::all_of(text.begin(), text.end(), [high](char16_t c) { return (c & 0xFF00) == high; });
}

// Writes `text` at `to`, a byte a character unless `wide`; gives the bytes written.
std::size_t putText(TextView text, unsigned char* to, bool wide) {
    if (wide) {
        std::memcpy(to, text.data(), text.size() * sizeof(char16_t));
        return text.size() * sizeof(char16_t);
    }
    for (std::size_t i = 0; i < text.size(); ++i)
        to[i] = static_cast<unsigned char>(text[i]);
    return text.size();
}

// The number of leading characters of `text` equal to the bytes at `kept` under `high`, up to `n`.
std::size_t sameNarrow(const char16_t* text, const unsigned char* kept, std::size_t n, char16_t high) {
    std::size_t k = 0;
#ifdef __SSE2__
    const __m128i h = _mm_set1_epi16(static_cast<short>(high));
    for (; k + 8 <= n; k += 8) {
        const __m128i wide =
            _mm_or_si128(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kept + k)),
                                           _mm_setzero_si128()),
                         h);
        const __m128i eq = _mm_cmpeq_epi16(wide, _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + k)));
        if (_mm_movemask_epi8(eq) != 0xFFFF) return k;
    }
#endif
    while (k < n && text[k] == (high | kept[k]))
        ++k;
    return k;
}

void appendKept(Text& out, const unsigned char* from, std::size_t n, bool wide, char16_t high) {
    const std::size_t at = out.size();
    out.resize(at + n);
    char16_t* to = out.data() + at;
    if (wide) {
        std::memcpy(to, from, n * sizeof(char16_t));
        return;
    }
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i h = _mm_set1_epi16(static_cast<short>(high));
    for (; i + 8 <= n; i += 8)
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(to + i),
            _mm_or_si128(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + i)),
                                           _mm_setzero_si128()),
                         h));
#endif
    for (; i < n; ++i)
        to[i] = static_cast<char16_t>(high | from[i]);
}

} // namespace

bool PieceMemo::find(TextView piece, std::uint32_t hash, Text& out) const {
    if (slotCount_ == 0) return false;
    const std::size_t mask = slotCount_ - 1;
    const std::uint32_t tag = hash >> AtBits;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = slots_[i];
        if (slot == 0) return false;
        if (slot >> AtBits != tag) continue;
        const unsigned char* e = bytes_.get() + (slot & ((1u << AtBits) - 1)) - 1;
        if (e[0] != piece.size()) continue;
        const unsigned char* text = e + EntryHeader;
        const std::size_t n = piece.size();
        if (e[1] & PieceWide) {
            if (std::memcmp(text, piece.data(), n * sizeof(char16_t)) != 0) continue;
            text += n * sizeof(char16_t);
        } else {
            if (sameNarrow(piece.data(), text, n, static_cast<char16_t>(e[2] << 8)) < n) continue;
            text += n;
        }
        appendKept(out, text, e[4] | std::size_t{e[5]} << 8, e[1] & ConvertedWide,
                   static_cast<char16_t>(e[3] << 8));
        return true;
    }
}

void PieceMemo::insert(TextView piece, std::uint32_t hash, TextView converted) {
    const std::size_t most = EntryHeader + (piece.size() + converted.size()) * sizeof(char16_t);
    if (count_ >= MemoEntryLimit || used_ + most > MemoByteLimit) clear();
    // Room left unfilled: only what is written is touched.
    if (used_ + most > bytesRoom_) {
        const std::size_t room = bytesRoom_ ? MemoByteLimit : MemoFirstBytes;
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[room]);
        if (used_) std::memcpy(bytes.get(), bytes_.get(), used_);
        bytes_ = std::move(bytes);
        bytesRoom_ = room;
    }
    if ((count_ + 1) * 4 > slotCount_ * 3) grow();
    unsigned char* e = bytes_.get() + used_;
    const bool pieceWide = !narrowable(piece), convertedWide = !narrowable(converted);
    e[0] = static_cast<unsigned char>(piece.size());
    e[1] = static_cast<unsigned char>((pieceWide ? PieceWide : 0) | (convertedWide ? ConvertedWide : 0));
    e[2] = static_cast<unsigned char>(piece[0] >> 8);
    e[3] = static_cast<unsigned char>(converted.empty() ? 0 : converted[0] >> 8);
    e[4] = static_cast<unsigned char>(converted.size() & 0xFF);
    e[5] = static_cast<unsigned char>(converted.size() >> 8);
    std::size_t at = EntryHeader;
    at += putText(piece, e + at, pieceWide);
    at += putText(converted, e + at, convertedWide);
    place(hash, used_);
    used_ += at;
    ++count_;
}

void PieceMemo::place(std::uint32_t hash, std::size_t at) {
    const std::size_t mask = slotCount_ - 1;
    std::size_t i = hash & mask;
    while (slots_[i] != 0)
        i = (i + 1) & mask;
    slots_[i] = static_cast<std::uint32_t>(at + 1) | (hash >> AtBits << AtBits);
}

// Twice the slots, in place: the entries are placed again from the bytes, where they lie in order.
void PieceMemo::grow() {
    slotCount_ = slotCount_ ? slotCount_ * 2 : MemoFirstSlots;
    if (slotCount_ > slotRoom_) {
        slotRoom_ = slotRoom_ ? MemoMostSlots : MemoFirstSlots;
        slots_.reset(new std::uint32_t[slotRoom_]);
    }
    std::fill(slots_.get(), slots_.get() + slotCount_, 0);
    char16_t piece[MemoPieceLimit];
    for (std::size_t at = 0; at < used_;) {
        const unsigned char* e = bytes_.get() + at;
        const std::size_t n = e[0], converted = e[4] | std::size_t{e[5]} << 8;
        const bool pieceWide = e[1] & PieceWide;
        const unsigned char* text = e + EntryHeader;
        if (pieceWide)
            std::memcpy(piece, text, n * sizeof(char16_t));
        else
            for (std::size_t k = 0; k < n; ++k)
                piece[k] = static_cast<char16_t>(e[2] << 8 | text[k]);
        place(pieceHash(TextView(piece, n)), at);
        at += EntryHeader + n * (pieceWide ? 2 : 1) + converted * (e[1] & ConvertedWide ? 2 : 1);
    }
}

void PieceMemo::clear() {
    std::fill(slots_.get(), slots_.get() + slotCount_, 0);
    used_ = 0;
    count_ = 0;
}

} // namespace kv
