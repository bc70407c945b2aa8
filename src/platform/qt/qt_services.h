// The Qt/Linux backends of the platform services. installQtServices() is called once by the program
// after the QApplication exists, with the folder that holds the program's modules (the program
// file's folder).
#pragma once

#include "platform/shell.h"

#include <QString>

namespace kv::platform {

// The desktop's handler (xdg-open, or Qt's search for a browser without it); where no opener is
// set up it opens nothing and says so in its result (no association), or later, when xdg-open ends.
class QtShell : public ShellService {
  public:
    long openAddress(TextView url, OpenedLater failedLater) override;
    long openFile(TextView path, OpenedLater failedLater) override;
};

void installQtServices(const QString& moduleFolder);
} // namespace kv::platform
