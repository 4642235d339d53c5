/*
 * Binds the support library's exported entry points by name into CLibTavrin's function pointers,
 * and forwards each wrapper to its pointer with the stored context as the first argument.
 * Construction either binds every entry point or unloads the library, after which Call returns
 * kLibTavrinMissing for every wrapper. Init and InitEx record the context that later calls pass
 * along; calls made before either of them pass 0.
 */
#include "engine/core/lib_tavrin.h"

namespace mirelo {
namespace {

template <typename Fn>
bool Bind(const platform::Library& library, const char* name, Fn& entry) {
  // The symbol's address is cast to the typed pointer; Bind reports false when that address is
  // null.
  entry = reinterpret_cast<Fn>(library.Symbol(name));
  return entry != nullptr;
}

}  // namespace

CLibTavrin::CLibTavrin(const std::string& libraryName)
    : library_(platform::Library::LoadBesideModule(libraryName)) {
  if (!library_.IsLoaded()) return;
  // Using &= instead of && still tries every remaining name after one fails.
  bool complete = true;
  complete &= Bind(library_, "LibTavrinAddAboutMenu", addAboutMenu_);
  complete &= Bind(library_, "LibTavrinCreateLog", createLog_);
  complete &= Bind(library_, "LibTavrinInit", init_);
  complete &= Bind(library_, "LibTavrinInitComplete", initComplete_);
  complete &= Bind(library_, "LibTavrinInitEx", initEx_);
  complete &= Bind(library_, "LibTavrinLogMsg", logMsg_);
  complete &= Bind(library_, "LibTavrinLogMsgEx", logMsgEx_);
  complete &= Bind(library_, "LibTavrinReportProblem", reportProblem_);
  complete &= Bind(library_, "LibTavrinShowAbout", showAbout_);
  complete &= Bind(library_, "LibTavrinShowContextHelp", showContextHelp_);
  complete &= Bind(library_, "LibTavrinSetLanguage", setLanguage_);
  // After Unload, IsLoaded is false, and Call checks it before using any pointer, so pointers
  // bound before the failure are never called.
  if (!complete) library_.Unload();
}

int CLibTavrin::AddAboutMenu(void* explorer) { return Call(addAboutMenu_, explorer); }

int CLibTavrin::CreateLog(int a, int b, int c, int d, int e) {
  return Call(createLog_, a, b, c, d, e);
}

int CLibTavrin::Init(LibTavrinContext instance, int a, int b, int c, int d) {
  // The context is stored before the call, so this call and every later one pass it.
  context_ = instance;
  return Call(init_, a, b, c, d);
}

int CLibTavrin::InitComplete() { return Call(initComplete_); }

int CLibTavrin::InitEx(LibTavrinContext instance, void* initRecord) {
  context_ = instance;
  return Call(initEx_, initRecord);
}

int CLibTavrin::LogMsg(const char* text, int32_t code, const char* source, int level, int detail) {
  return Call(logMsg_, text, code, source, level, detail);
}

int CLibTavrin::LogMsgEx(int a, int b, int c, int d, int e, int f) {
  return Call(logMsgEx_, a, b, c, d, e, f);
}

int CLibTavrin::ReportProblem() { return Call(reportProblem_); }

int CLibTavrin::ShowAbout() { return Call(showAbout_); }

int CLibTavrin::ShowContextHelp(const char* topic) { return Call(showContextHelp_, topic); }

int CLibTavrin::SetLanguage() { return Call(setLanguage_); }

CLibTavrin& LibTavrin() {
  // A function-local static: it is constructed, and the library loaded, on the first call, and
  // destroyed at exit.
  static CLibTavrin library;
  return library;
}

}  // namespace mirelo
