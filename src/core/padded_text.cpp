#include "core/padded_text.h"

#include <algorithm>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kv {

// Most find texts miss most places of a word: testing eight places at a time is what makes a line
// that finds nothing cheap.
std::size_t nextCandidate(const char16_t* text, std::size_t i, std::size_t last, char16_t a, char16_t b,
                          bool two) {
#ifdef __SSE2__
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    for (; i <= last; i += 8) {
        __m128i eq = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), va);
        if (two)
            eq = _mm_and_si128(
                eq, _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 1)), vb));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(eq));
        if (last - i < 7) mask &= (1u << (2 * (last - i + 1))) - 1; // places past `last`
        if (mask) return i + static_cast<std::size_t>(std::countr_zero(mask)) / 2;
    }
    return NoPosition;
#else
    for (; i <= last; ++i)
        if (text[i] == a && (!two || text[i + 1] == b)) return i;
    return NoPosition;
#endif
}

namespace {

// Copies n characters between padded texts, eight at a time: up to seven more are read after the
// source's n and written after the destination's, into the padding or what is written next.
void copyPadded(char16_t* to, const char16_t* from, std::size_t n) {
#ifdef __SSE2__
    for (std::size_t i = 0; i < n; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#else
    std::copy(from, from + n, to);
#endif
}

} // namespace

std::size_t replaceAllInto(const char16_t* text, std::size_t n, const Text& find, const Text& repl,
                           char16_t* out, std::vector<std::size_t>* starts) {
    const std::size_t m = find.size();
    if (m > n || m == 0) return NoPosition;
    const char16_t* f = find.data();
    const bool two = m >= 2;
    const std::size_t last = n - m;
    std::size_t from = 0, w = 0;
    bool any = false;
    for (std::size_t i = 0;
         i <= last && (i = nextCandidate(text, i, last, f[0], two ? f[1] : 0, two)) != NoPosition;) {
        std::size_t k = two ? 2 : 1;
        while (k < m && text[i + k] == f[k])
            ++k;
        if (k == m) {
            any = true;
            copyPadded(out + w, text + from, i - from);
            w += i - from;
            if (starts) starts->push_back(w);
            for (char16_t c : repl)
                out[w++] = c;
            i += m;
            from = i;
        } else {
            ++i;
        }
    }
    if (!any) return NoPosition;
    copyPadded(out + w, text + from, n - from);
    return w + (n - from);
}

std::size_t replacedLength(const char16_t* text, std::size_t n, const Text& find, const Text& repl) {
    const std::size_t m = find.size();
    if (m > n || m == 0) return n;
    const bool two = m >= 2;
    const std::size_t last = n - m;
    std::size_t count = 0;
    for (std::size_t i = 0;
         i <= last && (i = nextCandidate(text, i, last, find[0], two ? find[1] : 0, two)) != NoPosition;) {
        if (std::equal(find.begin(), find.end(), text + i)) {
            ++count;
            i += m;
        } else {
            ++i;
        }
    }
    return n - count * m + count * repl.size();
}

} // namespace kv
