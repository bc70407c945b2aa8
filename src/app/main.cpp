#include "app/program_main.h"
#include "app/program_style.h"
#include "platform/fontconfig/fontconfig_fonts.h"
#include "platform/qt/single_instance.h"
#include "start_window/ui/start_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before the toolkit's first text asks fontconfig, which would read its templates too.
    kv::platform::loadFontconfigConfiguration();
    QApplication app(argc, argv);
    QApplication::setStyle(new kv::ProgramStyle);
    QApplication::setApplicationName(QStringLiteral("Kavirel Converter"));
    QApplication::setApplicationVersion(QStringLiteral(KAVIREL_VERSION_TEXT));
    // The start window's font as the default: a text box lays out its empty text in the default font
    // as it is made, and that font would otherwise be loaded for nothing on the way to the window.
    QApplication::setFont(kv::startWindowFont());
    return kv::Main(kv::platform::SingleInstance::defaultServerName());
}
