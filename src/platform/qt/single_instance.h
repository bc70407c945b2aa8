// One running program per user: a local socket that only this user can reach. A second start asks
// the first to restore its start window and then ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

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
    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace kv::platform
