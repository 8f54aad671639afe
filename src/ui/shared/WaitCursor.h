// The sign that the window is working: the wait cursor over every window of
// the program for as long as a WaitCursor lives.
#pragma once

namespace tavistry {

class WaitCursor {
 public:
  // Shows the wait cursor at once, before the work that follows blocks the
  // event loop.
  WaitCursor();
  // Restores the cursor shown before, on every way out of the scope.
  ~WaitCursor();

  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace tavistry
