// A support library for the add-in's tests: every entry point of the real one, and
// a few of its own through which a test sets what LibTavrinInitEx answers and reads
// what the add-in handed over.
#include <unknwn.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/lib_tavrin_api.h"

#define PROBE_EXPORT extern "C" __declspec(dllexport)

namespace {

int initResult = 0;
int initExCalls = 0;
int initCompleteCalls = 0;
uintptr_t initInstance = 0;
std::vector<unsigned char> initRecord;
// A library that keeps a reference to the application it was given.
bool holdApplication = false;
IUnknown* heldApplication = nullptr;

}  // namespace

PROBE_EXPORT int LibTavrinAddAboutMenu(LibTavrinContext, void*) { return 0; }
PROBE_EXPORT int LibTavrinCreateLog(LibTavrinContext, int, int, int, int, int) { return 0; }
PROBE_EXPORT int LibTavrinInit(LibTavrinContext, int, int, int, int) { return 0; }
PROBE_EXPORT int LibTavrinInitComplete(LibTavrinContext) {
  ++initCompleteCalls;
  return 0;
}
PROBE_EXPORT int LibTavrinInitEx(LibTavrinContext instance, void* record) {
  ++initExCalls;
  initInstance = instance;
  // The record says how long it is in its first four bytes.
  int32_t size = 0;
  std::memcpy(&size, record, sizeof size);
  const auto* bytes = static_cast<const unsigned char*>(record);
  initRecord.assign(bytes, bytes + (size > 0 && size < 4096 ? size : 4));
  if (holdApplication && !heldApplication) {
    std::memcpy(&heldApplication, bytes + 8, sizeof heldApplication);
    if (heldApplication) heldApplication->AddRef();
  }
  return initResult;
}
PROBE_EXPORT int LibTavrinLogMsg(LibTavrinContext, const char*, int32_t, const char*, int, int) {
  return 0;
}
PROBE_EXPORT int LibTavrinLogMsgEx(LibTavrinContext, int, int, int, int, int, int) { return 0; }
PROBE_EXPORT int LibTavrinReportProblem(LibTavrinContext) { return 0; }
PROBE_EXPORT int LibTavrinShowAbout(LibTavrinContext) { return 0; }
PROBE_EXPORT int LibTavrinShowContextHelp(LibTavrinContext, const char*) { return 0; }
PROBE_EXPORT int LibTavrinSetLanguage(LibTavrinContext) { return 0; }

PROBE_EXPORT void ProbeReset(int result, int hold) {
  if (heldApplication) heldApplication->Release();
  heldApplication = nullptr;
  holdApplication = hold != 0;
  initResult = result;
  initExCalls = 0;
  initCompleteCalls = 0;
  initInstance = 0;
  initRecord.clear();
}
PROBE_EXPORT int ProbeInitExCalls() { return initExCalls; }
PROBE_EXPORT int ProbeInitCompleteCalls() { return initCompleteCalls; }
// Copies the last record into `out` (at most `capacity` bytes); returns its length.
PROBE_EXPORT int ProbeInitRecord(unsigned char* out, int capacity) {
  const int length = static_cast<int>(initRecord.size());
  std::memcpy(out, initRecord.data(), static_cast<size_t>(length < capacity ? length : capacity));
  return length;
}
