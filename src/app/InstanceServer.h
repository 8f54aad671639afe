// The running instance's end of the instance channel. It lives in a thread of
// its own, so a later start is answered at once even while the window is busy
// with a long load or the sheet; what was asked reaches the window when its
// current work ends.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include "app/InstanceRequest.h"

class QLocalSocket;

namespace tavistry {

class InstanceServer : public QObject {
  Q_OBJECT

 public:
  explicit InstanceServer(QObject* parent = nullptr);

  // Listens on path, readable and writable by the user alone, removing a
  // socket file a crashed instance left there (the caller holds the lock that
  // makes it a leftover). Returns whether it listens. Call in the thread the
  // server lives in.
  bool listen(const QString& path);

 signals:
  // A later start asked: emitted after its acknowledgement was written.
  void requestReceived(const tavistry::InstanceRequest& request);

 private:
  void acceptConnections();
  void readRequest(QLocalSocket* socket);

  QLocalServer server_;
};

}  // namespace tavistry
