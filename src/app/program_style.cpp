#include "app/program_style.h"

#include <QAbstractSpinBox>
#include <QActionEvent>
#include <QApplication>
#include <QComboBox>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace kv {

namespace {

// A style's standard icon, asked of the style when it is first drawn or measured.
class LazyStandardIcon : public QIconEngine {
  public:
    LazyStandardIcon(QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : style_(style), which_(which), widget_(const_cast<QWidget*>(widget)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // The styles draw these from image files they ship, so the icon is there to be made.
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new LazyStandardIcon(*this); }
    QString key() const override { return QStringLiteral("LazyStandardIcon"); }

  private:
    const QIcon& icon() {
        if (!made_) {
            made_ = true;
            if (style_) icon_ = style_->standardIcon(which_, nullptr, widget_);
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<QWidget> widget_;
    bool made_ = false;
    QIcon icon_;
};

} // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                 const QWidget* widget) const {
    // Without an option the icon depends on nothing that could change before it is drawn.
    if (!option && (standardIcon == SP_ToolBarHorizontalExtensionButton ||
                    standardIcon == SP_ToolBarVerticalExtensionButton))
        return QIcon(new LazyStandardIcon(baseStyle(), standardIcon, widget));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

namespace {

constexpr int RingWidth = 2;
// The ring stands this far outside the control, clear of a default button's own outline.
constexpr int RingMargin = 3;

bool isRing(const QWidget* widget) {
    return qobject_cast<const QFocusFrame*>(widget) != nullptr;
}

bool isTextBox(const QObject* o) {
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QTextEdit*>(o) ||
           qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
           (qobject_cast<const QComboBox*>(o) && static_cast<const QComboBox*>(o)->isEditable());
}

// The Alt key's two jobs.
// - A menu bar that lost the keys to another window while one of its menus was open, or that left a
//   menu by Escape, can still count itself in its keyboard mode; an Alt would then only end that
//   mode and the next one open the bar. Before the bar sees the Alt, a Cancel ends that mode, so
//   every Alt opens the bar of the active window.
// - Alt with a letter that no caption marks as its access key (those act before any control sees
//   the key) types nothing into a text box.
// A bar lays out its items again when one of them changes (a caption that takes turns on a timer),
// and that forgets which item the keyboard or an open menu had chosen: the next Down would open
// nothing. While an item is chosen, such a change waits until the bar is left.
class AltKeys : public QObject {
  public:
    explicit AltKeys(QObject* parent) : QObject(parent) {
        heldChanges_.setInterval(100);
        connect(&heldChanges_, &QTimer::timeout, this, [this] { passHeldChanges(); });
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::ActionChanged) {
            auto* bar = qobject_cast<QMenuBar*>(watched);
            if (!bar || (!bar->hasFocus() && !bar->activeAction())) return false;
            if (!changedBars_.contains(bar)) changedBars_.append(bar);
            heldChanges_.start();
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(e);
            return (key->modifiers() & Qt::AltModifier) &&
                   !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && !key->text().isEmpty() &&
                   key->text().at(0).isPrint() && isTextBox(watched);
        }
        if (e->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<const QKeyEvent*>(e);
        if (key->key() != Qt::Key_Alt || key->modifiers() != Qt::AltModifier || key->isAutoRepeat())
            return false;
        QWidget* window = QApplication::activeWindow();
        if (!window || QApplication::activePopupWidget()) return false;
        // Once for each press: the event goes on to the parents of the control first given it.
        QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        if (watched != first) return false;
        QMenuBar* bar = nullptr;
        if (auto* main = qobject_cast<QMainWindow*>(window))
            bar = qobject_cast<QMenuBar*>(main->menuWidget());
        if (!bar) bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        // A bar with the keys is in its keyboard mode for real: there Alt leaves it.
        if (!bar || !bar->isVisible() || bar->hasFocus()) return false;
        QKeyEvent cancel(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &cancel);
        return false;
    }

  private:
    // Each bar whose change waited, once no item of it is chosen, lays its items out again.
    void passHeldChanges() {
        for (qsizetype i = changedBars_.size() - 1; i >= 0; --i) {
            QMenuBar* bar = changedBars_[i];
            if (bar && (bar->hasFocus() || bar->activeAction())) continue;
            changedBars_.removeAt(i);
            if (!bar || bar->actions().isEmpty()) continue;
            QActionEvent changed(QEvent::ActionChanged, bar->actions().constFirst());
            QCoreApplication::sendEvent(bar, &changed);
        }
        if (changedBars_.isEmpty()) heldChanges_.stop();
    }

    QList<QPointer<QMenuBar>> changedBars_;
    QTimer heldChanges_;
};

} // namespace

void ProgramStyle::polish(QApplication* app) {
    QProxyStyle::polish(app);
    if (!altKeys_) {
        altKeys_ = new AltKeys(this);
        app->installEventFilter(altKeys_);
    }
    QObject::disconnect(focusChanges_);
    focusChanges_ = QObject::connect(app, &QApplication::focusChanged, this,
                                     [this](QWidget*, QWidget* now) { markFocus(now); });
    markFocus(QApplication::focusWidget());
}

void ProgramStyle::unpolish(QApplication* app) {
    QObject::disconnect(focusChanges_);
    delete altKeys_;
    delete ring_;
    QProxyStyle::unpolish(app);
}

void ProgramStyle::markFocus(QWidget* now) {
    // Menus show their own selection; a window with the focus itself has no control to mark.
    const bool marked =
        now && !now->isWindow() && !qobject_cast<QMenuBar*>(now) && !qobject_cast<QMenu*>(now);
    if (!marked) {
        if (ring_) ring_->setWidget(nullptr);
        return;
    }
    if (!ring_) ring_ = new QFocusFrame(now);
    ring_->setWidget(now);
    ring_->show();
    ring_->raise();
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element == CE_FocusFrame && isRing(widget)) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPen pen(option->palette.color(QPalette::Active, QPalette::Highlight), RingWidth);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const qreal half = RingWidth / 2.0;
        painter->drawRoundedRect(QRectF(option->rect).adjusted(half, half, -half, -half), 3, 3);
        painter->restore();
        return;
    }
    // The desktop style draws a bar entry selected only while its menu is open; the keyboard's
    // choice on the bar (the bar holds the focus then) must be seen too.
    if (element == CE_MenuBarItem && widget && widget->hasFocus() && (option->state & State_Selected)) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QStyleOptionMenuItem selected(*item);
            selected.state |= State_Sunken;
            QProxyStyle::drawControl(element, &selected, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int ProgramStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if ((metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) && isRing(widget))
        return RingMargin;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    if (isRing(widget)) {
        // Above the control's siblings, and only the ring itself is painted over the control.
        if (hint == SH_FocusFrame_AboveWidget) return 1;
        if (hint == SH_FocusFrame_Mask && option) {
            if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData)) {
                const QRect outer = option->rect;
                mask->region =
                    QRegion(outer).subtracted(outer.adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth));
                return 1;
            }
        }
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace kv
