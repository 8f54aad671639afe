// Each decode runs on a detached thread of its own and posts its outcome to
// the GUI thread through a mailbox the decoder closes when it is destroyed:
// a thread that ends later finds it closed and drops its result, so nothing
// ever waits for a decode, not even the program's exit.
#include "ui/dialogs/PreviewDecoder.h"

#include <QMetaObject>
#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "ui/dialogs/PreviewTexts.h"

namespace tavistry {

struct PreviewDecoder::Mailbox {
  explicit Mailbox(PreviewDecoder* decoder) : receiver(decoder) {}

  std::mutex mutex;
  PreviewDecoder* receiver;  // null once the decoder is gone
};

namespace {

PreviewOutcome Outcome(const PreviewDecoder::Decode& decode, const std::string& path, QSize box) {
  try {
    return PreviewOutcome{decode(path, box.width(), box.height()), {}};
  } catch (const std::exception& error) {
    return PreviewOutcome{std::nullopt, PreviewFailureReason(error)};
  } catch (...) {
    // Nothing may leave the thread; a failure of no known kind has no reason.
    return PreviewOutcome{std::nullopt, QString()};
  }
}

}  // namespace

PreviewDecoder::PreviewDecoder(QObject* parent)
    : QObject(parent), decode_(LoadSlot), mailbox_(std::make_shared<Mailbox>(this)) {}

PreviewDecoder::~PreviewDecoder() {
  const std::lock_guard lock(mailbox_->mutex);
  mailbox_->receiver = nullptr;
}

void PreviewDecoder::request(const QString& path, QSize deviceBox) {
  ++newestRequest_;
  waiting_.reset();
  const auto same = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) {
    return job.path == path && job.box == deviceBox;
  });
  if (same != jobs_.end())
    same->request = newestRequest_;
  else if (running() < kMostAtOnce)
    start(path, deviceBox);
  else
    waiting_ = Waiting{path, deviceBox};
}

void PreviewDecoder::withdraw() {
  ++newestRequest_;
  waiting_.reset();
}

void PreviewDecoder::start(const QString& path, QSize box) {
  const std::uint64_t id = nextJob_++;
  try {
    startThread(id, path, box);
  } catch (const std::exception& error) {
    // No thread to be had: the request ends here, as a decode that failed.
    emit decoded(path, PreviewOutcome{std::nullopt, PreviewFailureReason(error)});
    return;
  }
  jobs_.push_back(Job{id, path, box, newestRequest_});
}

void PreviewDecoder::startThread(std::uint64_t id, const QString& path, QSize box) {
  std::thread([mailbox = mailbox_, decode = decode_, id, path = path.toStdString(), box] {
    try {
      // Shared, so the posted call can be copied as Qt requires.
      auto outcome = std::make_shared<const PreviewOutcome>(Outcome(decode, path, box));
      // Posted under the lock, so the receiver cannot go while the call is
      // posted; once it is gone, Qt discards the calls still posted to it.
      const std::lock_guard lock(mailbox->mutex);
      if (PreviewDecoder* receiver = mailbox->receiver) {
        QMetaObject::invokeMethod(
            receiver, [receiver, id, outcome] { receiver->finish(id, *outcome); },
            Qt::QueuedConnection);
      }
    } catch (...) {
      // No memory left to post the outcome. Nothing may leave the thread;
      // the pane keeps its placeholder until the next selection.
    }
  }).detach();
}

void PreviewDecoder::finish(std::uint64_t id, const PreviewOutcome& outcome) {
  const auto job =
      std::find_if(jobs_.begin(), jobs_.end(), [id](const Job& each) { return each.id == id; });
  if (job == jobs_.end())
    return;
  const Job ended = *job;
  jobs_.erase(job);
  if (waiting_) {
    start(waiting_->path, waiting_->box);
    waiting_.reset();
  }
  if (ended.request == newestRequest_)
    emit decoded(ended.path, outcome);
}

}  // namespace tavistry
