/*
 * Shared window setup: icon and caption suffix from the typing main window, tab order, centring,
 * fonts, installed-font checks and right-aligned menu items. The main window is reached through an
 * optional service slot. When nothing is installed, the icon is empty, the tag is the fixed
 * TypingMainWindowTag, and closing reads false. The SetUpForm variants differ only in which steps
 * run and the code their failures are reported under.
 */
#include "winkit/form_setup.h"

#include "base/failure.h"
#include "base/service_slot.h"
#include "core/app_info.h"
#include "core/list_search.h"
#include "platform/qt/qt_text.h"

#include <QFontDatabase>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

namespace kv {

using platform::fromQ;
using platform::toQ;

namespace {
// Optional: a window set up while the typing side is not linked takes the default icon and tag.
ServiceSlot<TypingMainWindowAccess> g_typingMainWindow{u"typing main window access", SlotUse::Optional};

void setUpSteps(QWidget* window, bool withIcon, bool withCaption) {
    if (!window) throw FailureError(failure_no::ObjectRequired, u"Object required");
    // Visual styles: Qt windows are styled already.
    if (withIcon) window->setWindowIcon(typingMainWindowIcon());
    if (withCaption) {
        // Two assignments, as the caption routines always did: the suffix start, then the tag.
        window->setWindowTitle(window->windowTitle() + toQ(u" | " + versionText() + u", "));
        window->setWindowTitle(window->windowTitle() + typingMainWindowTag());
    }
}
} // namespace

TypingMainWindowAccess* setTypingMainWindowAccess(TypingMainWindowAccess* access) {
    return g_typingMainWindow.install(access);
}

QIcon typingMainWindowIcon() {
    TypingMainWindowAccess* main = g_typingMainWindow.getOrReport();
    return main ? main->icon() : QIcon();
}

QString typingMainWindowTag() {
    TypingMainWindowAccess* main = g_typingMainWindow.getOrReport();
    return main ? main->tag() : toQ(TypingMainWindowTag);
}

bool typingMainWindowClosing() {
    TypingMainWindowAccess* main = g_typingMainWindow.getOrReport();
    return main && main->closingProcessStarted();
}

void SetUpForm(QWidget* window, bool withIcon, bool withCaption) {
    reportOnFailure(u"b-Ssie", [&] { setUpSteps(window, withIcon, withCaption); });
}

void SetUpFormCaption(QWidget* window) {
    reportOnFailure(u"b-Ssie1", [&] { setUpSteps(window, false, true); });
}

void SetUpFormIconCaption(QWidget* window) {
    reportOnFailure(u"b-Ssie2", [&] { setUpSteps(window, true, true); });
}

void setTabOrderChain(std::initializer_list<QWidget*> controls) {
    const QWidget* before = nullptr;
    for (QWidget* control : controls) {
        // Links each control to the next one; a list of one control or none sets nothing.
        if (before) QWidget::setTabOrder(const_cast<QWidget*>(before), control);
        before = control;
    }
}

void centreOnOwner(QWidget* window) {
    const QWidget* owner = window->parentWidget();
    // Centres on the parent's frame, or else on the screen's available area; with neither, the
    // window stays where it is.
    const QRect around =
        owner ? owner->frameGeometry() : (window->screen() ? window->screen()->availableGeometry() : QRect());
    if (around.isValid()) window->move(around.center() - window->rect().center());
}

QFont arialFont(double points, bool bold) {
    QFont f(QStringLiteral("Arial"));
    // The style hint lets font matching pick a sans-serif face where Arial is missing.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

bool IsFontInstalled(TextView name) {
    return reportOnFailure(u"b-Ifi", false, [&] {
        // An empty name counts as not installed; other names are compared with case folded.
        if (name.empty()) return false;
        const QStringList families = QFontDatabase::families();
        for (const QString& f : families)
            if (equalsFolded(fromQ(f), name)) return true;
        return false;
    });
}

void RightJustifyMenuItem(QWidget* window, int position) {
    skipOnFailure([&] {
        if (!window) return;
        QMenuBar* bar = nullptr;
        if (auto* main = qobject_cast<QMainWindow*>(window))
            bar = main->menuWidget() ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
        // Falls back to a menu bar that is a direct child, for windows that are not a QMainWindow
        // or have no menu bar set.
        if (!bar) bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (!bar) return;
        const QList<QAction*> actions = bar->actions();
        if (position < 0 || position >= actions.size()) return;
        // Items on the right live in a small menu bar of their own in the bar's right corner.
        auto* right = qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner));
        if (!right) {
            right = new QMenuBar(bar);
            right->setObjectName(QStringLiteral("rightJustifiedItems"));
            bar->setCornerWidget(right, Qt::TopRightCorner);
        }
        // position counts the main bar's current items, so moving one shifts the later items down.
        // Example: with three items, position 2 moves the last one, and a second call with 2 then
        // finds only two items and does nothing.
        QAction* item = actions[position];
        bar->removeAction(item);
        right->addAction(item);
    });
}

} // namespace kv
