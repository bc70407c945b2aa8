#include "platform/qt/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kv::platform {

namespace {

// The socket address of a server name: an absolute path is used as it is, a name beginning with
// "@" is an abstract socket (no file, gone with its process), any other name lives in the
// temporary folder.
QByteArray socketPath(const QString& name) {
    if (name.startsWith(QLatin1Char('@'))) return QByteArray(1, '\0') + name.mid(1).toUtf8();
    const QString path = name.startsWith(QLatin1Char('/'))
                             ? name
                             : QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name;
    return QFile::encodeName(path);
}

bool isAbstract(const QByteArray& path) {
    return !path.isEmpty() && path[0] == '\0';
}

// The address and its length (an abstract name counts exactly its bytes).
bool fillAddress(sockaddr_un& address, const QByteArray& path, socklen_t& length) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    length =
        socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(path.size()) + (isAbstract(path) ? 0 : 1));
    return true;
}

int newSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, int(std::max<long long>(0, left.count())));
        if (n > 0) return (p.revents & events) != 0;
        if (n == 0 || errno != EINTR) return false;
    }
}

// Whether the process at the other end of a connected socket runs as this user.
bool peerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::getuid();
}

// A connected socket to the server at `path`, or -1 when none answers in time. An abstract name may
// be another user's, whose full backlog is no sign of this user's busy server: it is not waited for.
int connectTo(const QByteArray& path, int timeoutMs) {
    sockaddr_un address;
    socklen_t length = 0;
    if (!fillAddress(address, path, length)) return -1;
    const int fd = newSocket();
    if (fd < 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
        if (errno == EINTR) continue;
        // A full backlog: the server is there but busy; try again until the deadline.
        if (errno == EAGAIN && !isAbstract(path) && std::chrono::steady_clock::now() < deadline) {
            ::usleep(5000);
            continue;
        }
        ::close(fd);
        return -1;
    }
}

// An abstract name is open to every user of the host: another may hold the program's name first.
// The names tried in turn (the name, then the name with "-1", "-2", ...); the first one held by a
// server of this user is the running instance.
constexpr int AbstractNamesTried = 8;

QByteArray abstractName(const QByteArray& path, int index) {
    return index == 0 ? path : path + '-' + QByteArray::number(index);
}

// The socket of a server of this user listening under `path`, or -1 when there is none (nobody
// holds the name, or another user does).
int connectToOwn(const QByteArray& path, int timeoutMs) {
    const int fd = connectTo(path, timeoutMs);
    if (fd >= 0 && !peerIsThisUser(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Who holds an abstract name that could not be bound: this user's server, which listens right
// after it binds (asked again a few times, briefly), or another user (listening or not), who must
// not hold up the start.
bool heldByThisUser(const QByteArray& path) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) ::usleep(5000);
        const int fd = connectTo(path, 0);
        if (fd >= 0) {
            const bool own = peerIsThisUser(fd);
            ::close(fd);
            return own;
        }
    }
    return false;
}

bool isDigits(QStringView s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A display number with its screen ("0", "0.1") without the screen; empty when it is no number.
QString displayNumber(QStringView s) {
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    const QStringView number = dot < 0 ? s : s.left(dot);
    if (!isDigits(number) || (dot >= 0 && !isDigits(s.mid(dot + 1)))) return {};
    return number.toString();
}

bool isThisHost(const QString& host) {
    static const QStringList local{QString(),
                                   QStringLiteral("unix"),
                                   QStringLiteral("localhost"),
                                   QStringLiteral("127.0.0.1"),
                                   QStringLiteral("::1"),
                                   QStringLiteral("[::1]")};
    if (local.contains(host)) return true;
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return false;
    const QString own = QString::fromLocal8Bit(name).toLower();
    return host == own || host == own.section(QLatin1Char('.'), 0, 0);
}

// One name for every way of naming one X display: ":0", ":0.0", "unix:0", "localhost:0", the host's
// own name, "tcp/localhost:0" and the socket path "/tmp/.X11-unix/X0" are all ":0"; a display of
// another host keeps its host.
QString canonicalDisplay(QString display) {
    if (display.startsWith(QLatin1Char('/'))) {
        static const QString socketFolder = QStringLiteral("/tmp/.X11-unix/X");
        if (display.startsWith(socketFolder)) {
            const QString number = displayNumber(QStringView(display).mid(socketFolder.size()));
            if (!number.isEmpty()) return QLatin1Char(':') + number;
        }
        return display;
    }
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) return display;
    const QString number = displayNumber(QStringView(display).mid(colon + 1));
    if (number.isEmpty()) return display;
    QString host = display.left(colon).toLower();
    // A protocol before the host ("tcp/host", "unix/host") names no other display.
    if (const qsizetype slash = host.indexOf(QLatin1Char('/')); slash >= 0) host = host.mid(slash + 1);
    if (isThisHost(host)) host.clear();
    return host + QLatin1Char(':') + number;
}

// Text fit for a file name: anything but ASCII letters, digits, "-" and "." becomes "_".
QString fileNamePart(QString text) {
    for (QChar& c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    return text;
}

// A folder only this user may use: made when missing (mode 0700), a real folder of this user's with
// no rights for anyone else; empty otherwise.
QString privateFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST) return {};
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return {};
    return folder;
}

// Where the temporary folder's is another user's: a folder of this user's own in the user's cache
// folder, which no other user can write to. A home shared by several hosts gives each its own name.
QString homeServerName(const QString& display) {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!cache.startsWith(QLatin1Char('/'))) {
        const QString home = qEnvironmentVariable("HOME");
        if (!home.startsWith(QLatin1Char('/'))) return {};
        cache = QDir::cleanPath(home) + QStringLiteral("/.cache");
    }
    cache = QDir::cleanPath(cache);
    const QByteArray cachePath = QFile::encodeName(cache);
    if (::mkdir(cachePath.constData(), S_IRWXU) != 0 && errno != EEXIST) return {};
    // The folder above ours must be this user's and closed to others' writes, or ours could be
    // moved away and another put in its place.
    struct stat above {};
    if (::stat(cachePath.constData(), &above) != 0 || !S_ISDIR(above.st_mode) || above.st_uid != ::getuid() ||
        (above.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    const QString folder = privateFolder(cache + QStringLiteral("/kavirel"));
    if (folder.isEmpty()) return {};
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return {};
    const QString name = folder + QStringLiteral("/Korvel++-") + fileNamePart(QString::fromLocal8Bit(host)) +
                         QLatin1Char('-') + display;
    // A socket's path has a length limit.
    if (std::size_t(QFile::encodeName(name).size()) >= sizeof(sockaddr_un::sun_path)) return {};
    return name;
}

// The display the program shows on, as part of a file name.
QString displayPart() {
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("WAYLAND_DISPLAY");
    else
        display = canonicalDisplay(display);
    if (display.isEmpty()) return QStringLiteral("none");
    return fileNamePart(display);
}

} // namespace

// The listening socket and the requests coming in on it.
struct SingleInstance::Server {
    QByteArray path;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> incoming;
    std::map<int, std::unique_ptr<QSocketNotifier>> clients;

    ~Server() {
        for (auto& [client, notifier] : clients) {
            notifier.reset();
            ::close(client);
        }
        incoming.reset();
        if (fd >= 0) {
            ::close(fd);
            if (!isAbstract(path)) ::unlink(path.constData());
        }
    }
};

QString SingleInstance::runtimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(QLatin1Char('/'))) return QDir::cleanPath(runtime);
    // Whoever made the folder owns what is in it: it must be ours, a real folder, closed to others.
    return privateFolder(QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/kavirel-%1").arg(::getuid()));
}

QString SingleInstance::defaultServerName() {
    const QString display = displayPart();
    const QString folder = runtimeFolder();
    if (!folder.isEmpty()) return folder + QStringLiteral("/Kavirel-Korvel++-") + display;
    // Another user made the temporary folder first: a folder of the user's own in the home.
    if (const QString name = homeServerName(display); !name.isEmpty()) return name;
    // No folder to trust at all: an abstract socket, which no file mode guards; the peer of every
    // connection is checked instead.
    return QStringLiteral("@kavirel-%1-Korvel++-").arg(::getuid()) + display;
}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), name_(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handOverToRunning(int timeoutMs, Request asked) {
    if (name_.isEmpty()) return false;
    const QByteArray path = socketPath(name_);
    int fd = -1;
    for (int i = 0; fd < 0 && i < (isAbstract(path) ? AbstractNamesTried : 1); ++i)
        fd = connectToOwn(abstractName(path, i), timeoutMs);
    if (fd < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const char* request = asked == Request::TypingMainWindow ? TypingMainWindowRequest : RestoreRequest;
    std::size_t left = std::strlen(request);
    while (left > 0) {
        const ssize_t n = ::send(fd, request, left, MSG_NOSIGNAL);
        if (n > 0) {
            request += n;
            left -= std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN && waitFor(fd, POLLOUT, deadline)) {
            continue;
        } else {
            break;
        }
    }
    ::close(fd);
    return true;
}

bool SingleInstance::listen() {
    if (name_.isEmpty()) return false;
    auto server = std::make_unique<Server>();
    server->path = socketPath(name_);
    sockaddr_un address;
    socklen_t length = 0;
    if (!fillAddress(address, server->path, length)) return false;
    if (isAbstract(server->path)) {
        // The name is free or held; nothing stale can be left under it. A name another user holds
        // is passed over; one this user's server holds means that one runs.
        const QByteArray first = server->path;
        for (int i = 0; i < AbstractNamesTried; ++i) {
            server->path = abstractName(first, i);
            if (!fillAddress(address, server->path, length)) return false;
            const int fd = newSocket();
            if (fd < 0) return false;
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                ::listen(fd, 16) == 0) {
                server->fd = fd;
                return serve(std::move(server));
            }
            const int error = errno;
            ::close(fd);
            if (error != EADDRINUSE || heldByThisUser(server->path)) return false;
        }
        return false;
    }

    // Bound in a private folder beside the name and made reachable by this user only before it
    // appears under the name; linking it there fails, rather than replacing it, when the name is
    // taken.
    QByteArray privateDir =
        QFile::encodeName(QFileInfo(QFile::decodeName(server->path)).absolutePath()) + "/.kavirel-XXXXXX";
    if (!::mkdtemp(privateDir.data())) return false;
    const QByteArray privatePath = privateDir + "/s";
    sockaddr_un privateAddress;
    socklen_t privateLength = 0;
    const int fd = newSocket();
    bool bound = fd >= 0 && fillAddress(privateAddress, privatePath, privateLength) &&
                 ::bind(fd, reinterpret_cast<const sockaddr*>(&privateAddress), privateLength) == 0 &&
                 ::chmod(privatePath.constData(), S_IRWXU) == 0 && ::listen(fd, 16) == 0;
    bool named = bound && ::link(privatePath.constData(), server->path.constData()) == 0;
    if (bound && !named && errno == EEXIST) {
        // A live owner answers; a stale socket left by a crash does not and is replaced.
        const int probe = connectTo(server->path, 300);
        if (probe >= 0) {
            ::close(probe);
        } else {
            ::unlink(server->path.constData());
            named = ::link(privatePath.constData(), server->path.constData()) == 0;
        }
    }
    ::unlink(privatePath.constData());
    ::rmdir(privateDir.constData());
    if (!named) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    server->fd = fd;
    return serve(std::move(server));
}

bool SingleInstance::serve(std::unique_ptr<Server> server) {
    Server* s = server.get();
    s->incoming = std::make_unique<QSocketNotifier>(s->fd, QSocketNotifier::Read);
    connect(s->incoming.get(), &QSocketNotifier::activated, this, [this, s] {
        for (;;) {
            const int client = ::accept4(s->fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client < 0) {
                if (errno == EINTR) continue;
                break;
            }
            // Only this user's processes may ask, whatever the socket's file modes let through.
            if (!peerIsThisUser(client)) {
                ::close(client);
                continue;
            }
            auto notifier = std::make_unique<QSocketNotifier>(client, QSocketNotifier::Read);
            connect(notifier.get(), &QSocketNotifier::activated, this, [this, s, client] {
                // Only the fixed requests are understood; anything else is ignored. Either way the
                // client is let go after what it first sent.
                char data[256];
                ssize_t n;
                do
                    n = ::recv(client, data, sizeof data, 0);
                while (n < 0 && errno == EINTR);
                if (n < 0 && errno == EAGAIN) return;
                const auto is = [&](const char* request) {
                    return n == ssize_t(std::strlen(request)) &&
                           std::memcmp(data, request, std::size_t(n)) == 0;
                };
                const bool restore = is(RestoreRequest), typing = is(TypingMainWindowRequest);
                auto it = s->clients.find(client);
                if (it != s->clients.end()) {
                    it->second->setEnabled(false);
                    it->second.release()->deleteLater();
                    s->clients.erase(it);
                }
                ::close(client);
                if (restore) emit restoreRequested();
                if (typing) emit typingMainWindowRequested();
            });
            s->clients[client] = std::move(notifier);
        }
    });
    server_ = std::move(server);
    return true;
}

} // namespace kv::platform
