#include "samples/variant.h"

#include <charconv>

namespace kv::samples {

Text variantText(const Variant& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return numberText(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        char buf[32];
        const auto end = std::to_chars(buf, buf + sizeof buf, *d).ptr;
        return fromUtf8(std::string_view(buf, static_cast<std::size_t>(end - buf)));
    }
    if (const auto* t = std::get_if<Text>(&v)) return *t;
    return {};
}

namespace {

int rank(const Variant& v) {
    if (isEmpty(v) || isNull(v)) return 0;
    return isNumber(v) ? 1 : 2;
}

double asDouble(const Variant& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    return std::get<double>(v);
}

// UTF-16 code units order surrogates below U+E000..U+FFFF; code points (SQLite's order of UTF-8
// bytes) put them above.
int codePointOrder(char16_t c) {
    if (c >= 0xD800 && c <= 0xDFFF) return c + 0x2000;
    if (c >= 0xE000) return c - 0x800;
    return c;
}

} // namespace

int compareTexts(TextView a, TextView b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return codePointOrder(a[i]) < codePointOrder(b[i]) ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareNumbers(std::int64_t a, std::int64_t b) {
    return a == b ? 0 : (a < b ? -1 : 1);
}

int compareNumbers(double a, double b) {
    return a == b ? 0 : (a < b ? -1 : 1);
}

int compareVariants(const Variant& a, const Variant& b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;
    if (ra == 2) return compareTexts(std::get<Text>(a), std::get<Text>(b));
    const auto* ia = std::get_if<std::int64_t>(&a);
    const auto* ib = std::get_if<std::int64_t>(&b);
    if (ia && ib) return compareNumbers(*ia, *ib);
    return compareNumbers(asDouble(a), asDouble(b));
}

} // namespace kv::samples
