// The instance lock in one process standing for two starts: one holder at a
// time, and the lock free again once its holder lets go (as when the first
// instance ends). On Linux a lock file, on Windows the named mutex.
#include "app/InstanceLock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

namespace tavistry {
namespace {

// A name of this test run's own: on Windows the mutex is shared by the
// whole session, where the program itself may be running.
QString TestKey() {
  return QStringLiteral("TavistryInstanceLockTest-%1").arg(QCoreApplication::applicationPid());
}

TEST(InstanceLock, OneHolderAtATimeAndFreeOnceItLetsGo) {
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  auto first = std::make_unique<InstanceLock>(TestKey(), directory.path());
  ASSERT_EQ(first->tryTake(0), InstanceLock::Outcome::Taken);
  EXPECT_EQ(first->tryTake(0), InstanceLock::Outcome::Taken) << "the holder keeps it";

  InstanceLock second(TestKey(), directory.path());
  EXPECT_EQ(second.tryTake(0), InstanceLock::Outcome::HeldElsewhere);
  EXPECT_EQ(second.tryTake(50), InstanceLock::Outcome::HeldElsewhere);

  first.reset();
  EXPECT_EQ(second.tryTake(0), InstanceLock::Outcome::Taken);
}

}  // namespace
}  // namespace tavistry
