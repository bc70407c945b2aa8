#include "samples/thread_wrapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace kv::samples;
using kv::Text;

namespace {

// Polls the wrapper as the pool does until it finished or failed.
void waitForEnd(const cThreadWrapper& w) {
    while (w.Progress() != 1.0f && w.sErr().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Records the starts instead of running workers.
struct FakeStarter : ThreadStarter {
    std::vector<ThreadJobRecord*> started;
    void StartObject(kv::TextView className, ThreadStartBlock& block) override {
        EXPECT_EQ(className, u"cWorkerThread");
        started.push_back(block.record);
    }
};

} // namespace

TEST(WorkerThreads, ComputeOnThreadsOfTheirOwn) {
    const struct {
        int opMode;
        Variant p1, p2;
        Variant result;
        Text error;
    } cases[] = {
        {0, std::int64_t{2}, std::int64_t{3}, std::int64_t{5}, u""},
        {1, std::int64_t{4}, 2.5, 10.0, u""},
        {2, std::int64_t{1}, std::int64_t{4}, 0.25, u""},
        {2, std::int64_t{1}, std::int64_t{0}, Empty{}, u"Division by zero"},
        {0, Text(u" 7 "), Empty{}, std::int64_t{7}, u""},
        {0, std::int64_t{INT64_MAX}, std::int64_t{1}, 9223372036854775808.0, u""},
        {1, Text(u"seven"), std::int64_t{1}, Empty{}, u"Type mismatch"},
        {0, Null{}, std::int64_t{1}, Empty{}, u"Invalid use of Null"},
    };
    for (const auto& c : cases) {
        cThreadWrapper w;
        if (c.opMode == 0) w.DoAdd(c.p1, c.p2);
        if (c.opMode == 1) w.DoMul(c.p1, c.p2);
        if (c.opMode == 2) w.DoDiv(c.p1, c.p2);
        EXPECT_NE(w.hThread(), 0);
        waitForEnd(w);
        EXPECT_EQ(w.sErr(), c.error) << c.opMode;
        EXPECT_EQ(w.Result(), c.result) << c.opMode;
    }
}

TEST(WorkerThreads, ALongJobRaisesProgressAndEndsWhenCancelled) {
    cThreadWrapper w;
    w.DoJob(std::int64_t{60});
    while (w.Progress() == 0.0f)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_LT(w.Progress(), 1.0f);
    w.CancelThread();
    EXPECT_TRUE(w.Cancelled());
    waitForEnd(w);
    EXPECT_EQ(w.sErr(), u"Cancelled");
    EXPECT_LT(w.Progress(), 1.0f);
}

TEST(WorkerThreads, AShortJobFinishes) {
    cThreadWrapper w;
    w.DoJob(0.05);
    waitForEnd(w);
    EXPECT_EQ(w.sErr(), u"");
    EXPECT_EQ(w.Result(), Variant(0.05));
}

TEST(WorkerThreads, DestroyingARunningWrapperCancelsAndWaits) {
    // A worker that runs until it is cancelled (or gives up after ten seconds), then takes a while
    // to wind down before it ends.
    struct SlowToEnd : ThreadStarter {
        std::atomic<bool> sawCancelled{false}, ended{false};
        void StartObject(kv::TextView, ThreadStartBlock& block) override {
            ThreadJobRecord* record = block.record;
            block.threads.emplace_back([this, record] {
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!record->Cancelled && std::chrono::steady_clock::now() < giveUp)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                sawCancelled = record->Cancelled.load();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                ended = true;
            });
            block.hThread = 1;
        }
    } starter;
    kv::ScopedService<ThreadStarter> scope(setThreadStarter, &starter);
    auto w = std::make_unique<cThreadWrapper>();
    w->DoJob(std::int64_t{60});
    w.reset();
    EXPECT_TRUE(starter.sawCancelled); // the wrapper cancelled the job
    EXPECT_TRUE(starter.ended);        // and waited for its thread to end
}

TEST(WorkerThreads, TheRecordKeepsWhatEarlierJobsLeft) {
    FakeStarter starter;
    kv::ScopedService<ThreadStarter> scope(setThreadStarter, &starter);
    cThreadWrapper w;
    EXPECT_EQ(w.sOpMode(), u"DoAdd"); // never started
    EXPECT_EQ(w.hThread(), 0);
    w.DoAdd(std::int64_t{2}, std::int64_t{3});
    w.record().Progress = 0.5f;
    w.DoJob(std::int64_t{9});
    ASSERT_EQ(starter.started.size(), 2u);
    EXPECT_EQ(w.OpMode(), 3);
    EXPECT_EQ(w.sOpMode(), u"DoJob");
    EXPECT_EQ(w.record().P1, Variant(std::int64_t{9}));
    EXPECT_EQ(w.record().P2, Variant(std::int64_t{3}));
    EXPECT_EQ(w.Progress(), 0.5f);
    EXPECT_EQ(w.hThread(), 0); // the starter gave no thread: destruction does not wait
}

TEST(WorkerThreads, WrappersHaveDistinctNumbers) {
    cThreadWrapper a, b;
    EXPECT_NE(a.id(), b.id());
}
