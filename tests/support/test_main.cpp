#include "core/packed_resources.h"
#include "core/report_problem.h"
#include "support/missing_services.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Test discovery runs this binary outside ctest's environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    kv::test::isolateUserFolders();
    // The error reporter and the embedded tables, installed as the program's start-up installs them.
    kv::installProblemReporter();
    kv::registerPackedResources();
    ::testing::InitGoogleTest(&argc, argv);
    kv::test::failTestsThatMeetMissingServices();
    return RUN_ALL_TESTS();
}
