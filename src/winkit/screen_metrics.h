// Screen measurements: the cached twips per pixel (core/twips_cache.h), the work area and
// scroll-bar size read from the system-information service (winkit/system_info.h), and their
// conversions to pixels.
#pragma once

#include "core/twips_cache.h"

namespace kv {

// Fills TwipsPerPixel from the primary screen's logical resolution. Failures are skipped.
void CacheTwipsPerPixel();

// The desktop work area of the primary screen and the width of a vertical scroll bar, in twips.
float WorkAreaHeightTwips();
float ScrollBarSizeTwips();
// The same in pixels through the cached factors: rounded (halves to even) for the work area,
// unrounded for the scroll bar. They fail to their caller while the cache is still 0.
long WorkAreaWidthPixels();
long WorkAreaHeightPixels();
double ScrollBarSizePixels();
// The width of a sizable window frame, in twips.
long FrameWidthTwips();

} // namespace kv
