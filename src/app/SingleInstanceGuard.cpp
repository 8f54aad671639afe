// The guard's lock decides which process is first, so two starts at the same
// moment cannot both listen; the socket only carries the request. A crashed
// first instance leaves a stale lock (its process is gone, which QLockFile
// detects; on Windows the mutex goes with the process) and a stale socket
// file, which the next first instance removes. The socket is served from a
// thread of its own, so a first instance that is busy still answers at once;
// one that is alive but does not answer at all (it is stopped) keeps its lock,
// and a later start gives up rather than open a second window.
#include "app/SingleInstanceGuard.h"

#include <QLocalSocket>
#include <QStandardPaths>

#include "app/BringForward.h"
#include "app/InstanceLog.h"
#include "app/InstanceServer.h"

namespace tavistry {
namespace {

constexpr char kAcknowledge[] = "ok\n";

// How long a start waits for an instance that holds the lock to answer. A
// running instance answers within milliseconds, busy or not; this covers one
// that is still starting up or closing down, without leaving the user
// waiting long.
constexpr int kAnswerDeadlineMs = 5000;
// The pause between two tries while the lock holder has no socket yet.
constexpr int kLockRetryMs = 100;

int RemainingMs(const QDeadlineTimer& deadline) {
  return static_cast<int>(deadline.remainingTime());
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& key, const QString& directory,
                                         QObject* parent)
    : QObject(parent),
      socketPath_(directory + QLatin1Char('/') + key),
      lock_(key, directory) {
  channelThread_.setObjectName(QStringLiteral("instance channel"));
}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (server_ != nullptr) {
    // The server and its sockets belong to the channel's thread: they are
    // deleted there, before the thread ends.
    QMetaObject::invokeMethod(
        server_, [server = server_] { delete server; }, Qt::BlockingQueuedConnection);
  }
  channelThread_.quit();
  channelThread_.wait();
}

SingleInstanceGuard::Role SingleInstanceGuard::start(const InstanceRequest& request) {
  const QDeadlineTimer deadline(kAnswerDeadlineMs);
  for (;;) {
    if (handOver(request, deadline))
      return Role::HandedOver;
    switch (lock_.tryTake(kLockRetryMs)) {
      case InstanceLock::Outcome::Taken:
        return listen() ? Role::First : Role::Unguarded;
      case InstanceLock::Outcome::Unusable:
        qCInfo(lcInstance).noquote() << "cannot take the lock; running unguarded";
        return Role::Unguarded;
      case InstanceLock::Outcome::HeldElsewhere:
        break;
    }
    if (deadline.hasExpired()) {
      qCInfo(lcInstance).noquote() << "the running instance does not answer";
      return Role::NoAnswer;
    }
  }
}

bool SingleInstanceGuard::handOver(const InstanceRequest& request, const QDeadlineTimer& deadline) {
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (!socket.waitForConnected(RemainingMs(deadline)))
    return false;
  LetInstanceComeForward(socket);
  socket.write(EncodeInstanceRequest(request));
  if (!socket.waitForBytesWritten(RemainingMs(deadline)))
    return false;
  QByteArray reply;
  while (!reply.contains('\n') && socket.waitForReadyRead(RemainingMs(deadline))) {
    reply += socket.readAll();
  }
  return reply == kAcknowledge;
}

bool SingleInstanceGuard::listen() {
  server_ = new InstanceServer();
  server_->moveToThread(&channelThread_);
  // Queued to this thread: the request waits for the window's current work.
  connect(server_, &InstanceServer::requestReceived, this, &SingleInstanceGuard::requestReceived,
          Qt::QueuedConnection);
  channelThread_.start();
  bool listening = false;
  QMetaObject::invokeMethod(
      server_, [this] { return server_->listen(socketPath_); }, Qt::BlockingQueuedConnection,
      &listening);
  return listening;
}

QString InstanceGuardDirectory() {
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

}  // namespace tavistry
