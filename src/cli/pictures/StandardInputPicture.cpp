// The first bytes are read until they can tell every signature apart (or the
// data ends); the rest follows in pieces that grow with what has come, so a
// small picture costs little and a big one few reads.
#include "cli/pictures/StandardInputPicture.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "imaging/ImagingError.h"
#include "imaging/decode/PictureFormats.h"
#include "imaging/format/DecodeBudget.h"
#include "imaging/format/PictureSignature.h"

namespace tavistry {
namespace {

// Enough for every signature, the furthest of which (EMF's) ends at byte 44.
constexpr std::size_t kSignatureBytes = 64;
constexpr std::size_t kFirstPiece = std::size_t{64} << 10;
constexpr std::size_t kLargestPiece = std::size_t{16} << 20;

[[noreturn]] void ThrowCannotRead(const std::string& name, int error) {
  throw ImagingError(CannotReadFault(name, error));
}

// Reads into contents from its size on until it holds wanted bytes or the data
// ends. Returns false at the end of the data.
bool ReadUpTo(int descriptor, const std::string& name, std::size_t wanted, FileBytes& contents) {
  std::size_t used = contents.size();
  contents.resize(wanted);
  while (used < wanted) {
    const ssize_t got = ::read(descriptor, contents.data() + used, wanted - used);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      ThrowCannotRead(name, errno);
    if (got == 0) {
      contents.resize(used);
      return false;
    }
    used += static_cast<std::size_t>(got);
  }
  return true;
}

// Refuses data whose first bytes tell no kind with pixels, as loading it would.
void CheckKind(const FileBytes& head) {
  const PictureFormatEntry* entry = FormatEntryOf(FormatBySignature(head));
  if (entry == nullptr || !entry->hasPixels) {
    throw ImagingError(WrongStartFault(head, PictureFormat::Unknown));
  }
}

}  // namespace

FileBytes ReadPictureStream(int descriptor, const std::string& name, std::uint64_t limit) {
  FileBytes contents;
  bool more = ReadUpTo(descriptor, name, kSignatureBytes, contents);
  CheckKind(contents);
  std::size_t piece = kFirstPiece;
  while (more) {
    if (contents.size() >= limit) {
      // One byte more tells whether the data goes on beyond the limit.
      if (ReadUpTo(descriptor, name, contents.size() + 1, contents))
        throw ImagingError({ImagingFailure::OutOfMemory, PictureFormat::Unknown});
      break;
    }
    const std::uint64_t wanted = std::min<std::uint64_t>(contents.size() + piece, limit);
    more = ReadUpTo(descriptor, name, static_cast<std::size_t>(wanted), contents);
    piece = std::clamp(contents.size(), kFirstPiece, kLargestPiece);
  }
  contents.shrink_to_fit();
  return contents;
}

std::uint64_t HeldPictureLimit() {
  return AvailableMemory() / 2;
}

}  // namespace tavistry
