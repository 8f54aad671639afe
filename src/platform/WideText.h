// The program keeps every name and text as UTF-8; Windows' own calls take
// UTF-16. These convert at that edge, in both directions.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavistry {

// Bytes that are no valid UTF-8 become U+FFFD: such a name cannot name a file
// on Windows, so it fails as a missing file would.
std::wstring WideFromUtf8(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

// A path whose UTF-8 spelling is text. (std::filesystem::path reads a plain
// std::string in the system's code page on Windows, never as UTF-8.)
std::filesystem::path PathFromUtf8(std::string_view text);

}  // namespace tavistry
