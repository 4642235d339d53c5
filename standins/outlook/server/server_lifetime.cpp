/*
 * Ends the server's message loop once nothing holds it. Start records the loop's thread and hooks
 * ModuleState's last-object callback, Lock and Unlock count LockServer holds, and each idle check
 * posts WM_QUIT to that thread.
 */
#include "standins/outlook/server/server_lifetime.h"

#include <atomic>

#include "standins/outlook/module_state.h"

namespace mirelo::outlook_server {
namespace {

// Zero until Start runs, so EndLoop posts nothing before then.
std::atomic<DWORD> loopThread{0};
std::atomic<int> locks{0};
std::atomic<bool> served{false};

void EndLoop() noexcept {
  // Posted, not PostQuitMessage: a release may arrive on another of COM's threads.
  if (const DWORD thread = loopThread.load()) PostThreadMessageW(thread, WM_QUIT, 0, 0);
}

void LastObjectGone() noexcept {
  // Runs when the last object goes; a LockServer hold still keeps the loop running.
  if (locks == 0) EndLoop();
}

}  // namespace

void ServerLifetime::Start(DWORD thread) noexcept {
  loopThread = thread;
  outlook_standin::ModuleState::WhenLastObjectGone(&LastObjectGone);
}

void ServerLifetime::Lock() noexcept { ++locks; }

void ServerLifetime::Unlock() noexcept {
  if (--locks == 0 && outlook_standin::ModuleState::LiveObjects() == 0) EndLoop();
}

void ServerLifetime::EndIfIdle() noexcept {
  if (locks == 0 && outlook_standin::ModuleState::LiveObjects() == 0) EndLoop();
}

void ServerLifetime::Served() noexcept { served = true; }

void ServerLifetime::EndIfNeverServed() noexcept {
  if (!served) EndIfIdle();
}

}  // namespace mirelo::outlook_server
