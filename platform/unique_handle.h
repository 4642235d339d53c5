#pragma once

#include <cstdint>

namespace platform {

// The one owner of an OS handle: it closes what it holds exactly once, and only a
// move hands the handle on. What a handle is comes from `Traits`:
//
//   struct Traits {
//     using Type = ...;                    // the handle as the system gives it
//     static Type Empty() noexcept;        // the value that means "no handle"
//     static void Close(Type) noexcept;    // gives a held handle back to the system
//   };
//
// The empty value belongs to the handle's kind, not to the owner: a CreateFile
// handle is empty at INVALID_HANDLE_VALUE while NULL would be a (bogus) handle to
// close, a descriptor is empty at -1 while 0 is standard input. Keeping it in the
// traits makes the wrong test impossible to write at the call site.
template <typename Traits>
class UniqueHandle {
 public:
  using Type = typename Traits::Type;

  UniqueHandle() noexcept : value_(Traits::Empty()) {}
  explicit UniqueHandle(Type value) noexcept : value_(value) {}
  ~UniqueHandle() { Reset(); }

  UniqueHandle(UniqueHandle&& other) noexcept : value_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  Type Get() const noexcept { return value_; }
  explicit operator bool() const noexcept { return value_ != Traits::Empty(); }

  // Hands the handle to the caller, who closes it from now on.
  [[nodiscard]] Type Release() noexcept {
    const Type value = value_;
    value_ = Traits::Empty();
    return value;
  }

  // Takes `value` and closes what was held before.
  void Reset(Type value = Traits::Empty()) noexcept {
    const Type old = value_;
    value_ = value;
    if (old != Traits::Empty()) Traits::Close(old);
  }

  // For a call that returns a new handle through a pointer (RegOpenKeyEx,
  // CreatePipe): closes what is held first, so that nothing leaks when the owner is
  // filled a second time.
  Type* Put() noexcept {
    Reset();
    return &value_;
  }

 private:
  Type value_;
};

#ifdef _WIN32
// Kernel handles. HANDLE is void* to every Windows header, so the traits need no
// <windows.h> here; their Close lives in win32/unique_handle.cpp.

// Mutexes, events, threads, processes: NULL when there is none.
struct KernelHandleTraits {
  using Type = void*;
  static Type Empty() noexcept { return nullptr; }
  static void Close(Type handle) noexcept;
};
using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;

// CreateFile's handles: INVALID_HANDLE_VALUE when there is none.
struct FileHandleTraits {
  using Type = void*;
  static Type Empty() noexcept { return reinterpret_cast<Type>(~uintptr_t{0}); }
  static void Close(Type handle) noexcept;
};
using UniqueFileHandle = UniqueHandle<FileHandleTraits>;
#else
// A file descriptor: -1 when there is none. Close lives in posix/unique_handle.cpp.
struct FileDescriptorTraits {
  using Type = int;
  static constexpr Type Empty() noexcept { return -1; }
  static void Close(Type descriptor) noexcept;
};
using UniqueFileDescriptor = UniqueHandle<FileDescriptorTraits>;
#endif

}  // namespace platform
