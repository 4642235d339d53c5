#pragma once

#include <windows.h>

namespace mirelo::outlook_server {

// When the server may end: once it has served, as soon as no object of it is alive
// and no client holds it through IClassFactory::LockServer. Then the message loop
// of the thread given to Start ends, so that main revokes the class and returns.
class ServerLifetime {
 public:
  // Before the class is registered: from here on the last object's release ends
  // the loop of `thread`, which must already have its message queue.
  static void Start(DWORD thread) noexcept;

  static void Lock() noexcept;
  static void Unlock() noexcept;
  // After a CreateInstance: one that failed made no object whose release would end
  // the server, so the server ends here if nothing else holds it.
  static void EndIfIdle() noexcept;
  // A client got an object: from now on only the last release ends the server.
  static void Served() noexcept;
  // For a server COM started for a client that gave up or died before it asked for
  // anything: nothing else would ever end it.
  static void EndIfNeverServed() noexcept;
};

}  // namespace mirelo::outlook_server
