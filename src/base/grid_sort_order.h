// The grid's row orders. Text order is one fixed comparison, the same on every machine whatever
// its locale: letters compare without regard to case first, and only equal texts are then told
// apart by their code units (so "a" < "B" < "b"). Numeric order reads the number a text begins
// with, as the old Val did (no number reads 0).
#pragma once

#include <cstddef>
#include <string_view>

namespace kv::grid_sort {

// Lower case of the letters of Latin, Greek and Cyrillic with a simple one-to-one case pair;
// everything else is its own fold.
constexpr char16_t foldCase(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A: pairs at even/odd, with the run 0x139..0x148 and 0x179..0x17E odd/even.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2) ? char16_t(c + 1) : c;
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c % 2) ? c : char16_t(c + 1);
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return char16_t(c + 32);
    if (c >= 0x410 && c <= 0x42F) return char16_t(c + 32);
    if (c >= 0x400 && c <= 0x40F) return char16_t(c + 80);
    return c;
}

// <0, 0, >0 comparing without regard to case.
constexpr int compareNoCase(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = foldCase(a[i]), y = foldCase(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The fixed text order: without regard to case, then by code units.
constexpr int compareText(std::u16string_view a, std::u16string_view b) {
    if (int c = compareNoCase(a, b)) return c;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// The number a text begins with, after leading blanks: sign, digits, one decimal point and an
// exponent. A text without a number reads 0.
inline double leadingNumber(std::u16string_view s, bool* hasNumber = nullptr) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) neg = s[i++] == u'-';
    double v = 0;
    bool digits = false;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
        v = v * 10 + (s[i++] - u'0'), digits = true;
    if (i < s.size() && s[i] == u'.') {
        double scale = 0.1;
        for (++i; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i, scale /= 10)
            v += (s[i] - u'0') * scale, digits = true;
    }
    if (digits && i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        std::size_t j = i + 1;
        bool eneg = false;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) eneg = s[j++] == u'-';
        int e = 0;
        bool edigits = false;
        while (j < s.size() && s[j] >= u'0' && s[j] <= u'9' && e < 400)
            e = e * 10 + (s[j++] - u'0'), edigits = true;
        if (edigits)
            for (int k = 0; k < e; ++k)
                v = eneg ? v / 10 : v * 10;
    }
    if (hasNumber) *hasNumber = digits;
    return neg ? -v : v;
}

constexpr int compareNumbers(double a, double b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Generic order: two numbers compare as numbers, a number comes before a text, texts compare as text.
inline int compareGeneric(std::u16string_view a, std::u16string_view b) {
    bool na = false, nb = false;
    const double x = leadingNumber(a, &na), y = leadingNumber(b, &nb);
    na = na && a.find_first_not_of(u" \t+-.0123456789eE") == std::u16string_view::npos;
    nb = nb && b.find_first_not_of(u" \t+-.0123456789eE") == std::u16string_view::npos;
    if (na && nb) return compareNumbers(x, y);
    if (na != nb) return na ? -1 : 1;
    return compareText(a, b);
}

} // namespace kv::grid_sort
