// The Qt/Linux backends of the platform services. installQtServices() is called once by the program
// after the QApplication exists.
#pragma once

namespace kv::platform {
void installQtServices();
} // namespace kv::platform
