// Little CMS objects owned the C++ way: one context per session with its own
// error messages (lcms keeps no state between sessions, so sessions on
// different threads never meet), and profiles, curves and transforms that
// release themselves.
#pragma once

#include <lcms2.h>

#include <memory>
#include <string>
#include <type_traits>

namespace tavistry::lcms {

struct ProfileClose {
  void operator()(void* profile) const noexcept { cmsCloseProfile(profile); }
};
struct ToneCurveFree {
  void operator()(cmsToneCurve* curve) const noexcept { cmsFreeToneCurve(curve); }
};
struct TransformDelete {
  void operator()(void* transform) const noexcept { cmsDeleteTransform(transform); }
};

using Profile = std::unique_ptr<void, ProfileClose>;
using ToneCurve = std::unique_ptr<cmsToneCurve, ToneCurveFree>;
using Transform = std::unique_ptr<void, TransformDelete>;

// One lcms context and the message of the last error lcms reported in it.
// Everything made in a session must be released before the session ends.
// Not movable: lcms holds the session's address.
class Session {
 public:
  // Throws std::bad_alloc when lcms cannot set up a context.
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  cmsContext context() const noexcept { return context_; }

  // lcms's text of the last error since the session began; empty when none.
  const std::string& lastError() const noexcept { return lastError_; }

  // From now on lcms's errors are no longer recorded, so that objects of a
  // finished session may be used from several threads at once.
  void stopRecordingErrors() noexcept;

 private:
  static void RecordError(cmsContext context, cmsUInt32Number code, const char* text);

  cmsContext context_ = nullptr;
  std::string lastError_;
};

}  // namespace tavistry::lcms
