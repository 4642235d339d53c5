#pragma once

#include <cstdint>

namespace mirelo::outlook_standin {

// What the whole module knows of its objects. A server stops when the last object
// is gone; tests read the same numbers to find leaked or twice-released references.
class ModuleState {
 public:
  static void ObjectCreated() noexcept;
  static void ObjectDestroyed() noexcept;
  static int32_t LiveObjects() noexcept;

  // Called, on the thread that released it, each time the last live object goes.
  // A server sets it once before it hands out its first object; null for none.
  using LastObjectGone = void (*)() noexcept;
  static void WhenLastObjectGone(LastObjectGone callback) noexcept;

  // Every GetIDsOfNames answered, so that a test can see a caller look a name up
  // once and not per call.
  static void NameLookedUp() noexcept;
  static int32_t NameLookups() noexcept;
};

}  // namespace mirelo::outlook_standin
