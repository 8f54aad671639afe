// The error a picture operation raises: its message is the text the user-facing
// layers show or swallow (UTF-8).
#pragma once

#include <stdexcept>
#include <string>

namespace tavistry {

class ImagingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A broken precondition inside the imaging core; the message is always
// "Assertion failure".
class AssertionFailure : public std::logic_error {
 public:
  AssertionFailure() : std::logic_error("Assertion failure") {}
};

}  // namespace tavistry
