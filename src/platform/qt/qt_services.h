// The Qt/Linux backends of the platform services. installQtServices() is called once by the program
// after the QApplication exists, with the folder that holds the program's modules (the program
// file's folder).
#pragma once

#include <QString>

namespace kv::platform {
void installQtServices(const QString& moduleFolder);
} // namespace kv::platform
