// Telling streams from files: descriptor names by their spelling, pipes and
// character devices by what the name leads to. Block devices, sockets and
// folders are left to the file writer, which refuses them with its reasons.
#include "cli/output/OutputTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "cli/options/CommandLine.h"
#include "files/FileWriteError.h"
#include "files/WriteAll.h"

namespace tavistry {
namespace {

[[noreturn]] void Fail(const std::string& name, int error) {
  throw FileWriteError(FileWriteFailure::SystemError,
                       std::error_code(error, std::generic_category()), name, false);
}

bool IsStreamFile(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0 &&
         (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode));
}

}  // namespace

OutputTarget::OutputTarget(const std::string& output) : name_(output) {
  if (const std::optional<int> descriptor = DescriptorNamedBy(output)) {
    if (::fcntl(*descriptor, F_GETFD) < 0)
      Fail(streamName(), errno);
    descriptor_ = *descriptor;
  } else if (IsStreamFile(output)) {
    // No O_CREAT, no O_TRUNC: the stream is written as it is, as a shell's
    // redirection would write it.
    opened_ = FileDescriptor(::open(output.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!opened_.isOpen())
      Fail(output, errno);
    descriptor_ = opened_.get();
  }
}

bool OutputTarget::isTerminal() const noexcept {
  return isStream() && ::isatty(descriptor_) == 1;
}

std::string OutputTarget::streamName() const {
  return name_ == kStandardOutputName ? "standard output" : name_;
}

void OutputTarget::writeToStream(std::span<const std::uint8_t> data) const {
  if (const int error = WriteAll(descriptor_, data); error != 0)
    Fail(streamName(), error);
}

}  // namespace tavistry
