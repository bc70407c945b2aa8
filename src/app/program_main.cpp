#include "app/program_main.h"

#include "app/program_links.h"
#include "core/app_paths.h"
#include "core/packed_resources.h"
#include "core/report_problem.h"
#include "core/ui/beloved_mirel_cosmic.h"
#include "core/ui/forms.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/single_instance.h"
#include "platform/x11/qt/x11_event_source.h"

#include <QApplication>

namespace kv {

int Main(const QString& instanceName, FirstWindow first) {
    platform::SingleInstance instance(instanceName);
    if (instance.handOverToRunning()) return 0;
    if (!instance.listen()) {
        // Lost a race with another start: that one owns the name now.
        if (instance.handOverToRunning()) return 0;
    }
    installProblemReporter();
    platform::installQtServices(platform::toQ(programFolder()));
    registerPackedResources();
    // Global typing's desktop; without one (no X display) hooks, injection and hotkeys are refused.
    const auto desktop = platform::x11::openProgramX11Desktop();
    const ProgramLinks links;

    if (first == FirstWindow::TypingMainWindow) {
        // The typing application lives while its main window does, hidden in the tray or not.
        QApplication::setQuitOnLastWindowClosed(false);
        auto& main = forms::instance<typing::BelovedMirel>();
        QObject::connect(&main, &QObject::destroyed, [] { QCoreApplication::quit(); });
        QObject::connect(&instance, &platform::SingleInstance::restoreRequested, [] {
            if (!forms::isLoaded<typing::BelovedMirel>()) return;
            auto& w = forms::instance<typing::BelovedMirel>();
            w.showNormal();
            w.raise();
            w.activateWindow();
        });
        main.show();
        return QApplication::exec();
    }
    auto& window = forms::instance<BelovedMirelCosmic>();
    QObject::connect(&instance, &platform::SingleInstance::restoreRequested, [] {
        // Nothing to restore when the start window is gone.
        if (forms::isLoaded<BelovedMirelCosmic>()) forms::instance<BelovedMirelCosmic>().restoreToFront();
    });
    window.show();
    return QApplication::exec();
}

} // namespace kv
