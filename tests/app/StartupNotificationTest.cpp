// The X11 launch-feedback messages as bytes: the remove message for an id, its
// cut into client-message pieces, and the launch time an id carries. The
// messages reaching a real X server are tested in LaunchFeedbackTest.
#include "app/StartupNotification.h"

#include <gtest/gtest.h>

namespace tavistry {
namespace {

TEST(StartupNotification, RemoveMessageQuotesWhatNeedsIt) {
  const struct {
    QByteArray id;
    QByteArray message;
  } cases[] = {
      {"plain_TIME123", "remove: ID=plain_TIME123"},
      {"with space", "remove: ID=\"with space\""},
      {"q\"uote", "remove: ID=\"q\\\"uote\""},
      {"back\\slash", "remove: ID=\"back\\\\slash\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StartupRemoveMessage(c.id), c.message) << c.id.toStdString();
}

TEST(StartupNotification, PiecesCarryTheMessageAndItsEndIn20Bytes) {
  for (const qsizetype length : {0, 1, 19, 20, 21, 39, 40, 100}) {
    const QByteArray message(length, 'm');
    const std::vector<QByteArray> pieces = StartupInfoPieces(message);
    ASSERT_EQ(static_cast<qsizetype>(pieces.size()), length / 20 + 1) << length;
    QByteArray joined;
    for (const QByteArray& piece : pieces) {
      EXPECT_EQ(piece.size(), 20);
      joined += piece;
    }
    // The message, its NUL, then only padding.
    EXPECT_EQ(joined.left(length), message);
    EXPECT_EQ(joined.mid(length), QByteArray(joined.size() - length, '\0')) << length;
  }
}

TEST(StartupNotification, LaunchTimeFromTheId) {
  const struct {
    QByteArray id;
    std::uint32_t time;
  } cases[] = {
      {"xdg-launch/host/123-0-host_TIME3456789", 3456789},
      {"_TIME0", 0},
      {"no time here", 0},
      {"bad_TIMEabc", 0},
      {"a_TIME1_TIME2", 2},
      {"", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StartupIdTime(c.id), c.time) << c.id.toStdString();
}

TEST(StartupNotification, NothingIsSentWithoutX11) {
  // The tests run on the offscreen platform.
  EXPECT_FALSE(EndLaunchFeedback("launch_TIME1"));
}

}  // namespace
}  // namespace tavistry
