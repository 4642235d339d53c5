#pragma once

#include <windows.h>
#include <unknwn.h>

#include <cstddef>
#include <type_traits>
#include <utility>

namespace platform {

// A counted reference to a COM object. Unlike a handle a COM reference is shared by
// design: a copy is one AddRef, and every reference held is released exactly once.
template <typename T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(std::nullptr_t) noexcept {}

  // Takes over a reference the caller already holds (a fresh object, an out
  // parameter filled elsewhere).
  static ComPtr Attach(T* pointer) noexcept {
    ComPtr owner;
    owner.pointer_ = pointer;
    return owner;
  }
  // Adds a reference of its own to a pointer the caller only borrows (an [in]
  // parameter).
  static ComPtr Share(T* pointer) noexcept {
    if (pointer) pointer->AddRef();
    return Attach(pointer);
  }

  ComPtr(const ComPtr& other) noexcept : pointer_(other.pointer_) {
    if (pointer_) pointer_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  // A reference to an object is a reference to each interface it derives from.
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ComPtr(const ComPtr<U>& other) noexcept : pointer_(other.Get()) {
    if (pointer_) pointer_->AddRef();
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ComPtr(ComPtr<U>&& other) noexcept : pointer_(other.Detach()) {}
  // Through copy or move, so that assigning a pointer to itself never releases the
  // last reference before taking it.
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  T* Get() const noexcept { return pointer_; }
  T* operator->() const noexcept { return pointer_; }
  explicit operator bool() const noexcept { return pointer_ != nullptr; }

  // Hands the reference to the caller (an out parameter we fill).
  [[nodiscard]] T* Detach() noexcept { return std::exchange(pointer_, nullptr); }

  void Reset() noexcept {
    static_assert(std::is_base_of_v<IUnknown, T>, "a COM interface");
    if (T* old = std::exchange(pointer_, nullptr)) old->Release();
  }

  // For an out parameter (T**): releases what is held first, so that filling the
  // owner again never leaks the earlier object.
  T** Put() noexcept {
    Reset();
    return &pointer_;
  }
  // The same for the void** of QueryInterface and CoCreateInstance.
  void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

  // Asks the object for another of its interfaces; `target` holds the answer's
  // reference, or nothing when the call fails.
  template <typename U>
  HRESULT QueryInterface(REFIID iid, ComPtr<U>& target) const noexcept {
    if (!pointer_) {
      target.Reset();
      return E_POINTER;
    }
    return pointer_->QueryInterface(iid, target.PutVoid());
  }

 private:
  T* pointer_ = nullptr;
};

}  // namespace platform
