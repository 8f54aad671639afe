// The single-instance guard: the first start of the program (per user) owns a
// lock (InstanceLock) and the instance channel, a local socket (a named pipe
// on Windows) served from a thread of its own; a later start hands its request
// over through the channel and ends.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QThread>

#include "app/InstanceLock.h"
#include "app/InstanceRequest.h"

namespace tavistry {

class InstanceServer;

class SingleInstanceGuard : public QObject {
  Q_OBJECT

 public:
  enum class Role {
    First,       // this process runs the program and answers later starts
    HandedOver,  // the running instance took the request; this process should end
    NoAnswer,    // an instance holds the lock but did not answer in time: end, showing nothing
    Unguarded,   // the lock cannot be taken at all (no usable directory): run all the same
  };

  // key names the lock and the socket inside directory, which should be the
  // user's own runtime directory (readable by the user alone).
  SingleInstanceGuard(const QString& key, const QString& directory, QObject* parent = nullptr);
  // Stops the channel's thread; the lock is let go.
  ~SingleInstanceGuard() override;

  // Decides this process's role. A running instance that answers is handed
  // request. Otherwise the process takes the lock, removes a socket left by a
  // crashed instance and listens. While another live process holds the lock,
  // this one never becomes an instance of its own: it keeps asking until the
  // holder answers or lets go, for a few seconds at most. Never throws.
  Role start(const InstanceRequest& request);

  QString socketPath() const { return socketPath_; }

 signals:
  // A later start handed its request over. Emitted in the guard's own thread
  // (the GUI thread), when its event loop next runs.
  void requestReceived(const tavistry::InstanceRequest& request);

 private:
  bool handOver(const InstanceRequest& request, const QDeadlineTimer& deadline);
  bool listen();

  QString socketPath_;
  InstanceLock lock_;
  QThread channelThread_;
  InstanceServer* server_ = nullptr;  // lives in channelThread_, deleted there
};

// The runtime directory the guard should use: the user's, as the desktop
// session sets it (XDG_RUNTIME_DIR), or Qt's per-user fallback.
QString InstanceGuardDirectory();

}  // namespace tavistry
