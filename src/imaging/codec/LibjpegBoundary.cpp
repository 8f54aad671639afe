// libjpeg's error callbacks and the error text of a libjpeg failure.
#include "imaging/codec/LibjpegBoundary.h"

#include <string>

#include "imaging/ImagingError.h"

namespace tavistry {
namespace {

[[noreturn]] void JumpBackOnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrorTrap*>(info->err)->jump, 1);
}

// Warnings and trace messages are of no use to anyone here.
void IgnoreMessage(j_common_ptr, int) {}
void OutputNothing(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* ArmJpegErrorTrap(JpegErrorTrap& trap) {
  jpeg_error_mgr* manager = jpeg_std_error(&trap.manager);
  manager->error_exit = JumpBackOnError;
  manager->emit_message = IgnoreMessage;
  manager->output_message = OutputNothing;
  return manager;
}

void ThrowJpegError(int messageCode) {
  throw ImagingError("JPEG エラー #" + std::to_string(messageCode));
}

}  // namespace tavistry
