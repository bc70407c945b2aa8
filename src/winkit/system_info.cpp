/*
 * Each measurement reads the primary screen live and multiplies its pixels by a factor from that
 * screen's horizontal logical resolution; nothing is cached.
 */
#include "winkit/system_info.h"

#include "base/failure.h"
#include "base/twips.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

namespace kv {

namespace {
// A missing screen counts as 96 dpi.
int screenTwipsPerPixel(const QScreen* s) {
    return twipsPerPixelForDpi(s ? s->logicalDotsPerInchX() : 96);
}
} // namespace

float SysInfo::WorkAreaWidth() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    // The work area fails without a screen, while ScrollBarSize falls back to 96 dpi.
    if (!s) throw FailureError(failure_no::ObjectRequired, u"Object required");
    return static_cast<float>(s->availableGeometry().width() * screenTwipsPerPixel(s));
}

float SysInfo::WorkAreaHeight() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) throw FailureError(failure_no::ObjectRequired, u"Object required");
    // The height is scaled by the horizontal factor too.
    return static_cast<float>(s->availableGeometry().height() * screenTwipsPerPixel(s));
}

float SysInfo::ScrollBarSize() const {
    const int px = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return static_cast<float>(px * screenTwipsPerPixel(QGuiApplication::primaryScreen()));
}

SysInfo& systemInformation() {
    static SysInfo info;
    return info;
}

} // namespace kv
