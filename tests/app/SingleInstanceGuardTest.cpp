// The single-instance guard across real processes: the built program is
// started twice under the offscreen platform, in a runtime directory of the
// test's own. Waits end on the processes' output or end; timeouts are safety
// nets.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <memory>

#include "../QtTestPrinters.h"

namespace {

constexpr int kSafetyNetMs = 20000;

// One start of the program, with the guard's log switched on.
class Instance {
 public:
  explicit Instance(const QString& runtimeDir) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("tavistry.instance.info=true"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setReadChannel(QProcess::StandardError);  // the log is what waits listen to
    process_.start(QStringLiteral(TAVISTRY_EXECUTABLE), QStringList{});
  }

  ~Instance() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(kSafetyNetMs);
    }
  }

  // Waits until the program's log holds text, or the program ends.
  bool waitForLog(const QString& text) {
    readLog();
    while (!log_.contains(text) && process_.waitForReadyRead(kSafetyNetMs))
      readLog();
    readLog();
    return log_.contains(text);
  }

  bool waitForEnd() {
    const bool ended =
        process_.state() == QProcess::NotRunning || process_.waitForFinished(kSafetyNetMs);
    readLog();
    return ended;
  }

  void killAndWait() {
    process_.kill();
    process_.waitForFinished(kSafetyNetMs);
  }

  const QProcess& process() const { return process_; }
  const QString& log() const { return log_; }

 private:
  void readLog() { log_ += QString::fromUtf8(process_.readAllStandardError()); }

  QProcess process_;
  QString log_;
};

class SingleInstanceGuardTest : public ::testing::Test {
 protected:
  QString socketPath() const {
    return runtime.filePath(QStringLiteral("Tavpix_Orvins_Application"));
  }

  // A second start must hand over: end at once with exit code 0, never
  // becoming an instance of its own, and the first must be asked forward.
  void expectHandOver(Instance& first) {
    Instance second(runtime.path());
    ASSERT_TRUE(second.waitForEnd()) << second.log().toStdString();
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0) << second.log().toStdString();
    EXPECT_FALSE(second.log().contains(QStringLiteral("listening")));
    EXPECT_TRUE(first.waitForLog(QStringLiteral("asked forward"))) << first.log().toStdString();
    EXPECT_EQ(first.process().state(), QProcess::Running);
  }

  // A start that meets an instance which holds the lock but does not answer
  // must end on its own, with a message and a failure status, and never
  // become an instance (showing a window) of its own.
  void expectGaveUp(Instance& start) {
    ASSERT_TRUE(start.waitForEnd()) << "still running: " << start.log().toStdString();
    EXPECT_EQ(start.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(start.process().exitCode(), 1) << start.log().toStdString();
    EXPECT_TRUE(start.log().contains(QString::fromUtf8("起動中の Tavistry が応答しません")))
        << start.log().toStdString();
    EXPECT_FALSE(start.log().contains(QStringLiteral("listening")));
    EXPECT_FALSE(start.log().contains(QStringLiteral("unguarded")));
  }

  QTemporaryDir runtime;  // created readable by the user alone, as a runtime directory is
};

TEST_F(SingleInstanceGuardTest, SecondStartAsksTheFirstForwardAndEnds) {
  Instance first(runtime.path());
  ASSERT_TRUE(first.waitForLog(QStringLiteral("listening on"))) << first.log().toStdString();

  const QFile::Permissions permissions = QFileInfo(socketPath()).permissions();
  EXPECT_TRUE(permissions & QFile::WriteOwner);
  EXPECT_FALSE(permissions &
               (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther))
      << "the socket is the user's alone";

  expectHandOver(first);
  expectHandOver(first);
}

TEST_F(SingleInstanceGuardTest, SocketLeftByAKilledInstanceDoesNotBlockTheNextStart) {
  {
    Instance crashed(runtime.path());
    ASSERT_TRUE(crashed.waitForLog(QStringLiteral("listening on")));
    crashed.killAndWait();
  }
  ASSERT_TRUE(QFileInfo::exists(socketPath())) << "a killed instance leaves its socket behind";

  Instance next(runtime.path());
  ASSERT_TRUE(next.waitForLog(QStringLiteral("listening on"))) << next.log().toStdString();
  expectHandOver(next);
}

TEST_F(SingleInstanceGuardTest, StartGivesUpOnAStoppedFirstInstance) {
  Instance first(runtime.path());
  ASSERT_TRUE(first.waitForLog(QStringLiteral("listening on"))) << first.log().toStdString();
  const auto pid = static_cast<pid_t>(first.process().processId());
  ASSERT_EQ(::kill(pid, SIGSTOP), 0);

  Instance second(runtime.path());
  const bool ended = second.waitForEnd();
  ::kill(pid, SIGCONT);
  ASSERT_TRUE(ended) << second.log().toStdString();
  expectGaveUp(second);
  EXPECT_EQ(first.process().state(), QProcess::Running);
}

TEST_F(SingleInstanceGuardTest, StartGivesUpWhileTheLockIsHeldWithoutASocket) {
  // Stands in for a first instance that has taken the lock but never gets as
  // far as listening (stuck while starting).
  QLockFile lock(runtime.filePath(QStringLiteral("Tavpix_Orvins_Application.lock")));
  ASSERT_TRUE(lock.tryLock(0));

  Instance second(runtime.path());
  expectGaveUp(second);
}

}  // namespace
