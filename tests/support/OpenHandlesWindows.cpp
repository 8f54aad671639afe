// The files the process holds open, counted in the system's table of every
// process's handles (GetProcessHandleCount answers 0 under Wine, where the
// tests run).
#include <windows.h>
#include <winternl.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "support/OpenHandles.h"

namespace tavistry::test {
namespace {

// SystemExtendedHandleInformation: every handle with the id of its process.
constexpr auto kExtendedHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(64);
constexpr NTSTATUS kBufferTooSmall = static_cast<NTSTATUS>(0xC0000004L);

struct HandleEntry {
  void* object;
  ULONG_PTR processId;
  ULONG_PTR handle;
  ULONG grantedAccess;
  USHORT creatorBackTraceIndex;
  USHORT objectTypeIndex;
  ULONG attributes;
  ULONG reserved;
};

// The table's head; its entries follow it.
struct HandleTableHead {
  ULONG_PTR count;
  ULONG_PTR reserved;
};

// This process's entries in the system's handle table, read afresh.
std::vector<HandleEntry> OwnHandles() {
  std::vector<std::uint8_t> buffer(1 << 20);
  for (;;) {
    ULONG needed = 0;
    const NTSTATUS status = ::NtQuerySystemInformation(
        kExtendedHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status == kBufferTooSmall) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (status < 0)
      throw std::runtime_error("the system's handle table cannot be read");
    break;
  }
  const auto* head = reinterpret_cast<const HandleTableHead*>(buffer.data());
  const auto* entries = reinterpret_cast<const HandleEntry*>(head + 1);
  const ULONG_PTR self = ::GetCurrentProcessId();
  std::vector<HandleEntry> own;
  for (ULONG_PTR index = 0; index < head->count; ++index) {
    if (entries[index].processId == self)
      own.push_back(entries[index]);
  }
  return own;
}

// The type number the table gives open files (and devices), which differs
// from system to system: read off a handle to NUL.
USHORT FileTypeIndex() {
  const HANDLE probe = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (probe == INVALID_HANDLE_VALUE)
    throw std::runtime_error("NUL cannot be opened");
  const std::vector<HandleEntry> own = OwnHandles();
  ::CloseHandle(probe);
  for (const HandleEntry& entry : own) {
    if (entry.handle == reinterpret_cast<ULONG_PTR>(probe))
      return entry.objectTypeIndex;
  }
  throw std::runtime_error("the handle to NUL is not in the system's handle table");
}

}  // namespace

// Files only: the C runtime, the threads library and the exceptions' runtime
// keep events, mutexes and threads of their own, made once when first needed.
std::size_t OpenHandleCount() {
  static const USHORT fileType = FileTypeIndex();
  std::size_t count = 0;
  for (const HandleEntry& entry : OwnHandles())
    count += entry.objectTypeIndex == fileType ? 1 : 0;
  return count;
}

}  // namespace tavistry::test
