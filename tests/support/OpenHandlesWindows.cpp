// The process's open handles, as Windows counts them.
#include <windows.h>

#include "support/OpenHandles.h"

namespace tavistry::test {

std::size_t OpenHandleCount() {
  DWORD count = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &count);
  return count;
}

}  // namespace tavistry::test
