// The seam idiom: a call through an empty slot reports its service by name (and fails where a
// service is needed), an optional slot's emptiness stays quiet, and an installed service is called.
#include "base/failure.h"
#include "base/service_slot.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

struct Greeter {
    virtual ~Greeter() = default;
    virtual Text greet() = 0;
};
struct Hello : Greeter {
    Text greet() override { return u"hello"; }
};

// A required slot that the installed-service case fills through a scope.
ServiceSlot<Greeter>& slotOf() {
    static ServiceSlot<Greeter> slot{u"greeter"};
    return slot;
}
Greeter* setGreeter(Greeter* g) {
    return slotOf().install(g);
}

class RecordingReporter : public ProblemReporter {
  public:
    void report(TextView tag, const Failure& failure) override {
        tags.emplace_back(tag);
        descriptions.push_back(failure.description);
    }
    void reportCurrentFailure(TextView) override {}
    std::vector<Text> tags, descriptions;
};

class ServiceSlotTest : public ::testing::Test {
  protected:
    RecordingReporter reports;
    ScopedService<ProblemReporter> useReporter{setProblemReporter, &reports};
    static std::vector<Text> met() {
        std::vector<Text> names;
        for (const char16_t* n : takeMissingServicesMet())
            names.emplace_back(n);
        return names;
    }
};

TEST_F(ServiceSlotTest, ACallThroughAnEmptySlotNamesItsService) {
    const ServiceSlot<Greeter> slot{u"greeter"};
    try {
        slot->greet();
        FAIL() << "an empty slot was called";
    } catch (const FailureError& e) {
        EXPECT_EQ(e.failure().number, failure_no::ObjectRequired);
        EXPECT_EQ(e.failure().description, u"Object required: the greeter service is not installed");
    }
    EXPECT_EQ(slot.getOrReport(), nullptr); // reported, and the caller skips
    bool called = false;
    slot.ifInstalled([&](Greeter&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(reports.tags, (std::vector<Text>(3, u"Missing service")));
    EXPECT_EQ(reports.descriptions.at(2), u"Object required: the greeter service is not installed");
    EXPECT_EQ(met(), (std::vector<Text>(3, u"greeter")));
}

TEST_F(ServiceSlotTest, AnEmptyOptionalSlotStaysQuietAndAnInstalledOneIsCalled) {
    ServiceSlot<Greeter> slot{u"greeter", SlotUse::Optional};
    EXPECT_TRUE(slot.optional());
    EXPECT_EQ(slot.getOrReport(), nullptr);
    slot.ifInstalled([](Greeter&) { ADD_FAILURE() << "called through an empty slot"; });
    EXPECT_TRUE(reports.tags.empty());
    EXPECT_TRUE(met().empty());

    Hello hello;
    Text said;
    {
        const ScopedService<Greeter> installed{setGreeter, &hello};
        slotOf().ifInstalled([&](Greeter& g) { said = g.greet(); });
        EXPECT_EQ(slotOf()->greet(), u"hello");
    }
    EXPECT_EQ(said, u"hello");
    EXPECT_EQ(slotOf().get(), nullptr); // the scope put the empty slot back
}

} // namespace
} // namespace kv
