// SIGTERM, SIGINT and SIGHUP (a session's logout, Ctrl+C, a closed terminal) end the program as its
// own exit does. The signal handler only writes a byte to a pipe; the event loop reads it and runs
// the ending there. A second such signal while the first is being handled ends the program at once.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace kv::platform {

class TerminationSignals : public QObject {
  public:
    explicit TerminationSignals(std::function<void()> end);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

  private:
    std::function<void()> end_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace kv::platform
