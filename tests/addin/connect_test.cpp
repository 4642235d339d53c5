#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "addin/addin_lang.h"
#include "addin/connect.h"
#include "addin/lib_tavrin_init_record.h"
#include "addin/outlook_ids.h"
#include "addin/outlook_version.h"
#include "engine/core/lib_tavrin.h"
#include "engine/core/log.h"
#include "engine/core/outlook/application.h"
#include "engine/core/outlook/explorer.h"
#include "platform/library.h"
#include "platform/utf.h"
#include "platform/win32/com_ptr.h"
#include "standins/outlook/com_objects.h"
#include "tests/addin/com_test_support.h"
#include "tests/addin/event_source.h"
#include "tests/addin/test_outlook.h"

// The add-in's connection as Outlook drives it: the test plays Outlook and calls
// IDTExtensibility2 on a Connect of its own, with the Outlook stand-in's objects as
// the application and its explorers, and with a support library whose answer it sets.
namespace {

using mirelo::CLibTavrin;
using mirelo::addin::CConnect;
using mirelo::test::MakeExplorerObject;
using mirelo::test::MakeOutlook;
using platform::ComPtr;

// The support library the tests hand to Connect: all entry points, and what it got.
class Probe {
 public:
  // Loads the same LibTavrinProbe library that the fixture's CLibTavrin uses, so that its recorded
  // state can be set and read through its Probe exports.
  Probe() : library_(platform::Library::LoadBesideModule("LibTavrinProbe")) {}
  bool IsLoaded() const { return library_.IsLoaded(); }
  // Sets the result the library's init will return and whether it keeps a reference to the
  // application, and restarts its call counts; tests that loop call it for each case.
  void Reset(int initResult, bool holdApplication = false) const {
    Call<void (*)(int, int)>("ProbeReset")(initResult, holdApplication ? 1 : 0);
  }
  int InitExCalls() const { return Call<int (*)()>("ProbeInitExCalls")(); }
  int InitCompleteCalls() const { return Call<int (*)()>("ProbeInitCompleteCalls")(); }
  // Copies at most 4096 bytes of the record the library was given at init, then trims the buffer
  // to the returned length.
  std::vector<unsigned char> InitRecord() const {
    std::vector<unsigned char> bytes(4096);
    const int length =
        Call<int (*)(unsigned char*, int)>("ProbeInitRecord")(bytes.data(), int(bytes.size()));
    bytes.resize(static_cast<size_t>(length));
    return bytes;
  }

 private:
  template <typename Fn>
  Fn Call(const char* name) const {
    // Casts the export's address to the signature the caller names, which must match the export.
    return reinterpret_cast<Fn>(library_.Symbol(name));
  }
  platform::Library library_;
};

// AddRef followed by Release returns the count as it stands, without changing it; tests compare it
// to a baseline to find references the add-in kept.
ULONG References(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

// Opening by name succeeds only while some handle to the add-in's mutex is open; the handle opened
// here is closed again so the check itself keeps nothing alive.
bool MutexExists() {
  const HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, mirelo::addin::kAddinMutexName);
  if (!mutex) return false;
  CloseHandle(mutex);
  return true;
}

// The hidden command window is found by both its class and its title, which are kName.
bool CommandWindowExists() {
  return FindWindowW(mirelo::addin::CHiddenWnd::kName, mirelo::addin::CHiddenWnd::kName) != nullptr;
}

// Invokes a sink the way an event source would: with one IDispatch argument when one is given,
// with none otherwise. No reference is added to the argument, so the caller must keep it alive.
HRESULT Raise(IDispatch* sink, DISPID id, IDispatch* argument = nullptr) {
  VARIANT value;
  VariantInit(&value);
  DISPPARAMS arguments{};
  if (argument) {
    value.vt = VT_DISPATCH;
    value.pdispVal = argument;
    arguments.rgvarg = &value;
    arguments.cArgs = 1;
  }
  return sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &arguments, nullptr, nullptr, nullptr);
}

class ConnectTest : public ::testing::Test {
 protected:
  // Both handles to the probe library must be loaded; Reset(0) makes init succeed without holding
  // the application.
  void SetUp() override {
    ASSERT_TRUE(probe_.IsLoaded());
    ASSERT_TRUE(support_.IsLoaded());
    probe_.Reset(0);
  }

  // OnConnection as Outlook calls it at its start.
  HRESULT ConnectTo(IDispatch* outlook) {
    return connect_->OnConnection(outlook, ext_cm_Startup, nullptr, nullptr);
  }

  // Member order matters. connect_ is built from support_, so support_ is declared before it. The
  // apartment is made first and destroyed last, after Connect and both libraries are gone.
  mirelo::test::ComApartment apartment_;
  Probe probe_;
  CLibTavrin support_{"LibTavrinProbe"};
  ComPtr<CConnect> connect_ = CConnect::Create(support_);
};

TEST(OutlookVersion, IsTheNumberBeforeTheFirstPoint) {
  struct Case {
    const char16_t* text;
    int32_t version;
  };
  // A version needs digits followed by a point. Text without a point, with a leading point or
  // sign, with other characters before the point, or with too large a number gives 0.
  const Case cases[] = {
      {u"9.0.0.2711", 9},
      {u"14.0.4760.1000", 14},
      {u"8.5", 8},
      {u"12.0", 12},
      {u"", 0},
      {u"9", 0},
      {u".5", 0},
      {u"x9.0", 0},
      {u"9x.0", 0},
      {u"-9.0", 0},
      {u"99999999999999.0", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mirelo::addin::OutlookVersionOf(c.text), c.version) << platform::ToUtf8(c.text);
  }
}

TEST_F(ConnectTest, ConnectsFromOutlook2000OnAndStaysInactiveBelow) {
  struct Case {
    const char16_t* version;
    bool active;
  };
  // Versions from 9 on make Connect active. With 8.5 or an empty version it stays inactive and
  // never initialises the support library.
  for (const Case& c : {Case{u"9.0.0.2711", true}, Case{u"14.0.4760.1000", true},
                        Case{u"8.5", false}, Case{u"", false}}) {
    SCOPED_TRACE(platform::ToUtf8(c.version));
    probe_.Reset(0);
    auto connect = CConnect::Create(support_);
    const auto outlook = MakeOutlook(c.version);
    EXPECT_HRESULT_SUCCEEDED(
        connect->OnConnection(outlook.Get(), ext_cm_Startup, nullptr, nullptr));
    EXPECT_EQ(connect->Application() != nullptr, c.active);
    EXPECT_EQ(mirelo::addin::HasOutlookApplication(), c.active);
    EXPECT_EQ(probe_.InitExCalls(), c.active ? 1 : 0);
    // OnQuit after each case clears the process-wide application, so the next case starts without
    // it.
    connect->OnQuit();
  }
}

TEST_F(ConnectTest, AFailingOrMissingSupportLibraryLeavesTheAddinInactive) {
  const auto outlook = MakeOutlook(u"14.0.4760.1000", true);
  const ULONG before = References(outlook.Get());
  {
    // An init that returns -1 counts as failure: the library was asked once, but Connect keeps no
    // application, no explorers and no mutex.
    probe_.Reset(-1);
    auto connect = CConnect::Create(support_);
    EXPECT_HRESULT_SUCCEEDED(
        connect->OnConnection(outlook.Get(), ext_cm_Startup, nullptr, nullptr));
    EXPECT_EQ(probe_.InitExCalls(), 1);
    EXPECT_EQ(connect->Application(), nullptr);
    EXPECT_FALSE(mirelo::addin::HasOutlookApplication());
    EXPECT_EQ(connect->ExplorerCount(), 0u);
    EXPECT_FALSE(MutexExists());
  }
  {
    // A support library that cannot be loaded is handled the same way, with nothing called.
    CLibTavrin missing("NoSuchLibTavrin");
    ASSERT_FALSE(missing.IsLoaded());
    auto connect = CConnect::Create(missing);
    EXPECT_HRESULT_SUCCEEDED(
        connect->OnConnection(outlook.Get(), ext_cm_Startup, nullptr, nullptr));
    EXPECT_EQ(connect->Application(), nullptr);
    EXPECT_FALSE(mirelo::addin::HasOutlookApplication());
    EXPECT_EQ(connect->ExplorerCount(), 0u);
  }
  // Nothing of the application is kept by an add-in that stayed inactive.
  EXPECT_EQ(References(outlook.Get()), before);
}

TEST_F(ConnectTest, HandsTheSupportLibraryItsRecord) {
  const auto outlook = MakeOutlook(u"12.0.6423.1000");
  ASSERT_HRESULT_SUCCEEDED(ConnectTo(outlook.Get()));
  const auto bytes = probe_.InitRecord();
  // The record's layout depends on pointer size: 200 bytes with 8-byte pointers and 180 with
  // 4-byte ones, and its first four bytes repeat the size.
  const bool wide = sizeof(void*) == 8;
  ASSERT_EQ(bytes.size(), wide ? 200u : 180u);
  int32_t size = 0;
  std::memcpy(&size, bytes.data(), sizeof size);
  EXPECT_EQ(size, wide ? 200 : 180);

  // Reads a pointer-sized field at a byte offset; memcpy avoids an unaligned read from the byte
  // buffer.
  const auto pointerAt = [&](size_t offset) {
    void* pointer = nullptr;
    std::memcpy(&pointer, bytes.data() + offset, sizeof pointer);
    return pointer;
  };
  ComPtr<IUnknown> application;
  // Offset 8 must hold exactly the address that QueryInterface gives for kIidApplication.
  ASSERT_HRESULT_SUCCEEDED(outlook.QueryInterface(mirelo::addin::kIidApplication, application));
  EXPECT_EQ(pointerAt(8), static_cast<void*>(application.Get()));

  // The language callback, the version-text callback and the language code sit at 64, 72 and 88
  // with 8-byte pointers, and at 60, 64 and 72 with 4-byte ones.
  const auto language =
      reinterpret_cast<mirelo::addin::LanguageCallbackFn>(pointerAt(wide ? 64 : 60));
  ASSERT_NE(language, nullptr);
  EXPECT_FALSE(std::u16string(language()).empty());

  const auto versionTexts =
      reinterpret_cast<mirelo::addin::VersionTextCallbackFn>(pointerAt(wide ? 72 : 64));
  ASSERT_NE(versionTexts, nullptr);
  mirelo::addin::VersionTexts texts{};
  // The version-text callback fills the caller's struct and returns it; given null, it returns
  // null.
  EXPECT_EQ(versionTexts(&texts), &texts);
  const auto& lang = mirelo::addin::AddinLang();
  EXPECT_EQ(std::u16string(texts.fileDescription), lang.GetText(u"IDS_VI_FILE_DESCRIPTION"));
  EXPECT_EQ(std::u16string(texts.comments), lang.GetText(u"IDS_VI_COMMENTS"));
  EXPECT_EQ(std::u16string(texts.legalCopyright), lang.GetText(u"IDS_VI_LEGAL_COPYRIGHT"));
  EXPECT_FALSE(std::u16string(texts.fileDescription).empty());
  EXPECT_EQ(versionTexts(nullptr), nullptr);

  const auto* code = static_cast<const char16_t*>(pointerAt(wide ? 88 : 72));
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(std::u16string(code), u"EN");

  // Every byte besides the fields holds its fixed value.
  std::vector<bool> field(bytes.size(), false);
  // Marks the size field and the four pointer fields, so that every other byte must be zero. With
  // 8-byte pointers that leaves out bytes 0-3, 8-15, 64-79 and 88-95; with 4-byte pointers, 0-3,
  // 8-11, 60-67 and 72-75.
  for (size_t i = 0; i < 4; ++i) field[i] = true;
  for (const size_t offset :
       wide ? std::vector<size_t>{8, 64, 72, 88} : std::vector<size_t>{8, 60, 64, 72}) {
    for (size_t i = 0; i < sizeof(void*); ++i) field[offset + i] = true;
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (!field[i]) {
      EXPECT_EQ(bytes[i], 0) << "byte " << i;
    }
  }
}

TEST_F(ConnectTest, WithoutAnExplorerNothingExistsUntilTheFirstNewExplorer) {
  const auto outlook = MakeOutlook(u"11.0.5510");
  ASSERT_HRESULT_SUCCEEDED(ConnectTo(outlook.Get()));
  // Without an active explorer, OnConnection only connects: the engine, converter, command window,
  // mutex and InitComplete call all wait for the first NewExplorer event.
  EXPECT_FALSE(connect_->IsInitialised());
  EXPECT_EQ(connect_->Engine(), nullptr);
  EXPECT_EQ(connect_->Converter(), nullptr);
  EXPECT_EQ(connect_->CommandWindow(), nullptr);
  EXPECT_FALSE(MutexExists());
  EXPECT_FALSE(CommandWindowExists());
  EXPECT_EQ(probe_.InitCompleteCalls(), 0);
  ASSERT_NE(connect_->ExplorersSink(), nullptr);
  ASSERT_NE(connect_->ApplicationSink(), nullptr);

  const auto explorer = MakeExplorerObject();
  // The first explorer starts initialisation, which also sets the process-wide character
  // converter.
  EXPECT_HRESULT_SUCCEEDED(
      Raise(connect_->ExplorersSink(), mirelo::addin::kDispidNewExplorer, explorer.Get()));
  EXPECT_TRUE(connect_->IsInitialised());
  EXPECT_NE(connect_->Engine(), nullptr);
  EXPECT_NE(connect_->Converter(), nullptr);
  EXPECT_EQ(mirelo::addin::CharConverter(), connect_->Converter());
  EXPECT_EQ(connect_->ExplorerCount(), 1u);
  EXPECT_TRUE(MutexExists());
  EXPECT_TRUE(CommandWindowExists());
  EXPECT_EQ(probe_.InitCompleteCalls(), 1);
  connect_->OnQuit();
  connect_->OnBeginShutdown(nullptr);
}

TEST_F(ConnectTest, TheActiveExplorerIsConnectedAtOnce) {
  const auto outlook = MakeOutlook(u"14.0.4760.1000", true);
  ASSERT_HRESULT_SUCCEEDED(ConnectTo(outlook.Get()));
  EXPECT_TRUE(connect_->IsInitialised());
  EXPECT_EQ(connect_->ExplorerCount(), 1u);
  EXPECT_TRUE(MutexExists());
  connect_->OnQuit();
  connect_->OnBeginShutdown(nullptr);
}

TEST_F(ConnectTest, ThreeExplorersShareOneEngineMutexAndCommandWindow) {
  const auto outlook = MakeOutlook(u"14.0.4760.1000", true);
  ASSERT_HRESULT_SUCCEEDED(ConnectTo(outlook.Get()));
  const auto* engine = connect_->Engine();
  const auto* converter = connect_->Converter();
  const HANDLE mutex = connect_->Mutex();
  const HWND window = connect_->CommandWindow();
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(mutex, nullptr);
  ASSERT_NE(window, nullptr);
  // Two more explorers join the active one, so the count grows to 3 while the shared objects and
  // the single InitComplete call stay the same.
  for (int i = 0; i < 2; ++i) {
    const auto explorer = MakeExplorerObject();
    EXPECT_HRESULT_SUCCEEDED(
        Raise(connect_->ExplorersSink(), mirelo::addin::kDispidNewExplorer, explorer.Get()));
  }
  EXPECT_EQ(connect_->ExplorerCount(), 3u);
  EXPECT_EQ(connect_->Engine(), engine);
  EXPECT_EQ(connect_->Converter(), converter);
  EXPECT_EQ(connect_->Mutex(), mutex);
  EXPECT_EQ(connect_->CommandWindow(), window);
  EXPECT_EQ(probe_.InitCompleteCalls(), 1);
  connect_->OnQuit();
  connect_->OnBeginShutdown(nullptr);
}

TEST_F(ConnectTest, ANewExplorerEventWithoutAnExplorerFailsWithoutHarm) {
  const auto outlook = MakeOutlook(u"14.0.4760.1000");
  ASSERT_HRESULT_SUCCEEDED(ConnectTo(outlook.Get()));
  // A NewExplorer event without its argument is rejected and adds no explorer.
  EXPECT_HRESULT_FAILED(Raise(connect_->ExplorersSink(), mirelo::addin::kDispidNewExplorer));
  EXPECT_EQ(connect_->ExplorerCount(), 0u);
  // Events the add-in does not answer are taken and ignored.
  EXPECT_HRESULT_SUCCEEDED(Raise(connect_->ApplicationSink(), 0xF004));
  // The ignored event leaves the connection as it was.
  EXPECT_NE(connect_->Application(), nullptr);
  connect_->OnQuit();
}

// OnQuit and OnBeginShutdown in either order: each releases what it owns, and
// together everything, once.
TEST_F(ConnectTest, QuitAndShutdownInEitherOrderReleaseEverythingOnce) {
  for (const bool quitFirst : {true, false}) {
    SCOPED_TRACE(quitFirst ? "Quit first" : "OnBeginShutdown first");
    probe_.Reset(0);
    const auto outlook = MakeOutlook(u"14.0.4760.1000", true);
    const auto second = MakeExplorerObject();
    // Baselines taken before Connect exists, against which every reference it takes must be given
    // back.
    const ULONG outlookBefore = References(outlook.Get());
    const ULONG explorerBefore = References(second.Get());
    auto connect = CConnect::Create(support_);
    ASSERT_HRESULT_SUCCEEDED(
        connect->OnConnection(outlook.Get(), ext_cm_Startup, nullptr, nullptr));
    ASSERT_HRESULT_SUCCEEDED(
        Raise(connect->ExplorersSink(), mirelo::addin::kDispidNewExplorer, second.Get()));
    ASSERT_EQ(connect->ExplorerCount(), 2u);
    // Connect holds the second explorer while it tracks it.
    EXPECT_GT(References(second.Get()), explorerBefore);

    // Quit is raised through the application sink only while that sink still exists; if
    // OnBeginShutdown already released it, the same checks must still hold.
    const auto quit = [&] {
      const ComPtr<IDispatch> sink = ComPtr<IDispatch>::Share(connect->ApplicationSink());
      if (sink) {
        EXPECT_HRESULT_SUCCEEDED(Raise(sink.Get(), mirelo::addin::kDispidQuit));
      }
      EXPECT_EQ(connect->ExplorerCount(), 0u);
      EXPECT_EQ(connect->Engine(), nullptr);
      EXPECT_EQ(connect->Converter(), nullptr);
      EXPECT_EQ(mirelo::addin::CharConverter(), nullptr);
      EXPECT_EQ(connect->Application(), nullptr);
      EXPECT_FALSE(mirelo::addin::HasOutlookApplication());
    };
    const auto shutdown = [&] {
      EXPECT_HRESULT_SUCCEEDED(connect->OnBeginShutdown(nullptr));
      EXPECT_FALSE(MutexExists());
      EXPECT_FALSE(CommandWindowExists());
      EXPECT_EQ(connect->CommandWindow(), nullptr);
    };
    if (quitFirst) {
      quit();
      // Quit alone leaves the mutex in place; only OnBeginShutdown removes it.
      EXPECT_TRUE(MutexExists());
      shutdown();
    } else {
      shutdown();
      // OnBeginShutdown alone keeps the engine; Quit is what releases it.
      EXPECT_NE(connect->Engine(), nullptr);
      quit();
    }
    // Both again: nothing is released twice.
    connect->OnQuit();
    EXPECT_HRESULT_SUCCEEDED(connect->OnBeginShutdown(nullptr));
    EXPECT_HRESULT_SUCCEEDED(connect->OnDisconnection(ext_dm_HostShutdown, nullptr));
    // Counts back at their baselines show each reference was released exactly once, because a
    // second release would drop below the baseline.
    EXPECT_EQ(References(outlook.Get()), outlookBefore);
    EXPECT_EQ(References(second.Get()), explorerBefore);
  }
}

TEST_F(ConnectTest, AfterOnBeginShutdownTheMutexIsGone) {
  const auto outlook = MakeOutlook(u"14.0.4760.1000", true);
  ASSERT_HRESULT_SUCCEEDED(ConnectTo(outlook.Get()));
  ASSERT_TRUE(MutexExists());
  ASSERT_TRUE(CommandWindowExists());
  EXPECT_HRESULT_SUCCEEDED(connect_->OnBeginShutdown(nullptr));
  EXPECT_FALSE(MutexExists());
  EXPECT_FALSE(CommandWindowExists());
  connect_->OnQuit();
}

TEST_F(ConnectTest, AUserWhoUnloadsTheAddinLeavesNothingBehind) {
  const auto outlook = MakeOutlook(u"14.0.4760.1000", true);
  const ULONG before = References(outlook.Get());
  ASSERT_HRESULT_SUCCEEDED(ConnectTo(outlook.Get()));
  ASSERT_TRUE(MutexExists());
  // A user's unload goes through OnDisconnection alone, without Quit or OnBeginShutdown, and must
  // still end everything.
  EXPECT_HRESULT_SUCCEEDED(connect_->OnDisconnection(ext_dm_UserClosed, nullptr));
  EXPECT_FALSE(MutexExists());
  EXPECT_FALSE(CommandWindowExists());
  EXPECT_EQ(connect_->Engine(), nullptr);
  EXPECT_EQ(References(outlook.Get()), before);
}

TEST_F(ConnectTest, AConnectionReleasedWithoutItsEndReleasesEverything) {
  const auto outlook = MakeOutlook(u"14.0.4760.1000", true);
  const ULONG before = References(outlook.Get());
  ASSERT_HRESULT_SUCCEEDED(ConnectTo(outlook.Get()));
  ASSERT_TRUE(MutexExists());
  // Dropping the last reference destroys Connect without any of its end calls, so its destruction
  // must release the mutex, the window and the application.
  connect_.Reset();
  EXPECT_FALSE(MutexExists());
  EXPECT_FALSE(CommandWindowExists());
  EXPECT_EQ(References(outlook.Get()), before);
}

TEST_F(ConnectTest, HoldsTheRibbonUntilDisconnected) {
  const auto ribbon = MakeExplorerObject();
  const ULONG before = References(ribbon.Get());
  // RibbonUI_OnLoad keeps exactly one reference to the ribbon object; any IDispatch serves for
  // this test.
  EXPECT_HRESULT_SUCCEEDED(connect_->RibbonUI_OnLoad(ribbon.Get()));
  EXPECT_EQ(connect_->Ribbon(), ribbon.Get());
  EXPECT_EQ(References(ribbon.Get()), before + 1);
  EXPECT_HRESULT_SUCCEEDED(connect_->OnDisconnection(ext_dm_HostShutdown, nullptr));
  EXPECT_EQ(connect_->Ribbon(), nullptr);
  EXPECT_EQ(References(ribbon.Get()), before);
}

TEST_F(ConnectTest, RefusesAnApplicationThatIsNotOutlook) {
  const auto explorer = MakeExplorerObject();
  EXPECT_HRESULT_FAILED(ConnectTo(explorer.Get()));
  // Neither an explorer object nor null is taken as the application, and the support library is
  // never initialised.
  EXPECT_HRESULT_FAILED(ConnectTo(nullptr));
  EXPECT_EQ(connect_->Application(), nullptr);
  EXPECT_EQ(probe_.InitExCalls(), 0);
}

TEST_F(ConnectTest, EventsThatCannotBeConnectedAreLoggedAndTolerated) {
  std::vector<std::string> lines;
  mirelo::ScopedLogEcho echo([&](int, const char* source, std::string_view text) {
    lines.push_back(std::string(source) + " " + std::string(text));
  });
  // WithoutEvents gives an Outlook whose event connections fail; Connect logs each failure and
  // still takes the active explorer.
  const auto outlook = mirelo::test::WithoutEvents(MakeOutlook(u"14.0.4760.1000", true));
  EXPECT_HRESULT_SUCCEEDED(ConnectTo(outlook.Get()));
  EXPECT_FALSE(connect_->AreExplorersEventsConnected());
  EXPECT_FALSE(connect_->AreApplicationEventsConnected());
  EXPECT_EQ(connect_->ExplorerCount(), 1u);
  const auto logged = [&](const std::string& line) {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  };
  EXPECT_TRUE(logged("CConnect::OnConnection ExplorersEvents not connected"));
  EXPECT_TRUE(logged("CConnect::OnConnection ApplicationEvents not connected"));
  connect_->OnQuit();
  connect_->OnBeginShutdown(nullptr);
}

TEST_F(ConnectTest, LogsASupportLibraryThatKeepsAReferenceToOutlook) {
  std::vector<std::string> lines;
  mirelo::ScopedLogEcho echo([&](int level, const char* source, std::string_view text) {
    lines.push_back(std::to_string(level) + " " + source + " " + std::string(text));
  });
  // The level-3 line that Connect logs when the application's reference count differs after the
  // library's init.
  const std::string assertion = "3 OnConnection ASSERT: outlook.application ref count changed!";
  const auto outlook = MakeOutlook(u"14.0.4760.1000");
  ASSERT_HRESULT_SUCCEEDED(ConnectTo(outlook.Get()));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), assertion), 0);
  connect_->OnQuit();

  // From here on, the probe keeps a reference to the application during init.
  probe_.Reset(0, true);
  auto connect = CConnect::Create(support_);
  ASSERT_HRESULT_SUCCEEDED(connect->OnConnection(outlook.Get(), ext_cm_Startup, nullptr, nullptr));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), assertion), 1);
  // Noted, not refused: the add-in runs.
  EXPECT_NE(connect->Application(), nullptr);
  connect->OnQuit();
  // Back to the default, so later tests start with an init that holds nothing.
  probe_.Reset(0);
}

// With an Outlook that sends events, as real Outlook does.
TEST_F(ConnectTest, ConnectsTheEventsAndAnswersThem) {
  auto log = std::make_shared<mirelo::test::AdviseLog>();
  const auto outlook = mirelo::test::WithEvents(MakeOutlook(u"14.0.4760.1000"), log);
  const ULONG before = References(outlook.Get());
  ASSERT_HRESULT_SUCCEEDED(ConnectTo(outlook.Get()));
  // One advise for explorer events and one for application events.
  EXPECT_EQ(log->advises, 2);
  EXPECT_TRUE(connect_->AreExplorersEventsConnected());
  EXPECT_TRUE(connect_->AreApplicationEventsConnected());
  const auto newExplorer = log->SinkFor(mirelo::addin::kIidExplorersEvents);
  const auto quit = log->SinkFor(mirelo::addin::kIidApplicationEvents);
  ASSERT_TRUE(newExplorer);
  ASSERT_TRUE(quit);
  EXPECT_EQ(connect_->ExplorerCount(), 0u);

  const auto explorer = MakeExplorerObject();
  EXPECT_HRESULT_SUCCEEDED(
      Raise(newExplorer.Get(), mirelo::addin::kDispidNewExplorer, explorer.Get()));
  EXPECT_EQ(connect_->ExplorerCount(), 1u);
  EXPECT_TRUE(MutexExists());

  // Connected already: a second OnConnection fails and leaves the events as they are.
  EXPECT_HRESULT_FAILED(ConnectTo(outlook.Get()));
  // The failed second connection advised nothing more.
  EXPECT_EQ(log->advises, 2);

  EXPECT_HRESULT_SUCCEEDED(Raise(quit.Get(), mirelo::addin::kDispidQuit));
  // Quit unadvises both connections and leaves none in the source's log.
  EXPECT_EQ(log->unadvises, 2);
  EXPECT_TRUE(log->connected.empty());
  EXPECT_FALSE(connect_->AreExplorersEventsConnected());
  EXPECT_EQ(connect_->ExplorerCount(), 0u);
  EXPECT_EQ(connect_->Engine(), nullptr);
  // A source that calls a sink after Quit reaches nothing.
  EXPECT_HRESULT_SUCCEEDED(
      Raise(newExplorer.Get(), mirelo::addin::kDispidNewExplorer, explorer.Get()));
  EXPECT_EQ(connect_->ExplorerCount(), 0u);
  // OnBeginShutdown after Quit still removes the mutex, and the application's count ends at its
  // baseline.
  EXPECT_HRESULT_SUCCEEDED(connect_->OnBeginShutdown(nullptr));
  EXPECT_FALSE(MutexExists());
  EXPECT_EQ(References(outlook.Get()), before);
}

}  // namespace
