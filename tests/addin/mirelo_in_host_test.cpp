// Mirelo.dll as Outlook meets it: registered and listed by the install script,
// loaded by the host from the user's list of add-ins, connected, given explorers and
// shut down in the order of each Outlook version. The test runs on a display of its
// own, in a Wine prefix of its own between the install and the removal.

#include <gtest/gtest.h>

#include <string>

#include "tests/addin/host_test_support.h"

namespace {

using namespace mirelo::test;

using MireloInHost = HostRun;

constexpr char16_t kMireloProgId[] = u"Mirelo.Connect";

// Outlook 2000 ends its add-ins before Quit, Outlook 2010 after it; 2003 draws a
// toolbar, 2010 a ribbon. Every call the host makes of the add-in succeeds, and the
// add-in stays listed to load at the next start.
TEST_F(MireloInHost, ConnectsAndShutsDownInEveryOutlooksOrder) {
  for (const wchar_t* version : {L"9.0.0.2711", L"11.0.0.5510", L"14.0.4760.1000"}) {
    SCOPED_TRACE(platform::ToUtf8(Text(version)));
    ListAddin(kMireloProgId, 3);
    EXPECT_EQ(RunHost(version, "explorer\nexplorer\nquit\n", {L"--explorer"}), 0u) << Log();
    const std::string log = Log();
    for (const char* call : {"Create", "OnConnection", "OnAddInsUpdate", "OnStartupComplete",
                             "OnBeginShutdown", "OnDisconnection"})
      EXPECT_NE(log.find(std::string(call) + " Mirelo.Connect -> 0x00000000"), std::string::npos)
          << call << '\n'
          << log;
    EXPECT_EQ(LoadBehaviorOf(kMireloProgId), 3u) << log;
  }
}

}  // namespace
