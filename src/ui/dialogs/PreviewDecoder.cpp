// Each decode runs on a background thread of its own and posts its outcome to
// the GUI thread through a mailbox the decoder closes when it is destroyed:
// a thread that ends later finds it closed and drops its result, so nothing
// ever waits for a decode, not even the program's exit.
#include "ui/dialogs/PreviewDecoder.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "sheet/DecodeSharing.h"
#include "ui/dialogs/PreviewTexts.h"
#include "ui/shared/BackgroundThreads.h"
#include "ui/shared/GuiMailbox.h"

namespace tavistry {
namespace {

PreviewOutcome Outcome(const PreviewDecoder::Decode& decode, const std::string& path, QSize box,
                       int decoderThreads, const std::stop_token& stop) {
  try {
    return PreviewOutcome{decode(path, box.width(), box.height(), decoderThreads, stop), {}};
  } catch (const std::exception& error) {
    return PreviewOutcome{std::nullopt, PreviewFailureReason(error)};
  } catch (...) {
    // Nothing may leave the thread; a failure of no known kind has no reason.
    return PreviewOutcome{std::nullopt, QString()};
  }
}

}  // namespace

PreviewDecoder::PreviewDecoder(QObject* parent)
    : QObject(parent), decode_(LoadSlot), mailbox_(GuiMailbox::For(this)) {}

PreviewDecoder::~PreviewDecoder() {
  mailbox_->close();
  for (Job& job : jobs_)
    job.stop.request_stop();
}

void PreviewDecoder::request(const QString& path, QSize deviceBox) {
  ++newestRequest_;
  waiting_.reset();
  const auto same = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) {
    return job.path == path && job.box == deviceBox && !job.stop.stop_requested();
  });
  if (same != jobs_.end())
    same->request = newestRequest_;
  stopSuperseded();
  if (same != jobs_.end())
    return;
  if (running() < kMostAtOnce)
    start(path, deviceBox);
  else
    waiting_ = Waiting{path, deviceBox};
}

void PreviewDecoder::withdraw() {
  ++newestRequest_;
  waiting_.reset();
  stopSuperseded();
}

void PreviewDecoder::stopSuperseded() {
  for (Job& job : jobs_) {
    if (job.request != newestRequest_)
      job.stop.request_stop();
  }
}

void PreviewDecoder::start(const QString& path, QSize box) {
  const std::uint64_t id = nextJob_++;
  std::stop_source stop;
  try {
    startThread(id, path, box, stop.get_token());
  } catch (const std::exception& error) {
    // No thread to be had: the request ends here, as a decode that failed.
    emit decoded(path, PreviewOutcome{std::nullopt, PreviewFailureReason(error)});
    return;
  }
  jobs_.push_back(Job{id, path, box, newestRequest_, std::move(stop)});
}

void PreviewDecoder::startThread(std::uint64_t id, const QString& path, QSize box,
                                 std::stop_token stop) {
  // The decodes still running (a stopped libheif decode runs on) share the
  // cores with this one.
  const int decoderThreads = ShareCores(static_cast<std::size_t>(running()) + 1).threadsPerPicture;
  StartBackgroundThread([this, mailbox = mailbox_, decode = decode_, id, path = path.toStdString(),
                         box, stop = std::move(stop), decoderThreads] {
    // Shared, so the posted call can be copied as Qt requires.
    auto outcome =
        std::make_shared<const PreviewOutcome>(Outcome(decode, path, box, decoderThreads, stop));
    // this is reached only through the mailbox, which it closes when it goes.
    mailbox->post([this, id, outcome] { finish(id, *outcome); });
  });
}

void PreviewDecoder::finish(std::uint64_t id, const PreviewOutcome& outcome) {
  const auto job =
      std::find_if(jobs_.begin(), jobs_.end(), [id](const Job& each) { return each.id == id; });
  if (job == jobs_.end())
    return;
  const QString path = job->path;
  const bool newest = job->request == newestRequest_;
  jobs_.erase(job);
  if (waiting_) {
    const Waiting next = *waiting_;
    waiting_.reset();
    start(next.path, next.box);
  }
  if (newest)
    emit decoded(path, outcome);
}

}  // namespace tavistry
