// The program's widget style: the desktop's own style, with three changes.
// - The standard icons only an overflowing menu bar or tool bar shows are made when first drawn.
//   Made at once, as every menu bar makes its overflow button's icon, reading their image files has
//   every image-format plugin installed loaded and asked about the file on the way to the first
//   window.
// - The control with the focus, whatever its kind, wears a ring around it, so the focus can always
//   be seen and is never mistaken for a default button's outline.
// - The menu bar entry the keyboard selects (after Alt) is drawn selected, and every Alt takes the
//   keyboard to the bar, where a caption changing meanwhile keeps the entry chosen; Alt with a
//   letter that is no access key types nothing into a text box.
#pragma once

#include <QFocusFrame>
#include <QMetaObject>
#include <QPointer>
#include <QProxyStyle>

namespace kv {

class ProgramStyle : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void polish(QApplication* app) override;
    void unpolish(QApplication* app) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    // The ring around the focused control; null while no control has the focus.
    QFocusFrame* focusRing() const { return ring_; }

  private:
    void markFocus(QWidget* now);

    QMetaObject::Connection focusChanges_;
    QPointer<QFocusFrame> ring_;
    QPointer<QObject> altKeys_;
};

} // namespace kv
