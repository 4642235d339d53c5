#pragma once

#include <string>

#include "engine/core/lib_tavrin_api.h"
#include "platform/library.h"

namespace mirelo {

// What every wrapper returns when the library or the entry point is missing.
inline constexpr int kLibTavrinMissing = -200;

// The binding of the support library. Either every entry point is bound or the library
// is not used at all: a partial library could log but not initialise, or the reverse.
class CLibTavrin {
 public:
  // Loads `<libraryName>.dll` (".so" natively) from this module's folder.
  explicit CLibTavrin(const std::string& libraryName = "LibTavrin");
  virtual ~CLibTavrin() = default;
  CLibTavrin(const CLibTavrin&) = delete;
  CLibTavrin& operator=(const CLibTavrin&) = delete;

  bool IsLoaded() const { return library_.IsLoaded(); }

  int AddAboutMenu(void* explorer);
  int CreateLog(int a, int b, int c, int d, int e);
  int Init(LibTavrinContext instance, int a, int b, int c, int d);
  int InitComplete();
  int InitEx(LibTavrinContext instance, void* initRecord);
  int LogMsg(const char* text, int32_t code, const char* source, int level, int detail);
  int LogMsgEx(int a, int b, int c, int d, int e, int f);
  int ReportProblem();
  int ShowAbout();
  int ShowContextHelp(const char* topic);
  int SetLanguage();

 private:
  template <typename Fn, typename... Args>
  int Call(Fn entry, Args... args) const {
    if (!library_.IsLoaded() || !entry) return kLibTavrinMissing;
    return entry(context_, args...);
  }

  LibTavrinContext context_ = 0;
  platform::Library library_;
  LibTavrinAddAboutMenuFn addAboutMenu_ = nullptr;
  LibTavrinCreateLogFn createLog_ = nullptr;
  LibTavrinInitFn init_ = nullptr;
  LibTavrinInitCompleteFn initComplete_ = nullptr;
  LibTavrinInitExFn initEx_ = nullptr;
  LibTavrinLogMsgFn logMsg_ = nullptr;
  LibTavrinLogMsgExFn logMsgEx_ = nullptr;
  LibTavrinReportProblemFn reportProblem_ = nullptr;
  LibTavrinShowAboutFn showAbout_ = nullptr;
  LibTavrinShowContextHelpFn showContextHelp_ = nullptr;
  LibTavrinSetLanguageFn setLanguage_ = nullptr;
};

// The one binding of the process, loaded on first use and unloaded at exit.
CLibTavrin& LibTavrin();

}  // namespace mirelo
