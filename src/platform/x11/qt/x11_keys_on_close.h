// Where no window manager runs, nobody moves the keys on when the window that has them closes: the
// server leaves them with no window, and what the user types next goes to whatever the pointer is
// over. The program gives them on itself, as a window manager would.
#pragma once

class QWindow;

namespace kv::platform::x11 {

// From now on, when the program's window that has the keys is hidden and no window manager runs,
// the keys go to the window it was opened for (a dialog's owner) or else to the program's window
// that had them last. Nothing on a platform other than X11.
void giveTheKeysOnWhenAWindowCloses();

// Gives a window on the screen the keys now, where no window manager runs, as the user asked by a
// way the program heard of with no time of its own (a second start): the program's last known time
// may be older than another client's last move of the keys, and the server would refuse it.
void giveTheKeysNow(QWindow* window);

} // namespace kv::platform::x11
