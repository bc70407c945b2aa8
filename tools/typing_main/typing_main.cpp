// build/tools/typing-main: the program as it is, but with the typing main window as its first
// window, for trying the typing application by hand and for end-to-end runs. It reads the data
// folder beside the program file (build/Rizu), one folder up from this tool.
#include "app/program_main.h"
#include "core/app_paths.h"
#include "platform/fontconfig/fontconfig_fonts.h"
#include "platform/qt/single_instance.h"
#include "start_window/ui/start_window.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    // As the program does, before the toolkit's first text asks fontconfig.
    kv::platform::loadFontconfigConfiguration();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavirel Converter"));
    QApplication::setApplicationVersion(QStringLiteral(KAVIREL_VERSION_TEXT));
    QApplication::setFont(kv::startWindowFont());
    QDir programFolder(QCoreApplication::applicationDirPath());
    programFolder.cdUp();
    kv::setProgramFolder(programFolder.absolutePath().toStdU16String());
    return kv::Main(kv::platform::SingleInstance::defaultServerName(), kv::FirstWindow::TypingMainWindow);
}
