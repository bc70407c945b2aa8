// The typing main window as the tool windows' set-up reads it (its tag, no icon), installed for the
// stub's lifetime.
#pragma once

#include "base/service_slot.h"
#include "winkit/form_setup.h"

namespace kv::test {

struct MainWindowStub : TypingMainWindowAccess {
    QIcon icon() override { return {}; }
    QString tag() override { return QStringLiteral("March 2024"); }

  private:
    ScopedService<TypingMainWindowAccess> installed_{setTypingMainWindowAccess, this};
};

} // namespace kv::test
