// What the viewer windows share in placing and dressing their controls.
#pragma once

#include "core/ui/vb_controls.h"

#include <QFont>
#include <QWidget>

namespace kv::viewers {

// Places a control at a designed place given in twips.
inline void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

inline QFont namedFont(const char* family, double points, bool bold = false) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace kv::viewers
