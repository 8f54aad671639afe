// An open file descriptor that closes itself, with the whole-buffer write and
// the flush-and-close that careful file writing needs.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavistry {

class FileDescriptor;

// Opens the file named path (UTF-8) to read; not open, with errno saying why,
// when it cannot be.
FileDescriptor OpenToRead(const std::string& path);

class FileDescriptor {
 public:
  // Takes ownership of descriptor; a negative value means nothing is open.
  explicit FileDescriptor(int descriptor = -1) noexcept : descriptor_(descriptor) {}
  FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(other.descriptor_) {
    other.descriptor_ = -1;
  }
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  bool isOpen() const noexcept { return descriptor_ >= 0; }
  int get() const noexcept { return descriptor_; }

  // Writes all of data at the current offset (WriteAll). Returns 0, or the
  // errno of the failure.
  int writeAll(std::span<const std::uint8_t> data) noexcept;

  // Flushes the file to disk and closes it. Returns 0, or the errno of the
  // first failure: a failed flush or close still means the data did not arrive.
  int syncAndClose() noexcept;

 private:
  int descriptor_;
};

}  // namespace tavistry
