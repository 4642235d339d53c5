/*
 * Keeps the DLL's instance handle and two atomic counters in file-level state. File derives the
 * module path from the handle, and InUse reports whether either counter is still above zero.
 */
#include "platform/win32/com_module.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace platform {
namespace {

HINSTANCE handle = nullptr;
// Atomic: the objects are marked apartment-threaded, but each apartment may have its own.
std::atomic<int32_t> liveObjects{0};
std::atomic<int32_t> locks{0};

}  // namespace

void ComModule::SetHandle(HINSTANCE module) noexcept { handle = module; }

HINSTANCE ComModule::Handle() noexcept { return handle; }

std::filesystem::path ComModule::File() {
  if (!handle) return {};
  // The buffer starts at MAX_PATH characters and doubles while the path fills it, for example 260,
  // then 520.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(handle, buffer.data(), static_cast<DWORD>(buffer.size()));
    // If the call fails, File returns an empty path.
    if (length == 0) return {};
    // A length equal to the buffer size means the path was truncated, so the loop tries again with
    // a larger buffer.
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

void ComModule::ObjectCreated() noexcept { ++liveObjects; }
void ComModule::ObjectDestroyed() noexcept { --liveObjects; }
void ComModule::Lock(bool lock) noexcept { lock ? ++locks : --locks; }
// A live object or a single outstanding lock is enough to keep the DLL loaded.
bool ComModule::InUse() noexcept { return liveObjects > 0 || locks > 0; }

}  // namespace platform
