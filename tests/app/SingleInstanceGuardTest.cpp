// The single-instance guard across real processes: the built program is
// started twice under the offscreen platform, in a runtime directory of the
// test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

#include "../QtTestPrinters.h"
#include "ProgramInstance.h"

namespace {

using Instance = tavistry::test::ProgramInstance;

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

TEST_F(SingleInstanceGuardTest, FirstInstanceStillLoadingComesForwardAtOnce) {
  // A pipe stands for a picture that takes long to load: the first instance
  // reads it beside its window until the test writes to it, so a load runs
  // for certain while the later start hands over.
  const QString slowPicture = runtime.filePath(QStringLiteral("slow.png"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(slowPicture).constData(), 0600), 0);
  Instance first(runtime.path(), {slowPicture});
  ASSERT_TRUE(first.waitForLog(QStringLiteral("loading 1 file(s) given")))
      << first.log().toStdString();

  // The later start names its pictures relative to its own folder; the first
  // instance gets them absolute, ready for its empty slots.
  QProcessEnvironment launch;
  launch.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("launch_TIME42"));
  Instance second(runtime.path(), {QStringLiteral("b.png"), QStringLiteral("c d.png")}, launch);
  ASSERT_TRUE(second.waitForEnd()) << second.log().toStdString();
  EXPECT_EQ(second.process().exitCode(), 0) << second.log().toStdString();
  const QDir here = QDir::current();
  const QString expectedFiles = QStringLiteral("asked forward with 2 file(s): %1, %2")
                                    .arg(here.absoluteFilePath(QStringLiteral("b.png")),
                                         here.absoluteFilePath(QStringLiteral("c d.png")));
  EXPECT_TRUE(first.waitForLog(expectedFiles)) << first.log().toStdString();
  // The window's thread waits for no load: it comes forward while the pipe
  // still has no writer.
  EXPECT_TRUE(first.waitForLog(QStringLiteral("brought forward"))) << first.log().toStdString();
  EXPECT_EQ(first.process().state(), QProcess::Running);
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
