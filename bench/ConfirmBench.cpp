// Benchmark driver for the window's confirm button, in process: the slots are
// loaded as a user loads them, then CreateBtnClick is pressed with its preview
// closed as soon as it shows, in turn with TAVISTRY_THREADS=1 (the slots
// decoded one after another) and unset (side by side), so that both ways see
// the same machine. Prints medians of wall and processor time and their
// ratios to the sequential confirm.
// Usage: QT_QPA_PLATFORM=offscreen tavistry-bench-confirm RUNS PICTURE...  (1 to 4 PICTUREs)
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/mainwindow/MainFrm.h"

namespace {

struct Way {
  const char* name;
  const char* threads;  // TAVISTRY_THREADS, or nullptr for unset
  std::vector<double> wallSeconds;
  std::vector<double> cpuSeconds;
};

double ProcessorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[(values.size() - 1) / 2];
}

// Closes the preview from its own modal loop; until it shows (the sheet is
// built beside the window's event loop first), looks again every few
// milliseconds, which costs the decodes next to nothing.
constexpr int kLookAgainMilliseconds = 5;

void CloseThePreviewOnceItShows(int delay = 0) {
  QTimer::singleShot(delay, [] {
    if (QWidget* preview = QApplication::activeModalWidget()) {
      preview->close();
    } else {
      CloseThePreviewOnceItShows(kLookAgainMilliseconds);
    }
  });
}

// One press of the confirm button, its preview closed from the preview's own
// modal loop as a user closing it at once would.
void Confirm(tavistry::TQuillMain& window, Way& way) {
  if (way.threads != nullptr) {
    qputenv("TAVISTRY_THREADS", way.threads);
  } else {
    qunsetenv("TAVISTRY_THREADS");
  }
  CloseThePreviewOnceItShows();
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ProcessorSeconds();
  window.CreateBtnClick();
  way.cpuSeconds.push_back(ProcessorSeconds() - cpuStart);
  way.wallSeconds.push_back(
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Qt's warnings of the offscreen platform (window hints it cannot honour)
// would bury the table; only critical messages are printed.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietMessages);
  QApplication application(argc, argv);
  const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
  if (runs < 1 || argc < 3 || argc > 3 + tavistry::TQuillMain::kSlotCount - 1) {
    std::fprintf(stderr, "usage: tavistry-bench-confirm RUNS PICTURE...  (1 to 4 PICTUREs)\n");
    return 2;
  }
  tavistry::TQuillMain window;
  for (int slot = 1; slot < argc - 1; ++slot)
    window.LoadSlotPicture(slot, QString::fromLocal8Bit(argv[slot + 1]));
  window.WaitForSlotLoads();
  for (int slot = 1; slot < argc - 1; ++slot) {
    if (window.slotRecord(slot).source.empty()) {
      std::fprintf(stderr, "tavistry-bench-confirm: cannot load %s\n", argv[slot + 1]);
      return 1;
    }
  }

  std::vector<Way> ways = {{"sequential", "1", {}, {}}, {"threaded", nullptr, {}, {}}};
  for (Way& way : ways)
    Confirm(window, way);  // warm-up: page cache, allocator
  for (Way& way : ways) {
    way.wallSeconds.clear();
    way.cpuSeconds.clear();
  }
  for (int run = 0; run < runs; ++run) {
    for (Way& way : ways)
      Confirm(window, way);
  }

  const double wallBase = Median(ways[0].wallSeconds);
  const double cpuBase = Median(ways[0].cpuSeconds);
  std::printf("%-22s %9s %8s %9s %8s\n", "contender", "wall (s)", "x seq", "cpu (s)", "x seq");
  for (const Way& way : ways) {
    const double wall = Median(way.wallSeconds);
    const double cpu = Median(way.cpuSeconds);
    std::printf("confirm_%-14s %9.3f %8.2f %9.3f %8.2f\n", way.name, wall, wall / wallBase, cpu,
                cpu / cpuBase);
  }
  std::printf("(medians of %d interleaved presses)\n", runs);
  return 0;
}
