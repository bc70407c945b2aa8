// The wrappers of running jobs, polled every 10 ms on the user-interface thread by a timer that
// the pool places on a host window: it reports when the number of jobs changes, when a job's
// progress changes and when a job has finished (the wrapper has then left the pool, and the
// receiver decides how long it lives).
#pragma once

#include "samples/thread_wrapper.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kv::samples {

class cThreadPool : public QObject {
    Q_OBJECT
  public:
    cThreadPool();

    // Places the pool's timer ("tmrPoolState" and the pool's number) on the window; a second bind
    // to the same window keeps the first timer.
    void BindTo(QWidget& HostForm);
    int ThreadCount() const { return static_cast<int>(wrappers_.size()); }
    // A new wrapper, already in the pool; the caller starts its job.
    std::shared_ptr<cThreadWrapper> NewThread();

    // One poll (the timer's tick).
    void Tick();

    // The timer on the host window, or null before BindTo.
    QTimer* timer() const { return timer_; }
    std::int64_t id() const { return id_; }

  signals:
    void ThreadCountChanged();
    void ThreadProgress(kv::samples::cThreadWrapper& wrapper);
    void ThreadFinished(std::shared_ptr<kv::samples::cThreadWrapper> wrapper);

  private:
    // In the order they were added, keyed by the wrapper's number.
    std::vector<std::pair<std::int64_t, std::shared_ptr<cThreadWrapper>>> wrappers_;
    QPointer<QTimer> timer_;
    std::int64_t id_;
    int lastCount_ = 0;
};

} // namespace kv::samples
