#include "samples/ui/thread_pool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace kv::samples;
using kv::Text;

namespace {

// Takes every start without running a worker; the test writes the records.
struct FakeStarter : ThreadStarter {
    void StartObject(kv::TextView, ThreadStartBlock&) override {}
};

// The pool's events of one tick, in order: "count", "progress N", "finished N".
struct PoolTest : ::testing::Test {
    FakeStarter starter;
    kv::ScopedService<ThreadStarter> scope{setThreadStarter, &starter};
    cThreadPool pool;
    std::vector<std::string> events;
    std::vector<std::shared_ptr<cThreadWrapper>> finished;

    void SetUp() override {
        QObject::connect(&pool, &cThreadPool::ThreadCountChanged, [this] { events.push_back("count"); });
        QObject::connect(&pool, &cThreadPool::ThreadProgress, [this](cThreadWrapper& w) {
            events.push_back("progress " + std::to_string(w.Progress()).substr(0, 6));
        });
        QObject::connect(&pool, &cThreadPool::ThreadFinished, [this](std::shared_ptr<cThreadWrapper> w) {
            events.push_back("finished");
            finished.push_back(std::move(w));
        });
    }
    std::vector<std::string> tick() {
        events.clear();
        pool.Tick();
        return events;
    }
    using Events = std::vector<std::string>;
};

} // namespace

TEST_F(PoolTest, AnEmptyPoolRaisesNothing) {
    EXPECT_EQ(tick(), Events{});
}

TEST_F(PoolTest, ProgressIsReportedOnChangesOnly) {
    auto w = pool.NewThread();
    EXPECT_EQ(pool.ThreadCount(), 1);
    w->DoJob(std::int64_t{1});
    EXPECT_EQ(tick(), Events{"count"}); // Progress 0 raises nothing
    w->record().Progress = 0.5f;
    EXPECT_EQ(tick(), Events{"progress 0.5000"});
    EXPECT_EQ(tick(), Events{});
    w->record().Progress = 0.75f;
    EXPECT_EQ(tick(), Events{"progress 0.7500"});
    w->record().Progress = 0.9999f;
    EXPECT_EQ(tick(), Events{"progress 0.9999"});
    w->record().finish(std::int64_t{1});
    EXPECT_EQ(tick(), Events{"finished"}); // no progress in the finishing tick
    EXPECT_EQ(pool.ThreadCount(), 0);
    EXPECT_EQ(tick(), Events{"count"}); // the drop shows one tick later
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], w);
}

TEST_F(PoolTest, AnErrorEndsTheJobWhateverItsProgress) {
    auto a = pool.NewThread();
    auto b = pool.NewThread();
    a->record().Progress = 0.3f;
    a->record().fail(u"Division by zero");
    b->record().Progress = 0.2f;
    EXPECT_EQ(tick(), (Events{"count", "finished", "progress 0.2000"}));
    EXPECT_EQ(pool.ThreadCount(), 1);
}

TEST_F(PoolTest, TheTimerLivesOnTheHostWindow) {
    QWidget host;
    cThreadPool other;
    pool.BindTo(host);
    QTimer* first = pool.timer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), &host);
    EXPECT_EQ(first->interval(), 10);
    EXPECT_TRUE(first->isActive());
    pool.BindTo(host); // the name is taken: the first timer stays
    EXPECT_EQ(pool.timer(), first);
    other.BindTo(host);
    ASSERT_NE(other.timer(), nullptr);
    EXPECT_NE(other.timer()->objectName(), first->objectName());
    EXPECT_TRUE(first->objectName().startsWith(QStringLiteral("tmrPoolState")));

    pool.NewThread();
    QElapsedTimer clock;
    clock.start();
    while (events.empty() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(events, Events{"count"});
}
