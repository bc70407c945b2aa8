// Twips: 1440 to the logical inch. Window and control geometry is kept in twips and turned into
// pixels with whole-number factors, so that the same sizes give the same pixels everywhere.
#pragma once

#include <cmath>

namespace kv {

// A fraction to a whole number with halves going to the even neighbour (2.5 -> 2, 7.5 -> 8).
inline long roundHalfEven(double v) {
    const double f = std::floor(v);
    const double diff = v - f;
    long r = static_cast<long>(f);
    if (diff > 0.5 || (diff == 0.5 && (r % 2) != 0)) ++r;
    return r;
}

// Whole twips per pixel at a logical resolution: 96 dpi gives 15, 120 gives 12, 192 gives 8.
inline int twipsPerPixelForDpi(double dpi) {
    if (!(dpi > 0)) return 15;
    return static_cast<int>(roundHalfEven(1440.0 / dpi));
}

} // namespace kv
