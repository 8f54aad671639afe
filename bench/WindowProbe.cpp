// Watches a program's window as a window manager sees it: waits until the
// process's top-level window is mapped (found through _NET_WM_PID), sends it
// a _NET_WM_PING every 20 ms and times each answer, and half a second after
// the map reads the window's pixels back to tell whether it has been drawn (an
// undrawn window on a virtual X server without compositing is black). Runs
// until the process ends or the stop file exists. Given CLOSE_AFTER_MS, it
// asks the window to close (WM_DELETE_WINDOW, as a window manager's close
// box does) that long after the map and times the process's end. Prints one
// line:
//   map_ms first_answer_ms longest_wait_ms pings unanswered drawn quit_ms
// times in milliseconds from the probe's start (quit_ms from the close
// request, -1 without one); longest_wait_ms is the longest any ping waited,
// unanswered ones counted until the probe ended (the pings after a close
// request are not counted).
// Usage: window-probe PID STOP_FILE [CLOSE_AFTER_MS]   (exit 1 when no window
// maps within 60 s)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kPingEvery{20};
constexpr std::chrono::milliseconds kLookForDrawingAfter{500};
constexpr std::chrono::seconds kGiveUpAfter{60};
// The share of non-black pixels from which a window counts as drawn: the
// main window is mostly button face.
constexpr double kDrawnShare = 0.5;

double MillisecondsSince(Clock::time_point start, Clock::time_point now) {
  return std::chrono::duration<double, std::milli>(now - start).count();
}

// Whether the process runs; one that has ended but is not yet reaped by its
// parent (a zombie) does not.
bool ProcessRuns(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  // pid (comm) state ...: the command may hold spaces; the state follows the last ')'.
  std::string line;
  if (!std::getline(stat, line))
    return false;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

bool Exists(const char* path) {
  return ::access(path, F_OK) == 0;
}

std::optional<long> PidOf(Display* display, Window window) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<long> pid;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                         &after, &data) == Success &&
      data != nullptr && items == 1) {
    pid = *reinterpret_cast<long*>(data);
  }
  if (data != nullptr)
    XFree(data);
  return pid;
}

bool Viewable(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

// The viewable window of pid, among the root's children and theirs (a
// frame holds its client two levels down at most).
Window FindWindow(Display* display, Window window, pid_t pid, int depth = 0) {
  if (depth > 0 && PidOf(display, window) == pid && Viewable(display, window))
    return window;
  if (depth == 3)
    return None;
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = None;
  if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count && found == None; ++i)
      found = FindWindow(display, children[i], pid, depth + 1);
  }
  if (children != nullptr)
    XFree(children);
  return found;
}

bool Drawn(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0)
    return false;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr)
    return false;
  long lit = 0;
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x)
      lit += XGetPixel(image, x, y) != 0 ? 1 : 0;
  }
  XDestroyImage(image);
  return static_cast<double>(lit) >=
         kDrawnShare * static_cast<double>(attributes.width) * attributes.height;
}

void SendClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

void SendPing(Display* display, Window window, long serial) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "_NET_WM_PING", False));
  event.xclient.data.l[1] = serial;  // the timestamp field, echoed in the answer
  event.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: window-probe PID STOP_FILE [CLOSE_AFTER_MS]\n");
    return 2;
  }
  const pid_t pid = static_cast<pid_t>(std::atol(argv[1]));
  const char* stopFile = argv[2];
  const long closeAfterMs = argc == 4 ? std::atol(argv[3]) : -1;  // -1: never
  const Clock::time_point start = Clock::now();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
    return 1;
  const Window root = DefaultRootWindow(display);
  // The answers come back to the root window, to whoever selects its
  // structure notifications (Qt's mask) or redirects its substructure (the
  // window manager's).
  XSelectInput(display, root, StructureNotifyMask);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);

  Window window = None;
  while ((window = FindWindow(display, root, pid)) == None) {
    if (Clock::now() - start > kGiveUpAfter || !ProcessRuns(pid))
      return 1;
    ::usleep(2000);
  }
  const Clock::time_point mapped = Clock::now();

  std::map<long, Clock::time_point> waiting;
  double longestWait = 0, firstAnswer = -1;
  long serial = 1, pings = 0;
  std::optional<bool> drawn;
  std::optional<Clock::time_point> closed;
  Clock::time_point nextPing = mapped;
  while (ProcessRuns(pid) && !Exists(stopFile)) {
    const Clock::time_point now = Clock::now();
    if (!drawn && now - mapped >= kLookForDrawingAfter)
      drawn = Drawn(display, window);
    if (closeAfterMs >= 0 && !closed && now - mapped >= std::chrono::milliseconds(closeAfterMs)) {
      closed = now;
      SendClose(display, window);
    }
    if (now >= nextPing && !closed) {
      waiting[serial] = now;
      SendPing(display, window, serial++);
      ++pings;
      nextPing = now + kPingEvery;
    }
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != ClientMessage || static_cast<Atom>(event.xclient.data.l[0]) != ping)
        continue;
      const auto asked = waiting.find(event.xclient.data.l[1]);
      if (asked == waiting.end())
        continue;
      const Clock::time_point answered = Clock::now();
      longestWait = std::max(longestWait, MillisecondsSince(asked->second, answered));
      if (firstAnswer < 0)
        firstAnswer = MillisecondsSince(start, answered);
      waiting.erase(asked);
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    ::poll(&connection, 1, 2);
  }
  const Clock::time_point end = Clock::now();
  for (const auto& [unused, asked] : waiting)
    longestWait = std::max(longestWait, MillisecondsSince(asked, end));
  std::printf("%.0f %.0f %.0f %ld %zu %d %.0f\n", MillisecondsSince(start, mapped), firstAnswer,
              longestWait, pings, waiting.size(), drawn.value_or(false) ? 1 : 0,
              closed ? MillisecondsSince(*closed, end) : -1.0);
  XCloseDisplay(display);
  return 0;
}
