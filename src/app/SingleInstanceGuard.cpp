// The guard's lock decides which process is first, so two starts at the same
// moment cannot both listen; the socket only carries the "come forward"
// message. A crashed first instance leaves a stale lock (its process is gone,
// which QLockFile detects) and a stale socket file, which the next first
// instance removes. A first instance that is alive but does not answer (it is
// stopped, or busy with a long load) keeps its lock, and a later start gives
// up rather than open a second window.
#include "app/SingleInstanceGuard.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace tavistry {
namespace {

Q_LOGGING_CATEGORY(lcInstance, "tavistry.instance", QtWarningMsg)

// The message a later start sends, followed by its activation token and a
// newline; the running instance answers with kAcknowledge.
constexpr char kComeForward[] = "forward ";
constexpr char kAcknowledge[] = "ok\n";

// How long a start waits for an instance that holds the lock to answer. A
// live, idle instance answers within milliseconds; this covers one that is
// still starting up or closing down, without leaving the user waiting long.
constexpr int kAnswerDeadlineMs = 5000;
// The pause between two tries while the lock holder has no socket yet.
constexpr int kLockRetryMs = 100;

// What is left of deadline for one wait; never more than kAnswerDeadlineMs.
int RemainingMs(const QDeadlineTimer& deadline) {
  return static_cast<int>(deadline.remainingTime());
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& key, const QString& directory,
                                         QObject* parent)
    : QObject(parent),
      socketPath_(directory + QLatin1Char('/') + key),
      lock_(directory + QLatin1Char('/') + key + QStringLiteral(".lock")) {
  // A first instance holds its lock for its whole run, however long.
  lock_.setStaleLockTime(0);
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptConnections);
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

SingleInstanceGuard::Role SingleInstanceGuard::start(const QByteArray& activationToken) {
  const QDeadlineTimer deadline(kAnswerDeadlineMs);
  for (;;) {
    if (askRunningInstanceForward(activationToken, deadline))
      return Role::HandedOver;
    if (lock_.tryLock(kLockRetryMs))
      return listen() ? Role::First : Role::Unguarded;
    if (lock_.error() != QLockFile::LockFailedError) {
      qCInfo(lcInstance).noquote() << "cannot take the lock; running unguarded";
      return Role::Unguarded;
    }
    if (deadline.hasExpired()) {
      qCInfo(lcInstance).noquote() << "the running instance does not answer";
      return Role::NoAnswer;
    }
  }
}

bool SingleInstanceGuard::askRunningInstanceForward(const QByteArray& activationToken,
                                                    const QDeadlineTimer& deadline) {
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (!socket.waitForConnected(RemainingMs(deadline)))
    return false;
  socket.write(QByteArray(kComeForward) + activationToken + '\n');
  if (!socket.waitForBytesWritten(RemainingMs(deadline)))
    return false;
  QByteArray reply;
  while (!reply.contains('\n') && socket.waitForReadyRead(RemainingMs(deadline))) {
    reply += socket.readAll();
  }
  return reply == kAcknowledge;
}

bool SingleInstanceGuard::listen() {
  // Readable and writable by the user alone: nobody else may call us forward.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  bool listening = server_.listen(socketPath_);
  if (!listening && server_.serverError() == QAbstractSocket::AddressInUseError) {
    // We hold the lock, so the socket file is a crashed instance's leftover.
    QLocalServer::removeServer(socketPath_);
    listening = server_.listen(socketPath_);
  }
  if (listening) {
    qCInfo(lcInstance).noquote() << "listening on" << socketPath_;
  } else {
    qCWarning(lcInstance).noquote()
        << "cannot listen on" << socketPath_ << ":" << server_.errorString();
  }
  return listening;
}

void SingleInstanceGuard::acceptConnections() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
    if (socket->bytesAvailable() > 0)
      answer(socket);
  }
}

void SingleInstanceGuard::answer(QLocalSocket* socket) {
  if (!socket->canReadLine()) {
    // A well-behaved start sends one short line; anything longer is dropped.
    if (socket->bytesAvailable() > 4096)
      socket->abort();
    return;
  }
  const QByteArray line = socket->readLine().chopped(1);
  if (!line.startsWith(kComeForward)) {
    socket->abort();
    return;
  }
  socket->write(kAcknowledge);
  socket->flush();
  qCInfo(lcInstance).noquote() << "asked forward";
  emit activationRequested(line.mid(static_cast<qsizetype>(sizeof(kComeForward) - 1)));
}

QString InstanceGuardDirectory() {
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

}  // namespace tavistry
