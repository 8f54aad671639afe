// A failed file write as data; what() is a diagnostic (the name and the
// system's reason), each front end words the failure itself.
#include "files/FileWriteError.h"

#include <utility>

namespace tavistry {

FileWriteError::FileWriteError(FileWriteFailure failure, std::error_code code, std::string path,
                               bool oldContentMayBeDamaged)
    : std::runtime_error(path + ": " + code.message()),
      failure_(failure),
      code_(code),
      path_(std::move(path)),
      oldContentMayBeDamaged_(oldContentMayBeDamaged) {}

}  // namespace tavistry
