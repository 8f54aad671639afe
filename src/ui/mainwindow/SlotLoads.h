// The window's slot loads, run beside the window so that its thread never
// waits for a decode. Each slot has at most one wanted load, the newest
// request for it: a newer request or a cancel stops the one before through
// its stop token, and a result lands only while its request is still the
// newest for its slot. Loads start in the order asked, as many at once as the
// cores are shared out (ShareCores), each picture's decoder given its share.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "sheet/SlotPicture.h"

namespace tavistry {

class GuiMailbox;

class SlotLoads : public QObject {
  Q_OBJECT

 public:
  // One load: the picture at path (UTF-8) fitted into a box of boxWidth x
  // boxHeight device pixels, by a decoder of decoderThreads threads. Runs on
  // a thread of its own, so it touches no widget; it should give up with
  // DecodeStopped once stop is requested. Whatever it throws is a failed load.
  using Decode =
      std::function<LoadedSlot(const std::string& path, std::int32_t boxWidth,
                               std::int32_t boxHeight, int decoderThreads, std::stop_token stop)>;

  // Loads for slots 1 to slotCount, as a slot loads (LoadSlot), at most
  // picturesAtOnce at once (0: as ShareCores decides for slotCount pictures).
  explicit SlotLoads(int slotCount, std::size_t picturesAtOnce = 0, QObject* parent = nullptr);
  // Stops every load; those still running end on their own and their results
  // go nowhere, so nothing waits for them.
  ~SlotLoads() override;

  // Replaces the decode, for loads whose progress a test controls.
  void setDecode(Decode decode) { decode_ = std::move(decode); }

  // Asks for the picture at path in slot, fitted into deviceBox, superseding
  // the slot's earlier request (stopped, its result dropped). ended() follows
  // on the GUI thread. Never throws.
  void request(int slot, const QString& path, QSize deviceBox);

  // Withdraws the slot's request: its load is stopped and nothing is emitted
  // for it, but allEnded() when it was the last.
  void cancel(int slot);

  // Whether slot has a request whose result has not landed yet.
  bool loading(int slot) const;
  // Whether any slot has.
  bool anyLoading() const;
  // Loads running now, wanted or not (a stopped one runs to its next batch of
  // rows).
  int running() const;

 signals:
  // The outcome of the slot's newest request: the loaded picture, or nothing
  // when the load failed.
  void ended(int slot, const QString& path, const std::optional<LoadedSlot>& loaded);
  // No slot is loading any more.
  void allEnded();

 private:
  struct Request {
    std::uint64_t id = 0;
    int slot = 0;
    QString path;
    QSize box;
    std::stop_source stop;
    bool started = false;
  };

  // Withdraws the slot's request, if any; returns whether there was one.
  bool withdraw(int slot);
  void startWaiting();
  void start(Request& request, int decoderThreads);
  void finish(std::uint64_t id, const std::shared_ptr<std::optional<LoadedSlot>>& loaded);
  std::vector<Request>::iterator findSlot(int slot);
  int wantedRunning() const;

  Decode decode_;
  std::shared_ptr<GuiMailbox> mailbox_;
  const std::size_t picturesAtOnce_;
  std::vector<Request> wanted_;           // at most one per slot, in the order asked
  std::vector<std::uint64_t> abandoned_;  // started, no longer wanted, still running
  std::uint64_t nextId_ = 1;
};

}  // namespace tavistry
