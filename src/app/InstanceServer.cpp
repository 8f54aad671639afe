// Each connection carries one request; the answer is written before the
// request is passed on, so the later start can end while the window has not
// yet looked at it.
#include "app/InstanceServer.h"

#include <QLocalSocket>
#include <QVariant>

#include "app/InstanceLog.h"

namespace tavistry {
namespace {

constexpr char kAcknowledge[] = "ok\n";
// Where a connection keeps what it received until its request is complete.
constexpr char kReceivedProperty[] = "tavistryReceived";

}  // namespace

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(this) {
  connect(&server_, &QLocalServer::newConnection, this, &InstanceServer::acceptConnections);
}

bool InstanceServer::listen(const QString& path) {
  // Readable and writable by the user alone: nobody else may call us forward.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  bool listening = server_.listen(path);
  if (!listening && server_.serverError() == QAbstractSocket::AddressInUseError) {
    QLocalServer::removeServer(path);
    listening = server_.listen(path);
  }
  if (listening) {
    qCInfo(lcInstance).noquote() << "listening on" << path;
  } else {
    qCWarning(lcInstance).noquote() << "cannot listen on" << path << ":" << server_.errorString();
  }
  return listening;
}

void InstanceServer::acceptConnections() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
    if (socket->bytesAvailable() > 0)
      readRequest(socket);
  }
}

void InstanceServer::readRequest(QLocalSocket* socket) {
  const QByteArray received = socket->property(kReceivedProperty).toByteArray() + socket->readAll();
  const DecodedInstanceRequest decoded = DecodeInstanceRequest(received);
  switch (decoded.state) {
    case DecodedInstanceRequest::State::Incomplete:
      socket->setProperty(kReceivedProperty, received);
      return;
    case DecodedInstanceRequest::State::Invalid:
      socket->abort();
      return;
    case DecodedInstanceRequest::State::Complete:
      break;
  }
  socket->setProperty(kReceivedProperty, QVariant());
  socket->write(kAcknowledge);
  socket->flush();
  qCInfo(lcInstance).noquote() << "asked forward with" << decoded.request.files.size()
                               << "file(s):" << decoded.request.files.join(QStringLiteral(", "));
  emit requestReceived(decoded.request);
}

}  // namespace tavistry
