// The program's entry, kept apart from main() so tests can drive it.
#pragma once

#include <QString>

namespace kv {

// The program's first window: the start window (the product), or the typing main window, whose
// load step brings up the typing side and shows the start window too (the developers' launcher).
enum class FirstWindow { StartWindow, TypingMainWindow };

// Runs the program: hands over to a running instance (then returns 0 at once, showing nothing and
// reading no file), or shows the first window and runs the event loop. Needs a QApplication.
int Main(const QString& instanceName, FirstWindow first = FirstWindow::StartWindow);

} // namespace kv
