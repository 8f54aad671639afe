// The boundary between our code and libjpeg, shared by the JPEG decoders and
// the sheet's JPEG encoder. libjpeg's error exit must not return and no C++
// exception may cross libjpeg's C frames: the exit jumps back to a setjmp in
// our own frame, and the failure is thrown once libjpeg's frames are gone.
#pragma once

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>

namespace tavistry {

// libjpeg's error manager extended with the jump target of the call in progress.
// The manager comes first so that libjpeg's pointer to it leads to the trap.
struct JpegErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Sets up trap's manager with libjpeg's defaults, except that an error jumps
// to trap.jump and warnings and trace messages are dropped. Returns the manager
// for the `err` field of a libjpeg object; trap must outlive that object.
jpeg_error_mgr* ArmJpegErrorTrap(JpegErrorTrap& trap);

// Runs call, which makes libjpeg calls only, behind a setjmp on trap.jump.
// Returns false when libjpeg failed (its message code is in trap.manager).
// call must keep no object with a destructor alive across a libjpeg call:
// the jump back skips call's frame.
template <class Call>
bool CallLibjpeg(JpegErrorTrap& trap, Call&& call) {
  if (setjmp(trap.jump))
    return false;
  call();
  return true;
}

// Throws ImagingError "JPEG エラー #" and libjpeg's message number.
[[noreturn]] void ThrowJpegError(int messageCode);

}  // namespace tavistry
