// The English wording of a failed file write, as tavistry-sheet prints it:
// "PATH: REASON", with a warning when the old content may have suffered.
#include "files/FileWriteError.h"

#include <utility>

namespace tavistry {
namespace {

std::string EnglishReason(FileWriteFailure failure, const std::error_code& code) {
  switch (failure) {
    case FileWriteFailure::ReadOnlyFile:
      return "the file is read-only; it was left as it was";
    case FileWriteFailure::NotRegularFile:
      return "not a regular file; nothing was written to it";
    case FileWriteFailure::SystemError:
      break;
  }
  return code.message();
}

std::string EnglishReasonWithWarning(FileWriteFailure failure, const std::error_code& code,
                                     bool oldContentMayBeDamaged) {
  std::string text = EnglishReason(failure, code);
  if (oldContentMayBeDamaged)
    text += " (the file was being rewritten in place; its old content may be lost)";
  return text;
}

std::string EnglishText(FileWriteFailure failure, const std::error_code& code,
                        const std::string& path, bool oldContentMayBeDamaged) {
  return path + ": " + EnglishReasonWithWarning(failure, code, oldContentMayBeDamaged);
}

}  // namespace

FileWriteError::FileWriteError(FileWriteFailure failure, std::error_code code, std::string path,
                               bool oldContentMayBeDamaged)
    : std::runtime_error(EnglishText(failure, code, path, oldContentMayBeDamaged)),
      failure_(failure),
      code_(code),
      path_(std::move(path)),
      oldContentMayBeDamaged_(oldContentMayBeDamaged) {}

std::string FileWriteError::reason() const {
  return EnglishReasonWithWarning(failure_, code_, oldContentMayBeDamaged_);
}

}  // namespace tavistry
