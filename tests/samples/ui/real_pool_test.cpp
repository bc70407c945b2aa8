// The pool over real worker threads, driven tick by tick as its timer would.
#include "samples/ui/thread_pool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace kv::samples;

namespace {

// Ticks every millisecond until `done` or ten seconds passed.
template <class F> void tickUntil(cThreadPool& pool, F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
        pool.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

TEST(RealPool, JobsFinishOrAreCancelledAndLeaveThePool) {
    cThreadPool pool;
    std::vector<std::shared_ptr<cThreadWrapper>> finished;
    int progressEvents = 0;
    QObject::connect(&pool, &cThreadPool::ThreadFinished,
                     [&](std::shared_ptr<cThreadWrapper> w) { finished.push_back(std::move(w)); });
    QObject::connect(&pool, &cThreadPool::ThreadProgress, [&](cThreadWrapper&) { ++progressEvents; });

    pool.NewThread()->DoAdd(std::int64_t{2}, std::int64_t{3});
    pool.NewThread()->DoDiv(std::int64_t{1}, std::int64_t{0});
    auto longJob = pool.NewThread();
    longJob->DoJob(std::int64_t{60});
    tickUntil(pool, [&] { return finished.size() == 2 && progressEvents > 0; });
    ASSERT_EQ(finished.size(), 2u);
    for (const auto& w : finished) {
        if (w->sOpMode() == u"DoAdd") {
            EXPECT_EQ(w->Result(), Variant(std::int64_t{5}));
        } else {
            EXPECT_EQ(w->sErr(), u"Division by zero");
        }
    }
    longJob->CancelThread();
    tickUntil(pool, [&] { return finished.size() == 3; });
    ASSERT_EQ(finished.size(), 3u);
    EXPECT_EQ(finished[2], longJob);
    EXPECT_EQ(longJob->sErr(), u"Cancelled");
    EXPECT_EQ(pool.ThreadCount(), 0);
}
