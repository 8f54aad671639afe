// Lists are read whole before any picture is looked at, so that a name list
// that cannot be read fails the run before work is done.
#include "cli/pictures/PictureList.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/pictures/ShownName.h"
#include "files/FileDescriptor.h"

namespace tavistry {
namespace {

constexpr std::size_t kReadPiece = 64 * 1024;

// A list read from standard input is named in words in the message, not by kStandardInputName.
[[noreturn]] void ThrowCannotRead(const std::string& list, int error) {
  const std::string shown = list == kStandardInputName ? "standard input" : ShownName(list);
  throw PictureListError(shown + ": cannot read the list of pictures: " + std::strerror(error));
}

std::string ReadAll(int descriptor, const std::string& list) {
  std::string text;
  char piece[kReadPiece];
  for (;;) {
    const ssize_t got = ::read(descriptor, piece, sizeof piece);
    // A read interrupted by a signal is retried rather than reported.
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      ThrowCannotRead(list, errno);
    // Zero bytes means the end of the data; an empty list yields empty text and so no names.
    if (got == 0)
      return text;
    text.append(piece, static_cast<std::size_t>(got));
  }
}

std::string ReadList(const std::string& list) {
  if (list == kStandardInputName)
    return ReadAll(STDIN_FILENO, list);
  const FileDescriptor file = OpenToRead(list);
  if (!file.isOpen())
    ThrowCannotRead(list, errno);
  return ReadAll(file.get(), list);
}

}  // namespace

std::vector<std::string> SplitNameList(std::string_view text, char separator) {
  std::vector<std::string> names;
  // Example with '\n': "a\n\nb" gives "a", then an empty name that is skipped, then "b" with no
  // separator found, which ends the loop; "a\n" leaves empty text after "a" and stops there.
  while (!text.empty()) {
    const auto end = text.find(separator);
    const std::string_view name = text.substr(0, end);
    if (!name.empty())
      names.emplace_back(name);
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
  return names;
}

void AddListedPictures(SheetOptions& options) {
  const char separator = options.nullSeparatedLists ? '\0' : '\n';
  for (const std::string& list : options.pictureLists) {
    for (std::string& name : SplitNameList(ReadList(list), separator))
      options.pictures.push_back(std::move(name));
  }
  // Runs once, after every list is added, so it sees the command-line and listed pictures
  // together; an unreadable list throws before it.
  CheckPictures(options);
}

}  // namespace tavistry
