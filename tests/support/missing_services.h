// Fails the test in which a call met an empty service slot, naming the service: a test installs
// the fake of every service its code calls.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"

#include <gtest/gtest.h>

namespace kv::test {

class MissingServiceListener : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override { takeMissingServicesMet(); }
    // Runs before the result printer's end of the test, so the test is printed as failed.
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const char16_t* name : takeMissingServicesMet())
            ADD_FAILURE() << "a call went through the empty slot of the " << toUtf8(name) << " service";
    }
};

inline void failTestsThatMeetMissingServices() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new MissingServiceListener);
}

} // namespace kv::test
