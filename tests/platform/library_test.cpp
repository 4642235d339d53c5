/*
 * Checks that a library loaded from the running module's folder resolves exports by name until it
 * is unloaded, and that a missing library reports it is not loaded. Also checks that ownership
 * moves rather than copies, and that the counter has a positive frequency and never runs backward.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/counter.h"
#include "platform/library.h"

namespace {

TEST(Library, LoadsFromTheModuleFolderAndFindsExportsByName) {
  EXPECT_TRUE(std::filesystem::is_directory(platform::ModuleDirectory()));
  auto library = platform::Library::LoadBesideModule("LibTavrin");
  ASSERT_TRUE(library.IsLoaded());
  EXPECT_NE(library.Symbol("LibTavrinLogMsg"), nullptr);
  EXPECT_EQ(library.Symbol("NoSuchExport"), nullptr);
  // After Unload, the same object answers null for an export it resolved just before.
  library.Unload();
  EXPECT_EQ(library.Symbol("LibTavrinLogMsg"), nullptr);

  EXPECT_FALSE(platform::Library::LoadBesideModule("NoSuchLibrary").IsLoaded());
}

static_assert(!std::is_copy_constructible_v<platform::Library>, "a library has one owner");

TEST(Library, AMoveHandsTheLibraryOnAndLeavesNothingBehind) {
  auto library = platform::Library::LoadBesideModule("LibTavrin");
  ASSERT_TRUE(library.IsLoaded());
  platform::Library kept = std::move(library);
  EXPECT_FALSE(library.IsLoaded());
  EXPECT_EQ(library.Symbol("LibTavrinLogMsg"), nullptr);
  EXPECT_NE(kept.Symbol("LibTavrinLogMsg"), nullptr);
  // Unloading the emptied owner must not unload what the other holds.
  library.Unload();
  EXPECT_NE(kept.Symbol("LibTavrinLogMsg"), nullptr);
}

TEST(Counter, RunsForwardAtItsFrequency) {
  const auto frequency = platform::CounterFrequency();
  ASSERT_TRUE(frequency.has_value());
  EXPECT_GT(*frequency, 0);
  const int64_t first = platform::CounterNow();
  // Two readings in a row may be equal at coarse resolution, so only non-decreasing order is
  // required.
  EXPECT_GE(platform::CounterNow(), first);
}

}  // namespace
