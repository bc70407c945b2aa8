// Placing our own windows: top-most order, moving and sizing, activating and showing in front,
// and keeping them inside the screen.
#pragma once

#include <QWidget>

namespace kv {

// Stacking order: on top of all windows, or back among the normal ones; neither moves, sizes nor
// activates the window. Failures are skipped.
void SetTopMost(QWidget* window);
void SetNotTopMost(QWidget* window);

// Where PlaceWindow puts a window: above all (top-most), back among the normal windows, the
// top or the bottom of the normal windows, or behind a given sibling.
inline constexpr long PlaceTopMost = -1;
inline constexpr long PlaceNotTopMost = -2;
inline constexpr long PlaceTop = 0;
inline constexpr long PlaceBottom = 1;
// Moves and sizes (pixels), orders and shows the window in one step. Failures are skipped.
void PlaceWindow(QWidget* window, int x, int y, int width, int height, long insertAfter);
void PlaceWindow(QWidget* window, int x, int y, int width, int height, QWidget* insertAfter);

// The active window of this program, or null; never fails.
QWidget* GetForegroundWindowSafe();
// Brings the window to the front and activates it; failures are ignored.
void SetForegroundWindowSafe(QWidget* window);
// Shows the window in front with the keys, also where no window manager would raise it.
void ShowInFront(QWidget* window);

// From now on, every window the program shows is moved, if need be, to lie whole inside the
// available screen (a window sized or placed past its edge, or given a frame by the desktop after
// it placed itself against the edge), shrunk first to the screen where it is larger. A window the
// user moves later stays where the user put it.
void keepWindowsInsideTheScreen();
// Moves a shown window inside its screen's available area now (its frame where the desktop has
// drawn one, its top left corner first where the window is larger than the area).
void moveInsideTheScreen(QWidget* window);

} // namespace kv
