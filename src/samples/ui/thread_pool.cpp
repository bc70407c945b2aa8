#include "samples/ui/thread_pool.h"

#include "base/failure.h"

#include <algorithm>

namespace kv::samples {

namespace {
std::int64_t lastPoolId = 0;
} // namespace

cThreadPool::cThreadPool() : id_(++lastPoolId) {}

void cThreadPool::BindTo(QWidget& HostForm) {
    skipOnFailure([&] {
        const QString name = QStringLiteral("tmrPoolState%1").arg(id_);
        if (HostForm.findChild<QTimer*>(name, Qt::FindDirectChildrenOnly)) return;
        if (timer_) disconnect(timer_, nullptr, this, nullptr);
        timer_ = new QTimer(&HostForm);
        timer_->setObjectName(name);
        timer_->setInterval(10);
        connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
        timer_->start();
    });
}

std::shared_ptr<cThreadWrapper> cThreadPool::NewThread() {
    auto wrapper = std::make_shared<cThreadWrapper>();
    wrappers_.emplace_back(wrapper->id(), wrapper);
    return wrapper;
}

void cThreadPool::Tick() {
    if (ThreadCount() != lastCount_) {
        lastCount_ = ThreadCount();
        emit ThreadCountChanged();
    }
    // A receiver may add wrappers while the pass runs; the pass covers those present at its start.
    const auto present = wrappers_;
    for (const auto& [key, wrapper] : present) {
        const Text error = wrapper->sErr();
        const float progress = wrapper->Progress();
        if (progress == 1.0f || !error.empty()) {
            const std::int64_t k = key;
            std::erase_if(wrappers_, [k](const auto& entry) { return entry.first == k; });
            emit ThreadFinished(wrapper);
        } else if (progress != 0.0f && progress != wrapper->LastProgress) {
            wrapper->LastProgress = progress;
            emit ThreadProgress(*wrapper);
        }
    }
}

} // namespace kv::samples
