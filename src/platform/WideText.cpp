// MultiByteToWideChar and WideCharToMultiByte in two passes: the length first,
// then the text.
#include "platform/WideText.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace tavistry {
namespace {

// Windows' conversion calls count text in int; a longer view throws std::length_error rather than
// being cut to a wrapped or negative count.
int LengthOf(std::size_t size) {
  if (size > static_cast<std::size_t>(INT_MAX))
    throw std::length_error("text too long for Windows");
  return static_cast<int>(size);
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  // Empty text returns at once, so neither call is ever asked to convert zero units.
  if (text.empty())
    return {};
  const int length = LengthOf(text.size());
  // The first pass, with no buffer, returns the UTF-16 units needed for exactly length bytes; no
  // terminator is counted, so "é" (2 bytes) gives 1.
  const int wide = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(wide), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), wide);
  return result;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty())
    return {};
  const int length = LengthOf(text.size());
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), bytes, nullptr, nullptr);
  return result;
}

std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(WideFromUtf8(text));
}

}  // namespace tavistry
