#include "standins/outlook/host/host.h"

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <stdexcept>
#include <thread>

#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folders.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/name_space.h"
#include "engine/core/text_case.h"
#include "platform/utf.h"
#include "standins/outlook/com_objects.h"
#include "standins/outlook/host/command_bar_band.h"
#include "standins/outlook/host/screenshot.h"

namespace mirelo::outlook_host {
namespace {

// The name by which the launcher and other programs see that Outlook runs.
constexpr const wchar_t* kOutlookMutex = L"_outlook_mutex_";
constexpr int32_t kCalendarFolder = 9;  // olFolderCalendar
// Outlook's dispatch ids of ApplicationEvents and ExplorersEvents.
constexpr DISPID kQuit = 0xF007;
constexpr DISPID kNewExplorer = 0xF001;
constexpr auto kDefaultWait = std::chrono::milliseconds(10000);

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

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// Runs what is queued for this thread's windows.
void Pump(bool& quit) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit = true;
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

struct WindowSearch {
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<WindowSearch*>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  if (text != search.title) return TRUE;
  search.found = window;
  return FALSE;
}

// A visible top-level window of this process whose title is `title`.
HWND FindOwnWindow(const std::u16string& title) {
  WindowSearch search{Wide(title)};
  EnumWindows(&MatchTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

Host::Host(std::shared_ptr<outlook::Application> store, HostSettings settings)
    : settings_(std::move(settings)),
      log_(settings_.log),
      model_(std::make_shared<HostApplication>(std::move(store))),
      events_(outlook_standin::ApplicationEventSinks::Make()),
      application_(outlook_standin::MakeApplication(model_, settings_.version, events_)),
      ribbons_(log_),
      addins_(log_) {
  model_->ListExplorersWith([this] {
    std::vector<std::shared_ptr<outlook::Explorer>> open;
    for (const auto& entry : explorers_) open.push_back(entry.model);
    return open;
  });
}

Host::~Host() {
  // The application object may outlive the host in a client's hands.
  model_->ListExplorersWith(nullptr);
}

int Host::MajorVersion() const {
  return static_cast<int>(std::wcstol(Wide(settings_.version).c_str(), nullptr, 10));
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
      Pump(quit_);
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
  // Outlook 2010 asks each add-in for its ribbon as it connects; the older ones
  // have command bars instead.
  const auto invalidate = [this] {
    for (const auto& entry : explorers_) {
      if (entry.window) entry.window->Rebuild();
    }
  };
  addins_.Start(application.Get(), MajorVersion() >= 14 ? &ribbons_ : nullptr, invalidate);
  // A window open from the start shows what the add-ins brought.
  invalidate();
}

void Host::Shutdown() {
  // The explorers close first, as the user's last window does; then the add-ins
  // hear of the end. Outlook 2010 raises Quit before OnBeginShutdown, the older
  // versions after it: an add-in must cope with either order.
  while (!explorers_.empty()) {
    const auto explorer = explorers_.back().model;
    explorer->RaiseClose();
    Forget(*explorer);
    explorers_.pop_back();
  }
  if (MajorVersion() >= 14) {
    RaiseQuit();
    addins_.BeginShutdown();
  } else {
    addins_.BeginShutdown();
    RaiseQuit();
  }
  addins_.Disconnect();
  ribbons_.Clear();
  log_.Write(u"End");
  mutex_.Reset();
}

void Host::Quit() {
  quit_ = true;
  PostQuitMessage(0);
}

void Host::RaiseQuit() {
  std::vector<VARIANT> none;
  const auto answers = events_.application->Raise(kQuit, none);
  log_.Write(u"Quit raised to " + platform::FromUtf8(std::to_string(answers.size())) + u" sinks");
}

std::shared_ptr<HostExplorer> Host::AddExplorer() {
  auto folder = model_->GetNamespace()->GetDefaultFolder(kCalendarFolder);
  auto explorer = std::make_shared<HostExplorer>(std::move(folder));
  const HostExplorer* raw = explorer.get();
  ExplorerActions actions{[this] { OpenExplorer(); }, [this] { Quit(); },
                          [this, raw] { CloseExplorer(raw); }};
  std::unique_ptr<Band> band;
  if (MajorVersion() < 14) {
    band = std::make_unique<CommandBarBand>(explorer->Bars(), actions);
  } else {
    platform::ComPtr<IDispatch> context;
    outlook_standin::MakeExplorer(explorer).QueryInterface(IID_IDispatch, context);
    band = std::make_unique<RibbonBand>(ribbons_, std::move(context));
  }
  auto window = ExplorerWindow::Create(explorer, model_->GetNamespace(), std::move(band), actions);
  log_.Write(window ? u"Explorer opened" : u"Explorer opened without a window");
  if (ExplorerWindow* shown = window.get()) {
    explorer->Bars()->WhenChanged([shown] { shown->Rebuild(); });
  }
  explorer->SetHooks({[this, raw] {
                        if (auto* own = WindowOf(raw)) own->Activate();
                        for (const auto& entry : explorers_) {
                          if (entry.model.get() == raw) model_->Activate(entry.model);
                        }
                      },
                      [this, raw] { CloseExplorer(raw); },
                      [this, raw] {
                        for (const auto& entry : explorers_) {
                          if (entry.model.get() == raw) model_->Activate(entry.model);
                        }
                      }});
  explorers_.push_back({explorer, std::move(window)});
  model_->Activate(explorer);
  return explorer;
}

std::shared_ptr<HostExplorer> Host::OpenExplorer() {
  auto explorer = AddExplorer();
  platform::ComPtr<_Explorer> object = outlook_standin::MakeExplorer(explorer);
  std::vector<VARIANT> arguments(1);
  arguments[0].vt = VT_DISPATCH;
  arguments[0].pdispVal = object.Get();
  events_.explorers->Raise(kNewExplorer, arguments);
  // Its view comes up after the add-ins heard of it: Outlook 2003's add-ins wait
  // for this before they add their buttons to a new window.
  explorer->RaiseViewSwitch();
  return explorer;
}

void Host::CloseExplorer(const HostExplorer* explorer) {
  const auto found =
      std::find_if(explorers_.begin(), explorers_.end(),
                   [&](const ExplorerEntry& entry) { return entry.model.get() == explorer; });
  if (found == explorers_.end()) return;
  const auto model = found->model;
  model->RaiseClose();
  Forget(*model);
  explorers_.erase(found);
  log_.Write(u"Explorer closed");
  if (!explorers_.empty()) {
    model_->Activate(explorers_.back().model);
  } else {
    // Outlook ends with its last window.
    Quit();
  }
}

void Host::Forget(HostExplorer& explorer) {
  // A client may hold the explorer longer than the host: nothing of it may reach
  // back into the host or the window any more.
  explorer.Bars()->WhenChanged(nullptr);
  explorer.SetHooks({});
}

ExplorerWindow* Host::WindowOf(const HostExplorer* explorer) const {
  for (const auto& entry : explorers_) {
    if (entry.model.get() == explorer) return entry.window.get();
  }
  return nullptr;
}

bool Host::Perform(const ScriptAction& action) {
  std::u16string line = action.verb;
  for (const auto& argument : action.arguments) line += u" " + argument;
  log_.Write(u"> " + line);
  try {
    PerformAction(action);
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

void Host::PerformAction(const ScriptAction& action) {
  const auto& verb = action.verb;
  const auto& arguments = action.arguments;
  const auto active = std::dynamic_pointer_cast<HostExplorer>(model_->ActiveExplorer());
  const auto needExplorer = [&] {
    if (!active) throw std::runtime_error("no explorer is open");
  };
  const auto needArguments = [&](size_t least, size_t most) {
    if (arguments.size() < least || arguments.size() > most) {
      throw std::runtime_error("wrong number of arguments");
    }
  };
  if (verb == u"explorer") {
    needArguments(0, 0);
    OpenExplorer();
  } else if (verb == u"close-explorer") {
    needArguments(0, 0);
    needExplorer();
    // As the user closes it: through its window when it has one.
    if (auto* window = WindowOf(active.get())) {
      SendMessageW(window->Handle(), WM_CLOSE, 0, 0);
    } else {
      CloseExplorer(active.get());
    }
  } else if (verb == u"folder") {
    needArguments(1, 1);
    needExplorer();
    auto folder = FindFolder(model_->GetNamespace()->GetFolders(), arguments[0]);
    if (!folder) throw std::runtime_error("no such folder");
    log_.Write(active->SwitchFolder(std::move(folder)) ? u"Folder switched"
                                                       : u"Folder switch cancelled");
    if (auto* window = WindowOf(active.get())) window->Refresh();
  } else if (verb == u"select") {
    needExplorer();
    const auto items = active->CurrentFolder()->GetItems();
    std::vector<std::shared_ptr<outlook::Item>> chosen;
    for (const auto& index : arguments) chosen.push_back(items->Item(Number(index)));
    active->Select(std::move(chosen));
    if (auto* window = WindowOf(active.get())) window->Refresh();
  } else if (verb == u"press") {
    needArguments(1, 1);
    needExplorer();
    auto* window = WindowOf(active.get());
    if (!window) throw std::runtime_error("the explorer has no window");
    // Drawn anew first: the band shows what the add-ins added so far.
    Pump(quit_);
    if (!window->Press(arguments[0])) throw std::runtime_error("no control is called that");
  } else if (verb == u"screenshot") {
    needArguments(1, 2);
    HWND window = nullptr;
    if (arguments.size() == 2) {
      window = FindOwnWindow(arguments[1]);
    } else if (active && WindowOf(active.get())) {
      window = WindowOf(active.get())->Handle();
    }
    if (!window) throw std::runtime_error("no window to take");
    // Everything drawn first, the band's rebuild included.
    Pump(quit_);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Pump(quit_);
    SaveScreenshot(window, std::filesystem::path(Wide(arguments[0])));
    log_.Write(u"Screenshot " + arguments[0]);
  } else if (verb == u"wait-window") {
    needArguments(1, 2);
    const auto wait =
        arguments.size() == 2 ? std::chrono::milliseconds(Number(arguments[1])) : kDefaultWait;
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!FindOwnWindow(arguments[0])) {
      if (std::chrono::steady_clock::now() > until) throw std::runtime_error("no such window came");
      Pump(quit_);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  } else if (verb == u"answer") {
    needArguments(1, 1);
    dialogs_.Answer(Number(arguments[0]));
  } else if (verb == u"type") {
    needArguments(2, 2);
    dialogs_.Type(Number(arguments[0]), arguments[1]);
  } else if (verb == u"quit") {
    needArguments(0, 0);
    Quit();
  } else {
    throw std::runtime_error("unknown action");
  }
}

}  // namespace mirelo::outlook_host
