/*
 * Checks that UniqueHandle closes each handle through its traits exactly once, by whichever owner
 * holds it last, using traits whose Close only records the handle. Copying and implicit conversion
 * to bool are ruled out. The platform aliases must treat their system's empty value as empty and
 * really close what they own.
 */
#include "platform/unique_handle.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "tests/support/temp_dir.h"
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

// Handles are small numbers; -1 is "none" and 0 a handle like any other, as with
// descriptors. Every close is recorded, so a leak or a second close shows.
std::vector<int> gClosed;

// Because Close only appends to gClosed, the tests can check the order and count of closes without
// any system resource.
struct RecordingTraits {
  using Type = int;
  static constexpr Type Empty() noexcept { return -1; }
  static void Close(Type handle) noexcept { gClosed.push_back(handle); }
};
using Owner = platform::UniqueHandle<RecordingTraits>;

static_assert(!std::is_copy_constructible_v<Owner> && !std::is_copy_assignable_v<Owner>);
static_assert(std::is_nothrow_move_constructible_v<Owner> &&
              std::is_nothrow_move_assignable_v<Owner>);
static_assert(!std::is_convertible_v<Owner, bool>, "only an explicit test for a handle");

TEST(UniqueHandle, EmptinessIsTheTraitsEmptyValue) {
  gClosed.clear();
  {
    const Owner none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Get(), -1);
    const Owner zero(0);
    EXPECT_TRUE(zero);
  }
  // Only the owner of 0 closed a handle; the empty owner closed nothing.
  EXPECT_EQ(gClosed, std::vector<int>{0});
}

TEST(UniqueHandle, EveryHandleIsClosedExactlyOnceByItsLastOwner) {
  struct Case {
    const char* name;
    std::function<void()> run;
    std::vector<int> closed;  // in order, once every owner is gone
  };
  const Case cases[] = {
      {"destroyed", [] { Owner a(1); }, {1}},
      {"moved, then both destroyed",
       [] {
         Owner a(1);
         Owner b(std::move(a));
         EXPECT_FALSE(a);
         EXPECT_EQ(b.Get(), 1);
       },
       {1}},
      {"moved over a held handle",
       [] {
         Owner a(1);
         Owner b(2);
         // Move-assigning over b closes 2 at once, and 1 is closed later when b is destroyed.
         b = std::move(a);
         EXPECT_EQ(gClosed, std::vector<int>{2});
       },
       {2, 1}},
      {"moved onto itself",
       [] {
         Owner a(1);
         Owner& same = a;
         // A self-move must neither close the handle nor empty the owner.
         a = std::move(same);
         EXPECT_EQ(a.Get(), 1);
       },
       {1}},
      {"reset to another",
       [] {
         Owner a(1);
         // Reset(2) closes 1 immediately, and 2 is closed at the end of the scope.
         a.Reset(2);
       },
       {1, 2}},
      {"reset to nothing",
       [] {
         Owner a(1);
         a.Reset();
         EXPECT_FALSE(a);
       },
       {1}},
      {"released to the caller",
       [] {
         Owner a(1);
         // Release hands the handle out without closing it, so nothing is recorded.
         EXPECT_EQ(a.Release(), 1);
         EXPECT_FALSE(a);
       },
       {}},
      {"filled through Put twice",
       [] {
         // Each Put closes what is held before handing out the slot, so the second Put closes 1
         // and 2 is closed at the end of the scope.
         Owner a;
         *a.Put() = 1;
         *a.Put() = 2;
         EXPECT_EQ(a.Get(), 2);
       },
       {1, 2}},
  };
  for (const auto& c : cases) {
    gClosed.clear();
    c.run();
    EXPECT_EQ(gClosed, c.closed) << c.name;
  }
}

#ifdef _WIN32
TEST(UniqueHandle, FileHandlesAreEmptyAtInvalidHandleValueAndClosedForReal) {
  mirelo::test::TempDir dir;
  // The folder "no" does not exist, so CreateFileW returns INVALID_HANDLE_VALUE, which this alias
  // counts as empty.
  const platform::UniqueFileHandle missing(CreateFileW((dir / "no" / "file").c_str(), GENERIC_WRITE,
                                                       0, nullptr, CREATE_NEW, 0, nullptr));
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Get(), INVALID_HANDLE_VALUE);

  platform::UniqueFileHandle file(
      CreateFileW((dir / "file").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  ASSERT_TRUE(file);
  const HANDLE raw = file.Get();
  DWORD flags = 0;
  // GetHandleInformation succeeds only on a live handle, so its failure after Reset shows the
  // handle was closed.
  EXPECT_TRUE(GetHandleInformation(raw, &flags));
  file.Reset();
  EXPECT_FALSE(GetHandleInformation(raw, &flags));
  // Opened without sharing: only a closed handle lets the file be opened again.
  const platform::UniqueFileHandle again(
      CreateFileW((dir / "file").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_TRUE(again);
}

TEST(UniqueHandle, KernelHandlesAreEmptyAtNull) {
  // Kernel handles use null as their empty value, not INVALID_HANDLE_VALUE.
  EXPECT_FALSE(platform::UniqueKernelHandle());
  EXPECT_EQ(platform::UniqueKernelHandle().Get(), nullptr);
  const platform::UniqueKernelHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  EXPECT_TRUE(event);
}
#else
TEST(UniqueHandle, DescriptorsAreEmptyAtMinusOneAndClosedForReal) {
  const platform::UniqueFileDescriptor missing(::open("/nonexistent/file", O_RDONLY | O_CLOEXEC));
  EXPECT_FALSE(missing);

  int raw = -1;
  {
    const platform::UniqueFileDescriptor file(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(file);
    raw = file.Get();
    EXPECT_NE(::fcntl(raw, F_GETFD), -1);
  }
  // Leaving the scope closed the descriptor, so fcntl on its number fails with EBADF.
  EXPECT_EQ(::fcntl(raw, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);
}
#endif

}  // namespace
