// The screen's twips per pixel, cached once and read everywhere: X and Y, whole numbers, both 0
// until the first caching. Anything that divides by a factor fails (division by zero) while it is
// still 0 instead of giving a wrong size.
#pragma once

#include "base/text.h"

namespace kv {

struct TwipsPerPixelPair {
    int x = 0;
    int y = 0;
};

// The cached pair (0, 0 before the first caching).
TwipsPerPixelPair& TwipsPerPixel();

// Fills the cache from the screen's logical resolution in dots per inch.
void cacheTwipsPerPixelForDpi(double dpiX, double dpiY);

int TwipsPerPixelX();
int TwipsPerPixelY();

// Pixels times the X factor when the axis is exactly "x", else times the Y factor.
long PixelsToTwips(long pixels, TextView axis);

// twips / factor; fails with "Division by zero" (11) when the factor is 0.
double dividedByFactor(double twips, int factor);

} // namespace kv
