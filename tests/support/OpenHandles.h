// How many files, pipes and other handles the process holds open, so that a
// test can tell that an operation closed what it opened.
#pragma once

#include <cstddef>

namespace tavistry::test {

// POSIX: the entries of /proc/self/fd. Windows: the entries of the system's
// handle table that are this process's.
std::size_t OpenHandleCount();

}  // namespace tavistry::test
