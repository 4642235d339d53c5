// Our stand-in for the maker's support library: the eleven entry points, exported by
// name. Built a second time without LibTavrinSetLanguage (LIBTAVRIN_OMIT_SET_LANGUAGE)
// so that tests can show an incomplete library is refused.
#include <cstdio>
#include <string>

#include "engine/core/lib_tavrin_api.h"
#include "mirelo/version.h"
#include "platform/library.h"
#include "standins/libtavrin/log_file.h"
#include "standins/libtavrin/shell.h"

#ifdef _WIN32
#define LIBTAVRIN_EXPORT extern "C" __declspec(dllexport)
#else
#define LIBTAVRIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

const char* LevelName(int level) {
  switch (level) {
    case 1: return "info";
    case 2: return "warning";
    case 3: return "error";
    default: return "level?";
  }
}

// One record, one line: breaks inside the text would split it.
std::string OneLine(const char* text) {
  std::string out;
  if (!text) return out;
  for (const char* p = text; *p; ++p) {
    if (*p == '\r') {
      out += "\\r";
    } else if (*p == '\n') {
      out += "\\n";
    } else {
      out += *p;
    }
  }
  return out;
}

int WriteRecord(const char* text, int32_t code, const char* source, int level, int detail) {
  char codeText[16];
  std::snprintf(codeText, sizeof codeText, "0x%08X", static_cast<unsigned>(code));
  std::string line = libtavrin::LocalTimestamp();
  line += '\t';
  line += LevelName(level);
  line += '\t';
  line += std::to_string(detail);
  line += '\t';
  line += OneLine(source);
  line += '\t';
  line += codeText;
  line += '\t';
  line += OneLine(text);
  line += '\n';
  return libtavrin::AppendLogLine(line) ? 0 : -1;
}

// Topics are plain file names inside the help folder; anything that could climb out
// of it is refused.
bool IsPlainFileName(const std::string& topic) {
  if (topic.empty() || topic == "." || topic == "..") return false;
  return topic.find_first_of("/\\:") == std::string::npos;
}

}  // namespace

LIBTAVRIN_EXPORT int LibTavrinAddAboutMenu(LibTavrinContext, void* explorer) {
  return explorer ? 0 : -1;
}

LIBTAVRIN_EXPORT int LibTavrinCreateLog(LibTavrinContext, int, int, int, int, int) { return 0; }

LIBTAVRIN_EXPORT int LibTavrinInit(LibTavrinContext, int, int, int, int) { return 0; }

LIBTAVRIN_EXPORT int LibTavrinInitComplete(LibTavrinContext) { return 0; }

LIBTAVRIN_EXPORT int LibTavrinInitEx(LibTavrinContext, void*) { return 0; }

LIBTAVRIN_EXPORT int LibTavrinLogMsg(LibTavrinContext, const char* text, int32_t code,
                                     const char* source, int level, int detail) {
  return WriteRecord(text, code, source, level, detail);
}

LIBTAVRIN_EXPORT int LibTavrinLogMsgEx(LibTavrinContext, int, int, int, int, int, int) { return 0; }

LIBTAVRIN_EXPORT int LibTavrinReportProblem(LibTavrinContext) { return 0; }

LIBTAVRIN_EXPORT int LibTavrinShowAbout(LibTavrinContext) {
  libtavrin::ShowAboutBox("About Mirelo Desk", std::string("Mirelo Desk ") + mirelo::kVersionText +
                                                   "\nCalendar import and export for Outlook.");
  return 0;
}

LIBTAVRIN_EXPORT int LibTavrinShowContextHelp(LibTavrinContext, const char* topic) {
  const std::string name = topic ? topic : "index.htm";
  if (!IsPlainFileName(name)) {
    WriteRecord(("help topic refused: " + OneLine(name.c_str())).c_str(), 0,
                "LibTavrinShowContextHelp", 2, 1);
    return -1;
  }
  // ModuleDirectory() is this library's own folder: the platform is linked into it.
  const auto page = platform::ModuleDirectory() / "help" / name;
  std::error_code error;
  if (!std::filesystem::is_regular_file(page, error)) {
    WriteRecord(("help topic not found: " + page.string()).c_str(), 0, "LibTavrinShowContextHelp",
                2, 1);
    return -1;
  }
  return libtavrin::OpenHelpPage(page) ? 0 : -1;
}

#ifndef LIBTAVRIN_OMIT_SET_LANGUAGE
LIBTAVRIN_EXPORT int LibTavrinSetLanguage(LibTavrinContext) { return 0; }
#endif
