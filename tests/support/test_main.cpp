#include "core/packed_resources.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Test discovery runs this binary outside ctest's environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    kv::test::isolateUserFolders();
    // The embedded tables, registered as the program's start-up registers them.
    kv::registerPackedResources();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
