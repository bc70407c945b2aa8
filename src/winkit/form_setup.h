// The common load step of the tool windows: visual styles, the typing main window's icon, the
// caption suffix " | 5.0.0, March 2024", the menu bar's right-hand item.
#pragma once

#include "base/text.h"

#include <QFont>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <initializer_list>

namespace kv {

// The typing main window's tag, which ends every tool window's caption; nothing changes it.
inline constexpr char16_t TypingMainWindowTag[] = u"March 2024";

// How the set-up routines reach the typing main window: the typing side provides it and the
// program's start-up installs it. Reading the icon or the tag through it creates that window (its
// whole load step runs). Without it the tag is the constant above and there is no icon.
class TypingMainWindowAccess {
  public:
    virtual ~TypingMainWindowAccess() = default;
    virtual QIcon icon() = 0;
    virtual QString tag() = 0;
    // True once the real shutdown has begun; the windows that hide instead of closing close then.
    virtual bool closingProcessStarted() { return false; }
};
// Returns the previous one.
TypingMainWindowAccess* setTypingMainWindowAccess(TypingMainWindowAccess* access);
QIcon typingMainWindowIcon();
QString typingMainWindowTag();
bool typingMainWindowClosing();

// Reports "b-Ssie"; a failure leaves what was done so far.
void SetUpForm(QWidget* window, bool withIcon, bool withCaption);
// Reports "b-Ssie1".
void SetUpFormCaption(QWidget* window);
// Reports "b-Ssie2".
void SetUpFormIconCaption(QWidget* window);

// Centres the window on its owner (its parent widget), or on its screen when it has none.
void centreOnOwner(QWidget* window);

// Moves the window's top-level menu item at the 0-based position to the right end of its menu
// bar. Without a menu bar or an item there nothing changes.
void RightJustifyMenuItem(QWidget* window, int position);

// Tab visits the controls in this order, as they stand on the screen (top to bottom, left to
// right), where the order they were made in differs.
void setTabOrderChain(std::initializer_list<QWidget*> controls);

// The windows' font: Arial at that size in points (a sans-serif where Arial is missing).
QFont arialFont(double points, bool bold = false);

// Whether a font family of that name is installed, ignoring case (no alias matching). Reports
// "b-Ifi" and gives false on failure.
bool IsFontInstalled(TextView name);

} // namespace kv
