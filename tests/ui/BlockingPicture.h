// A named pipe standing for a picture file that takes long to read: whoever
// opens it waits until the test lets go, so a test can look at the window
// while it is busy, for certain and without timing. The look is taken from
// another thread while the window's thread waits in the open.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <chrono>
#include <functional>
#include <thread>

namespace tavistry::test {

class BlockingPicture {
 public:
  explicit BlockingPicture(QString path) : path_(std::move(path)) {
    made_ = ::mkfifo(QFile::encodeName(path_).constData(), 0600) == 0;
  }

  bool made() const { return made_; }
  const QString& path() const { return path_; }

  // Runs work, which must open the picture to read it, on this thread. Once
  // the reader waits in the open, look runs on a helper thread; then the
  // reader goes on and finds an empty file that is no regular file. Returns
  // whether the reader was seen waiting.
  bool whileReaderWaits(const std::function<void()>& work, const std::function<void()>& look) {
    bool seen = false;
    std::thread helper([&] { seen = letReaderGoAfter(look); });
    work();
    helper.join();
    return seen;
  }

 private:
  bool letReaderGoAfter(const std::function<void()>& look) const {
    const QDeadlineTimer safetyNet(20000);
    const QByteArray name = QFile::encodeName(path_);
    // A writer's open that does not wait succeeds only once a reader has the
    // pipe open, or is waiting in its own open.
    int writer = -1;
    while ((writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
      if (safetyNet.hasExpired())
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    look();
    ::close(writer);
    return true;
  }

  QString path_;
  bool made_ = false;
};

}  // namespace tavistry::test
