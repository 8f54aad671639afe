// The request on the instance channel: whatever a later start sends comes out
// whole at the running end, however the bytes arrive, and anything that is
// not a request is refused before it is complete.
#include "app/InstanceRequest.h"

#include <gtest/gtest.h>

#include "../QtTestPrinters.h"

namespace tavistry {
namespace {

using State = DecodedInstanceRequest::State;

TEST(InstanceRequest, ComesOutAsSentInAnyPieces) {
  const InstanceRequest requests[] = {
      {},
      {QByteArray("launch_TIME42"), {}},
      {QByteArray("token with spaces\\and\"quotes"), {QStringLiteral("/pictures/a.png")}},
      {{},
       {QStringLiteral("/p/写真 1.jpg"), QStringLiteral("/p/two\nlines.png"),
        QStringLiteral("/p/100%.bmp"), QString()}},
  };
  for (const InstanceRequest& request : requests) {
    const QByteArray message = EncodeInstanceRequest(request);
    // Every prefix is incomplete (never invalid), the whole is the request.
    for (qsizetype length = 0; length < message.size(); ++length) {
      EXPECT_EQ(DecodeInstanceRequest(message.left(length)).state, State::Incomplete)
          << message.left(length).toStdString();
    }
    const DecodedInstanceRequest decoded = DecodeInstanceRequest(message);
    EXPECT_EQ(decoded.state, State::Complete) << message.toStdString();
    EXPECT_EQ(decoded.request.activationToken, request.activationToken);
    EXPECT_EQ(decoded.request.files, request.files);
  }
}

TEST(InstanceRequest, RefusesWhatIsNoRequest) {
  const QByteArray tooLong =
      "forward \n" + QByteArray("file ") + QByteArray(kMaxInstanceRequestBytes, 'a') + "\nend\n";
  const QByteArray invalid[] = {
      "GET / HTTP/1.1\r\n",  // a stray client, refused at its first bytes
      "x",
      "file /a.png\nend\n",  // no forward line first
      "forward \nopen /a.png\nend\n",
      "forward \nend\nfile /a.png\n",  // something after the end
      "forward \nend\nx",
      tooLong,
  };
  for (const QByteArray& message : invalid)
    EXPECT_EQ(DecodeInstanceRequest(message).state, State::Invalid)
        << message.left(40).toStdString();
}

}  // namespace
}  // namespace tavistry
