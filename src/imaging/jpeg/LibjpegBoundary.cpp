// libjpeg's error callbacks and the error text of a libjpeg failure.
#include "LibjpegBoundary.h"

#include <jerror.h>

#include <cstring>
#include <string>
#include <utility>

namespace tavistry {
namespace {

JpegErrorTrap& TrapOf(j_common_ptr info) {
  return *reinterpret_cast<JpegErrorTrap*>(info->err);
}

[[noreturn]] void JumpBackOnError(j_common_ptr info) {
  JpegErrorTrap& trap = TrapOf(info);
  info->err->format_message(info, trap.errorText);
  std::longjmp(trap.jump, 1);
}

// The warnings that mean the data itself is damaged; the others are about
// markers the decode does not need (an unknown JFIF version, Adobe transform
// or ICC profile).
bool IsCorruptDataWarning(int code) {
  switch (code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      return true;
    default:
      return false;
  }
}

// libjpeg calls this with level -1 for warnings and 0 or more for traces.
void CountWarning(j_common_ptr info, int level) {
  if (level != -1)
    return;
  JpegErrorTrap& trap = TrapOf(info);
  const int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF) {
    ++trap.endOfDataWarnings;
  } else if (code == JWRN_HIT_MARKER && trap.endOfDataWarnings > 0) {
    // The entropy decoder meeting the end marker that stands in for the
    // missing data: the same damage, already counted.
  } else if (IsCorruptDataWarning(code)) {
    if (trap.corruptDataWarnings++ == 0)
      info->err->format_message(info, trap.firstCorruptDataText);
  }
}

void OutputNothing(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* ArmJpegErrorTrap(JpegErrorTrap& trap) {
  jpeg_error_mgr* manager = jpeg_std_error(&trap.manager);
  manager->error_exit = JumpBackOnError;
  manager->emit_message = CountWarning;
  manager->output_message = OutputNothing;
  return manager;
}

void CountErrorAsDamage(JpegErrorTrap& trap) noexcept {
  if (trap.corruptDataWarnings++ == 0)
    std::memcpy(trap.firstCorruptDataText, trap.errorText, sizeof trap.errorText);
}

void ThrowJpegError(int messageCode, ImagingFault fault) {
  fault.libraryCode = messageCode;
  throw ImagingError(std::move(fault));
}

}  // namespace tavistry
