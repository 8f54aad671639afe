// The lists of pictures that --files-from names: one name a line, or ended by
// NUL bytes for names that hold newlines, read from a file or standard input.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options/CommandLine.h"

namespace tavistry {

// A list that cannot be read; what() is the message (without the program
// name), naming the list as ShownName shows it.
class PictureListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The names in text, each ended by separator (the last one may lack it);
// empty names are skipped.
std::vector<std::string> SplitNameList(std::string_view text, char separator);

// Adds the names of every list of options.pictureLists, in order, after the
// pictures of the command line, and checks the result (CheckPictures). A list
// named kStandardInputName is read from standard input. Throws
// PictureListError for a list that cannot be read and UsageError from the
// check.
void AddListedPictures(SheetOptions& options);

}  // namespace tavistry
