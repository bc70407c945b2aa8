// One running program per user: a local socket that only this user can reach. A second start asks
// the first to restore its start window and then ends. The socket is a plain Unix-domain socket at
// the temporary folder's path for the name (where a Qt local server of that name would be), on the
// event loop through socket notifiers: the program starts without Qt's network library.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace kv::platform {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // The one request a second process sends.
    static constexpr const char* RestoreRequest = "restore\n";

    // The per-user server name of the program.
    static QString defaultServerName();

    explicit SingleInstance(QString serverName = defaultServerName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another instance is listening; it has then been sent the restore request.
    bool handOverToRunning(int timeoutMs = 1000);
    // Becomes the running instance. False when the name cannot be had.
    bool listen();

  signals:
    void restoreRequested();

  private:
    struct Server;
    QString name_;
    std::unique_ptr<Server> server_;
};

} // namespace kv::platform
