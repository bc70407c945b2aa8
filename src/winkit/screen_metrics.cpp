/*
 * Turns the system-information service's twips into pixels with the factors CacheTwipsPerPixel
 * caches, so that call comes before the pixel routines.
 */
#include "winkit/screen_metrics.h"

#include "base/failure.h"
#include "base/twips.h"
#include "winkit/system_info.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

namespace kv {

void CacheTwipsPerPixel() {
    double dpiX = 96, dpiY = 96;
    skipOnFailure([&] {
        const QScreen* s = QGuiApplication::primaryScreen();
        // With no primary screen the failure is skipped and the cached factors stay as they were.
        if (!s) throw FailureError(failure_no::ObjectRequired, u"Object required");
        dpiX = s->logicalDotsPerInchX();
        dpiY = s->logicalDotsPerInchY();
        cacheTwipsPerPixelForDpi(dpiX, dpiY);
    });
}

// Every measurement here goes through the one shared service.
static SysInfo& sys1() {
    return systemInformation();
}

float WorkAreaHeightTwips() {
    return sys1().WorkAreaHeight();
}
float ScrollBarSizeTwips() {
    return sys1().ScrollBarSize();
}

long WorkAreaWidthPixels() {
    return roundHalfEven(dividedByFactor(sys1().WorkAreaWidth(), TwipsPerPixelX()));
}
long WorkAreaHeightPixels() {
    return roundHalfEven(dividedByFactor(sys1().WorkAreaHeight(), TwipsPerPixelY()));
}
double ScrollBarSizePixels() {
    return dividedByFactor(sys1().ScrollBarSize(), TwipsPerPixelX());
}

long FrameWidthTwips() {
    // The frame a window manager draws is not ours to read; the style's sizing frame stands for it.
    const int px = QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return static_cast<long>(px) * TwipsPerPixelX();
}

} // namespace kv
