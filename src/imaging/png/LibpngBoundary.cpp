// libpng's error and warning callbacks.
#include "LibpngBoundary.h"

#include <cstring>

namespace tavistry {

void JumpBackFromLibpng(png_structp png, png_const_charp message) {
  auto* kept = static_cast<LibpngErrorMessage*>(png_get_error_ptr(png));
  // At most the reserved length is assigned, so nothing allocates or throws.
  if (kept != nullptr && kept->text.empty())
    kept->text.assign(message, ::strnlen(message, LibpngErrorMessage::kMaxBytes));
  png_longjmp(png, 1);
}

void IgnoreLibpngWarning(png_structp, png_const_charp) {}

}  // namespace tavistry
