// The boundary between our code and libpng, shared by the PNG reader and
// writer. libpng's error callback must not return and no C++ exception may
// cross libpng's C frames: it jumps back to a setjmp on libpng's own jump
// buffer in our frame, and the failure is thrown after that.
#pragma once

#include <png.h>

#include <csetjmp>
#include <string>

namespace tavistry {

// Where a libpng object that was created with it as its error pointer keeps
// libpng's first error message. The text's buffer is reserved up front, so
// keeping the message never allocates inside libpng's error callback.
struct LibpngErrorMessage {
  static constexpr std::size_t kMaxBytes = 255;
  LibpngErrorMessage() { text.reserve(kMaxBytes); }
  std::string text;  // empty until libpng reports an error
};

// libpng's error callback: keeps the message in the LibpngErrorMessage that is
// png's error pointer (when it has one) and jumps back to png_jmpbuf(png).
[[noreturn]] void JumpBackFromLibpng(png_structp png, png_const_charp message);

// libpng's warning callback: warnings are of no use to anyone here.
void IgnoreLibpngWarning(png_structp png, png_const_charp message);

// Runs call, which makes libpng calls only, behind a setjmp on png's jump
// buffer. Returns false when libpng failed. call must keep no object with a
// destructor alive across a libpng call: the jump back skips call's frame.
template <class Call>
bool CallLibpng(png_structp png, Call&& call) {
  if (setjmp(png_jmpbuf(png)))
    return false;
  call();
  return true;
}

}  // namespace tavistry
