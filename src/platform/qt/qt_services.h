// The Qt/Linux backends of the platform services. installQtServices() is called once by the program
// after the QApplication exists, with the folder that holds the program's modules (the program
// file's folder).
#pragma once

#include "platform/shell.h"

#include <QString>

namespace kv::platform {

// The desktop's handler through Qt; where no opener is set up it opens nothing and says so in its
// result (no association).
class QtShell : public ShellService {
  public:
    long openAddress(TextView url) override;
    long openFile(TextView path) override;
};

void installQtServices(const QString& moduleFolder);
} // namespace kv::platform
