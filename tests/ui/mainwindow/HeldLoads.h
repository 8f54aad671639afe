// Slot loads whose progress the test controls: each load records its file,
// then waits until the test lets that file through (it then loads the real
// file as a slot does), tells it to fail, or the load's stop is requested (it
// then gives up as a stopped decode does, unless the fixture is made to
// ignore stops, as libheif's decode does). A load still waiting when its
// safety net runs out fails instead of hanging the test. The loads share the
// fixture's state, so one that outlives the test finds it still there; every
// load is let go when the fixture goes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "ModalAnswer.h"
#include "imaging/bitmap/StoppableRows.h"
#include "ui/mainwindow/SlotLoads.h"

namespace tavistry::test {

class HeldLoads {
 public:
  enum class Stops { Honoured, Ignored };

  explicit HeldLoads(Stops stops = Stops::Honoured) {
    state_->honourStops = stops == Stops::Honoured;
  }
  HeldLoads(const HeldLoads&) = delete;
  HeldLoads& operator=(const HeldLoads&) = delete;
  ~HeldLoads() {
    const std::lock_guard lock(state_->mutex);
    state_->gone = true;
    state_->changed.notify_all();
  }

  SlotLoads::Decode decode() const {
    return [state = state_](const std::string& path, std::int32_t boxWidth, std::int32_t boxHeight,
                            int decoderThreads, std::stop_token stop) {
      Hold(*state, path, stop);
      return LoadSlot(path, boxWidth, boxHeight, decoderThreads,
                      state->honourStops ? stop : std::stop_token());
    };
  }

  // Lets the loads of path go on; they then load the file.
  void letThrough(const QString& path) { settle(path, Fate::Through); }
  // Makes the loads of path fail.
  void fail(const QString& path) { settle(path, Fate::Fail); }

  // The files asked for so far, in the order their loads started.
  std::vector<QString> started() const {
    const std::lock_guard lock(state_->mutex);
    return state_->started;
  }
  // How many loads gave up because their stop was requested.
  int stopped() const {
    const std::lock_guard lock(state_->mutex);
    return state_->stopped;
  }

 private:
  enum class Fate { Held, Through, Fail };

  struct State {
    std::mutex mutex;
    std::condition_variable_any changed;
    std::map<std::string, Fate> fates;
    std::vector<QString> started;
    int stopped = 0;
    bool gone = false;
    bool honourStops = true;
  };

  void settle(const QString& path, Fate fate) {
    const std::lock_guard lock(state_->mutex);
    state_->fates[path.toStdString()] = fate;
    state_->changed.notify_all();
  }

  static void Hold(State& state, const std::string& path, std::stop_token stop) {
    std::unique_lock lock(state.mutex);
    state.started.push_back(QString::fromStdString(path));
    const auto settled = [&] {
      const auto fate = state.fates.find(path);
      return state.gone || (fate != state.fates.end() && fate->second != Fate::Held);
    };
    const std::stop_token heeded = state.honourStops ? stop : std::stop_token();
    const bool ended = state.changed.wait_for(
        lock, heeded, std::chrono::milliseconds(kSafetyNetMilliseconds), settled);
    if (heeded.stop_requested()) {
      ++state.stopped;
      throw DecodeStopped();
    }
    if (!ended)
      throw std::runtime_error("never let through: " + path);
    if (state.fates[path] == Fate::Fail)
      throw std::runtime_error("told to fail: " + path);
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tavistry::test
