// Where a slot's picture is read from: the file its path names, or its bytes
// held in memory (standard input, which can be read only once), which the name
// then only stands for. Every step that opens, measures or checks a slot's
// picture asks its source, so the two are told apart here alone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "imaging/decode/Picture.h"
#include "imaging/io/FileBytes.h"

namespace tavistry {

class PictureSource {
 public:
  // No picture: an empty slot.
  PictureSource() = default;
  // The file at path (UTF-8). Not explicit: a path stands for its file
  // wherever a source is asked for.
  PictureSource(std::string path) : name_(std::move(path)) {}
  PictureSource(const char* path) : name_(path) {}
  // bytes held in memory; name stands for them in messages.
  PictureSource(std::string name, std::shared_ptr<const FileBytes> bytes)
      : name_(std::move(name)), heldBytes_(std::move(bytes)) {}

  // The file's path, or the name the held bytes go by; empty for no picture.
  const std::string& name() const noexcept { return name_; }
  bool empty() const noexcept { return name_.empty() && !heldBytes_; }
  bool isHeld() const noexcept { return heldBytes_ != nullptr; }

  // Whether the picture can be read now: held bytes always are; a file only
  // while its path names a regular file (not a folder, a pipe or a device,
  // which could block or never end).
  bool isAvailable() const;

  // The bytes the picture is read from: the held ones' count, or the file's
  // size now, 0 when it cannot be told.
  std::uint64_t byteCount() const;

  // Loads the picture into picture: a file by its extension, held bytes by
  // their first bytes. Throws what Picture's loading throws.
  void loadInto(Picture& picture, OrientationUse orientation) const;

 private:
  std::string name_;
  std::shared_ptr<const FileBytes> heldBytes_;
};

}  // namespace tavistry
