// One real start of the built desktop program for the tests of the single
// instance: its own runtime directory, the guard's log switched on and read
// from standard error. Waits end on the program's output or end; timeouts are
// safety nets.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tavistry::test {

class ProgramInstance {
 public:
  static constexpr int kSafetyNetMs = 20000;

  // Starts the program with arguments. environment adds to (or overrides) the
  // test's own; the platform is offscreen unless it names another.
  explicit ProgramInstance(const QString& runtimeDir, const QStringList& arguments = {},
                           const QProcessEnvironment& environment = {}) {
    QProcessEnvironment full = QProcessEnvironment::systemEnvironment();
    full.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    full.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    full.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tavistry.instance.info=true"));
    full.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    full.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    full.insert(environment);
    process_.setProcessEnvironment(full);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setReadChannel(QProcess::StandardError);  // the log is what waits listen to
    process_.start(QStringLiteral(TAVISTRY_EXECUTABLE), arguments);
  }

  ~ProgramInstance() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(kSafetyNetMs);
    }
  }

  ProgramInstance(const ProgramInstance&) = delete;
  ProgramInstance& operator=(const ProgramInstance&) = delete;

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
  // What the program logged so far, as last read.
  const QString& log() {
    readLog();
    return log_;
  }

 private:
  void readLog() { log_ += QString::fromUtf8(process_.readAllStandardError()); }

  QProcess process_;
  QString log_;
};

}  // namespace tavistry::test
