// Telling streams from files on Windows: descriptor names by their spelling,
// pipes and character devices (NUL, CON, a named pipe) by the type of what
// the name opens. A console is the terminal: GetConsoleMode answers for a
// console only, never for NUL.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <system_error>

#include "cli/options/CommandLine.h"
#include "cli/output/OutputTarget.h"
#include "files/FileWriteError.h"
#include "files/WriteAll.h"
#include "platform/WideText.h"
#include "platform/WindowsErrors.h"

namespace tavistry {
namespace {

[[noreturn]] void Fail(const std::string& name, int error) {
  throw FileWriteError(FileWriteFailure::SystemError,
                       std::error_code(error, std::generic_category()), name, false);
}

// The name opened for writing when it is a pipe or a character device, as a
// shell's redirection would open it (no creation, no truncation); -1 when it
// is anything else.
int OpenedStream(const std::string& name) {
  const std::wstring wide = WideFromUtf8(name);
  HANDLE handle = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return -1;
  const DWORD type = ::GetFileType(handle);
  ::CloseHandle(handle);
  if (type != FILE_TYPE_PIPE && type != FILE_TYPE_CHAR)
    return -1;
  handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    Fail(name, LastErrorAsErrno());
  const int descriptor =
      ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) {
    ::CloseHandle(handle);
    Fail(name, EMFILE);
  }
  return descriptor;
}

}  // namespace

OutputTarget::OutputTarget(const std::string& output) : name_(output) {
  if (const std::optional<int> descriptor = DescriptorNamedBy(output)) {
    if (::_get_osfhandle(*descriptor) == -1)
      Fail(streamName(), EBADF);
    descriptor_ = *descriptor;
  } else if (const int opened = OpenedStream(output); opened >= 0) {
    opened_ = FileDescriptor(opened);
    descriptor_ = opened;
  }
}

bool OutputTarget::isTerminal() const noexcept {
  if (!isStream())
    return false;
  DWORD mode = 0;
  return ::GetConsoleMode(reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor_)), &mode) != 0;
}

std::string OutputTarget::streamName() const {
  return name_ == kStandardOutputName ? "standard output" : name_;
}

void OutputTarget::writeToStream(std::span<const std::uint8_t> data) const {
  if (const int error = WriteAll(descriptor_, data); error != 0)
    Fail(streamName(), error);
}

}  // namespace tavistry
