// The boundary between our code and libjpeg, shared by the JPEG reader and
// writer. libjpeg's error exit must not return and no C++ exception may cross
// libjpeg's C frames: the exit jumps back to a setjmp in our own frame, and
// the failure is thrown once libjpeg's frames are gone.
#pragma once

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>

#include "imaging/ImagingError.h"

namespace tavistry {

// libjpeg's error manager extended with the jump target of the call in
// progress and what libjpeg said about the data. The manager comes first so
// that libjpeg's pointer to it leads to the trap. Everything here is plain
// data, filled inside libjpeg's frames without allocating.
struct JpegErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  // libjpeg's own text of the error that ended the call in progress.
  char errorText[JMSG_LENGTH_MAX];
  // Warnings about damaged data, counted and never printed. The data ending
  // (libjpeg then supplies an end marker) is counted apart from the rest;
  // the first of the rest keeps its text.
  int endOfDataWarnings;
  int corruptDataWarnings;
  char firstCorruptDataText[JMSG_LENGTH_MAX];
};

// Sets up trap's manager with libjpeg's defaults, except that an error keeps
// its text and jumps to trap.jump, warnings about damaged data are counted,
// and nothing is printed. Returns the manager for the `err` field of a libjpeg
// object; trap must be value-initialised and outlive that object.
jpeg_error_mgr* ArmJpegErrorTrap(JpegErrorTrap& trap);

// Runs call, which makes libjpeg calls only, behind a setjmp on trap.jump.
// Returns false when libjpeg failed (its message code is in trap.manager, its
// text in trap.errorText). call must keep no object with a destructor alive
// across a libjpeg call: the jump back skips call's frame.
template <class Call>
bool CallLibjpeg(JpegErrorTrap& trap, Call&& call) {
  if (setjmp(trap.jump))
    return false;
  call();
  return true;
}

// Counts the error just caught in trap (by CallLibjpeg) as one more warning
// about damaged data, for a step whose failure leaves the result whole.
void CountErrorAsDamage(JpegErrorTrap& trap) noexcept;

// Throws ImagingError with fault and libjpeg's message number in it.
[[noreturn]] void ThrowJpegError(int messageCode, ImagingFault fault);

}  // namespace tavistry
