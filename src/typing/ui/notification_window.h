// The notification window "Korvel++ Notification": a notice at the bottom right of the work area,
// above the other windows, closed by a timer after general setting 15 seconds. It never takes the
// keyboard focus, so keys typed right after a typing toggle still reach the application typed in.
#pragma once

#include "base/text.h"
#include "typing/notifications.h"

#include <QFrame>
#include <QPushButton>
#include <QTextEdit>

class QTimer;

namespace kv::typing {

class BelovedMirelSays : public QFrame {
    Q_OBJECT
  public:
    BelovedMirelSays();
    void load();
    bool hidesOnClose() const { return false; }

    QTextEdit* rtbNote;
    QPushButton* cmdOptions;

    void cmdOptions_Click();
};

// The notices: start-up (1), minimized to the tray (2), typing off (3) and the other kinds of
// notifications.h; none once the main window's real shutdown has begun. A notice of a select key
// another program holds that a later notice replaced while it was up comes back when that one
// closes.
void ShowNotification(long kind);
// The typing-on notice (kind 1).
void ShowTypingNotification(long kind);
// The notice into rtbNote: a thin empty line above it, centred 12-point text, its first line bold.
void SetNotificationText(TextView text);
void applyNoticeHighlights(const Notice& notice);
// Starts the close timer and shows the window at the bottom right of the work area.
void PlaceNotificationWindow();
// (Re)starts the repeating timer that closes the window; each notice gives it its full interval.
void StartNotificationTimer(int milliseconds);
// Closes the window, or shows the notice that was replaced while it was up.
void CloseNotificationProc();
// The close timer (for tests): null before the first notice.
QTimer* notificationTimer();

} // namespace kv::typing
