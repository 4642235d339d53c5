/*
 * Keeps the DLL's module handle and two counters, live objects and LockServer holds. Either
 * counter above zero makes InUse true for DllCanUnloadNow. File asks Windows for the path of the
 * handle SetHandle stored.
 */
#include "standins/redemption/module.h"

#include <atomic>
#include <string>

namespace mirelo::redemption_standin {
namespace {

HINSTANCE handle = nullptr;
// Atomic: the objects are marked apartment-threaded, but each apartment may have its own.
std::atomic<int32_t> liveObjects{0};
std::atomic<int32_t> locks{0};

}  // namespace

void Module::SetHandle(HINSTANCE module) noexcept { handle = module; }

std::filesystem::path Module::File() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(handle, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A failed call gives an empty path.
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    // A length equal to the buffer size means the path was cut short, so the buffer doubles and
    // the call repeats: 260, 520, 1040 characters.
    buffer.resize(buffer.size() * 2);
  }
}

void Module::ObjectCreated() noexcept { ++liveObjects; }
void Module::ObjectDestroyed() noexcept { --liveObjects; }
void Module::Lock(bool lock) noexcept { lock ? ++locks : --locks; }
bool Module::InUse() noexcept { return liveObjects > 0 || locks > 0; }

}  // namespace mirelo::redemption_standin
