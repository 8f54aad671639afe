// The lcms session: a context whose error handler writes into the session.
#include "imaging/colour/LcmsHandles.h"

#include <new>

namespace tavistry::lcms {

Session::Session() : context_(cmsCreateContext(nullptr, this)) {
  if (context_ == nullptr)
    throw std::bad_alloc();
  cmsSetLogErrorHandlerTHR(context_, &Session::RecordError);
}

Session::~Session() {
  cmsDeleteContext(context_);
}

void Session::stopRecordingErrors() noexcept {
  // A null handler restores lcms's own, which does nothing.
  cmsSetLogErrorHandlerTHR(context_, nullptr);
}

void Session::RecordError(cmsContext context, cmsUInt32Number /*code*/, const char* text) {
  auto* session = static_cast<Session*>(cmsGetContextUserData(context));
  if (session == nullptr || text == nullptr)
    return;
  try {
    session->lastError_ = text;
  } catch (...) {
    // lcms is C: nothing may leave this callback. Without memory for the
    // text, the failure itself still reaches the caller.
  }
}

}  // namespace tavistry::lcms
