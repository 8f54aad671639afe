// The one place that tells a file by its path from bytes held in memory.
#include "sheet/PictureSource.h"

#include <filesystem>
#include <system_error>

#include "files/Utf8Path.h"

namespace tavistry {

bool PictureSource::isAvailable() const {
  if (heldBytes_)
    return true;
  if (name_.empty())
    return false;
  std::error_code ignored;
  return std::filesystem::is_regular_file(Utf8Path(name_), ignored);
}

std::uint64_t PictureSource::byteCount() const {
  if (heldBytes_)
    return heldBytes_->size();
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(Utf8Path(name_), error);
  return error ? 0 : size;
}

void PictureSource::loadInto(Picture& picture, OrientationUse orientation) const {
  if (heldBytes_)
    picture.loadFromMemory(*heldBytes_, orientation);
  else
    picture.loadFromFile(name_, orientation);
}

}  // namespace tavistry
