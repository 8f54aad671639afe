// The flags of POSIX open() that Windows' C runtime spells otherwise or does
// without, so that the files reading with open() build for Windows unchanged.
// Included ahead of every source of a Windows build.
#pragma once

#include <fcntl.h>

// A descriptor not inherited by programs started later.
#ifndef O_CLOEXEC
#define O_CLOEXEC _O_NOINHERIT
#endif
// Windows has no controlling terminal to acquire.
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
