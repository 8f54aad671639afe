// A fixture file with a name, as the fuzzing seed corpora are made of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavistry::test {

struct NamedFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

}  // namespace tavistry::test
