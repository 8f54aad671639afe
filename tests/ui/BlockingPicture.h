// A named pipe standing for a picture file that takes long to read: whoever
// opens it waits until the test lets go, so a test can look at the window
// while it is busy, for certain and without timing. The look is taken from a
// helper thread once Linux shows the window's thread waiting in the open of
// this very pipe (/proc/self/task/TID/syscall, the name read through
// /proc/self/mem); only then is the pipe given a writer, which ends the wait.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QList>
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

  // Runs work, which must open the picture to read it, on this thread. While
  // this thread waits in that open, look runs on a helper thread; then the
  // open returns and work goes on with a file that is no regular file.
  // Returns whether the wait was seen.
  bool whileReaderWaits(const std::function<void()>& work, const std::function<void()>& look) {
    const auto reader = static_cast<pid_t>(::syscall(SYS_gettid));
    bool seen = false;
    std::thread helper([&] { seen = letReaderGoAfter(reader, look); });
    work();
    helper.join();
    return seen;
  }

 private:
  bool letReaderGoAfter(pid_t reader, const std::function<void()>& look) const {
    const QDeadlineTimer safetyNet(20000);
    while (!waitsOpeningThis(reader)) {
      if (safetyNet.hasExpired())
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    look();
    const int writer = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CLOEXEC);
    if (writer >= 0)
      ::close(writer);
    return writer >= 0;
  }

  // Whether thread reader is in an open of this pipe's name.
  bool waitsOpeningThis(pid_t reader) const {
    QFile state(QStringLiteral("/proc/self/task/%1/syscall").arg(reader));
    if (!state.open(QIODevice::ReadOnly))
      return false;
    const QList<QByteArray> fields = state.readAll().trimmed().split(' ');
    bool isNumber = false;
    const long call = fields.value(0).toLong(&isNumber);
    if (!isNumber || call != SYS_openat || fields.size() < 3)
      return false;
    // openat's second argument is the name.
    const quintptr address = fields[2].toULongLong(&isNumber, 16);
    return isNumber && memoryHolds(address, QFile::encodeName(path_) + '\0');
  }

  // Reads through /proc/self/mem, which fails cleanly where nothing is mapped.
  static bool memoryHolds(quintptr address, const QByteArray& expected) {
    const int memory = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memory < 0)
      return false;
    QByteArray actual(expected.size(), '\0');
    const ssize_t read = ::pread(memory, actual.data(), static_cast<size_t>(actual.size()),
                                 static_cast<off_t>(address));
    ::close(memory);
    return read == actual.size() && actual == expected;
  }

  QString path_;
  bool made_ = false;
};

}  // namespace tavistry::test
