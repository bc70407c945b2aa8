// The one atomic writer: modes, links, refusals, and what a killed write leaves.
#include "base/atomic_file.h"
#include "base/failure.h"

#include "support/reachable_folder.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iterator>
#include <set>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
  protected:
    fs::path dir() const { return folder.rizu(); }
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir()))
            out.insert(e.path().filename().string());
        return out;
    }
    mode_t modeOf(const std::string& name) const {
        struct stat st {};
        ::stat((dir() / name).c_str(), &st);
        return st.st_mode & 07777;
    }
    // The failure a write throws (number and description), or {0, ""}.
    static std::pair<long, std::string> failureOf(const fs::path& path, std::string_view bytes,
                                                  AtomicWriteOptions options = {}) {
        try {
            writeFileAtomically(path, bytes, options);
        } catch (const FailureError& e) {
            return {e.failure().number, e.what()};
        }
        return {0, {}};
    }
    // Writes a megabyte to name in a child process that the kernel kills part way through.
    void killedWrite(const std::string& name, bool unnamed) const {
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit noCore{0, 0}, small{4096, RLIM_INFINITY};
            ::setrlimit(RLIMIT_CORE, &noCore);
            std::signal(SIGXFSZ, SIG_DFL);
            ::setrlimit(RLIMIT_FSIZE, &small);
            try {
                writeFileAtomically(dir() / name, std::string(1 << 20, 'k'),
                                    {ExistingFile::Replace, unnamed});
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    }
    // A write to name with a named temporary, its writer stopped part way through and still alive.
    pid_t stoppedWrite(const std::string& name) const {
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit small{4096, RLIM_INFINITY};
            std::signal(SIGXFSZ, [](int) { ::raise(SIGSTOP); });
            ::setrlimit(RLIMIT_FSIZE, &small);
            try {
                writeFileAtomically(dir() / name, std::string(1 << 20, 'k'), {ExistingFile::Replace, false});
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, WUNTRACED), child);
        EXPECT_TRUE(WIFSTOPPED(status)) << status;
        return child;
    }
    void backdate(const std::string& name) const {
        fs::last_write_time(dir() / name, fs::file_time_type::clock::now() - std::chrono::hours(2));
    }

    test::TempProgramFolder folder;
};

// The umask for a scope.
class Umask {
  public:
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

  private:
    mode_t saved_;
};

TEST_F(AtomicFileTest, ANewFileGetsTheUmasksModeAndAReplacedOneKeepsItsOwn) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary" : "named temporary");
        const AtomicWriteOptions options{ExistingFile::Replace, unnamed};
        for (const auto& [mask, expected] :
             {std::pair{mode_t(077), mode_t(0600)}, {mode_t(022), mode_t(0644)}}) {
            Umask umask(mask);
            fs::remove(dir() / "new.docx");
            writeFileAtomically(dir() / "new.docx", "new", options);
            EXPECT_EQ(modeOf("new.docx"), expected);
        }
        // A private file stays private, whatever the umask says.
        for (const mode_t mode : {mode_t(0600), mode_t(0604), mode_t(0660)}) {
            Umask umask(0);
            ::chmod((dir() / "new.docx").c_str(), mode);
            writeFileAtomically(dir() / "new.docx", "again", options);
            EXPECT_EQ(modeOf("new.docx"), mode);
            EXPECT_EQ(folder.readBytes("new.docx"), "again");
        }
    }
    EXPECT_EQ(names(), (std::set<std::string>{"new.docx"}));
}

// Run by the superuser, a rewrite of another user's file leaves it theirs; a user who cannot keep
// the owner (a write to another's file, allowed by its mode) is refused and changes nothing.
TEST_F(AtomicFileTest, AReplacedFileKeepsItsOwnerAndGroupOrIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to another user";
    const uid_t other = 65534, stranger = 65533;
    struct stat st {};
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary" : "named temporary");
        folder.writeBytes("theirs.docx", "old");
        ASSERT_EQ(::chown((dir() / "theirs.docx").c_str(), other, other), 0);
        ASSERT_EQ(::chmod((dir() / "theirs.docx").c_str(), 02640), 0);
        writeFileAtomically(dir() / "theirs.docx", "new", {ExistingFile::Replace, unnamed});
        ASSERT_EQ(::stat((dir() / "theirs.docx").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, other);
        EXPECT_EQ(st.st_gid, other);
        EXPECT_EQ(st.st_mode & 07777, 02640u);
        EXPECT_EQ(folder.readBytes("theirs.docx"), "new");
    }
    // As a user of its own, in a folder anyone may write (and reach: TMPDIR may be a private one), a
    // file of a third user that anyone may write.
    const test::FolderOthersReach reach("kavirel-shared");
    ASSERT_FALSE(reach.path().empty()) << "no folder another user can reach: TMPDIR and /tmp are private";
    const fs::path& open = reach.path();
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    const fs::path shared = open / "shared.docx";
    writeFileAtomically(shared, "old");
    ASSERT_EQ(::chown(shared.c_str(), stranger, stranger), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(other) != 0 || ::setuid(other) != 0) ::_exit(3);
        const auto [number, text] = failureOf(shared, "new");
        const bool said = text.find("owner and group cannot be kept") != std::string::npos;
        ::_exit(number == failure_no::PermissionDenied && said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(::stat(shared.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, stranger);
    EXPECT_EQ(fs::file_size(shared), 3u);
    EXPECT_EQ(std::distance(fs::directory_iterator(open), fs::directory_iterator()), 1);
    EXPECT_EQ(names(), (std::set<std::string>{"theirs.docx"}));
}

TEST_F(AtomicFileTest, AReadOnlyFileIsRefusedAsADirectWriteWouldBe) {
    folder.writeBytes("locked.docx", "old");
    ::chmod((dir() / "locked.docx").c_str(), 0444);
    for (const auto existing : {ExistingFile::Replace, ExistingFile::Keep}) {
        const auto [number, text] = failureOf(dir() / "locked.docx", "new", {existing});
        EXPECT_NE(number, 0);
        if (existing == ExistingFile::Replace) {
            EXPECT_EQ(number, failure_no::PermissionDenied);
            EXPECT_NE(text.find("Permission denied"), std::string::npos) << text;
        }
    }
    EXPECT_EQ(folder.readBytes("locked.docx"), "old");
    EXPECT_EQ(modeOf("locked.docx"), 0444u);
    EXPECT_EQ(names(), (std::set<std::string>{"locked.docx"}));
}

TEST_F(AtomicFileTest, KeepNeverTouchesAnExistingFile) {
    folder.writeBytes("a.docx", "old");
    fs::create_symlink("a.docx", dir() / "link.docx");
    for (const bool unnamed : {true, false}) {
        for (const char* name : {"a.docx", "link.docx"}) {
            const auto [number, text] = failureOf(dir() / name, "new", {ExistingFile::Keep, unnamed});
            EXPECT_EQ(number, failure_no::FileAlreadyExists) << name;
            EXPECT_NE(text.find(name), std::string::npos) << text;
        }
        fs::remove(dir() / "b.docx");
        writeFileAtomically(dir() / "b.docx", "new", {ExistingFile::Keep, unnamed});
        EXPECT_EQ(folder.readBytes("b.docx"), "new");
    }
    EXPECT_EQ(folder.readBytes("a.docx"), "old");
    EXPECT_EQ(names(), (std::set<std::string>{"a.docx", "b.docx", "link.docx"}));
}

// In a sticky folder anyone may write, a symbolic link at the name is followed only when it is the
// writer's own or the folder owner's, as the kernel follows links there: another user's link (one
// planted at the name to turn the write onto the writer's own private file, or onto a new file where
// it points) is refused and nothing is written. Elsewhere any link is written through.
TEST_F(AtomicFileTest, AnotherUsersLinkInASharedStickyFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link to another user";
    const uid_t nobody = 65534;
    const fs::path privateFile = dir() / "private.docx";
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky shared folder", 01777, 0, nobody, false},
        {"the writer's own link there", 01777, 0, 0, true},
        {"the folder owner's link there", 01777, nobody, nobody, true},
        {"another user's link in a shared folder that is not sticky", 0777, 0, nobody, true},
        {"another user's link in a sticky folder only its owner may write", 01755, 0, nobody, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(dangling ? "a link to no file" : "a link to the writer's private file");
            const fs::path shared = dir() / "shared";
            fs::remove_all(shared);
            fs::remove(privateFile);
            fs::create_directory(shared);
            ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
            ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
            if (!dangling) {
                folder.writeBytes("private.docx", "mine");
                ASSERT_EQ(::chmod(privateFile.c_str(), 0600), 0);
            }
            const fs::path link = shared / "out.docx";
            fs::create_symlink(privateFile, link);
            ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
            const auto [number, text] = failureOf(link, "converted");
            if (c.followed) {
                EXPECT_EQ(number, 0) << text;
                EXPECT_EQ(folder.readBytes("private.docx"), "converted");
            } else {
                EXPECT_EQ(number, failure_no::PermissionDenied);
                EXPECT_NE(text.find("symbolic link of another user"), std::string::npos) << text;
                EXPECT_NE(text.find(link.string()), std::string::npos) << text;
                EXPECT_EQ(fs::exists(privateFile), !dangling);
                if (!dangling) {
                    EXPECT_EQ(folder.readBytes("private.docx"), "mine");
                }
            }
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
            EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
        }
    }
}

TEST_F(AtomicFileTest, AKilledWriteLeavesNoUnnamedTemporary) {
    const int probe = ::open(dir().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) GTEST_SKIP() << "this file system has no unnamed files";
    ::close(probe);
    folder.writeBytes("doc.docx", "old");
    killedWrite("doc.docx", true);
    EXPECT_EQ(folder.readBytes("doc.docx"), "old");
    EXPECT_EQ(names(), (std::set<std::string>{"doc.docx"}));
}

// Where the file system has no unnamed files, a killed write leaves its named temporary; the next
// write in that folder, whatever its target, removes it at once, as its writer is gone. A temporary
// whose writer still runs stays, as do files that only look alike; one of an earlier naming, which
// says nothing of its writer, goes once it is an hour old.
TEST_F(AtomicFileTest, TheNextWriteRemovesLeftoverTemporariesWhoseWriterIsGone) {
    folder.writeBytes("doc.docx", "old");
    folder.writeBytes("other.docx", "other");
    killedWrite("doc.docx", false);
    std::set<std::string> leftovers = names();
    leftovers.erase("doc.docx");
    leftovers.erase("other.docx");
    ASSERT_EQ(leftovers.size(), 1u);
    const pid_t writer = stoppedWrite("other.docx");
    std::string live;
    for (const auto& name : names())
        if (name != "doc.docx" && name != "other.docx" && !leftovers.contains(name)) live = name;
    ASSERT_FALSE(live.empty());
    const std::string earlier = ".kv-0123456789abcdef-89abcdef.tmp",
                      notOurs[] = {".kv-notours.tmp", "a.kv-1.tmp"};
    folder.writeBytes(earlier, "");
    for (const std::string& name : notOurs) {
        folder.writeBytes(name, "");
        backdate(name);
    }

    writeFileAtomically(dir() / "third.docx", "new");
    EXPECT_EQ(names(), (std::set<std::string>{"doc.docx", "other.docx", "third.docx", live, earlier,
                                              notOurs[0], notOurs[1]}));
    EXPECT_EQ(folder.readBytes("doc.docx"), "old");

    ::kill(writer, SIGKILL);
    ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
    backdate(earlier);
    writeFileAtomically(dir() / "doc.docx", "newer");
    EXPECT_EQ(folder.readBytes("doc.docx"), "newer");
    EXPECT_EQ(names(),
              (std::set<std::string>{"doc.docx", "other.docx", "third.docx", notOurs[0], notOurs[1]}));
}

} // namespace
} // namespace kv
