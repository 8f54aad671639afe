// Where the sheet goes and how it is written there: a file through a
// temporary file renamed into place, or a stream (standard output, a
// descriptor the shell opened, a pipe, a device) written directly.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "files/FileDescriptor.h"

namespace tavistry {

class OutputTarget {
 public:
  // Decides how output is to be written, before anything is made: a name of
  // an already open descriptor (DescriptorNamedBy) is that descriptor; an
  // existing pipe or character device is opened for writing now (a pipe
  // without a reader waits for one); anything else is a file, written whole or
  // not at all when the sheet is ready. Throws FileWriteError (the name as
  // given) for a descriptor that is not open or a stream that cannot be opened.
  explicit OutputTarget(const std::string& output);

  const std::string& name() const noexcept { return name_; }
  bool isStream() const noexcept { return descriptor_ >= 0; }
  // A stream that is a terminal, where binary data would land on the screen.
  bool isTerminal() const noexcept;
  // How messages name the stream: "standard output" for "-", else the name.
  std::string streamName() const;

  // Writes all of data to the stream. Throws FileWriteError (with
  // streamName()) when the system refuses.
  void writeToStream(std::span<const std::uint8_t> data) const;

 private:
  std::string name_;
  FileDescriptor opened_;  // a pipe or device opened here, closed with the target
  int descriptor_ = -1;    // the stream's descriptor; -1 for a file
};

}  // namespace tavistry
