// POSIX systems hand a program its arguments as the bytes they were given and
// never translate a stream's bytes.
#include "cli/ProgramStart.h"

namespace tavistry {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareStandardStreams() {}

}  // namespace tavistry
