// The single-instance guard: the first start of the program (per user) owns a
// lock and a local socket; a later start asks it through the socket to come
// forward and then ends.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalSocket;

namespace tavistry {

class SingleInstanceGuard : public QObject {
  Q_OBJECT

 public:
  enum class Role {
    First,       // this process runs the program and answers later starts
    HandedOver,  // a running instance was asked forward; this process should end
    NoAnswer,    // an instance holds the lock but did not answer in time: end, showing nothing
    Unguarded,   // the lock cannot be taken at all (no usable directory): run all the same
  };

  // key names the lock and the socket inside directory, which should be the
  // user's own runtime directory (readable by the user alone).
  SingleInstanceGuard(const QString& key, const QString& directory, QObject* parent = nullptr);
  ~SingleInstanceGuard() override;

  // Decides this process's role. A running instance that answers is asked
  // forward with activationToken (the desktop's start-up token, or empty).
  // Otherwise the process takes the lock, removes a socket left by a crashed
  // instance and listens. While another live process holds the lock, this
  // one never becomes an instance of its own: it keeps asking until the
  // holder answers or lets go, for a few seconds at most. Never throws.
  Role start(const QByteArray& activationToken);

  QString socketPath() const { return socketPath_; }

 signals:
  // A later start asked this instance to come forward, passing its token.
  void activationRequested(const QByteArray& activationToken);

 private:
  bool askRunningInstanceForward(const QByteArray& activationToken, const QDeadlineTimer& deadline);
  bool listen();
  void acceptConnections();
  void answer(QLocalSocket* socket);

  QString socketPath_;
  QLockFile lock_;
  QLocalServer server_;
};

// The runtime directory the guard should use: the user's, as the desktop
// session sets it (XDG_RUNTIME_DIR), or Qt's per-user fallback.
QString InstanceGuardDirectory();

}  // namespace tavistry
