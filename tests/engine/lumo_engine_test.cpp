/*
 * Checks that the engine opens its settings key under the current user, where written values
 * persist and a second engine finds them, and that the version number given to the constructor
 * reaches its export engine. Off Windows the registry is the in-memory one, which is cleared
 * first.
 */
#include <gtest/gtest.h>

#include "engine/lumo_engine.h"
#ifndef _WIN32
#include "platform/registry_memory.h"
#endif

namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

TEST(LumoEngine, CreatesTheSettingsKeyAndWritesTheOutlookVersion) {
#ifndef _WIN32
  // Empties the in-memory registry so that no key or marker from an earlier test is already there.
  platform::registry_memory::Clear();
#endif
  EXPECT_EQ(mirelo::SettingsKeyPath(), u"Software\\Tavrin\\Mirelo Desk");
  {
    // The second constructor argument shows up as the export engine's OutlookVersion.
    mirelo::CLumoEngine engine(nullptr, 14);
    EXPECT_EQ(engine.ExportEngine().OutlookVersion, 14);
    ASSERT_TRUE(engine.SettingsKey().IsOpen());
    EXPECT_EQ(engine.SettingsKey().WriteDword(u"EngineTestMarker", 1), std::error_code());
  }
  // The key is really there (in the registry of the Wine prefix on Windows), and a
  // second engine opens the same key.
  std::error_code error;
  auto key = RegistryKey::Open(RegistryRoot::CurrentUser, u"Software\\Tavrin\\Mirelo Desk",
                               platform::kKeyRead | platform::kKeyWrite, error);
  ASSERT_TRUE(key.IsOpen()) << error.message();
  EXPECT_EQ(key.ReadDword(u"EngineTestMarker", error), 1u);
  // Removes the marker so that later runs start without it.
  key.DeleteValue(u"EngineTestMarker");

  mirelo::CLumoEngine second(nullptr, 9);
  EXPECT_EQ(second.ExportEngine().OutlookVersion, 9);
  EXPECT_TRUE(second.SettingsKey().IsOpen());
}

TEST(LumoEngine, ExportEngineStartsAtOutlook2000) {
  // A freshly made exporter reports version 9.
  EXPECT_EQ(mirelo::CvCalExport().OutlookVersion, 9);
}

}  // namespace
