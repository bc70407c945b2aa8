// Conversions between the program's UTF-16 text and QString (also UTF-16).
#pragma once

#include "base/text.h"

#include <QString>

namespace kv::platform {
inline QString toQ(TextView t) {
    return QString::fromUtf16(t.data(), qsizetype(t.size()));
}
inline Text fromQ(const QString& s) {
    return s.toStdU16String();
}
} // namespace kv::platform
