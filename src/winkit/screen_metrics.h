// Screen measurements and window placement: the cached twips per pixel (core/twips_cache.h), the
// work area and scroll-bar size read from the system-information service (winkit/system_info.h),
// conversions, top-most order, placing and activating windows.
//
// Windows are our own widgets. Other applications' windows need the X11 backend of the typing
// side; until it is there, the foreground window is one of ours or none.
#pragma once

#include "base/text.h"
#include "core/twips_cache.h"

#include <QWidget>

namespace kv {

// Fills TwipsPerPixel from the primary screen's logical resolution. Failures are skipped.
void CacheTwipsPerPixel();

// The desktop work area of the primary screen and the width of a vertical scroll bar, in twips.
float WorkAreaHeightTwips();
float ScrollBarSizeTwips();
// The same in pixels through the cached factors: rounded (halves to even) for the work area,
// unrounded for the scroll bar. They fail to their caller while the cache is still 0.
long WorkAreaWidthPixels();
long WorkAreaHeightPixels();
double ScrollBarSizePixels();
// The width of a sizable window frame, in twips.
long FrameWidthTwips();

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

// Moves the window's top-level menu item at the 0-based position to the right end of its menu
// bar. Without a menu bar or an item there nothing changes.
void RightJustifyMenuItem(QWidget* window, int position);

// A window's number as text shows it: the native window id of a top-level window.
unsigned long long windowHandleNumber(QWidget* window);
// The window's text: a window's caption, a control's text.
Text windowText(QWidget* window);
// "<handle> - " + `count` characters of the window's text from the 1-based `start` + " ", or
// "<handle> - No Text FOUND!" for a window without text; an empty text when it fails.
Text GetWindowTextPart(QWidget* window, long start, long count);

// From now on, every window the program shows is moved, if need be, to lie whole inside the
// available screen (a window sized or placed past its edge, or given a frame by the desktop after
// it placed itself against the edge), shrunk first to the screen where it is larger. A window the
// user moves later stays where the user put it.
void keepWindowsInsideTheScreen();
// Moves a shown window inside its screen's available area now (its frame where the desktop has
// drawn one, its top left corner first where the window is larger than the area).
void moveInsideTheScreen(QWidget* window);

// Called by the windows at the end of their load step; does nothing.
void AfterFormLoad(QWidget* window);

} // namespace kv
