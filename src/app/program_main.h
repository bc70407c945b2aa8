// The program's entry, kept apart from main() so tests can drive it.
#pragma once

#include <QApplication>
#include <QString>

namespace kv {

// The program's first window: the start window (the product), or the typing main window, whose
// load step brings up the typing side and shows the start window too (the developers' launcher).
enum class FirstWindow { StartWindow, TypingMainWindow };

// Runs the program: hands over to a running instance (then returns 0 at once, showing nothing and
// reading no file), or shows the first window and runs the event loop. Needs a QApplication.
int Main(const QString& instanceName, FirstWindow first = FirstWindow::StartWindow);

// The program's style (the focus ring, the menu bar's keyboard choice), its names and its default
// font, on the application; every window shown inside the available screen, and no paste of an
// empty clipboard into a text box. ProgramApplication sets them;
// the tests call it on theirs.
void setUpApplication();

namespace detail {
// Loads fontconfig's configuration before the toolkit's first text asks fontconfig, which would
// read its templates too.
struct FontconfigLoadedFirst {
    FontconfigLoadedFirst();
};
} // namespace detail

// The application as every program file makes it (the program and the developers' launcher), so
// that they cannot differ in how their windows look or take the keys.
class ProgramApplication : private detail::FontconfigLoadedFirst, public QApplication {
  public:
    ProgramApplication(int& argc, char** argv);
};

} // namespace kv
