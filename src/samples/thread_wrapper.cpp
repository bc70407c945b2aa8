#include "samples/thread_wrapper.h"

#include "base/failure.h"
#include "samples/worker_thread.h"

namespace kv::samples {

Variant ThreadJobRecord::result() const {
    std::lock_guard<std::mutex> guard(lock_);
    return result_;
}

Text ThreadJobRecord::error() const {
    std::lock_guard<std::mutex> guard(lock_);
    return sErr_;
}

void ThreadJobRecord::finish(Variant result) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        result_ = std::move(result);
    }
    Progress = 1.0f;
}

void ThreadJobRecord::fail(const Text& error) {
    std::lock_guard<std::mutex> guard(lock_);
    sErr_ = error.empty() ? Text(u"The job failed") : error;
}

namespace {

// Runs the built-in worker on a thread of its own for each start.
class BuiltInStarter : public ThreadStarter {
  public:
    void StartObject(TextView className, ThreadStartBlock& block) override {
        if (className != u"cWorkerThread")
            throw FailureError(429, u"ActiveX component can't create object", Text(className));
        ThreadJobRecord* record = block.record;
        WorkerJob job{record->OpMode, record->P1, record->P2};
        block.threads.emplace_back([job = std::move(job), record] { runWorkerJob(job, *record); });
        block.hThread = static_cast<std::int32_t>(block.threads.size());
    }
};

ServiceSlot<ThreadStarter>& starterSlot() {
    // Optional: the built-in starter serves when no other is installed.
    static ServiceSlot<ThreadStarter> slot{u"thread starter", SlotUse::Optional};
    return slot;
}

std::atomic<std::int64_t> lastWrapperId{0};

} // namespace

ThreadStarter& threadStarter() {
    static BuiltInStarter builtIn;
    return starterSlot() ? *starterSlot().get() : builtIn;
}

ThreadStarter* setThreadStarter(ThreadStarter* starter) {
    return starterSlot().install(starter);
}

cThreadWrapper::cThreadWrapper() : id_(++lastWrapperId) {
    block_.record = &record_;
}

cThreadWrapper::~cThreadWrapper() {
    record_.Cancelled = true;
    for (std::thread& t : block_.threads)
        if (t.joinable()) t.join();
}

Text cThreadWrapper::sOpMode() const {
    switch (record_.OpMode) {
    case 1:
        return u"DoMul";
    case 2:
        return u"DoDiv";
    case 3:
        return u"DoJob";
    default:
        return u"DoAdd";
    }
}

void cThreadWrapper::start(std::int32_t opMode, const Variant& p1, const Variant* p2) {
    record_.OpMode = opMode;
    record_.P1 = p1;
    if (p2) record_.P2 = *p2;
    threadStarter().StartObject(u"cWorkerThread", block_);
}

void cThreadWrapper::DoAdd(const Variant& P1, const Variant& P2) {
    start(0, P1, &P2);
}
void cThreadWrapper::DoMul(const Variant& P1, const Variant& P2) {
    start(1, P1, &P2);
}
void cThreadWrapper::DoDiv(const Variant& P1, const Variant& P2) {
    start(2, P1, &P2);
}
void cThreadWrapper::DoJob(const Variant& SecondsToSimulateWork) {
    start(3, SecondsToSimulateWork, nullptr);
}

} // namespace kv::samples
