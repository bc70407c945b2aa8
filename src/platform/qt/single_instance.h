// One running program per user and display: a local socket that only this user can reach, in the
// user's runtime folder. A second start asks the first for the window it would have opened (the
// start window, or the typing application's main window) and then ends;
// it hands over only to a server of the same user, and the server answers only this user's
// processes. The socket is a plain Unix-domain socket (a
// name that is no absolute path lives in the temporary folder, where a Qt local server of that
// name would be), on the event loop through socket notifiers: the program starts without Qt's
// network library.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace kv::platform {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // What a second process asks for: the start window, or the typing application's main window.
    enum class Request { Restore, TypingMainWindow };
    static constexpr const char* RestoreRequest = "restore\n";
    static constexpr const char* TypingMainWindowRequest = "typing-main-window\n";

    // The program's server name for this user and display (every name of one display gives one
    // name): a socket path in runtimeFolder(); where another user made that folder first, in a
    // folder of the user's own under the user's cache folder ($XDG_CACHE_HOME or ~/.cache:
    // "kavirel/Korvel++-<host>-<display>"), which nobody else can take; only where neither can be
    // had an abstract socket named after the user ("@kavirel-<uid>-..."). Anyone on the host may
    // bind an abstract name: one another user holds is passed over for the next ("...-1", "...-2")
    // without waiting on it, and only a server of this user is handed over to.
    static QString defaultServerName();
    // $XDG_RUNTIME_DIR, or where that is unset a folder of this user's own (mode 0700) in the
    // temporary folder, made when missing; empty when it is another's or others may write to it.
    static QString runtimeFolder();

    explicit SingleInstance(QString serverName = defaultServerName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another instance is listening; it has then been sent the request.
    bool handOverToRunning(int timeoutMs = 1000, Request request = Request::Restore);
    // Becomes the running instance. False when the name cannot be had.
    bool listen();

  signals:
    void restoreRequested();
    void typingMainWindowRequested();

  private:
    struct Server;
    bool serve(std::unique_ptr<Server> server);
    QString name_;
    std::unique_ptr<Server> server_;
};

} // namespace kv::platform
