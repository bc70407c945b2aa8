// The program's entry, kept apart from main() so tests can drive it.
#pragma once

#include <QString>

namespace kv {

// Runs the program: hands over to a running instance (then returns 0 at once, showing nothing and
// reading no file), or shows the start window and runs the event loop. Needs a QApplication.
int Main(const QString& instanceName);

} // namespace kv
