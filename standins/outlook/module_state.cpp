/*
 * Keeps process-wide atomic counts of live objects and of name lookups, and the callback run
 * whenever the live count falls to zero.
 */
#include "standins/outlook/module_state.h"

#include <atomic>

namespace mirelo::outlook_standin {
namespace {

// Atomic: a server's objects may be called on any of COM's threads.
std::atomic<int32_t> liveObjects{0};
std::atomic<int32_t> nameLookups{0};
std::atomic<ModuleState::LastObjectGone> lastObjectGone{nullptr};

}  // namespace

void ModuleState::ObjectCreated() noexcept { ++liveObjects; }
void ModuleState::ObjectDestroyed() noexcept {
  // Only the decrement that reaches zero runs the callback; the count can rise and empty again,
  // running it again.
  if (--liveObjects == 0) {
    if (const auto callback = lastObjectGone.load()) callback();
  }
}
int32_t ModuleState::LiveObjects() noexcept { return liveObjects; }
void ModuleState::WhenLastObjectGone(LastObjectGone callback) noexcept {
  lastObjectGone = callback;
}
void ModuleState::NameLookedUp() noexcept { ++nameLookups; }
int32_t ModuleState::NameLookups() noexcept { return nameLookups; }

}  // namespace mirelo::outlook_standin
