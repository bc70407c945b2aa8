#include "app/program_main.h"
#include "platform/qt/single_instance.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavirel Converter"));
    QApplication::setApplicationVersion(QStringLiteral(KAVIREL_VERSION_TEXT));
    return kv::Main(kv::platform::SingleInstance::defaultServerName());
}
