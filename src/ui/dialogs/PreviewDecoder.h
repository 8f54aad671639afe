// The preview pane's decodes, run off the GUI thread so that neither opening a
// dialog nor moving through a folder of large pictures ever waits for one.
// Only the newest request counts. A decode cannot be stopped once begun, so
// few run at once and at most one request waits for its turn: moving fast
// through a folder leaves no backlog, and a result for anything but the
// newest request is dropped.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "sheet/SlotPicture.h"

namespace tavistry {

class GuiMailbox;

// What became of one request: the picture as a slot would load it, or why it
// cannot be shown.
struct PreviewOutcome {
  std::optional<LoadedSlot> loaded;
  QString failureReason;  // when loaded is empty; may be empty too
};

class PreviewDecoder : public QObject {
  Q_OBJECT

 public:
  // One decode: the picture at path (UTF-8) fitted into a box of boxWidth x
  // boxHeight device pixels, by a decoder of decoderThreads threads. Runs on
  // a thread of its own, so it touches no widget; it should give up once
  // stop is requested (a newer request came). Whatever it throws becomes the
  // outcome's failure reason.
  using Decode =
      std::function<LoadedSlot(const std::string& path, std::int32_t boxWidth,
                               std::int32_t boxHeight, int decoderThreads, std::stop_token stop)>;

  // The most decodes that run at once: a second one lets a new choice start
  // while an abandoned large picture is still decoding (a stopped decode ends
  // at its next batch of rows, but libheif's cannot be interrupted); more
  // would only share the processor with pictures nobody waits for.
  static constexpr int kMostAtOnce = 2;

  // Decodes as a slot loads (LoadSlot).
  explicit PreviewDecoder(QObject* parent = nullptr);
  // Running decodes finish on their own and their results go nowhere: a
  // large picture would otherwise hold up closing the program.
  ~PreviewDecoder() override;

  // Replaces the decode, for decodes whose progress a test controls.
  void setDecode(Decode decode) { decode_ = std::move(decode); }

  // Asks for the picture at path fitted into deviceBox, superseding every
  // earlier request. It starts now when fewer than kMostAtOnce decodes run,
  // else as soon as one ends unless a newer request comes first. A decode
  // already running for the same path and box is taken over, not repeated.
  // decoded() follows on the GUI thread, or at once when no thread can be
  // started. Never throws.
  void request(const QString& path, QSize deviceBox);

  // Withdraws the newest request: nothing more is emitted until the next.
  void withdraw();

  // How many decodes are running, abandoned ones included.
  int running() const noexcept { return static_cast<int>(jobs_.size()); }

 signals:
  // The outcome of the newest request.
  void decoded(const QString& path, const PreviewOutcome& outcome);

 private:
  struct Job {
    std::uint64_t id;
    QString path;
    QSize box;
    std::uint64_t request;  // the request it serves; older ones are dropped
    std::stop_source stop;  // requested once a newer request supersedes it
  };
  struct Waiting {
    QString path;
    QSize box;
  };

  void start(const QString& path, QSize box);
  void startThread(std::uint64_t id, const QString& path, QSize box, std::stop_token stop);
  void stopSuperseded();
  void finish(std::uint64_t id, const PreviewOutcome& outcome);

  Decode decode_;
  std::shared_ptr<GuiMailbox> mailbox_;
  std::vector<Job> jobs_;
  std::optional<Waiting> waiting_;
  std::uint64_t newestRequest_ = 0;
  std::uint64_t nextJob_ = 0;
};

}  // namespace tavistry
