// Threads the windows start beside the GUI thread and never wait for (slot
// loads, the confirm's sheet, the preview pane's decodes), counted so that the
// program, when it quits, can end at once instead of waiting for a decode
// that cannot be interrupted.
#pragma once

#include <cstddef>
#include <functional>

namespace tavistry {

// Runs work on a new detached thread. work must catch what it throws: an
// exception that leaves it is dropped. Throws std::system_error when no
// thread can be had (then work never runs).
void StartBackgroundThread(std::function<void()> work);

// How many threads started by StartBackgroundThread have not yet ended.
std::size_t BackgroundThreadsRunning() noexcept;

}  // namespace tavistry
