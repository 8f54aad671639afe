// Preloaded into tavistry-sheet by InterruptTest: the first fsync, the one of
// the temporary output file just written, tells the test through the
// descriptor named by TAVISTRY_TEST_STALL_FD and then waits for a signal for
// good, so that the test sends its signal while the temporary file exists,
// without timing anything. Every later fsync is the real one.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int fsync(int descriptor) {
  static bool stalled = false;
  const char* notify = std::getenv("TAVISTRY_TEST_STALL_FD");
  if (notify != nullptr && !stalled) {
    stalled = true;
    (void)::write(std::atoi(notify), "s", 1);
    for (;;)
      ::pause();
  }
  using Fsync = int (*)(int);
  static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  return real(descriptor);
}
