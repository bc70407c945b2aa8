// build/tools/typing-main: the program as it is, but with the typing main window as its first
// window, for trying the typing application by hand and for end-to-end runs. It reads the data
// folder beside the program file (build/Rizu), one folder up from this tool.
#include "app/program_main.h"
#include "core/app_paths.h"
#include "platform/qt/single_instance.h"

#include <QDir>

int main(int argc, char** argv) {
    kv::ProgramApplication app(argc, argv);
    QDir programFolder(QCoreApplication::applicationDirPath());
    programFolder.cdUp();
    kv::setProgramFolder(programFolder.absolutePath().toStdU16String());
    return kv::Main(kv::platform::SingleInstance::defaultServerName(), kv::FirstWindow::TypingMainWindow);
}
