// A decode for the preview pane whose progress the test controls: each call
// records its file and the thread it runs on, then waits until the test lets
// that file through, and gives a small picture recorded with a fixed size. A
// call still waiting when its safety net runs out fails instead of hanging the
// test. The calls share the gate's state, so a call that outlives the test
// finds it still there; the gate lets every call through when it goes.
#pragma once

#include <QSize>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "ModalAnswer.h"
#include "ui/dialogs/PreviewDecoder.h"

namespace tavistry::test {

class GatedDecode {
 public:
  // The size recorded for every picture this decode gives.
  static constexpr QSize kSourceSize{1200, 900};

  GatedDecode() = default;
  GatedDecode(const GatedDecode&) = delete;
  GatedDecode& operator=(const GatedDecode&) = delete;
  ~GatedDecode() {
    const std::lock_guard lock(state_->mutex);
    state_->everything = true;
    state_->changed.notify_all();
  }

  PreviewDecoder::Decode decode() const {
    return [state = state_](const std::string& path, std::int32_t, std::int32_t, int,
                            const std::stop_token&) { return Run(*state, path); };
  }

  void letThrough(const QString& path) {
    const std::lock_guard lock(state_->mutex);
    state_->open.insert(path.toStdString());
    state_->changed.notify_all();
  }

  // The files asked for so far, in order.
  std::vector<QString> started() const {
    const std::lock_guard lock(state_->mutex);
    return state_->started;
  }

  // The threads the calls ran on.
  std::vector<std::thread::id> threads() const {
    const std::lock_guard lock(state_->mutex);
    return state_->threads;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::set<std::string> open;
    bool everything = false;
    std::vector<QString> started;
    std::vector<std::thread::id> threads;
  };

  static LoadedSlot Run(State& state, const std::string& path) {
    std::unique_lock lock(state.mutex);
    state.started.push_back(QString::fromStdString(path));
    state.threads.push_back(std::this_thread::get_id());
    const bool through =
        state.changed.wait_for(lock, std::chrono::milliseconds(kSafetyNetMilliseconds),
                               [&] { return state.everything || state.open.count(path) > 0; });
    if (!through)
      throw std::runtime_error("never let through: " + path);
    SlotRecord record{PictureSource(path), kSourceSize.width(), kSourceSize.height()};
    return LoadedSlot{std::move(record), Bitmap(40, 30)};
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tavistry::test
