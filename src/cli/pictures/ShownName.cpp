// Names are split into runs of printable characters (kept, in single quotes)
// and of control bytes (escaped, in $'...'): the quoting of ls's shell-escape
// style.
#include "cli/pictures/ShownName.h"

#include <cstdint>

namespace tavistry {
namespace {

// The length of the valid UTF-8 character at the start of text, or 0 when its
// bytes are no valid UTF-8 (overlong forms and surrogates included).
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint8_t low = 0x80;  // the range the second byte must lie in
  std::uint8_t high = 0xBF;
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high)
    return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF)
      return 0;
  }
  return length;
}

// The length of the printable character at the start of text, or 0 when its
// first byte is a control byte.
std::size_t PrintableLength(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead < 0x20 || lead == 0x7F)
    return 0;
  const std::size_t length = Utf8Length(text);
  // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
  if (length == 2 && lead == 0xC2 && static_cast<std::uint8_t>(text[1]) <= 0x9F)
    return 0;
  return length;
}

bool HasControlCharacter(std::string_view name) {
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = PrintableLength(name.substr(at));
    if (length == 0)
      return true;
    at += length;
  }
  return false;
}

// The escape of one control byte inside $'...'.
std::string EscapedByte(std::uint8_t byte) {
  switch (byte) {
    case '\a':
      return "\\a";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\v':
      return "\\v";
    default:
      break;
  }
  const char octal[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                        static_cast<char>('0' + ((byte >> 3) & 7)),
                        static_cast<char>('0' + (byte & 7)), '\0'};
  return octal;
}

}  // namespace

std::string ShownName(std::string_view name) {
  if (!HasControlCharacter(name))
    return std::string(name);
  std::string shown;
  bool inPrintableRun = false;
  bool inControlRun = false;
  // A name that starts with a control character starts with an empty quote,
  // as ls writes it.
  if (PrintableLength(name) == 0)
    shown += "''";
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = PrintableLength(name.substr(at));
    if (length == 0) {
      if (inPrintableRun)
        shown += '\'';
      if (!inControlRun)
        shown += "$'";
      inPrintableRun = false;
      inControlRun = true;
      shown += EscapedByte(static_cast<std::uint8_t>(name[at]));
      ++at;
      continue;
    }
    if (inControlRun)
      shown += '\'';
    if (!inPrintableRun)
      shown += '\'';
    inControlRun = false;
    inPrintableRun = true;
    const std::string_view character = name.substr(at, length);
    shown += character == "'" ? std::string("'\\''") : std::string(character);
    at += length;
  }
  shown += '\'';
  return shown;
}

}  // namespace tavistry
