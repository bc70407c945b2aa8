// The settings written at the program's exit: a data folder that cannot be written there (installed
// read-only for all users, or a full disk) is said once, naming the folder, never in a box per file
// the exit writes.
#pragma once

#include "base/failure.h"

#include <memory>

namespace kv {

// For its lifetime, a failed file write ("WT-File", "b-Cf") is kept instead of reported, and other
// problems go to the reporter as before; when it ends, one notice names the data folder and what
// the system said of the first write.
class OneNoticeForWriteFailures {
  public:
    OneNoticeForWriteFailures();
    ~OneNoticeForWriteFailures();
    OneNoticeForWriteFailures(const OneNoticeForWriteFailures&) = delete;
    OneNoticeForWriteFailures& operator=(const OneNoticeForWriteFailures&) = delete;

  private:
    class Keeper; // the reporter installed meanwhile
    std::unique_ptr<Keeper> keeper_;
};

// The notice for a data folder that could not be written, `reason` being what the system said.
Text writeFailuresNotice(TextView folder, TextView reason);

} // namespace kv
