#include "standins/outlook/host/host.h"

#include <cwchar>
#include <stdexcept>

#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folders.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/name_space.h"
#include "engine/core/text_case.h"
#include "platform/utf.h"
#include "standins/outlook/com_objects.h"

namespace mirelo::outlook_host {
namespace {

// The name by which the launcher and other programs see that Outlook runs.
constexpr const wchar_t* kOutlookMutex = L"_outlook_mutex_";
constexpr int32_t kCalendarFolder = 9;  // olFolderCalendar
// Outlook's dispatch ids of ApplicationEvents and ExplorersEvents.
constexpr DISPID kQuit = 0xF007;
constexpr DISPID kNewExplorer = 0xF001;

// The folder whose name or path is `name` (without regard to case), below `folders`.
std::shared_ptr<outlook::Folder> FindFolder(const std::shared_ptr<outlook::Folders>& folders,
                                            const std::u16string& name) {
  if (!folders) return nullptr;
  for (int32_t i = 1; i <= folders->Count(); ++i) {
    auto folder = folders->Item(i);
    if (AsciiLowerCase(folder->Name()) == AsciiLowerCase(name) ||
        AsciiLowerCase(folder->FolderPath()) == AsciiLowerCase(name)) {
      return folder;
    }
    if (auto below = FindFolder(folder->GetFolders(), name)) return below;
  }
  return nullptr;
}

int32_t Number(const std::u16string& text) {
  const std::string digits = platform::ToUtf8(text);
  size_t used = 0;
  const int value = std::stoi(digits, &used);
  if (used != digits.size()) throw std::invalid_argument("not a number: " + digits);
  return value;
}

}  // namespace

Host::Host(std::shared_ptr<outlook::Application> store, HostSettings settings)
    : settings_(std::move(settings)),
      log_(settings_.log),
      model_(std::make_shared<HostApplication>(std::move(store))),
      events_(outlook_standin::ApplicationEventSinks::Make()),
      application_(outlook_standin::MakeApplication(model_, settings_.version, events_)),
      addins_(log_) {}

int Host::MajorVersion() const {
  return static_cast<int>(std::wcstol(
      std::wstring(settings_.version.begin(), settings_.version.end()).c_str(), nullptr, 10));
}

int Host::Run() {
  Startup();
  int status = 0;
  if (!settings_.script.empty()) {
    for (const auto& action : ReadScript(settings_.script)) {
      if (quit_) break;
      if (!Perform(action)) status = 1;
      // What the action set off (posted messages, timers an add-in set) happens
      // before the next one, as it would between a user's clicks.
      MSG message;
      while (!quit_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) quit_ = true;
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }
  MSG message;
  while (!quit_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  Shutdown();
  return status;
}

void Host::Startup() {
  mutex_.Reset(CreateMutexW(nullptr, FALSE, kOutlookMutex));
  log_.Write(u"Start " + settings_.version);
  platform::ComPtr<IDispatch> application;
  application_.QueryInterface(IID_IDispatch, application);
  // Outlook's first window is there before the add-ins connect; they find it as
  // the active explorer, and no NewExplorer announces it.
  if (settings_.explorer) AddExplorer();
  addins_.Start(application.Get());
}

void Host::Shutdown() {
  // The explorers close first, as the user's last window does; then the add-ins
  // hear of the end. Outlook 2010 raises Quit before OnBeginShutdown, the older
  // versions after it: an add-in must cope with either order.
  for (const auto& explorer : explorers_) explorer->RaiseClose();
  explorers_.clear();
  if (MajorVersion() >= 14) {
    RaiseQuit();
    addins_.BeginShutdown();
  } else {
    addins_.BeginShutdown();
    RaiseQuit();
  }
  addins_.Disconnect();
  log_.Write(u"End");
  mutex_.Reset();
}

void Host::RaiseQuit() {
  std::vector<VARIANT> none;
  const auto answers = events_.application->Raise(kQuit, none);
  log_.Write(u"Quit raised to " + platform::FromUtf8(std::to_string(answers.size())) + u" sinks");
}

std::shared_ptr<HostExplorer> Host::AddExplorer() {
  auto folder = model_->GetNamespace()->GetDefaultFolder(kCalendarFolder);
  auto explorer = std::make_shared<HostExplorer>(std::move(folder));
  explorers_.push_back(explorer);
  model_->Activate(explorer);
  log_.Write(u"Explorer opened");
  return explorer;
}

std::shared_ptr<HostExplorer> Host::OpenExplorer() {
  auto explorer = AddExplorer();
  platform::ComPtr<_Explorer> object = outlook_standin::MakeExplorer(explorer);
  std::vector<VARIANT> arguments(1);
  arguments[0].vt = VT_DISPATCH;
  arguments[0].pdispVal = object.Get();
  events_.explorers->Raise(kNewExplorer, arguments);
  return explorer;
}

bool Host::Perform(const ScriptAction& action) {
  std::u16string line = action.verb;
  for (const auto& argument : action.arguments) line += u" " + argument;
  log_.Write(u"> " + line);
  try {
    const auto active = std::dynamic_pointer_cast<HostExplorer>(model_->ActiveExplorer());
    const auto needExplorer = [&] {
      if (!active) throw std::runtime_error("no explorer is open");
    };
    if (action.verb == u"explorer") {
      OpenExplorer();
    } else if (action.verb == u"folder" && action.arguments.size() == 1) {
      needExplorer();
      auto folder = FindFolder(model_->GetNamespace()->GetFolders(), action.arguments[0]);
      if (!folder) throw std::runtime_error("no such folder");
      log_.Write(active->SwitchFolder(std::move(folder)) ? u"Folder switched"
                                                         : u"Folder switch cancelled");
    } else if (action.verb == u"select") {
      needExplorer();
      const auto items = active->CurrentFolder()->GetItems();
      std::vector<std::shared_ptr<outlook::Item>> chosen;
      for (const auto& index : action.arguments) chosen.push_back(items->Item(Number(index)));
      active->Select(std::move(chosen));
    } else if (action.verb == u"quit") {
      quit_ = true;
    } else {
      throw std::runtime_error("unknown action or wrong arguments");
    }
    return true;
  } catch (const outlook::ComError& error) {
    log_.Write(u"! line " + platform::FromUtf8(std::to_string(action.line)) + u": " +
               error.Description());
  } catch (const std::exception& error) {
    log_.Write(u"! line " + platform::FromUtf8(std::to_string(action.line)) + u": " +
               platform::FromUtf8(error.what()));
  }
  return false;
}

}  // namespace mirelo::outlook_host
