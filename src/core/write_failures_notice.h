// The settings written at the program's exit: a data folder that cannot be written there (installed
// read-only for all users, or a full disk) is said once, naming the folder, never in a box per file
// the exit writes.
#pragma once

#include "base/failure.h"

#include <vector>

namespace kv {

// For its lifetime, a failed file write ("WT-File", "b-Cf") is kept instead of reported, and other
// problems go to the reporter as before; when it ends, one notice names the data folder and what
// the system said of the first write.
class OneNoticeForWriteFailures : public ProblemReporter {
  public:
    OneNoticeForWriteFailures();
    ~OneNoticeForWriteFailures() override;
    OneNoticeForWriteFailures(const OneNoticeForWriteFailures&) = delete;
    OneNoticeForWriteFailures& operator=(const OneNoticeForWriteFailures&) = delete;

    void report(TextView tag, const Failure& failure) override;
    void reportCurrentFailure(TextView tag) override;

  private:
    ProblemReporter* previous_ = nullptr;
    std::vector<Failure> writes_;
};

// The notice for a data folder that could not be written, `reason` being what the system said.
Text writeFailuresNotice(TextView folder, TextView reason);

} // namespace kv
