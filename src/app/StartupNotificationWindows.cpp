// Windows shows a launch's busy cursor until the started program shows a
// window or ends, by itself: there is no feedback to end, and no launch id to
// activate a window with.
#include "app/StartupNotification.h"

namespace tavistry {

bool EndLaunchFeedback(const QByteArray& /*startupId*/) {
  return false;
}

bool ActivateForLaunch(QWindow& /*window*/, const QByteArray& /*startupId*/) {
  return false;
}

}  // namespace tavistry
