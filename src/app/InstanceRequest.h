// What a later start asks of the running instance: come forward (with the
// desktop's start-up token, so the window may take the focus and the launch
// feedback ends) and put the named pictures into its empty slots. Also the
// request's form on the instance channel, one line per field.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavistry {

struct InstanceRequest {
  QByteArray activationToken;  // X11 startup id or Wayland activation token; may be empty
  QStringList files;           // absolute paths, in the order given

  friend bool operator==(const InstanceRequest&, const InstanceRequest&) = default;
};

// The most bytes a request may take on the channel: the window has four
// slots, so a later start sends at most four names, each up to the
// system's longest path written in escapes, besides its token.
inline constexpr qsizetype kMaxInstanceRequestBytes = 64 * 1024;

// The request as its sender writes it: one "forward" line with the token, a
// "file" line per name, an "end" line. Token and names are percent-encoded,
// so any byte (a newline in a file name too) travels safely.
QByteArray EncodeInstanceRequest(const InstanceRequest& request);

struct DecodedInstanceRequest {
  enum class State {
    Incomplete,  // no "end" line yet: wait for more bytes
    Invalid,     // not a request, or too long: drop the connection
    Complete,
  };
  State state = State::Incomplete;
  InstanceRequest request;  // set when Complete
};

// Reads a request from the bytes received so far. Anything that does not
// follow EncodeInstanceRequest's form exactly is Invalid, as is a message
// longer than kMaxInstanceRequestBytes.
DecodedInstanceRequest DecodeInstanceRequest(const QByteArray& received);

}  // namespace tavistry
