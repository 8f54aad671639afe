// Names in messages: kept as they are unless they hold control characters,
// then quoted for the shell exactly as ls's shell-escape style quotes them.
#include "cli/pictures/ShownName.h"

#include <gtest/gtest.h>

namespace tavistry {
namespace {

TEST(ShownName, QuotesControlCharactersAsLsDoes) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain.jpg", "plain.jpg"},
      {"with space's.jpg", "with space's.jpg"},
      {"oké.jpg", "oké.jpg"},
      {"", ""},
      // What ls --quoting-style=shell-escape prints for the same names.
      {"x\ny\033[31mz.jpg", "'x'$'\\n''y'$'\\033''[31mz.jpg'"},
      {"\033start", "''$'\\033''start'"},
      {"end\n", "'end'$'\\n'"},
      {"it's\tx", "'it'\\''s'$'\\t''x'"},
      {"del\x7f", "'del'$'\\177'"},
      {"bad\xff", "'bad'$'\\377'"},
      {"c1\xc2\x9bx", "'c1'$'\\302\\233''x'"},
      {"\a\b\f\r\v", "''$'\\a\\b\\f\\r\\v'"},
      {"a b\nc", "'a b'$'\\n''c'"},
      // Overlong and surrogate forms are no valid UTF-8.
      {"\xc0\xaf", "''$'\\300\\257'"},
      {"\xed\xa0\x80", "''$'\\355\\240\\200'"},
      {std::string("nul\0", 4), "'nul'$'\\000'"},
  };
  for (const auto& [name, shown] : cases)
    EXPECT_EQ(ShownName(name), shown) << name;
}

}  // namespace
}  // namespace tavistry
