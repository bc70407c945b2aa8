/*
 * Checks how Word's process ids are found and kept current: FindProcessIds and
 * RefreshWordProcessIds write the shared global WordProcessIds, read here from a fixed process
 * snapshot or, in the last test, from the real /proc listing of a spawned child. Because the
 * global outlives a test, the fixture puts the sentinel {-1} in it before and after each test, and
 * the plain TEST at the end restores it itself.
 */
#include "core/word_processes.h"
#include "platform/process_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// posix_spawn is handed the environment to pass on, and POSIX leaves declaring environ to the
// program.
extern char** environ;

using namespace kv;
using platform::SnapshotProcessList;

namespace {

class WordProcessesTest : public ::testing::Test {
  protected:
    void SetUp() override { WordProcessIds = {-1}; }
    void TearDown() override { WordProcessIds = {-1}; }
    // Two Word entries that differ only in case, among others; the tests edit its entries and its
    // unavailable flag to act out processes ending or no snapshot at all.
    SnapshotProcessList snapshot{{{4, u"init"}, {17, u"WINWORD.EXE"}, {23, u"bash"}, {40, u"winword.exe"}}};
};

TEST_F(WordProcessesTest, FindProcessIdsMatchesEitherSpellingInSnapshotOrder) {
    // A mixed-case query still matches both spellings, so the comparison ignores case; ids come
    // out in snapshot order, 17 then 40.
    FindProcessIds(u"WinWord.EXE");
    EXPECT_EQ(WordProcessIds, (std::vector<std::int32_t>{17, 40}));
    WordProcessIds = {-1};
    FindProcessIds(u"winword.exe");
    EXPECT_EQ(WordProcessIds, (std::vector<std::int32_t>{17, 40}));
}

TEST_F(WordProcessesTest, FindProcessIdsWithoutMatchOrSnapshotLeavesTheList) {
    WordProcessIds = {5, 6, 7};
    FindProcessIds(u"excel.exe");
    EXPECT_EQ(WordProcessIds, (std::vector<std::int32_t>{5, 6, 7}));
    snapshot.unavailable = true;
    FindProcessIds(u"winword.exe");
    EXPECT_EQ(WordProcessIds, (std::vector<std::int32_t>{5, 6, 7}));
}

TEST_F(WordProcessesTest, RefreshFollowsWordStartingAndEnding) {
    RefreshWordProcessIds();
    EXPECT_EQ(WordProcessIds, (std::vector<std::int32_t>{17, 40}));
    snapshot.entries.erase(snapshot.entries.begin() + 1); // one Word ends
    RefreshWordProcessIds();
    EXPECT_EQ(WordProcessIds, (std::vector<std::int32_t>{40}));
    snapshot.entries.pop_back();
    RefreshWordProcessIds();
    // With no Word left the list becomes the single sentinel -1, not an empty list.
    EXPECT_EQ(WordProcessIds, (std::vector<std::int32_t>{-1}));
    snapshot.unavailable = true; // no snapshot: unchanged
    WordProcessIds = {9};
    RefreshWordProcessIds();
    EXPECT_EQ(WordProcessIds, (std::vector<std::int32_t>{9}));
}

TEST(ProcessListTest, CommandLineGivesTheBaseName) {
    using platform::exeNameFromCommandLine;
    // The length 18 keeps the embedded NULs, 15 bytes for the path and its NUL plus 3 for the
    // argument; only the first field counts, cut after its last slash.
    EXPECT_EQ(exeNameFromCommandLine(std::string("/usr/bin/sleep\0"
                                                 "30\0",
                                                 18)),
              u"sleep");
    // Backslashes separate folders too, and the name keeps its case.
    EXPECT_EQ(exeNameFromCommandLine("C:\\Program Files\\Office\\WINWORD.EXE"), u"WINWORD.EXE");
    EXPECT_EQ(exeNameFromCommandLine(""), u"");
}

// The /proc backend finds a real child process started under a name of our choosing.
TEST(ProcessListTest, ProcBackendFindsARunningProgramByItsName) {
    // The pid makes the name unique to this run; the query below is lower-cased, so the upper-case
    // .EXE also checks case-insensitive matching against /proc.
    const std::string name = "KvProbe" + std::to_string(getpid()) + ".EXE";
    char* argv[] = {const_cast<char*>(name.c_str()), const_cast<char*>("30"), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, "/bin/sleep", nullptr, nullptr, argv, environ), 0);

    WordProcessIds = {-1};
    const Text wanted = toLowerAscii(fromUtf8(name));
    // Polls at most 200 times with 10 ms pauses, about two seconds, stopping once the child's id
    // heads the list.
    for (int i = 0; i < 200 && WordProcessIds.front() != child; ++i) {
        FindProcessIds(wanted); // the child may not have started its program yet
        if (WordProcessIds.front() != child) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The child is killed and reaped before the check, so a failing expectation leaves no sleeping
    // process behind.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(WordProcessIds, (std::vector<std::int32_t>{child}));

    // No Word runs here.
    RefreshWordProcessIds();
    EXPECT_EQ(WordProcessIds, (std::vector<std::int32_t>{-1}));
    // A plain TEST has no fixture teardown, so it puts the sentinel back itself.
    WordProcessIds = {-1};
}

} // namespace
