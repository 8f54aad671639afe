// Times how long a window takes to appear after a command: runs the command
// (a click, say) and waits until a window of the given title is mapped on the
// X display, directly or inside a window manager's frame. Prints the
// milliseconds from just before the command starts to the map, one line.
// Usage: time-to-window TITLE COMMAND [ARGUMENT...]   (exit 1 after 60 s)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long a window may take before the run counts as failed.
constexpr std::chrono::seconds kGiveUpAfter{60};

std::string TitleOf(Display* display, Window window) {
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &items,
                         &after, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<const char*>(data), items);
  }
  if (data != nullptr)
    XFree(data);
  return title;
}

// Whether window, or a window inside it (a frame holds its client two levels
// down at most), has the title.
bool HoldsTitle(Display* display, Window window, const std::string& title, int depth = 0) {
  if (TitleOf(display, window) == title)
    return true;
  if (depth == 2)
    return false;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
    return false;
  bool found = false;
  for (unsigned int i = 0; i < count && !found; ++i)
    found = HoldsTitle(display, children[i], title, depth + 1);
  if (children != nullptr)
    XFree(children);
  return found;
}

// Waits for the next event, or returns false when the deadline passes first.
bool NextEvent(Display* display, XEvent& event, Clock::time_point deadline) {
  while (XPending(display) == 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
      return false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left));
  }
  XNextEvent(display, &event);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: time-to-window TITLE COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const std::string title = argv[1];
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "time-to-window: no X display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  pid_t command = 0;
  if (posix_spawnp(&command, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
    std::fprintf(stderr, "time-to-window: cannot run %s\n", argv[2]);
    return 2;
  }
  const Clock::time_point deadline = start + kGiveUpAfter;
  XEvent event;
  bool shown = false;
  while (!shown && NextEvent(display, event, deadline)) {
    shown = event.type == MapNotify && HoldsTitle(display, event.xmap.window, title);
  }
  const Clock::time_point end = Clock::now();
  int status = 0;
  waitpid(command, &status, 0);
  XCloseDisplay(display);
  if (!shown) {
    std::fprintf(stderr, "time-to-window: no window \"%s\" within %lld s\n", title.c_str(),
                 static_cast<long long>(kGiveUpAfter.count()));
    return 1;
  }
  std::printf("%.1f\n", std::chrono::duration<double, std::milli>(end - start).count());
  return 0;
}
