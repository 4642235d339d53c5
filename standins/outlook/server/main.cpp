// MireloOutlook.exe: the calendar store as Outlook's object model, served to other
// processes as "Outlook.Application". COM starts it for the first client (with
// -Embedding) and it ends when the last object it handed out is released. Started
// by a user it is the host: Outlook with its add-ins, until it quits.

#include <windows.h>
#include <objbase.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/redemption_factory.h"
#include "platform/utf.h"
#include "platform/win32/com_apartment.h"
#include "standins/outlook/com_objects.h"
#include "standins/outlook/host/host.h"
#include "standins/outlook/item_property_source.h"
#include "standins/outlook/server/application_factory.h"
#include "standins/outlook/server/registration.h"
#include "standins/outlook/server/server_lifetime.h"
#include "standins/outlook/server/server_options.h"
#include "store/calendar_store.h"
#include "store/default_store.h"

namespace {

using namespace mirelo::outlook_server;

constexpr const char* kUsage =
    "usage: MireloOutlook [/RegServer | /UnregServer | -Embedding]\n"
    "                     [--store PATH] [--version VERSION]\n"
    "                     [--explorer | --headless] [--script FILE] [--log FILE]\n"
    "\n"
    "Serves the calendar store as Outlook's object model to other processes\n"
    "(\"Outlook.Application\"), from the first object asked for until the last one\n"
    "is released.\n"
    "  /RegServer     register for \"Outlook.Application\", to be started with the\n"
    "                 --store and --version given here; register the type library\n"
    "  /UnregServer   remove that registration\n"
    "  --store PATH   the calendar store (default: the embedded store of mirelo)\n"
    "  --version V    what Application.Version reports: 9.0.0.2711, 10.0.0.2627,\n"
    "                 11.0.0.5510, 12.0.4518.1014 or 14.0.4760.1000 (the default)\n"
    "Without -Embedding the program is Outlook for its add-ins: it loads those of\n"
    "HKCU\\Software\\Microsoft\\Office\\Outlook\\Addins and runs until it quits.\n"
    "  --explorer     start with an explorer window (default: --headless)\n"
    "  --script FILE  actions to carry out once the add-ins have started\n"
    "  --log FILE     what the host did and what every add-in call returned\n"
    "Script actions, one a line (\"#\" begins a comment; quote words with blanks):\n"
    "  explorer                 open another explorer (NewExplorer)\n"
    "  folder NAME              switch the active explorer to a folder\n"
    "  select N...              select items of the current folder by position\n"
    "  press NAME               press a toolbar, menu or ribbon control by its id,\n"
    "                           tag or caption\n"
    "  type ID TEXT             type into control ID of the next dialog\n"
    "  answer ID                press button ID of the next dialog\n"
    "  screenshot FILE [TITLE]  a BMP of the active explorer or of the window TITLE\n"
    "  wait-window TITLE [MS]   wait for a window of the host (default 10 s)\n"
    "  close-explorer           close the active explorer (the last one quits)\n"
    "  quit                     end Outlook\n";

constexpr UINT kFirstClientWait = 60 * 1000;  // milliseconds

void Report(const std::string& text) { std::cerr << "MireloOutlook: " << text << '\n'; }

// Owns the class's registration with COM: clients are refused from its end on.
class ClassRegistration {
 public:
  explicit ClassRegistration(IUnknown* factory) {
    const HRESULT result = CoRegisterClassObject(kClsidOutlookStandIn, factory, CLSCTX_LOCAL_SERVER,
                                                 REGCLS_MULTIPLEUSE, &cookie_);
    if (FAILED(result)) {
      throw std::system_error(result, std::system_category(), "cannot offer Outlook.Application");
    }
  }
  ~ClassRegistration() { CoRevokeClassObject(cookie_); }
  ClassRegistration(const ClassRegistration&) = delete;
  ClassRegistration& operator=(const ClassRegistration&) = delete;

 private:
  DWORD cookie_ = 0;
};

std::filesystem::path StoreFile(const ServerOptions& options) {
  if (!options.store.empty()) return options.store;
  auto file = mirelo::store::DefaultStorePath();
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  return file;
}

void OfferStore(mirelo::store::CalendarStore& store) {
  // The appointments' MAPIOBJECT reach their stored properties through it.
  mirelo::outlook_standin::ItemPropertySource::Set(store.Redemption()->CreateMapiUtils());
}

int Serve(const ServerOptions& options) {
  const platform::ComApartment apartment;
  if (FAILED(apartment.Status())) {
    Report("COM cannot be started");
    return 1;
  }
  // The queue must exist before the first release can post the end to it.
  MSG message;
  PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  ServerLifetime::Start(GetCurrentThreadId());

  // Opened by the first client, so that one that cannot be opened fails that
  // client's call with the store's own message instead of a server that never
  // answers. Every application object shares it.
  std::shared_ptr<mirelo::store::CalendarStore> store;
  const auto factory =
      ApplicationFactory::Make<ApplicationFactory>([&]() -> platform::ComPtr<IUnknown> {
        if (!store) {
          store = mirelo::store::CalendarStore::Open(StoreFile(options));
          OfferStore(*store);
        }
        platform::ComPtr<IUnknown> application;
        mirelo::outlook_standin::MakeApplication(store->Application(), options.version)
            .QueryInterface(IID_IUnknown, application);
        return application;
      });
  const ClassRegistration registration(factory.Get());
  // COM asks within seconds of starting us; a client that gave up before must not
  // leave the server waiting for ever.
  const UINT_PTR firstClient =
      options.embedded ? SetTimer(nullptr, 0, kFirstClientWait, nullptr) : 0;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (firstClient != 0 && message.message == WM_TIMER && message.hwnd == nullptr &&
        message.wParam == firstClient) {
      KillTimer(nullptr, firstClient);
      ServerLifetime::EndIfNeverServed();
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

// The host serves its one application object, the add-ins' own, to every client.
int Host(const ServerOptions& options) {
  const platform::ComApartment apartment;
  if (FAILED(apartment.Status())) {
    Report("COM cannot be started");
    return 1;
  }
  const auto store = mirelo::store::CalendarStore::Open(StoreFile(options));
  OfferStore(*store);
  mirelo::outlook_host::Host host(store->Application(),
                                  {options.version, options.explorer, options.script, options.log});
  const auto factory =
      ApplicationFactory::Make<ApplicationFactory>([&]() -> platform::ComPtr<IUnknown> {
        platform::ComPtr<IUnknown> application;
        host.Application().QueryInterface(IID_IUnknown, application);
        return application;
      });
  const ClassRegistration registration(factory.Get());
  return host.Run();
}

int Register(ServerOptions options) {
  const platform::ComApartment apartment;
  // COM starts the server in a folder of its own choosing.
  if (!options.store.empty()) options.store = std::filesystem::absolute(options.store);
  const std::u16string startOptions = StartOptions(options);
  RegisterServer(std::wstring(startOptions.begin(), startOptions.end()));
  return 0;
}

int Unregister() {
  const platform::ComApartment apartment;
  UnregisterServer();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::u16string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(platform::FromWide(argv[i], wcslen(argv[i])));
  }
  ServerOptions options;
  try {
    options = ParseServerOptions(arguments);
  } catch (const std::invalid_argument& error) {
    Report(error.what());
    std::cerr << kUsage;
    return 2;
  }
  try {
    switch (options.action) {
      case ServerAction::kHelp: std::cout << kUsage; return 0;
      case ServerAction::kRegister: return Register(options);
      case ServerAction::kUnregister: return Unregister();
      case ServerAction::kServe: return options.embedded ? Serve(options) : Host(options);
    }
  } catch (const mirelo::outlook::ComError& error) {
    Report(platform::ToUtf8(error.Description()));
  } catch (const std::exception& error) {
    Report(error.what());
  }
  return 1;
}
