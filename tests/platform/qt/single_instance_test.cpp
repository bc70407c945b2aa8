// One instance per user and display, with the second start in a real second process: every name
// of one display finds the instance running there, a temporary folder that another user made
// first leaves the check on, also where that user holds the fallback name too, and the running
// instance answers only its own user's processes.
#include "platform/qt/single_instance.h"
#include "support/reachable_folder.h"
#include "support/scoped_environment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv::platform {
namespace {

using test::ScopedEnvironment;

constexpr uid_t Nobody = 65534;

// Runs `work` in a child process and answers its exit code (-1 when it did not end normally).
int inSecondProcess(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) ::_exit(work());
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A second start on a display: 0 when it handed over to a running instance.
int secondStartOn(const QByteArray& display) {
    return inSecondProcess([&] {
        qputenv("DISPLAY", display);
        return SingleInstance(SingleInstance::defaultServerName()).handOverToRunning(1000) ? 0 : 1;
    });
}

// The socket address of a server name ("@" for an abstract one).
QByteArray socketAddress(const QString& name, sockaddr_un& address, socklen_t& length) {
    const QByteArray path = name.startsWith(QLatin1Char('@')) ? QByteArray(1, '\0') + name.mid(1).toUtf8()
                                                              : QFile::encodeName(name);
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    length =
        socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(path.size()) + (path[0] == '\0' ? 0 : 1));
    return path;
}

// Connects to a server name as the program does and sends the restore request, bypassing every
// check of the client's side; true when it was sent.
bool sendRestoreRequest(const QString& name) {
    sockaddr_un address;
    socklen_t length = 0;
    socketAddress(name, address, length);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool sent = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                      ::send(fd, SingleInstance::RestoreRequest, std::strlen(SingleInstance::RestoreRequest),
                             MSG_NOSIGNAL) == ssize_t(std::strlen(SingleInstance::RestoreRequest));
    if (fd >= 0) ::close(fd);
    return sent;
}

// A process of another user ("nobody") that holds socket names for the test's length, listening on
// them (with their backlog full, where asked: every connection the backlog takes made and left
// waiting) or only bound to them.
class AnotherUsersNames {
  public:
    enum class Hold { Listening, ListeningFull, OnlyBound };
    AnotherUsersNames(const std::vector<QString>& names, Hold hold) {
        int ready[2], stop[2];
        if (::pipe(ready) != 0 || ::pipe(stop) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(stop[1]);
            bool held = ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
            std::vector<int> servers;
            for (const QString& name : names) {
                sockaddr_un address;
                socklen_t length = 0;
                socketAddress(name, address, length);
                const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                held = held && fd >= 0 &&
                       ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                       (hold == Hold::OnlyBound || ::listen(fd, 2) == 0);
                servers.push_back(fd);
                if (hold != Hold::ListeningFull) continue;
                for (int waiting = 0; held && waiting < 64; ++waiting) {
                    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                    if (::connect(client, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
                        ::close(client);
                        held = errno == EAGAIN;
                        break;
                    }
                }
            }
            const char said = held ? '1' : '0';
            if (::write(ready[1], &said, 1) != 1) ::_exit(100);
            char end = 0;
            while (::read(stop[0], &end, 1) < 0 && errno == EINTR) {
            }
            // How many requests came to them: connections that sent anything.
            int came = 0;
            for (int fd : servers)
                for (int client; hold != Hold::OnlyBound && (client = ::accept(fd, nullptr, nullptr)) >= 0;
                     ::close(client)) {
                    char data[64];
                    if (::recv(client, data, sizeof data, MSG_DONTWAIT) > 0) ++came;
                }
            ::_exit(came);
        }
        ::close(ready[1]);
        ::close(stop[0]);
        stop_ = stop[1];
        char said = 0;
        held_ = child_ > 0 && ::read(ready[0], &said, 1) == 1 && said == '1';
        ::close(ready[0]);
    }
    ~AnotherUsersNames() { end(); }
    bool held() const { return held_; }
    // Lets the names go: how many requests they were sent (-1 when the process did not end normally).
    int end() {
        if (child_ <= 0) return -1;
        ::close(stop_);
        int status = 0;
        const bool ended = ::waitpid(child_, &status, 0) == child_ && WIFEXITED(status);
        child_ = -1;
        return ended ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t child_ = -1;
    int stop_ = -1;
    bool held_ = false;
};

bool restoredOnce(QSignalSpy& restored) {
    if (restored.count() == 0) restored.wait(2000);
    return restored.count() == 1;
}

// ":N", "unix:N", ":N.0", "localhost:N" and the socket's path all name one display: a start under
// any of them finds the instance running there; another display or another host does not.
TEST(SingleInstanceDisplayTest, EveryNameOfOneDisplayFindsTheInstanceRunningThere) {
    QTemporaryDir runtime;
    ScopedEnvironment env;
    env.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    env.set("DISPLAY", ":7");
    SingleInstance first(SingleInstance::defaultServerName());
    ASSERT_TRUE(first.listen());
    for (const char* sameDisplay : {":7", ":7.0", "unix:7", "unix:7.1", "localhost:7", "localhost:7.0",
                                    "tcp/localhost:7", "/tmp/.X11-unix/X7"}) {
        SCOPED_TRACE(sameDisplay);
        QSignalSpy restored(&first, &SingleInstance::restoreRequested);
        EXPECT_EQ(secondStartOn(sameDisplay), 0);
        EXPECT_TRUE(restoredOnce(restored));
    }
    for (const char* otherDisplay : {":8", "unix:8", ":70", "elsewhere.example:7", "/tmp/.X11-unix/X8"}) {
        SCOPED_TRACE(otherDisplay);
        EXPECT_EQ(secondStartOn(otherDisplay), 1);
    }
}

// Without a runtime folder, a fallback folder that another user made first is not used, and the
// check does not go off: the instance listens in a folder of the user's own in the home, whatever
// names that user holds (the abstract ones the program once fell back on, listening with their
// backlog full or only bound); a second start finds it there, and the other user's processes hear
// of neither. Only without a home to use does the instance take an abstract name: where that user
// holds it first, a name of its own after it.
TEST(SingleInstanceDisplayTest, AFallbackFolderAnotherUserMadeLeavesTheCheckOn) {
    QTemporaryDir temp, home;
    ScopedEnvironment env;
    env.unset("XDG_RUNTIME_DIR");
    env.unset("XDG_CACHE_HOME");
    env.set("TMPDIR", QFile::encodeName(temp.path()));
    env.set("HOME", QFile::encodeName(home.path()));
    env.set("DISPLAY", ":7");
    const QByteArray taken = QFile::encodeName(temp.path() + QStringLiteral("/kavirel-%1").arg(::getuid()));
    ASSERT_EQ(::mkdir(taken.constData(), 0777), 0);
    ASSERT_EQ(::chmod(taken.constData(), 0777), 0);
    // Made by another user where that can be arranged; open to everyone either way.
    const bool asAnotherUser = ::getuid() == 0;
    if (asAnotherUser) {
        ASSERT_EQ(::chown(taken.constData(), Nobody, Nobody), 0);
    }
    const QString abstract = QStringLiteral("@kavirel-%1-Korvel++-_7").arg(::getuid());
    std::vector<QString> abstractNames{abstract};
    for (int i = 1; i < 8; ++i)
        abstractNames.push_back(abstract + QStringLiteral("-%1").arg(i));

    using Hold = AnotherUsersNames::Hold;
    struct Case {
        bool homeUsable;
        std::optional<Hold> held;
    };
    for (const Case c :
         {Case{true, std::nullopt}, Case{true, Hold::ListeningFull}, Case{true, Hold::OnlyBound},
          Case{false, std::nullopt}, Case{false, Hold::Listening}, Case{false, Hold::OnlyBound}}) {
        SCOPED_TRACE(std::to_string(c.homeUsable) + " " + std::to_string(c.held ? int(*c.held) : -1));
        if (c.homeUsable)
            env.set("HOME", QFile::encodeName(home.path()));
        else
            env.unset("HOME");
        const QString name = SingleInstance::defaultServerName();
        ASSERT_FALSE(name.isEmpty());
        EXPECT_FALSE(name.startsWith(QFile::decodeName(taken))) << name.toStdString();
        if (c.homeUsable)
            EXPECT_TRUE(name.startsWith(home.path() + QStringLiteral("/.cache/kavirel/")))
                << name.toStdString();
        else
            EXPECT_EQ(name, abstract);
        std::optional<AnotherUsersNames> other;
        if (c.held && asAnotherUser) {
            // With a home, every abstract name; without, the first, which the instance passes over.
            other.emplace(c.homeUsable ? abstractNames : std::vector<QString>{abstract}, *c.held);
            ASSERT_TRUE(other->held());
            EXPECT_EQ(secondStartOn(":7"), 1);
        }
        SingleInstance first(name);
        ASSERT_TRUE(first.listen());
        EXPECT_FALSE(SingleInstance(name).listen());
        QSignalSpy restored(&first, &SingleInstance::restoreRequested);
        EXPECT_EQ(secondStartOn("unix:7.0"), 0);
        EXPECT_TRUE(restoredOnce(restored));
        EXPECT_EQ(secondStartOn(":8"), 1);
        if (other) {
            EXPECT_EQ(other->end(), 0);
        }
    }
}

// A process of another user that reaches the socket (its modes let it, or the socket has none)
// is not answered.
TEST(SingleInstanceDisplayTest, TheRunningInstanceAnswersOnlyItsOwnUser) {
    if (::getuid() != 0) GTEST_SKIP() << "only the superuser can connect as another user";
    // Where "nobody" can reach it, also when TMPDIR is a private folder.
    const test::FolderOthersReach reach("kavirel-instance");
    ASSERT_FALSE(reach.path().empty()) << "no folder another user can reach: TMPDIR and /tmp are private";
    const QString folder = QString::fromStdString(reach.path().string());
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    const QString path = folder + QStringLiteral("/open");
    const QString abstract = QStringLiteral("@kavirel-test-%1").arg(::getpid());
    for (const QString& name : {path, abstract}) {
        SCOPED_TRACE(name.toStdString());
        SingleInstance first(name);
        ASSERT_TRUE(first.listen());
        if (name == path) {
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0777), 0);
        }
        QSignalSpy restored(&first, &SingleInstance::restoreRequested);
        EXPECT_EQ(inSecondProcess([&] {
                      if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) return 2;
                      return sendRestoreRequest(name) ? 0 : 1;
                  }),
                  0);
        QTest::qWait(300);
        EXPECT_EQ(restored.count(), 0);
        // This user's own request is still answered.
        EXPECT_EQ(inSecondProcess([&] { return sendRestoreRequest(name) ? 0 : 1; }), 0);
        EXPECT_TRUE(restoredOnce(restored));
    }
}

} // namespace
} // namespace kv::platform
