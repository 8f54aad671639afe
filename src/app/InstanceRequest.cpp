// Lines rather than a binary frame: the channel stays readable with socat when
// something goes wrong, and a stray client that sends anything else is
// recognised at its first line.
#include "app/InstanceRequest.h"

#include <QFile>
#include <QList>

namespace tavistry {
namespace {

constexpr char kForward[] = "forward ";
constexpr char kFile[] = "file ";
constexpr char kEnd[] = "end";

QByteArray FieldAfter(const QByteArray& line, const char* prefix) {
  return QByteArray::fromPercentEncoding(line.mid(qstrlen(prefix)));
}

}  // namespace

QByteArray EncodeInstanceRequest(const InstanceRequest& request) {
  QByteArray message = kForward + request.activationToken.toPercentEncoding() + '\n';
  for (const QString& file : request.files)
    message += kFile + QFile::encodeName(file).toPercentEncoding() + '\n';
  message += QByteArray(kEnd) + '\n';
  return message;
}

DecodedInstanceRequest DecodeInstanceRequest(const QByteArray& received) {
  using State = DecodedInstanceRequest::State;
  if (received.size() > kMaxInstanceRequestBytes)
    return {State::Invalid, {}};
  QList<QByteArray> lines = received.split('\n');
  // What follows the last newline is a line still on its way.
  const bool lastLineOpen = !lines.back().isEmpty();
  lines.removeLast();

  DecodedInstanceRequest decoded;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    if (i == 0) {
      if (!line.startsWith(kForward))
        return {State::Invalid, {}};
      decoded.request.activationToken = FieldAfter(line, kForward);
    } else if (line.startsWith(kFile)) {
      decoded.request.files.append(QFile::decodeName(FieldAfter(line, kFile)));
    } else if (line == kEnd && i == lines.size() - 1 && !lastLineOpen) {
      decoded.state = State::Complete;
      return decoded;
    } else {
      return {State::Invalid, {}};
    }
  }
  // A first line that cannot become "forward ..." is refused at once.
  if (lines.isEmpty() && lastLineOpen &&
      !QByteArray(kForward).startsWith(received.left(qstrlen(kForward))))
    return {State::Invalid, {}};
  return {State::Incomplete, {}};
}

}  // namespace tavistry
