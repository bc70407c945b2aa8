#include "core/packed_resources.h"
#include "core/report_problem.h"
#include "platform/message_box.h"
#include "support/missing_services.h"
#include "support/test_environment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Before any QApplication exists: test discovery runs this binary outside ctest's environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    kv::test::isolateUserFolders();
    // The error reporter and the embedded tables, installed as the program's start-up installs them.
    kv::installProblemReporter();
    kv::registerPackedResources();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kv::test::failTestsThatMeetMissingServices();
    // Any message box a test did not script answers at once instead of blocking.
    kv::platform::ScriptedMessageBoxes unscripted;
    return RUN_ALL_TESTS();
}
