#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/outlook/application.h"
#include "platform/unique_handle.h"
#include "platform/win32/com_ptr.h"
#include "standins/outlook/explorer_events.h"
#include "standins/outlook/host/addins.h"
#include "standins/outlook/host/dialog_answers.h"
#include "standins/outlook/host/explorer_window.h"
#include "standins/outlook/host/host_application.h"
#include "standins/outlook/host/host_explorer.h"
#include "standins/outlook/host/host_log.h"
#include "standins/outlook/host/script.h"
#include "standins/outlook/outlook_h.h"

namespace mirelo::outlook_host {

struct HostSettings {
  std::u16string version;  // as Application.Version reports it
  bool explorer = false;   // start with an explorer, not headless
  std::filesystem::path script;
  std::filesystem::path log;
};

// Outlook as an add-in meets it: one application object, handed to the add-ins
// and to other processes alike, the add-ins of the user's list, explorers, and
// the order of calls at start and at exit of the version it plays.
class Host {
 public:
  Host(std::shared_ptr<outlook::Application> store, HostSettings settings);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The application object that the host serves to other processes too.
  platform::ComPtr<_Application> Application() const { return application_; }

  // Starts the add-ins (and an explorer, when asked), runs the script, then
  // Outlook's message loop until the host quits. The process's exit status: 1 when
  // an action of the script failed.
  int Run();

 private:
  void Startup();
  void Shutdown();
  // A new explorer with its window (when there is a display), the active one from
  // now on.
  std::shared_ptr<HostExplorer> AddExplorer();
  // The same, announced by NewExplorer.
  std::shared_ptr<HostExplorer> OpenExplorer();
  // Close to its sinks, then the window goes; Outlook ends with its last explorer.
  void CloseExplorer(const HostExplorer* explorer);
  void Forget(HostExplorer& explorer);
  void Quit();
  ExplorerWindow* WindowOf(const HostExplorer* explorer) const;
  void PerformAction(const ScriptAction& action);
  // False when the action failed; the failure is in the log.
  bool Perform(const ScriptAction& action);
  void RaiseQuit();
  int MajorVersion() const;

  HostSettings settings_;
  HostLog log_;
  platform::UniqueKernelHandle mutex_;
  std::shared_ptr<HostApplication> model_;
  outlook_standin::ApplicationEventSinks events_;
  platform::ComPtr<_Application> application_;
  Ribbons ribbons_;
  Addins addins_;
  struct ExplorerEntry {
    std::shared_ptr<HostExplorer> model;
    std::unique_ptr<ExplorerWindow> window;  // none without a display
  };
  std::vector<ExplorerEntry> explorers_;
  DialogAnswers dialogs_;
  bool quit_ = false;
};

}  // namespace mirelo::outlook_host
