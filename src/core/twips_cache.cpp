/*
 * Converts between pixels and twips using a process-wide pair of twips-per-pixel factors, which
 * cacheTwipsPerPixelForDpi fills and every reader shares. Until it runs, readers see 0.
 * PixelsToTwips fails on results outside 32 bits, and dividedByFactor fails on a zero factor.
 */
#include "core/twips_cache.h"

#include "base/failure.h"
#include "base/twips.h"

namespace kv {

TwipsPerPixelPair& TwipsPerPixel() {
    static TwipsPerPixelPair pair;
    return pair;
}

void cacheTwipsPerPixelForDpi(double dpiX, double dpiY) {
    // Each axis is its own skipped step, so a failure on X still lets Y be cached, and a failed
    // axis keeps its earlier value.
    skipOnFailure([&] { TwipsPerPixel().x = twipsPerPixelForDpi(dpiX); });
    skipOnFailure([&] { TwipsPerPixel().y = twipsPerPixelForDpi(dpiY); });
}

int TwipsPerPixelX() {
    return TwipsPerPixel().x;
}
int TwipsPerPixelY() {
    return TwipsPerPixel().y;
}

long PixelsToTwips(long pixels, TextView axis) {
    const long factor = axis == u"x" ? TwipsPerPixelX() : TwipsPerPixelY();
    // The product is formed in 64 bits and then range-checked: 200000000 pixels times 15 is
    // 3000000000, which is above 2147483647 and fails with Overflow.
    const long long t = static_cast<long long>(pixels) * factor;
    if (t > 2147483647LL || t < -2147483648LL) throw FailureError(failure_no::Overflow, u"Overflow");
    return static_cast<long>(t);
}

double dividedByFactor(double twips, int factor) {
    if (factor == 0) throw FailureError(failure_no::DivisionByZero, u"Division by zero");
    return twips / factor;
}

} // namespace kv
