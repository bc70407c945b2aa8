#include "app/program_main.h"

#include "app/program_links.h"
#include "app/program_style.h"
#include "core/app_paths.h"
#include "core/packed_resources.h"
#include "core/report_problem.h"
#include "platform/fontconfig/fontconfig_fonts.h"
#include "platform/message_box.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/single_instance.h"
#include "platform/qt/termination_signals.h"
#include "platform/x11/qt/x11_event_source.h"
#include "platform/x11/qt/x11_keys_on_close.h"
#include "start_window/ui/start_window.h"
#include "winkit/forms.h"
#include "winkit/text_box_paste.h"
#include "winkit/window_placement.h"

#include <QApplication>
#include <QWindow>

#include <functional>
#include <memory>

namespace kv {

namespace {

// Runs `then` once `window` has been exposed and has drawn its first frame.
class AfterFirstFrame : public QObject {
  public:
    AfterFirstFrame(QWidget& window, std::function<void()> then) : then_(std::move(then)) {
        if (QWindow* native = window.windowHandle()) native->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // Queued: the expose is painted and flushed first.
            QMetaObject::invokeMethod(this, then_, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    std::function<void()> then_;
};

// The window the program opens last takes the keys, also on a desktop with no window manager to
// give them to it; one that its start hid (to the tray) takes nothing.
void takeTheKeys(QWidget& window) {
    if (window.isVisible() && !window.isMinimized()) window.activateWindow();
}

} // namespace

void setUpApplication() {
    QApplication::setStyle(new ProgramStyle);
    keepWindowsInsideTheScreen();
    platform::x11::giveTheKeysOnWhenAWindowCloses();
    guardTextBoxPastes();
    QApplication::setApplicationName(QStringLiteral("Kavirel Converter"));
    QApplication::setApplicationVersion(QStringLiteral(KAVIREL_VERSION_TEXT));
    // The start window's font as the default: a text box lays out its empty text in the default font
    // as it is made, and that font would otherwise be loaded for nothing on the way to the window.
    QApplication::setFont(startWindowFont());
}

detail::FontconfigLoadedFirst::FontconfigLoadedFirst() {
    platform::loadFontconfigConfiguration();
}

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setUpApplication();
}

int Main(const QString& instanceName, FirstWindow first) {
    platform::SingleInstance instance(instanceName);
    // A second start asks the running program for the window it would have opened itself.
    const auto request = first == FirstWindow::TypingMainWindow
                             ? platform::SingleInstance::Request::TypingMainWindow
                             : platform::SingleInstance::Request::Restore;
    if (instance.handOverToRunning(1000, request)) return 0;
    if (!instance.listen()) {
        // Lost a race with another start: that one owns the name now.
        if (instance.handOverToRunning(1000, request)) return 0;
    }
    installProblemReporter();
    platform::installQtServices(platform::toQ(programFolder()));
    registerPackedResources();
    // Global typing's desktop; without one (no X display) hooks, injection and hotkeys are refused.
    std::unique_ptr<platform::x11::X11EventSource> desktop;
    if (first == FirstWindow::TypingMainWindow) desktop = platform::x11::openProgramX11Desktop();
    const ProgramLinks links;
    // A signal to end (a session's logout) ends the program as its Exit does: the typing main
    // window's unload writes the settings and stops typing, the desktop gives its key codes back
    // and the single-instance socket goes when Main returns. The ending runs once the event loop
    // has returned, never inside a box's loop or half-way through the start's load: every loop
    // ends, every box takes its default button from then on, and a load under way goes to its end.
    bool endAsked = false;
    const platform::TerminationSignals endSignals([&endAsked] {
        endAsked = true;
        platform::setBoxesAnsweredAtOnce(true);
        QCoreApplication::exit(0);
    });
    // Whether the typing application runs: from the start, or since a second start asked for it.
    bool typingSide = false;
    const auto runUntilEnd = [&endAsked, &typingSide] {
        const int result = endAsked ? 0 : QApplication::exec();
        if (!endAsked) return result;
        if (typingSide && forms::isLoaded<typing::BelovedMirel>()) {
            forms::instance<typing::BelovedMirel>().exitCalledFromTray = true;
            forms::unload<typing::BelovedMirel>();
        }
        QApplication::closeAllWindows();
        return 0;
    };
    // The typing main window, brought up once (its load brings up the typing side and shows the
    // start window too) and in front with the keys at every request.
    const auto showTypingMainWindow = [&desktop, &typingSide, &endAsked] {
        if (!typingSide) {
            typingSide = true;
            if (!desktop) desktop = platform::x11::openProgramX11Desktop();
            // The typing application lives while its main window does, hidden in the tray or not.
            QApplication::setQuitOnLastWindowClosed(false);
            auto& main = forms::instance<typing::BelovedMirel>();
            // Ended outright: the windows were asked about their work before the main window went, and
            // a quit that asked them again could be refused, leaving a process with no window and no
            // icon.
            QObject::connect(&main, &QObject::destroyed, [] { QCoreApplication::exit(0); });
        }
        if (endAsked || !forms::isLoaded<typing::BelovedMirel>()) return;
        auto& main = forms::instance<typing::BelovedMirel>();
        if (main.isMinimized())
            main.showNormal();
        else
            main.show();
        main.raise();
        takeTheKeys(main);
        platform::x11::giveTheKeysNow(main.windowHandle());
    };
    QObject::connect(&instance, &platform::SingleInstance::typingMainWindowRequested, showTypingMainWindow);

    if (first == FirstWindow::TypingMainWindow) {
        QObject::connect(&instance, &platform::SingleInstance::restoreRequested, showTypingMainWindow);
        showTypingMainWindow();
        return runUntilEnd();
    }
    auto& window = forms::instance<BelovedMirelCosmic>();
    QObject::connect(&instance, &platform::SingleInstance::restoreRequested, [] {
        // Nothing to restore when the start window is gone.
        if (forms::isLoaded<BelovedMirelCosmic>()) forms::instance<BelovedMirelCosmic>().restoreToFront();
    });
    window.show();
    takeTheKeys(window);
    // Nothing on the start window uses the desktop: it is opened (round trips to the display) once the
    // window is on the screen, unless a request for the typing main window opened it first.
    const AfterFirstFrame openDesktop(window, [&desktop] {
        if (!desktop) desktop = platform::x11::openProgramX11Desktop();
    });
    return runUntilEnd();
}

} // namespace kv
