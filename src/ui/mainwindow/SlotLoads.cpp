// Each load runs on a background thread of its own and posts its outcome
// through the window's mailbox; the GUI thread alone keeps the requests, so
// which result lands is decided there, by request id, never by which thread
// ends first.
#include "ui/mainwindow/SlotLoads.h"

#include <QMetaObject>
#include <algorithm>
#include <exception>
#include <utility>

#include "sheet/DecodeSharing.h"
#include "ui/shared/BackgroundThreads.h"
#include "ui/shared/GuiMailbox.h"

namespace tavistry {
namespace {

std::optional<LoadedSlot> Load(const SlotLoads::Decode& decode, const std::string& path, QSize box,
                               int decoderThreads, const std::stop_token& stop) {
  try {
    return decode(path, box.width(), box.height(), decoderThreads, stop);
  } catch (...) {
    // Every failure, a stop included, is a load that gave nothing.
    return std::nullopt;
  }
}

}  // namespace

SlotLoads::SlotLoads(int slotCount, std::size_t picturesAtOnce, QObject* parent)
    : QObject(parent),
      decode_(LoadSlot),
      mailbox_(GuiMailbox::For(this)),
      picturesAtOnce_(
          picturesAtOnce != 0
              ? picturesAtOnce
              : ShareCores(static_cast<std::size_t>(std::max(1, slotCount))).picturesAtOnce) {}

SlotLoads::~SlotLoads() {
  mailbox_->close();
  for (Request& request : wanted_)
    request.stop.request_stop();
}

std::vector<SlotLoads::Request>::iterator SlotLoads::findSlot(int slot) {
  return std::find_if(wanted_.begin(), wanted_.end(),
                      [slot](const Request& request) { return request.slot == slot; });
}

void SlotLoads::request(int slot, const QString& path, QSize deviceBox) {
  withdraw(slot);
  wanted_.push_back(Request{nextId_++, slot, path, deviceBox, {}, false});
  startWaiting();
}

void SlotLoads::cancel(int slot) {
  if (withdraw(slot) && wanted_.empty())
    emit allEnded();
}

bool SlotLoads::withdraw(int slot) {
  const auto found = findSlot(slot);
  if (found == wanted_.end())
    return false;
  found->stop.request_stop();
  if (found->started)
    abandoned_.push_back(found->id);
  wanted_.erase(found);
  return true;
}

bool SlotLoads::loading(int slot) const {
  return std::any_of(wanted_.begin(), wanted_.end(),
                     [slot](const Request& request) { return request.slot == slot; });
}

bool SlotLoads::anyLoading() const {
  return !wanted_.empty();
}

int SlotLoads::running() const {
  return wantedRunning() + static_cast<int>(abandoned_.size());
}

int SlotLoads::wantedRunning() const {
  return static_cast<int>(std::count_if(wanted_.begin(), wanted_.end(),
                                        [](const Request& request) { return request.started; }));
}

void SlotLoads::startWaiting() {
  // Stopped loads still running are not counted: they end at their next batch
  // of rows, and the newest request should not wait for them.
  const DecodeShare share = ShareCores(wanted_.size(), picturesAtOnce_);
  for (Request& request : wanted_) {
    if (static_cast<std::size_t>(wantedRunning()) >= share.picturesAtOnce)
      break;
    if (!request.started)
      start(request, share.threadsPerPicture);
  }
}

void SlotLoads::start(Request& request, int decoderThreads) {
  request.started = true;
  const std::uint64_t id = request.id;
  try {
    StartBackgroundThread([this, mailbox = mailbox_, decode = decode_, id,
                           path = request.path.toStdString(), box = request.box,
                           stop = request.stop.get_token(), decoderThreads] {
      // Shared, so the posted call can be copied as Qt requires.
      auto loaded = std::make_shared<std::optional<LoadedSlot>>(
          Load(decode, path, box, decoderThreads, stop));
      // this is reached only through the mailbox, which it closes when it goes.
      mailbox->post([this, id, loaded] { finish(id, loaded); });
    });
  } catch (const std::exception&) {
    // No thread to be had: the load fails as any load may, once the caller
    // is done asking.
    QMetaObject::invokeMethod(
        this, [this, id] { finish(id, std::make_shared<std::optional<LoadedSlot>>()); },
        Qt::QueuedConnection);
  }
}

void SlotLoads::finish(std::uint64_t id, const std::shared_ptr<std::optional<LoadedSlot>>& loaded) {
  const auto abandoned = std::find(abandoned_.begin(), abandoned_.end(), id);
  if (abandoned != abandoned_.end()) {
    abandoned_.erase(abandoned);
    startWaiting();
    return;
  }
  const auto found = std::find_if(wanted_.begin(), wanted_.end(),
                                  [id](const Request& request) { return request.id == id; });
  if (found == wanted_.end())
    return;
  const int slot = found->slot;
  const QString path = found->path;
  wanted_.erase(found);
  startWaiting();
  emit ended(slot, path, *loaded);
  if (wanted_.empty())
    emit allEnded();
}

}  // namespace tavistry
