// The program's widget style: the desktop's own style, except that the standard icons only an
// overflowing menu bar or tool bar shows are made when first drawn. Made at once, as every menu bar
// makes its overflow button's icon, reading their image files has every image-format plugin
// installed loaded and asked about the file on the way to the first window.
#pragma once

#include <QProxyStyle>

namespace kv {

class ProgramStyle : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace kv
